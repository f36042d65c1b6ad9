#include "Privilege.h"

#include <windows.h>

#include "RunTimeImports.h"
#include "ScopedHandle.h"

namespace quellix {

bool EnableProcessPrivilege(const char* name) {
    const auto open = DynOpenProcessToken.get();
    const auto lookup = DynLookupPrivilegeValueA.get();
    const auto adjust = DynAdjustTokenPrivileges.get();
    if (!open || !lookup || !adjust) return false;
    HANDLE raw = nullptr;
    if (!open(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) return false;
    const KernelHandle token(raw);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!lookup(nullptr, name, &privileges.Privileges[0].Luid)) return false;
    // It succeeds also for a privilege the token lacks, and says so only
    // through the last error.
    SetLastError(ERROR_SUCCESS);
    if (!adjust(token.get(), FALSE, &privileges, 0, nullptr, nullptr)) return false;
    return GetLastError() == ERROR_SUCCESS;
}

}  // namespace quellix
