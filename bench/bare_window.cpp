// The reference for the start-up and memory figures: a static Win32 program
// that opens one empty window of the main window's size and runs a message
// loop, built with the same compiler and flags as Quellix.exe. Built a second
// time as bare_window_dlls with QUELLIX_BARE_DLLS: the same window, importing
// the system DLLs Quellix.exe imports and carrying its manifest, which tells
// the cost of those DLLs apart from the program's own (QUELLIX_BARE_NO_SHELL:
// Quellix.exe loads shell32 only when first needed). A third time as
// bare_window_shell, without QUELLIX_BARE_NO_SHELL, for what importing
// shell32 at load time costs. A fourth time as bare_window_loads: the DLL-
// matched window that, once shown, also loads wsock32 (with ws2_32 and the
// resolver's DLLs it imports), as Quellix.exe does for the IP address after
// its first paint: the floor of the memory figures.
// Every variant sets the bench's ready event (QUELLIX_BENCH_READY) once its
// window is painted, as Quellix.exe does once its rows are.
#include <windows.h>
#ifdef QUELLIX_BARE_DLLS
#include <commctrl.h>
#ifndef QUELLIX_BARE_NO_SHELL
#include <shellapi.h>
#endif
#endif

#include "ReadyEvent.h"

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

#ifdef QUELLIX_BARE_DLLS
// One entry of each DLL, kept so the linker imports it; never called.
extern "C" {
volatile const void* g_imports[] = {
    reinterpret_cast<const void*>(&RegCloseKey), reinterpret_cast<const void*>(&InitCommonControls),
#ifndef QUELLIX_BARE_NO_SHELL
    reinterpret_cast<const void*>(&ShellExecuteA),
#endif
    reinterpret_cast<const void*>(&CreateFontIndirectA)};
}
#endif

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "QuellixBareWindow";
    if (!RegisterClassA(&wc)) return 1;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT r = {0, 0, 663, 423};
    AdjustWindowRect(&r, style, FALSE);
    HWND hwnd = CreateWindowA("QuellixBareWindow", "Bare", style, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    SetBenchReady();
#ifdef QUELLIX_BARE_LOADS
    char path[MAX_PATH + 16];
    GetSystemDirectoryA(path, MAX_PATH);
    lstrcatA(path, "\\wsock32.dll");
    LoadLibraryA(path);
#endif
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
