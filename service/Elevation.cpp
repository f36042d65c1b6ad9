// Whether the program runs without the administrator's rights. The token
// functions are stubs on the 9x family, so they are found at run time and
// asked only on the NT family. The program needs nothing else from this
// file, so a test build that links its own RunsWithoutAdministratorRights
// (Wine runs every process elevated) leaves the whole file out; the start
// as administrator lives apart for that reason.
#include "Elevation.h"

#include <windows.h>

#include "Platform.h"
#include "RunTimeImports.h"
#include "ScopedHandle.h"

namespace quellix {

namespace {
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
        const auto open = DynOpenProcessToken.get();
        const auto get = DynGetTokenInformation.get();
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
        // CheckTokenMembership counts a group only where it is enabled, not
        // where it is kept for denying access (a restricted token).
        const auto check = DynCheckTokenMembership.get();
        AdministratorsSid sid;
        BOOL member = FALSE;
        if (!check || !check(nullptr, reinterpret_cast<PSID>(&sid), &member)) return std::nullopt;
        return member != FALSE;
    };
    return query;
}

}  // namespace quellix
