// Starts the registry editor from the folder it lies in.
//   start_editor walk   the program's own way (OpenRegEditAt)
//   start_editor bare   a start by bare name, as the program must not do it
// Exit code of walk: 0 when the editor's window is there afterwards, 1 when
// not; of bare: 0 once what it started has ended, 2 when nothing started. An error box of the shell (no
// editor where it looked) is closed as a user would close it.
#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "RegEdit.h"

namespace {

BOOL CALLBACK CloseOwnBox(HWND hwnd, LPARAM) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    if (process == GetCurrentProcessId() && std::strcmp(cls, "#32770") == 0) PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
    return TRUE;
}

DWORD WINAPI CloseBoxes(void*) {
    for (;;) {
        EnumWindows(CloseOwnBox, 0);
        Sleep(100);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 3;
    CloseHandle(CreateThread(nullptr, 0, CloseBoxes, nullptr, 0, nullptr));
    if (std::strcmp(argv[1], "walk") == 0) {
        quellix::OpenRegEditAt("HKEY_CURRENT_USER");
        return FindWindowA("RegEdit_RegEdit", nullptr) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "bare") == 0) {
        SHELLEXECUTEINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = SEE_MASK_NOCLOSEPROCESS;
        info.lpVerb = "open";
        info.lpFile = "regedit.exe";
        info.nShow = SW_SHOWNORMAL;
        if (!ShellExecuteExA(&info) || !info.hProcess) return 2;
        // Only a planted copy, which ends at once, is started this way here.
        WaitForSingleObject(info.hProcess, 10000);
        CloseHandle(info.hProcess);
        return 0;
    }
    return 3;
}
