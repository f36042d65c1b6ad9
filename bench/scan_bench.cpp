// The scan over the Windows services against the same system calls written
// out directly, in one process: rounds of alternating blocks, the median
// block of each side. Prints "scan_us raw_us signature".
//   scan_bench ROUNDS ITERATIONS
#include <windows.h>
#include <tlhelp32.h>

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

bool SameName(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }

// Position 1: Toolhelp32, as the program lists on the NT family from 2000 on.
bool RawProcessRunning(const char* wanted) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL ok = Process32First(snapshot, &entry); ok; ok = Process32Next(snapshot, &entry)) {
        const char* part = entry.szExeFile;
        for (const char* p = entry.szExeFile; *p; ++p)
            if (*p == '\\' || *p == ':') part = p + 1;
        if (SameName(part, wanted)) found = true;
    }
    CloseHandle(snapshot);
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

// The value's text is the table's in any letter case, or the worm's file in
// this machine's system directory.
bool RawValueEquals(const char* key, const char* valueName, const char* expected, const std::string& inSystem) {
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
            equal = SameName(data, expected) || (!inSystem.empty() && SameName(data, inSystem.c_str()));
        }
    }
    RegCloseKey(open);
    return equal;
}

std::string RawScan() {
    std::string s(7, '0');
    s[0] = RawProcessRunning(quellix::kWormProcess) ? '1' : '0';
    s[1] = RawFileFlag(quellix::kWormFile);
    char system[MAX_PATH];
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    for (int i = 2; i < 7; ++i) {
        const quellix::Trace& t = quellix::kTraces[i];
        const char* file = std::strrchr(t.expected, '\\');
        const std::string inSystem =
            t.kind == quellix::TraceKind::RunValue && file ? std::string(system, length) + file : std::string();
        s[i] = RawValueEquals(t.key, t.valueName, t.expected, inSystem) ? '1' : '0';
    }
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
