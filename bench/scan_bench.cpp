// The scan over the Windows services against the same system calls written
// out directly, in one process: rounds of alternating blocks, the median
// block of each side. Prints "scan_us raw_us signature".
//   scan_bench ROUNDS ITERATIONS
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Scan.h"
#include "Traces.h"
#include "WindowsHostProbe.h"

namespace {

using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
using ModuleFileNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);

template <class Fn>
Fn EntryPoint(HMODULE library, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

EnumProcessesFn g_enumProcesses;
EnumProcessModulesFn g_enumModules;
ModuleFileNameFn g_moduleFileName;

bool SameName(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }

// Position 1: the NT family's listing, the first module's file-name part.
bool RawProcessRunning(const char* wanted) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    DWORD ids[1024], bytes = 0;
    if (!g_enumProcesses(ids, sizeof ids, &bytes)) return false;
    bool found = false;
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
        if (!process) continue;
        HMODULE module = nullptr;
        DWORD needed = 0;
        char name[301];
        DWORD length = 0;
        if (g_enumModules(process, &module, sizeof module, &needed) && module)
            length = g_moduleFileName(process, module, name, sizeof name);
        CloseHandle(process);
        if (length == 0) continue;
        name[length < sizeof name ? length : sizeof name - 1] = '\0';
        const char* part = name;
        for (const char* p = name; *p; ++p)
            if (*p == '\\' || *p == ':') part = p + 1;
        if (SameName(part, wanted)) found = true;
    }
    return found;
}

char RawFileFlag(const char* fileName) {
    char directory[260];
    const UINT length = GetWindowsDirectoryA(directory, sizeof directory);
    std::string path = std::string(directory, length) + "\\system32\\" + fileName;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return '0';
    char flag = '0';
    do {
        if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | 0x08)) == 0) {
            flag = '1';
            break;
        }
    } while (FindNextFileA(search, &data));
    FindClose(search);
    return flag;
}

bool RawValueEquals(const char* key, const char* valueName, const char* expected) {
    HKEY open;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &open) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    bool equal = false;
    if (RegQueryValueExA(open, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0 &&
        size <= 1024) {
        char data[1025];
        if (RegQueryValueExA(open, valueName, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) ==
                ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ)) {
            data[size] = '\0';
            equal = std::strcmp(data, expected) == 0;
        }
    }
    RegCloseKey(open);
    return equal;
}

std::string RawScan() {
    std::string s(7, '0');
    s[0] = RawProcessRunning(quellix::kWormProcess) ? '1' : '0';
    s[1] = RawFileFlag(quellix::kWormFile);
    for (int i = 2; i < 7; ++i)
        s[i] = RawValueEquals(quellix::kTraces[i].key, quellix::kTraces[i].valueName, quellix::kTraces[i].expected)
                   ? '1'
                   : '0';
    return s;
}

double Now(const LARGE_INTEGER& frequency) {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1e6 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int iterations = argc > 2 ? std::atoi(argv[2]) : 50;
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    HMODULE psapi = LoadLibraryA((std::string(system) + "\\PSAPI.dll").c_str());
    if (!psapi) return 1;
    g_enumProcesses = EntryPoint<EnumProcessesFn>(psapi, "EnumProcesses");
    g_enumModules = EntryPoint<EnumProcessModulesFn>(psapi, "EnumProcessModules");
    g_moduleFileName = EntryPoint<ModuleFileNameFn>(psapi, "GetModuleFileNameExA");

    quellix::WindowsHostProbe probe;
    const std::string viaProbe = quellix::ScanTraces(probe, quellix::kWormProcess);  // also warms up
    const std::string raw = RawScan();
    if (viaProbe != raw) {
        std::fprintf(stderr, "the two scans disagree: %s %s\n", viaProbe.c_str(), raw.c_str());
        return 1;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> scan, direct;
    for (int round = 0; round < rounds; ++round) {
        double t = Now(frequency);
        for (int i = 0; i < iterations; ++i) quellix::ScanTraces(probe, quellix::kWormProcess);
        scan.push_back((Now(frequency) - t) / iterations);
        t = Now(frequency);
        for (int i = 0; i < iterations; ++i) RawScan();
        direct.push_back((Now(frequency) - t) / iterations);
    }
    std::printf("%.1f %.1f %s\n", Median(scan), Median(direct), viaProbe.c_str());
    return 0;
}
