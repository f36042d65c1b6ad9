// A harmless stand-in for the worm's process: it only sleeps. Copied to
// system32 as csrcs.exe, it gives the scan a running process and a file to find.
#include <windows.h>

int main() {
    Sleep(INFINITE);
    return 0;
}
