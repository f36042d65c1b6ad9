#pragma once
// The administrator's rights of the running program, and its start again
// with them. Without them Windows refuses the removal under
// HKEY_LOCAL_MACHINE and in the system directory.
#include <functional>
#include <optional>
#include <string>

namespace quellix {

// The process runs without the administrator's rights: on the NT family, a
// token that is not elevated (Vista and later) or, where the system knows no
// elevation, one that is no member of Administrators (2000, XP). False on the
// 9x family, which has no such rights, and whenever the system cannot tell.
bool RunsWithoutAdministratorRights();

// What that answer is made of, asked of the process's token.
struct TokenQuery {
    // TokenElevation; none where the system does not know it (before Vista).
    std::function<std::optional<bool>()> elevated;
    // An enabled member of Administrators; none when it cannot be told.
    std::function<std::optional<bool>()> administrator;
};
bool RunsWithoutAdministratorRightsOn(bool ntFamily, const TokenQuery& token);
// The process's own token.
TokenQuery Win32TokenQuery();

// Starts the program file at path again with the verb "runas", so that the
// system asks for the administrator's consent or password; ownerWindow (an
// HWND or null) owns that prompt. True once the new copy has started. False
// when the user declined (ERROR_CANCELLED) or the start failed, which the
// system reports in a box of its own.
bool StartAsAdministrator(const std::string& path, void* ownerWindow);

}  // namespace quellix
