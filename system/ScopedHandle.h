#pragma once
// A handle of the system closed on every path, by the function that belongs
// to its kind. Opening functions report failure as a null handle or as
// INVALID_HANDLE_VALUE, depending on the function; both count as no handle.
#include <windows.h>

namespace quellix {

template <class H, void (*Close)(H)>
class ScopedHandle {
public:
    explicit ScopedHandle(H handle) : handle_(handle) {}
    ~ScopedHandle() {
        if (ok()) Close(handle_);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    bool ok() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    H get() const { return handle_; }

private:
    H handle_;
};

namespace handle_close {
inline void Kernel(HANDLE h) { CloseHandle(h); }
inline void Search(HANDLE h) { FindClose(h); }
inline void Key(HKEY h) { RegCloseKey(h); }
}  // namespace handle_close

// Files, processes, snapshots, events: CloseHandle.
using KernelHandle = ScopedHandle<HANDLE, handle_close::Kernel>;
// FindFirstFile's search: FindClose.
using SearchHandle = ScopedHandle<HANDLE, handle_close::Search>;
// An open registry key: RegCloseKey.
using KeyHandle = ScopedHandle<HKEY, handle_close::Key>;

}  // namespace quellix
