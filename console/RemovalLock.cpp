#include "RemovalLock.h"

#include <windows.h>

#include "Platform.h"

namespace quellix::console {

std::string RemovalLockName(unsigned long platformId, unsigned long majorVersion) {
    if (platformId == VER_PLATFORM_WIN32_NT && majorVersion >= 5)
        return std::string("Global\\") + kRemovalLockBaseName;
    return kRemovalLockBaseName;
}

std::string RemovalLockName() {
    const WindowsVersion& running = RunningWindows();
    return RemovalLockName(running.platformId, running.major);
}

RemovalLock::~RemovalLock() {
    Release();
    if (mutex_) CloseHandle(static_cast<HANDLE>(mutex_));
}

RemovalLock::Result RemovalLock::Acquire(uint32_t timeoutMs) {
    const std::string name = RemovalLockName();
    if (!mutex_) {
        HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
        // A mutex made by a run under another account (SYSTEM, at start-up)
        // may refuse full access; waiting on it is all a second run needs.
        if (!mutex && GetLastError() == ERROR_ACCESS_DENIED)
            mutex = OpenMutexA(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name.c_str());
        if (!mutex && GetLastError() == ERROR_ACCESS_DENIED) mutex = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
        if (!mutex) {
            error_ = GetLastError();
            return Result::Failed;
        }
        mutex_ = mutex;
    }
    switch (WaitForSingleObject(static_cast<HANDLE>(mutex_), timeoutMs)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        held_ = true;
        return Result::Held;
    case WAIT_TIMEOUT:
        return Result::TimedOut;
    default:
        error_ = GetLastError();
        return Result::Failed;
    }
}

void RemovalLock::Release() {
    if (held_ && mutex_) ReleaseMutex(static_cast<HANDLE>(mutex_));
    held_ = false;
}

}  // namespace quellix::console
