// The one write of a log line as the test programs make it, linked in place
// of the product's (console/LogWrite.cpp). Wine appends through an
// append-only handle in two steps, asking for the size and then writing
// there, so two writers can meet in between; the file systems of Windows
// append under the file's own lock. A named mutex around the write alone
// stands in for that lock. QUELLIX_TEST_APPEND_MS slows every append by that
// many milliseconds before it, as a busy file server would.
#include <windows.h>

#include <cstdlib>

#include "LogFile.h"

namespace quellix::console {

bool WriteLogBlock(void* file, const char* data, unsigned long size, unsigned long* written) {
    char delay[16] = {};
    if (GetEnvironmentVariableA("QUELLIX_TEST_APPEND_MS", delay, sizeof delay) > 0) Sleep(std::atoi(delay));
    static HANDLE fileSystemLock = CreateMutexA(nullptr, FALSE, "QuellixTest.FileSystemAppend");
    WaitForSingleObject(fileSystemLock, INFINITE);
    DWORD done = 0;
    const BOOL ok = WriteFile(static_cast<HANDLE>(file), data, size, &done, nullptr);
    const DWORD error = GetLastError();
    ReleaseMutex(fileSystemLock);
    SetLastError(error);
    *written = done;
    return ok;
}

}  // namespace quellix::console
