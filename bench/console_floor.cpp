// The floor of QuellixCmd.exe's start-up: a console program that imports
// what QuellixCmd.exe imports at load time (kernel32, advapi32, msvcrt),
// writes one line and ends.
#include <windows.h>

#include <cstring>

int main(int argc, char**) {
    // Bound at load time, never called: advapi32 is loaded as for QuellixCmd.
    if (argc > 100) {
        char name[64];
        DWORD size = sizeof name;
        GetUserNameA(name, &size);
    }
    const char line[] = "console floor\r\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    return 0;
}
