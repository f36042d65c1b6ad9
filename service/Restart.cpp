#include "Restart.h"

#include <windows.h>

#include "Platform.h"
#include "Privilege.h"

namespace quellix {

bool RestartWindowsWith(bool ntFamily, const RestartCalls& calls) {
    // Without the privilege the request fails with ERROR_PRIVILEGE_NOT_HELD;
    // whether it is on is the request's to tell.
    if (ntFamily && calls.enablePrivilege) calls.enablePrivilege(SE_SHUTDOWN_NAME);
    // A planned restart of an application's maintenance, as the system's
    // shutdown log records it (the 9x family ignores the reason).
    return calls.exitWindows &&
           calls.exitWindows(EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_MINOR_MAINTENANCE |
                                             SHTDN_REASON_FLAG_PLANNED);
}

bool RestartWindows() {
    return RestartWindowsWith(IsNtFamily(), {.enablePrivilege = EnableProcessPrivilege,
                                             .exitWindows = [](unsigned flags, unsigned long reason) {
                                                 return ExitWindowsEx(flags, reason) != FALSE;
                                             }});
}

}  // namespace quellix
