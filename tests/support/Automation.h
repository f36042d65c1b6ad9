#pragma once
// Driving the program from another process: every control carries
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

// UTF-8 for what the tools print and read on their command line.
inline std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

inline std::wstring Wide(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, w.data(), n);
    return w;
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

// Polls done every 50 ms until it holds (true) or the time is up (false).
template <class F>
bool WaitFor(double seconds, F&& done) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (done()) return true;
        if (GetTickCount() - start > static_cast<DWORD>(seconds * 1000)) return false;
        Sleep(50);
    }
}

// The descendant of window named name, or null.
inline HWND FindNamed(HWND window, const std::string& name) {
    for (HWND hwnd : Descendants(window))
        if (NameOf(hwnd) == name) return hwnd;
    return nullptr;
}

}  // namespace quellix::testing
