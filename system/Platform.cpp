#include "Platform.h"

namespace quellix {

DWORD PlatformId() {
    static const DWORD id = [] {
        OSVERSIONINFOA version{};
        static_assert(sizeof(OSVERSIONINFOA) == 148, "the size every Windows version accepts");
        version.dwOSVersionInfoSize = sizeof version;
        return GetVersionExA(&version) ? version.dwPlatformId : 0;
    }();
    return id;
}

}  // namespace quellix
