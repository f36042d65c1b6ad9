#include "Platform.h"

namespace quellix {

const WindowsVersion& RunningWindows() {
    static const WindowsVersion running = [] {
        OSVERSIONINFOA version{};
        static_assert(sizeof(OSVERSIONINFOA) == 148, "the size every Windows version accepts");
        version.dwOSVersionInfoSize = sizeof version;
        WindowsVersion result;
        if (GetVersionExA(&version)) result = {version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion};
        return result;
    }();
    return running;
}

}  // namespace quellix
