// Start-up of a console program, seen from another process:
//   console_bench RUNS EXE [ARG...]
// Each run starts EXE with CreateProcess, its standard output and error on
// NUL, and waits until it ends. Prints one line per run: "ms exit_code".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: console_bench RUNS EXE [ARG...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* exe = argv[2];
    std::string commandLine = std::string("\"") + exe + "\"";
    for (int i = 3; i < argc; ++i) commandLine += std::string(" ") + argv[i];
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE nul = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0,
                             nullptr);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (int run = 0; run < runs; ++run) {
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = nul;
        si.hStdOutput = nul;
        si.hStdError = nul;
        PROCESS_INFORMATION pi = {};
        std::string line = commandLine;
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (!CreateProcessA(exe, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
            std::fprintf(stderr, "cannot start %s: %lu\n", exe, GetLastError());
            return 1;
        }
        WaitForSingleObject(pi.hProcess, INFINITE);
        QueryPerformanceCounter(&end);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        std::printf("%.3f %lu\n", 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart,
                    static_cast<unsigned long>(code));
        std::fflush(stdout);
    }
    return 0;
}
