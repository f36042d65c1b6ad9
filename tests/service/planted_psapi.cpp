// A PSAPI.dll planted beside a program: when a loader picks it up, it leaves
// a marker file next to itself.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        char path[MAX_PATH];
        const DWORD length = GetModuleFileNameA(self, path, sizeof path);
        std::string marker(path, length);
        marker = marker.substr(0, marker.find_last_of('\\') + 1) + "planted-dll-ran";
        HANDLE file = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    return TRUE;
}
