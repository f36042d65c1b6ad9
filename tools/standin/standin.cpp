// A harmless stand-in for the worm's process: it only sleeps. Copied to
// system32 as csrcs.exe, it gives the scan a running process and a file to find.
//   standin            sleeps
//   standin pair       starts a second copy of itself, and each copy starts
//                      the other again whenever it ends, as two copies of the
//                      worm that guard each other
//   standin watch PID  (a copy of the pair) guards the process PID
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A copy of this program that guards the calling process; its handle, or null.
HANDLE StartGuard() {
    char self[MAX_PATH];
    if (!GetModuleFileNameA(nullptr, self, sizeof self)) return nullptr;
    char line[MAX_PATH + 40];
    std::snprintf(line, sizeof line, "\"%s\" watch %lu", self, static_cast<unsigned long>(GetCurrentProcessId()));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(self, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) return nullptr;
    CloseHandle(started.hThread);
    return started.hProcess;
}

// Guards other for ever: whenever it ends, a new copy takes its place.
[[noreturn]] void Guard(HANDLE other) {
    for (;;) {
        if (other) WaitForSingleObject(other, INFINITE);
        if (other) CloseHandle(other);
        other = StartGuard();
        if (!other) Sleep(10);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "pair") == 0) Guard(StartGuard());
    if (argc >= 3 && std::strcmp(argv[1], "watch") == 0)
        Guard(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10))));
    Sleep(INFINITE);
    return 0;
}
