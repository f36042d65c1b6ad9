#include "RegEdit.h"

#include <windows.h>

#include "Service.h"
#include "ShellStart.h"

namespace quellix {

namespace {
const char kMainWindowClass[] = "RegEdit_RegEdit";
const char kTreeClass[] = "SysTreeView32";

const uint32_t kStartWaitMs = 200;
const int kLeftPresses = 30;
const uint32_t kPauseMs = 500;

// WaitForInputIdle may come back before the editor has made its window; give
// it a few seconds more, then leave without typing into nowhere.
const uint32_t kAppearPollMs = 100;
const int kAppearPolls = 40;

// A typed character's lParam as a keystroke's: repeat count 1. Some tree
// controls drop characters whose repeat count is 0.
const intptr_t kCharKeyData = 1;

HWND AsWindow(RegEditWindowSystem::Handle h) { return static_cast<HWND>(h); }
}  // namespace

// A bare "regedit.exe" would be looked for beside the program and in the
// current directory first, where a planted copy would run with our rights.
std::string RegEditPath() {
    std::string path = GetWindowsDirectoryPath();
    if (path.empty()) return path;
    if (path.back() != '\\') path += '\\';
    return path + "regedit.exe";
}

void OpenRegEditAtOn(const std::string& keyPath, const RegEditWindowSystem& w) {
    RegEditWindowSystem::Handle main = w.findMainWindow();
    if (!main) {
        RegEditWindowSystem::Handle process = w.startEditor();
        w.waitForInputIdle(process, kStartWaitMs);
        w.closeHandle(process);
        main = w.findMainWindow();
        // An editor that did not start has no window to wait for.
        for (int i = 0; process && !main && i < kAppearPolls; ++i) {
            w.sleep(kAppearPollMs);
            main = w.findMainWindow();
        }
        if (!main) return;
    }
    w.show(main);
    RegEditWindowSystem::Handle tree = w.findTree(main);
    w.setForeground(tree);

    // Up to the top of the tree, whatever key the editor shows, then open it.
    for (int i = 0; i < kLeftPresses; ++i) w.send(tree, WM_KEYDOWN, VK_LEFT, 0);
    w.sleep(kPauseMs);
    w.send(tree, WM_KEYDOWN, VK_RIGHT, 0);
    w.sleep(kPauseMs);

    // Type each key's name; a backslash opens the key typed so far, and the
    // pause lets the tree's incremental search start afresh.
    for (const char c : keyPath) {
        if (c == '\\') {
            w.send(tree, WM_KEYDOWN, VK_RIGHT, 0);
            w.sleep(kPauseMs);
        } else {
            w.send(tree, WM_CHAR, static_cast<unsigned char>(c), kCharKeyData);
        }
    }
}

RegEditWindowSystem Win32RegEditWindowSystem() {
    RegEditWindowSystem w;
    w.findMainWindow = [] { return static_cast<RegEditWindowSystem::Handle>(FindWindowA(kMainWindowClass, nullptr)); };
    w.startEditor = []() -> RegEditWindowSystem::Handle {
        const std::string file = RegEditPath();
        if (file.empty()) return nullptr;
        SHELLEXECUTEINFOA info;
        ZeroMemory(&info, sizeof info);
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = "open";
        info.lpFile = file.c_str();
        info.nShow = SW_SHOWNORMAL;
        if (!ShellStart(info)) return nullptr;
        return info.hProcess;
    };
    w.waitForInputIdle = [](RegEditWindowSystem::Handle process, uint32_t ms) {
        if (process) WaitForInputIdle(process, ms);
    };
    w.closeHandle = [](RegEditWindowSystem::Handle process) {
        if (process) CloseHandle(process);
    };
    w.show = [](RegEditWindowSystem::Handle window) { ShowWindow(AsWindow(window), SW_SHOWNORMAL); };
    w.findTree = [](RegEditWindowSystem::Handle main) -> RegEditWindowSystem::Handle {
        HWND tree = FindWindowExA(AsWindow(main), nullptr, kTreeClass, nullptr);
        // Wine's editor keeps its tree inside an inner child window.
        for (HWND child = nullptr; !tree && (child = FindWindowExA(AsWindow(main), child, nullptr, nullptr));)
            tree = FindWindowExA(child, nullptr, kTreeClass, nullptr);
        return tree;
    };
    w.setForeground = [](RegEditWindowSystem::Handle window) { SetForegroundWindow(AsWindow(window)); };
    w.send = [](RegEditWindowSystem::Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        SendMessageA(AsWindow(window), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    };
    w.sleep = [](uint32_t ms) { Sleep(ms); };
    return w;
}

void OpenRegEditAt(const std::string& keyPath) {
    OpenRegEditAtOn(keyPath, Win32RegEditWindowSystem());
}

// The structure's size the start request states, as on every 32-bit Windows.
static_assert(sizeof(void*) != 4 || sizeof(SHELLEXECUTEINFOA) == 60, "start request size");

}  // namespace quellix
