// A DLL planted beside a program or in its current directory under the name
// of a system DLL (built once per name). When a loader picks it up it leaves
// a marker file next to itself, "planted-NAME-ran", and the functions the
// service takes from these DLLs fail here, so that an answer bound to a
// planted copy shows: no version text, no address, no process listing.
#include <windows.h>

#include <string>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        char path[MAX_PATH];
        const DWORD length = GetModuleFileNameA(self, path, sizeof path);
        const std::string file(path, length);
        const auto slash = file.find_last_of('\\') + 1;
        const std::string marker = file.substr(0, slash) + "planted-" + file.substr(slash) + "-ran";
        HANDLE handle = CreateFileA(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    return TRUE;
}

// Exported under the system names by planted_dll.def.
extern "C" {
DWORD WINAPI PlantedVersionInfoSize(LPCSTR, DWORD*) { return 0; }
BOOL WINAPI PlantedVersionInfo(LPCSTR, DWORD, DWORD, void*) { return FALSE; }
BOOL WINAPI PlantedVerQueryValue(const void*, LPCSTR, void**, UINT*) { return FALSE; }
int WINAPI PlantedWSAStartup(WORD, void*) { return 10091; }  // WSASYSNOTREADY
int WINAPI PlantedWSACleanup() { return 0; }
int WINAPI PlantedGetHostName(char*, int) { return -1; }
void* WINAPI PlantedGetHostByName(const char*) { return nullptr; }
BOOL WINAPI PlantedEnumProcesses(DWORD*, DWORD, DWORD*) { return FALSE; }
BOOL WINAPI PlantedEnumProcessModules(HANDLE, HMODULE*, DWORD, DWORD*) { return FALSE; }
DWORD WINAPI PlantedModuleFileName(HANDLE, HMODULE, LPSTR, DWORD) { return 0; }
}
