#pragma once
// Which family of Windows the program runs on, asked once for the run.
#include <windows.h>

namespace quellix {

// VER_PLATFORM_WIN32_WINDOWS on the 9x family, VER_PLATFORM_WIN32_NT on the
// NT family; 0 when the system does not say.
DWORD PlatformId();

inline bool IsNtFamily() { return PlatformId() == VER_PLATFORM_WIN32_NT; }

}  // namespace quellix
