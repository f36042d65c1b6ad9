#pragma once
// Finding the program's controls from another process: every control carries
// its component name as the window property "Name", a global atom.
#include <windows.h>

#include <string>
#include <vector>

namespace quellix::testing {

inline std::string NameOf(HWND hwnd) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, "Name")));
    if (!atom) return {};
    char name[256] = {};
    GlobalGetAtomNameA(atom, name, sizeof name);
    return name;
}

inline BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
    return TRUE;
}

inline std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> list;
    EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&list));
    return list;
}

// The descendant of window named name, or null.
inline HWND FindNamed(HWND window, const std::string& name) {
    for (HWND hwnd : Descendants(window))
        if (NameOf(hwnd) == name) return hwnd;
    return nullptr;
}

}  // namespace quellix::testing
