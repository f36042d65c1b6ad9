// A second program for the service tests, for what needs a process of its
// own: a fresh run of the pseudo-random generator, a file held open without
// sharing, and the loading of system DLLs from a folder where copies are planted.
//   service_helper wipe PATH...        exit code: bit i set when wipe i deleted
//                                      its file; 0x100 + i when wipe i threw
//   service_helper hold PATH EVENT     opens PATH with no sharing, signals EVENT, sleeps
//   service_helper planted RESULT FILE lists processes, reads FILE's version and the
//                                      host's address, writes both and, a line per
//                                      name, the paths of the loaded DLLs of that name
//   service_helper modules RESULT DLL... loads each DLL by its bare name, then
//                                      writes only the paths
//   service_helper scan RESULT         writes the scan's signature over the Windows probe
//   service_helper remove RESULT       scans, removes what was found, writes both signatures
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Error.h"
#include "Removal.h"
#include "Scan.h"
#include "Service.h"
#include "Wait.h"
#include "WindowsHostProbe.h"

namespace {

int WriteResult(const char* resultPath, const std::string& text) {
    FILE* out = std::fopen(resultPath, "wb");
    if (!out) return 2;
    std::fputs(text.c_str(), out);
    std::fclose(out);
    return 0;
}

int Wipe(int count, char** paths) {
    int result = 0;
    for (int i = 0; i < count; ++i) {
        try {
            if (quellix::WipeAndDeleteFile(paths[i])) result |= 1 << i;
        } catch (const quellix::AppError& error) {
            std::printf("%s\n", error.what());
            return 0x100 + i;
        }
    }
    return result;
}

int Hold(const char* path, const char* eventName) {
    HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName);
    if (!ready) return 3;
    SetEvent(ready);
    Sleep(INFINITE);
    return 0;
}

// "name=path;path" for each DLL name the service loads, and ws2_32, which
// wsock32 loads: every module of that name in this process.
std::string LoadedCopies() {
    std::string text;
    for (const char* dll : {"psapi.dll", "version.dll", "wsock32.dll", "ws2_32.dll"}) {
        text += std::string(dll) + "=";
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
        MODULEENTRY32 entry;
        entry.dwSize = sizeof entry;
        bool first = true;
        for (BOOL ok = Module32First(snapshot, &entry); ok; ok = Module32Next(snapshot, &entry)) {
            if (_stricmp(entry.szModule, dll) != 0) continue;
            text += (first ? "" : ";") + std::string(entry.szExePath);
            first = false;
        }
        if (snapshot != INVALID_HANDLE_VALUE) CloseHandle(snapshot);
        text += "\n";
    }
    return text;
}

int PlantedRun(const char* resultPath, const char* versionFile) {
    char self[MAX_PATH];
    const std::string path(self, GetModuleFileNameA(nullptr, self, sizeof self));
    const bool running = quellix::IsProcessRunning(path.substr(path.find_last_of('\\') + 1), false);
    std::string text = std::string("listed=") + (running ? "1" : "0") + "\n";
    text += "version=" + quellix::GetFileVersionText(versionFile) + "\n";
    text += "address=" + quellix::GetLocalIPAddress() + "\n";
    return WriteResult(resultPath, text + LoadedCopies());
}

int Scan(const char* resultPath, bool remove) {
    quellix::WindowsHostProbe probe;
    try {
        std::string text = quellix::ScanTraces(probe, "csrcs.exe");
        if (remove)
            text += " " + quellix::RemoveFoundTraces(probe, text, [](int32_t ms) { quellix::WaitWithMessages(ms); });
        return WriteResult(resultPath, text);
    } catch (const quellix::AppError& error) {
        WriteResult(resultPath, error.what());
        return 3;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "wipe") == 0) return Wipe(argc - 2, argv + 2);
    if (argc == 4 && std::strcmp(argv[1], "hold") == 0) return Hold(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "planted") == 0) return PlantedRun(argv[2], argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "modules") == 0) {
        for (int i = 3; i < argc; ++i) LoadLibraryA(argv[i]);
        return WriteResult(argv[2], LoadedCopies());
    }
    if (argc == 3 && std::strcmp(argv[1], "scan") == 0) return Scan(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "remove") == 0) return Scan(argv[2], true);
    return 99;
}
