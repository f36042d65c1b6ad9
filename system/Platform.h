#pragma once
// Which Windows the program runs on, asked once for the run.
#include <windows.h>

namespace quellix {

struct WindowsVersion {
    DWORD platformId = 0;  // VER_PLATFORM_WIN32_WINDOWS (9x) or VER_PLATFORM_WIN32_NT
    DWORD major = 0;
    DWORD minor = 0;
};

// All zero when the system does not say.
const WindowsVersion& RunningWindows();

// VER_PLATFORM_WIN32_WINDOWS on the 9x family, VER_PLATFORM_WIN32_NT on the
// NT family; 0 when the system does not say.
inline DWORD PlatformId() { return RunningWindows().platformId; }

inline bool IsNtFamily() { return PlatformId() == VER_PLATFORM_WIN32_NT; }

}  // namespace quellix
