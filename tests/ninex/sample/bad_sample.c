/* Imports that must each be caught: a function Windows 98 lacks, a DLL it
 * does not ship, a W stub and a documented stub, neither allowlisted. */
#define _WIN32_WINNT 0x0600
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show) {
    PROCESS_MEMORY_COUNTERS counters;
    RECT area = {0, 0, 10, 10};
    (void)instance; (void)previous; (void)line; (void)show;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    DrawTextW(GetDC(NULL), L"x", 1, &area, 0);
    CreateRemoteThread(GetCurrentProcess(), NULL, 0, NULL, NULL, 0, NULL);
    return (int)GetTickCount64();
}
