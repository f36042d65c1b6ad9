#pragma once
// Opens the system's registry editor at a key by feeding its key tree
// keystrokes from outside.
#include <cstdint>
#include <functional>
#include <string>

namespace quellix {

// Shows the registry editor (starting it when it is not running) and walks its
// key tree to keyPath: hive first, sub-keys separated by single backslashes.
// Blocks for one second plus half a second per backslash, and a few seconds
// more at most while a started editor makes its window; reports nothing.
void OpenRegEditAt(const std::string& keyPath);

// What the walk needs of the window system; handles are the platform's HWND
// and HANDLE. OpenRegEditAt passes the Win32 one, tests a recorder.
struct RegEditWindowSystem {
    using Handle = void*;
    std::function<Handle()> findMainWindow;               // the editor's main window or null
    std::function<Handle()> startEditor;                  // the new process's handle or null
    std::function<void(Handle process, uint32_t ms)> waitForInputIdle;
    std::function<void(Handle process)> closeHandle;
    std::function<void(Handle window)> show;              // shown at its normal size
    std::function<Handle(Handle mainWindow)> findTree;    // the key tree or null
    std::function<void(Handle window)> setForeground;
    std::function<void(Handle window, uint32_t message, uintptr_t wParam, intptr_t lParam)> send;
    std::function<void(uint32_t ms)> sleep;
};

// The system's registry editor: regedit.exe in the Windows directory; empty
// when the Windows directory cannot be read (nothing is started then).
std::string RegEditPath();

// The Win32 window system.
RegEditWindowSystem Win32RegEditWindowSystem();

// The walk on any window system.
void OpenRegEditAtOn(const std::string& keyPath, const RegEditWindowSystem& windows);

}  // namespace quellix
