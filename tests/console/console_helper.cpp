// What the console program's end-to-end tests need from inside Wine:
//   console_helper regdump FILE                 every key and value of HKEY_LOCAL_MACHINE and
//                                               HKEY_USERS, in the 64-bit and the 32-bit view,
//                                               one line each, data in hex
//   console_helper hold-file PATH SHARE READY STOP
//                                               opens PATH for reading with the share mode
//                                               SHARE ("read" or "none"), creates READY,
//                                               holds it until STOP exists
//   console_helper hold-mutex NAME READY STOP [restricted|shut]
//                                               owns the mutex NAME the same way, made as any
//                                               program makes one; "restricted": made under a
//                                               restricted token, the Administrators group
//                                               deny-only, as an ordinary user's program;
//                                               "shut": with a DACL that lets nobody in
//   console_helper hold-lock READY STOP         holds the removal lock as a run does
//   console_helper wave N PROGRAM ARGS...       starts N copies of PROGRAM at once (made
//                                               suspended, then let go together), waits for
//                                               all and prints "STATUS COUNT" per status
// Copied as psexec.exe it stands in for PsExec: "psexec \\NAME -accepteula -s
// -c -f PROGRAM ARGS..." appends its command line to psexec-calls.txt beside
// itself, and for NAME "pc-N" ends with N; for "local" it runs PROGRAM ARGS
// here and ends with its status, as PsExec reports the remote one.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "RemovalLock.h"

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

// The thread goes on as a program of an ordinary user would: the
// Administrators group only denies.
bool BecomeOrdinaryUser() {
    HANDLE token = nullptr, restricted = nullptr, impersonation = nullptr;
    BYTE admins[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof admins;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &token) ||
        !CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins, &size))
        return false;
    SID_AND_ATTRIBUTES denyOnly{admins, 0};
    BOOL member = TRUE;
    const bool ok = CreateRestrictedToken(token, 0, 1, &denyOnly, 0, nullptr, 0, nullptr, &restricted) &&
                    DuplicateTokenEx(restricted, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation,
                                     TokenImpersonation, &impersonation) &&
                    CheckTokenMembership(impersonation, admins, &member) && !member &&
                    SetThreadToken(nullptr, impersonation);
    return ok;
}

int HoldMutex(const char* name, const char* ready, const char* stop, const std::string& how) {
    if (how == "restricted" && !BecomeOrdinaryUser()) return 4;
    SECURITY_DESCRIPTOR shut;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &shut, FALSE};
    InitializeSecurityDescriptor(&shut, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&shut, TRUE, nullptr, FALSE);
    ACL empty;
    InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    SetSecurityDescriptorDacl(&shut, TRUE, &empty, FALSE);
    HANDLE mutex = CreateMutexA(how == "shut" ? &attributes : nullptr, TRUE, name);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 2;
    const int rc = HoldUntil(ready, stop);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return rc;
}

int HoldLock(const char* ready, const char* stop) {
    quellix::console::RemovalLock lock;
    if (lock.Acquire(0) != quellix::console::RemovalLock::Result::Held || !lock.Warning().empty()) return 2;
    return HoldUntil(ready, stop);
}

int Wave(int count, char** argv, int argc) {
    std::string line = "\"" + std::string(argv[0]) + "\"";
    for (int i = 1; i < argc; ++i) line += " \"" + std::string(argv[i]) + "\"";
    std::vector<PROCESS_INFORMATION> started;
    for (int i = 0; i < count; ++i) {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        std::string writable = line;
        if (!CreateProcessA(argv[0], &writable[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si,
                            &pi)) {
            std::fprintf(stderr, "start %d failed: %lu\n", i, GetLastError());
            break;
        }
        started.push_back(pi);
    }
    for (auto& pi : started) ResumeThread(pi.hThread);
    std::map<DWORD, int> statuses;
    for (auto& pi : started) {
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        ++statuses[code];
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    for (const auto& [status, n] : statuses) std::printf("%lu %d\n", status, n);
    return static_cast<int>(started.size()) == count ? 0 : 3;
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
    if (mode == "hold-mutex" && (argc == 5 || argc == 6))
        return HoldMutex(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "");
    if (mode == "hold-lock" && argc == 4) return HoldLock(argv[2], argv[3]);
    if (mode == "wave" && argc >= 4) return Wave(std::atoi(argv[2]), argv + 3, argc - 3);
    std::fprintf(stderr, "usage: console_helper regdump FILE | hold-file PATH SHARE READY STOP | "
                         "hold-mutex NAME READY STOP [restricted|shut] | hold-lock READY STOP | "
                         "wave N PROGRAM ARGS...\n");
    return 1;
}
