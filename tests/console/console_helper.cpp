// What the console program's end-to-end tests need from inside Wine:
//   console_helper regdump FILE                 every key and value of HKEY_LOCAL_MACHINE and
//                                               HKEY_USERS, in the 64-bit and the 32-bit view,
//                                               one line each, data in hex
//   console_helper hold-file PATH SHARE READY STOP
//                                               opens PATH for reading with the share mode
//                                               SHARE ("read" or "none"), creates READY,
//                                               holds it until STOP exists
//   console_helper hold-mutex NAME READY STOP   owns the mutex NAME the same way
// Copied as psexec.exe it stands in for PsExec: "psexec \\NAME -accepteula -s
// -c -f PROGRAM ARGS..." appends its command line to psexec-calls.txt beside
// itself, and for NAME "pc-N" ends with N; for "local" it runs PROGRAM ARGS
// here and ends with its status, as PsExec reports the remote one.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

#ifndef KEY_WOW64_64KEY
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#endif

void Hex(std::string& out, const BYTE* data, DWORD size) {
    static const char digits[] = "0123456789abcdef";
    for (DWORD i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
}

void DumpKey(FILE* out, HKEY parent, const std::string& path, const char* sub, REGSAM view, const char* tag) {
    HKEY key;
    if (RegOpenKeyExA(parent, sub, 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
        std::fprintf(out, "%s|%s|unreadable\n", tag, path.c_str());
        return;
    }
    std::fprintf(out, "%s|%s|key\n", tag, path.c_str());
    static char name[16384];
    static BYTE data[1 << 20];
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = sizeof name, type = 0, dataSize = sizeof data;
        const LONG rc = RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc != ERROR_SUCCESS) {
            // Wine's performance texts under Perflib answer every index with an error.
            std::fprintf(out, "%s|%s|value %lu unreadable (%ld)\n", tag, path.c_str(), i, rc);
            break;
        }
        std::string line = std::string(tag) + "|" + path + "|" + std::string(name, nameSize) + "|" +
                           std::to_string(type) + "|";
        Hex(line, data, dataSize);
        std::fprintf(out, "%s\n", line.c_str());
    }
    for (DWORD i = 0;; ++i) {
        char child[256];
        DWORD size = sizeof child;
        if (RegEnumKeyExA(key, i, child, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        DumpKey(out, key, path + "\\" + child, child, view, tag);
    }
    RegCloseKey(key);
}

// Under WOW64 the two views differ; elsewhere there is one.
bool UnderWow64() {
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, BOOL*);
    auto isWow64 = reinterpret_cast<IsWow64ProcessFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
    BOOL wow64 = FALSE;
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

int RegDump(const char* file) {
    FILE* out = std::fopen(file, "wb");
    if (!out) return 2;
    const struct {
        REGSAM view;
        const char* tag;
    } views[] = {{KEY_WOW64_32KEY, "32"}, {KEY_WOW64_64KEY, "64"}};
    for (size_t i = 0; i < (UnderWow64() ? 2 : 1); ++i) {
        DumpKey(out, HKEY_LOCAL_MACHINE, "HKLM", "", views[i].view, views[i].tag);
        DumpKey(out, HKEY_USERS, "HKU", "", views[i].view, views[i].tag);
    }
    std::fclose(out);
    return 0;
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool Touch(const char* path) {
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

int HoldUntil(const char* ready, const char* stop) {
    if (!Touch(ready)) return 3;
    while (!Exists(stop)) Sleep(20);
    return 0;
}

int HoldFile(const char* path, const char* share, const char* ready, const char* stop) {
    const DWORD mode = std::strcmp(share, "read") == 0 ? FILE_SHARE_READ : 0;
    HANDLE file = CreateFileA(path, GENERIC_READ, mode, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    const int rc = HoldUntil(ready, stop);
    CloseHandle(file);
    return rc;
}

int HoldMutex(const char* name, const char* ready, const char* stop) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 2;
    const int rc = HoldUntil(ready, stop);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return rc;
}

}  // namespace

std::string Quoted(const std::string& arg) { return "\"" + arg + "\""; }

int FakePsExec(int argc, char** argv, const std::string& self) {
    const std::string folder = self.substr(0, self.find_last_of('\\') + 1);
    if (FILE* calls = std::fopen((folder + "psexec-calls.txt").c_str(), "ab")) {
        std::fprintf(calls, "%s\r\n", GetCommandLineA());
        std::fclose(calls);
    }
    if (argc < 8 || std::strncmp(argv[1], "\\\\", 2) != 0) return 1;
    const std::string name = argv[1] + 2;
    if (name.rfind("pc-", 0) == 0) return std::atoi(name.c_str() + 3);
    if (name != "local") return 53;  // the network path was not found
    std::string line = Quoted(argv[6]);
    for (int i = 7; i < argc; ++i) line += " " + Quoted(argv[i]);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(argv[6], &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return 2000;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

int main(int argc, char** argv) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    const std::string selfPath = self;
    const size_t slash = selfPath.find_last_of('\\');
    if (_stricmp(selfPath.substr(slash + 1).c_str(), "psexec.exe") == 0) return FakePsExec(argc, argv, selfPath);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "regdump" && argc == 3) return RegDump(argv[2]);
    if (mode == "hold-file" && argc == 6) return HoldFile(argv[2], argv[3], argv[4], argv[5]);
    if (mode == "hold-mutex" && argc == 5) return HoldMutex(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: console_helper regdump FILE | hold-file PATH SHARE READY STOP | "
                         "hold-mutex NAME READY STOP\n");
    return 1;
}
