// Built with the product's link flags, which turn the runtime's unnamed
// CreateSemaphoreW into CreateSemaphoreA: checks that the redirected import
// still creates a working semaphore, and that C++ exceptions (whose unwinder
// takes such a lock) still work.
#include <windows.h>

#include <cstdio>
#include <stdexcept>

int main() {
    HANDLE semaphore = CreateSemaphoreW(nullptr, 0, 1, nullptr);
    if (!semaphore) { std::printf("CreateSemaphoreW failed: %lu\n", GetLastError()); return 1; }
    if (WaitForSingleObject(semaphore, 0) != WAIT_TIMEOUT) { std::printf("not created empty\n"); return 1; }
    if (!ReleaseSemaphore(semaphore, 1, nullptr) || WaitForSingleObject(semaphore, 0) != WAIT_OBJECT_0) {
        std::printf("release and wait failed\n");
        return 1;
    }
    CloseHandle(semaphore);
    try {
        throw std::runtime_error("caught");
    } catch (const std::exception& e) {
        std::printf("semaphore works, exception %s\n", e.what());
        return 0;
    }
    return 1;
}
