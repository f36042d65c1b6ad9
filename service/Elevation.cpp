// Whether the program runs without the administrator's rights. The token
// functions are stubs on the 9x family, so they are found at run time and
// asked only on the NT family. The program needs nothing else from this
// file, so a test build that links its own RunsWithoutAdministratorRights
// (Wine runs every process elevated) leaves the whole file out; the start
// as administrator lives apart for that reason.
#include "Elevation.h"

#include <windows.h>

#include "Platform.h"
#include "ScopedHandle.h"
#include "SystemLibrary.h"

namespace quellix {

namespace {
using OpenProcessTokenFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE*);
using GetTokenInformationFn = BOOL(WINAPI*)(HANDLE, TOKEN_INFORMATION_CLASS, void*, DWORD, DWORD*);
// Windows 2000 and later; it counts a group only where it is enabled, not
// where it is kept for denying access (a restricted token).
using CheckTokenMembershipFn = BOOL(WINAPI*)(HANDLE, PSID, BOOL*);

const SystemFunction<OpenProcessTokenFn> g_openProcessToken{"advapi32.dll", "OpenProcessToken"};
const SystemFunction<GetTokenInformationFn> g_getTokenInformation{"advapi32.dll", "GetTokenInformation"};
const SystemFunction<CheckTokenMembershipFn> g_checkTokenMembership{"advapi32.dll", "CheckTokenMembership"};

// BUILTIN\Administrators, S-1-5-32-544, laid out as a SID with its two
// sub-authorities, so that no SID need be allocated and freed.
struct AdministratorsSid {
    BYTE revision = SID_REVISION;
    BYTE subAuthorityCount = 2;
    SID_IDENTIFIER_AUTHORITY authority = {SECURITY_NT_AUTHORITY};
    DWORD subAuthority[2] = {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS};
};
}  // namespace

bool RunsWithoutAdministratorRights() { return RunsWithoutAdministratorRightsOn(IsNtFamily(), Win32TokenQuery()); }

bool RunsWithoutAdministratorRightsOn(bool ntFamily, const TokenQuery& token) {
    if (!ntFamily) return false;
    if (const std::optional<bool> elevated = token.elevated ? token.elevated() : std::nullopt) return !*elevated;
    const std::optional<bool> administrator = token.administrator ? token.administrator() : std::nullopt;
    return administrator.has_value() && !*administrator;
}

TokenQuery Win32TokenQuery() {
    TokenQuery query;
    query.elevated = []() -> std::optional<bool> {
        const OpenProcessTokenFn open = g_openProcessToken.get();
        const GetTokenInformationFn get = g_getTokenInformation.get();
        HANDLE raw = nullptr;
        if (!open || !get || !open(GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
        const KernelHandle token(raw);
        // Before Vista the class is unknown and the call fails.
        TOKEN_ELEVATION elevation{};
        DWORD size = 0;
        if (!get(token.get(), TokenElevation, &elevation, sizeof elevation, &size)) return std::nullopt;
        return elevation.TokenIsElevated != 0;
    };
    query.administrator = []() -> std::optional<bool> {
        const CheckTokenMembershipFn check = g_checkTokenMembership.get();
        AdministratorsSid sid;
        BOOL member = FALSE;
        if (!check || !check(nullptr, reinterpret_cast<PSID>(&sid), &member)) return std::nullopt;
        return member != FALSE;
    };
    return query;
}

}  // namespace quellix
