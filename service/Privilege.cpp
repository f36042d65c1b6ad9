// A privilege of the process's token. The token functions are stubs on the
// 9x family, so they are found at run time and asked only on the NT family.
#include "Privilege.h"

#include <windows.h>

#include "Platform.h"
#include "RunTimeImports.h"

namespace quellix {

bool EnablePrivilegeOn(bool ntFamily, const char* name, const TokenPrivilegeCalls& calls) {
    if (!ntFamily) return false;
    TokenPrivilegeCalls::Token token = nullptr;
    if (!calls.open(&token)) return false;
    unsigned long long luid = 0;
    const bool on = calls.lookup(name, &luid) && calls.enable(token, luid);
    calls.close(token);
    return on;
}

TokenPrivilegeCalls Win32TokenPrivilegeCalls() {
    TokenPrivilegeCalls calls;
    calls.open = [](TokenPrivilegeCalls::Token* token) {
        const auto open = DynOpenProcessToken.get();
        HANDLE raw = nullptr;
        if (!open || !open(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) return false;
        *token = raw;
        return true;
    };
    calls.lookup = [](const char* name, unsigned long long* luid) {
        const auto lookup = DynLookupPrivilegeValueA.get();
        LUID value{};
        if (!lookup || !lookup(nullptr, name, &value)) return false;
        *luid = (static_cast<unsigned long long>(static_cast<DWORD>(value.HighPart)) << 32) | value.LowPart;
        return true;
    };
    calls.enable = [](TokenPrivilegeCalls::Token token, unsigned long long luid) {
        const auto adjust = DynAdjustTokenPrivileges.get();
        if (!adjust) return false;
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Luid.LowPart = static_cast<DWORD>(luid);
        privileges.Privileges[0].Luid.HighPart = static_cast<LONG>(luid >> 32);
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        // It succeeds also for a privilege the token lacks, and says so only
        // through the last error.
        SetLastError(ERROR_SUCCESS);
        return adjust(token, FALSE, &privileges, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
    };
    calls.close = [](TokenPrivilegeCalls::Token token) { CloseHandle(token); };
    return calls;
}

bool EnableProcessPrivilege(const char* name) { return EnablePrivilegeOn(IsNtFamily(), name, Win32TokenPrivilegeCalls()); }

bool SwitchOnDebugPrivilegeOn(bool ntFamily, const TokenPrivilegeCalls& calls) {
    return EnablePrivilegeOn(ntFamily, "SeDebugPrivilege", calls);
}

bool SwitchOnDebugPrivilege() {
    static const bool on = SwitchOnDebugPrivilegeOn(IsNtFamily(), Win32TokenPrivilegeCalls());
    return on;
}

}  // namespace quellix
