#include "SystemLibrary.h"

#include <map>

namespace quellix {

std::string SystemDirectory() {
    char directory[MAX_PATH];
    const UINT length = GetSystemDirectoryA(directory, sizeof directory);
    // A directory that does not fit reports the size it needs and fills nothing.
    if (length == 0 || length >= sizeof directory) return std::string();
    return std::string(directory, length);
}

std::string SystemDirectoryFile(const char* name) {
    std::string path = SystemDirectory();
    if (path.empty()) return path;
    if (path.back() != '\\') path += '\\';
    return path + name;
}

HMODULE LoadLibraryAt(const std::string& path) {
    if (path.empty()) return nullptr;
    HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!library) library = LoadLibraryA(path.c_str());
    // Old systems report failure as a small number rather than NULL.
    if (reinterpret_cast<UINT_PTR>(library) < 32) return nullptr;
    return library;
}

HMODULE LoadSystemLibrary(const char* name) { return LoadLibraryAt(SystemDirectoryFile(name)); }

HMODULE KeptSystemLibrary(const char* name) {
    static std::map<std::string, HMODULE> kept;
    HMODULE& library = kept[name];
    if (!library) library = LoadSystemLibrary(name);
    return library;
}

}  // namespace quellix
