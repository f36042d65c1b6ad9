#pragma once
// DLLs that Windows does not always take from the system directory, loaded
// from there by full path, so that a copy left beside the program or in the
// current directory never runs, and the functions looked up in them.
#include <windows.h>

#include <string>

namespace quellix {

// The system directory as GetSystemDirectory reports it; empty when it
// cannot be read.
std::string SystemDirectory();

// The system directory + '\' + name; empty when the directory cannot be read.
std::string SystemDirectoryFile(const char* name);

// Loads the DLL at a full path. Its own imports are looked up from the DLL's
// folder first (LOAD_WITH_ALTERED_SEARCH_PATH), not from the program's;
// systems that refuse the flag get the plain load of the same path. Null
// when it cannot be loaded.
HMODULE LoadLibraryAt(const std::string& path);

// LoadLibraryAt(SystemDirectoryFile(name)).
HMODULE LoadSystemLibrary(const char* name);

// LoadSystemLibrary once for the run: kept once it loaded (a DLL such as
// shell32 may leave work behind, so it is never unloaded), tried again at the
// next call while it fails. One handle per name for every caller.
HMODULE KeptSystemLibrary(const char* name);

// GetProcAddress's untyped result as the entry point's real type; null when
// the library or the function is missing. Every function the program finds
// at run time comes through here.
template <class Fn>
Fn EntryPoint(HMODULE library, const char* name) {
    if (!library) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// A function of a system DLL, found at its first use: the DLL from
// KeptSystemLibrary, the function through EntryPoint, and both kept. Null
// while the DLL or the function is missing, and then looked for again at
// the next use. Made at namespace scope, one for each function:
//   const SystemFunction<EnumProcessesFn> g_enumProcesses{"PSAPI.dll", "EnumProcesses"};
template <class Fn>
class SystemFunction {
public:
    constexpr SystemFunction(const char* library, const char* name) : library_(library), name_(name) {}
    SystemFunction(const SystemFunction&) = delete;
    SystemFunction& operator=(const SystemFunction&) = delete;

    Fn get() const {
        if (!entry_) entry_ = EntryPoint<Fn>(KeptSystemLibrary(library_), name_);
        return entry_;
    }

private:
    const char* library_;
    const char* name_;
    mutable Fn entry_ = nullptr;
};

}  // namespace quellix
