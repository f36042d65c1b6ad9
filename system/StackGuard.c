/* The stack protector's guard and its failure (-fstack-protector-strong),
   linked into each shipped exe in place of libssp: libssp's set-up loads the
   CryptoAPI (rsaenh, crypt32, bcrypt) at every start, 30 ms under Wine, and
   its failure ends in an illegal instruction that starts a debugger. The
   guard mixes what Windows gives cheaply at start, as the Visual C++ runtime
   seeds its security cookie; every function used is in Windows 95. A
   smashed stack ends the process at once with STATUS_STACK_BUFFER_OVERRUN:
   no handler, no message, nothing of the damaged frame runs. This file
   itself is compiled without the protector: the set-up changes the guard. */
#include <windows.h>
#include <stdint.h>

uintptr_t __stack_chk_guard = 0xBB40E64Eu;

__attribute__((constructor(101))) static void SetUpStackGuard(void) {
    FILETIME now;
    LARGE_INTEGER counter;
    GetSystemTimeAsFileTime(&now);
    QueryPerformanceCounter(&counter);
    uintptr_t guard = now.dwLowDateTime ^ now.dwHighDateTime ^ GetCurrentProcessId() ^
                      GetCurrentThreadId() ^ GetTickCount() ^ counter.LowPart ^ counter.HighPart ^
                      (uintptr_t)&now;
    /* A zero byte first stops a string overrun from copying the guard in. */
    __stack_chk_guard = guard & ~(uintptr_t)0xFF;
    if (__stack_chk_guard == 0) __stack_chk_guard = 0xBB40E600u;
}

__attribute__((noreturn)) void __stack_chk_fail(void) {
    TerminateProcess(GetCurrentProcess(), 0xC0000409u /* STATUS_STACK_BUFFER_OVERRUN */);
    for (;;) {}
}
