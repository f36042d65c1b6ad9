#pragma once
// DLLs that Windows does not always take from the system directory, loaded
// from there by full path, so that a copy left beside the program or in the
// current directory never runs, and the functions looked up in them (every
// one of those is declared in RunTimeImports.h).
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
// the library or the function is missing.
template <class Fn>
Fn EntryPoint(HMODULE library, const char* name) {
    if (!library) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// Where a function found at run time is looked for: in the copy of a DLL the
// program imports, already loaded; or in the DLL of the system directory,
// loaded by full path (KeptSystemLibrary).
enum class FoundIn { Loaded, ByPath };

// A function of a system DLL, found at its first use and kept. Null while
// the DLL or the function is missing, and then looked for again at the next
// use. Each one is a line of RunTimeImports.h.
template <class Fn>
class SystemFunction {
public:
    using Function = Fn;

    constexpr SystemFunction(FoundIn where, const char* library, const char* name)
        : where_(where), library_(library), name_(name) {}
    SystemFunction(const SystemFunction&) = delete;
    SystemFunction& operator=(const SystemFunction&) = delete;

    Fn get() const {
        if (!entry_)
            entry_ = In(where_ == FoundIn::Loaded ? GetModuleHandleA(library_) : KeptSystemLibrary(library_));
        return entry_;
    }

    // The same function in another copy of its DLL (a test's).
    Fn In(HMODULE library) const { return EntryPoint<Fn>(library, name_); }

private:
    FoundIn where_;
    const char* library_;
    const char* name_;
    mutable Fn entry_ = nullptr;
};

}  // namespace quellix
