#pragma once
// The bench's floors and prototype say they are ready as the program does:
// they set the event that QUELLIX_BENCH_READY names, when there is one.
#include <windows.h>

inline void SetBenchReady() {
    char name[64];
    const DWORD length = GetEnvironmentVariableA("QUELLIX_BENCH_READY", name, sizeof name);
    if (length == 0 || length >= sizeof name) return;
    if (HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, name)) {
        SetEvent(ready);
        CloseHandle(ready);
    }
}
