#pragma once
// Keeps two removals on one machine apart, and lets no ordinary user's
// program hold them up. On Vista and later the lock is a mutex in a private
// namespace whose boundary is the Administrators group: only an elevated
// administrator or SYSTEM can make or open it, so nobody else can take it
// first. Where the system has no private namespaces (2000, XP; Wine too), it
// is a named mutex seen by every session, made with SYSTEM and the
// Administrators as its owner and its only users, and a mutex of that name
// owned by anybody else is not honoured: it counts as free. The 9x family,
// which has no owners, keeps the plain named mutex.
#include <cstdint>
#include <functional>
#include <string>

namespace quellix::console {

// How long a second removal waits for the first.
inline constexpr uint32_t kRemovalWaitMs = 60000;

inline constexpr const char* kRemovalLockBaseName = "QuellixCmd.Removal";
// The private namespace's name (its alias prefix) and the boundary's.
inline constexpr const wchar_t* kRemovalNamespace = L"Quellix";

// "Global\" + the base name on the NT family from Windows 2000 on; the bare
// name on the 9x family and NT 4, which have no such namespace.
std::string RemovalLockName(unsigned long platformId, unsigned long majorVersion);
// The name for the running system.
std::string RemovalLockName();

// The private namespace calls, as kernel32 of Vista and later has them
// (a test gives its own). Empty members: the system has none.
struct NamespaceCalls {
    std::function<void*(const wchar_t* name)> createBoundaryDescriptor;
    std::function<bool(void** boundary, void* sid)> addSidToBoundaryDescriptor;
    std::function<void*(void* securityAttributes, void* boundary, const wchar_t* alias)> createPrivateNamespace;
    std::function<void*(void* boundary, const wchar_t* alias)> openPrivateNamespace;
    std::function<void(void* space)> closePrivateNamespace;
    std::function<void(void* boundary)> deleteBoundaryDescriptor;

    bool Complete() const {
        return createBoundaryDescriptor && addSidToBoundaryDescriptor && createPrivateNamespace &&
               openPrivateNamespace && closePrivateNamespace && deleteBoundaryDescriptor;
    }
};
// The running system's, found at run time.
NamespaceCalls SystemNamespaceCalls();

class RemovalLock {
public:
    enum class Result { Held, TimedOut, Failed };

    explicit RemovalLock(NamespaceCalls calls = SystemNamespaceCalls());
    ~RemovalLock();
    RemovalLock(const RemovalLock&) = delete;
    RemovalLock& operator=(const RemovalLock&) = delete;

    // Waits up to timeoutMs for the lock. A lock left behind by a run that
    // ended without releasing it counts as free, and so does a mutex of the
    // name that is not the lock's own (Held, with Warning() saying so).
    Result Acquire(uint32_t timeoutMs = kRemovalWaitMs);
    void Release();
    unsigned long SystemError() const { return error_; }
    // Why a mutex of the lock's name was not honoured, in one line; empty
    // when it was not needed.
    const std::string& Warning() const { return warning_; }
    // The name the mutex was made or opened by.
    const std::string& MutexName() const { return mutexName_; }

private:
    bool OpenInNamespace();
    bool OpenOwnerChecked();

    NamespaceCalls calls_;
    void* boundary_ = nullptr;
    void* namespace_ = nullptr;
    void* mutex_ = nullptr;
    bool held_ = false;
    bool free_ = false;  // a squatter's mutex: not waited for
    unsigned long error_ = 0;
    std::string warning_;
    std::string mutexName_;
};

}  // namespace quellix::console
