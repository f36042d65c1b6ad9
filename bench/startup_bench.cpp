// Start-up and memory of a window program, seen from another process:
//   startup_bench EXE CLASS RUNS event|ROW[,ROW...]|window
// Each run starts EXE with CreateProcess and waits until it is ready:
//   event   the program sets the event named by QUELLIX_BENCH_READY in its
//           environment (the bench makes one per run) once it shows its
//           result; the wait costs the program nothing
//   ROW     polled from here: a top-level window of CLASS is visible, with a
//           visible child whose "Name" property (a global atom) is ROW
//           followed by 1 (the first result row, any of the variants); the
//           enumeration costs the program a round trip per child
//   window  polled from here: a top-level window of CLASS is visible
// Then it waits for the memory to settle,
// reads peak working set and private bytes with GetProcessMemoryInfo (PSAPI,
// loaded at run time), closes the window and waits for the end.
// Prints one line per run: "ms peak_working_set private_bytes exit_code".
// Private bytes are PrivateUsage, or PagefileUsage (the private commit charge
// on Windows) when the system leaves PrivateUsage empty, as Wine does for
// another process; Wine fills PagefileUsage from the process's anonymous
// resident memory and swap.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct MemoryCounters {  // PROCESS_MEMORY_COUNTERS_EX
    DWORD cb;
    DWORD PageFaultCount;
    SIZE_T PeakWorkingSetSize;
    SIZE_T WorkingSetSize;
    SIZE_T QuotaPeakPagedPoolUsage;
    SIZE_T QuotaPagedPoolUsage;
    SIZE_T QuotaPeakNonPagedPoolUsage;
    SIZE_T QuotaNonPagedPoolUsage;
    SIZE_T PagefileUsage;
    SIZE_T PeakPagefileUsage;
    SIZE_T PrivateUsage;
};
using GetMemoryInfoFn = BOOL(WINAPI*)(HANDLE, MemoryCounters*, DWORD);

std::vector<std::string> g_rowNames;

std::string NameOf(HWND hwnd) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, "Name")));
    if (!atom) return {};
    char name[256] = {};
    GlobalGetAtomNameA(atom, name, sizeof name);
    return name;
}

BOOL CALLBACK FindRow(HWND hwnd, LPARAM found) {
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE)) return TRUE;
    const std::string name = NameOf(hwnd);
    for (const auto& row : g_rowNames)
        if (name == row) {
            *reinterpret_cast<bool*>(found) = true;
            return FALSE;
        }
    return TRUE;
}

bool Ready(const char* cls) {
    HWND window = FindWindowA(cls, nullptr);
    if (!window || !IsWindowVisible(window)) return false;
    if (g_rowNames.empty()) return true;
    bool found = false;
    EnumChildWindows(window, FindRow, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: startup_bench EXE CLASS RUNS event|ROW[,ROW...]|window\n");
        return 2;
    }
    const char* exe = argv[1];
    const char* cls = argv[2];
    const int runs = std::atoi(argv[3]);
    const bool byEvent = std::strcmp(argv[4], "event") == 0;
    if (!byEvent && std::strcmp(argv[4], "window") != 0) {
        std::string list = argv[4];
        size_t at = 0;
        while (at <= list.size()) {
            const size_t comma = list.find(',', at);
            g_rowNames.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at) + "1");
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    HMODULE psapi = LoadLibraryA((std::string(system) + "\\psapi.dll").c_str());
    auto getMemoryInfo = psapi ? reinterpret_cast<GetMemoryInfoFn>(reinterpret_cast<void (*)()>(
                                     GetProcAddress(psapi, "GetProcessMemoryInfo")))
                               : nullptr;
    if (!getMemoryInfo) {
        std::fprintf(stderr, "no GetProcessMemoryInfo\n");
        return 1;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int run = 0; run < runs; ++run) {
        HANDLE readyEvent = nullptr;
        if (byEvent) {
            const std::string name = "QuellixBenchReady-" + std::to_string(GetCurrentProcessId()) + "-" +
                                     std::to_string(run);
            readyEvent = CreateEventA(nullptr, TRUE, FALSE, name.c_str());
            SetEnvironmentVariableA("QUELLIX_BENCH_READY", name.c_str());
        }
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        std::string commandLine = std::string("\"") + exe + "\"";
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (!CreateProcessA(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            std::fprintf(stderr, "cannot start %s: %lu\n", exe, GetLastError());
            return 1;
        }
        bool ready = false;
        if (byEvent) {
            const HANDLE both[] = {readyEvent, pi.hProcess};
            ready = WaitForMultipleObjects(2, both, FALSE, 60000) == WAIT_OBJECT_0;
        }
        while (!byEvent) {
            if (Ready(cls)) {
                ready = true;
                break;
            }
            if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
            QueryPerformanceCounter(&end);
            if ((end.QuadPart - start.QuadPart) / frequency.QuadPart > 60) break;
            Sleep(1);
        }
        QueryPerformanceCounter(&end);
        const double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
        // Let the first paints and timers run before memory is read.
        Sleep(300);
        MemoryCounters counters = {};
        counters.cb = sizeof counters;
        if (!getMemoryInfo(pi.hProcess, &counters, sizeof counters)) std::memset(&counters, 0, sizeof counters);
        if (HWND window = FindWindowA(cls, nullptr)) PostMessageA(window, WM_CLOSE, 0, 0);
        DWORD code = 9999;
        if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 5000);
        }
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        if (readyEvent) CloseHandle(readyEvent);
        const SIZE_T privateBytes = counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
        std::printf("%.3f %lu %lu %lu%s\n", ms, static_cast<unsigned long>(counters.PeakWorkingSetSize),
                    static_cast<unsigned long>(privateBytes), static_cast<unsigned long>(code),
                    ready ? "" : " not-ready");
        std::fflush(stdout);
    }
    return 0;
}
