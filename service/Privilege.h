#pragma once
// A privilege of the process's own token switched on, for the calls that
// need one: the restart of Windows (SeShutdownPrivilege), and ending a
// process of another account (SeDebugPrivilege: an administrator may end a
// process that runs as SYSTEM or as another user only once it is on;
// Windows gives it to administrators switched off).
#include <functional>

namespace quellix {

// Switches the privilege named name (for example "SeShutdownPrivilege") on
// in the process token and leaves it on for the run. True when it is on;
// false when the token does not hold it, on the 9x family (which has no
// tokens: the functions are stubs there, so they are asked only on the NT
// family) and whenever a call fails.
bool EnableProcessPrivilege(const char* name);

// What switching one on asks of the token; a token is an opaque handle here.
struct TokenPrivilegeCalls {
    using Token = void*;
    std::function<bool(Token* token)> open;                                  // OpenProcessToken, adjusting and querying
    std::function<bool(const char* name, unsigned long long* luid)> lookup;  // LookupPrivilegeValueA
    // AdjustTokenPrivileges switching luid on; true only when the token held
    // it (the call also succeeds for a privilege the token lacks).
    std::function<bool(Token token, unsigned long long luid)> enable;
    std::function<void(Token token)> close;
};
bool EnablePrivilegeOn(bool ntFamily, const char* name, const TokenPrivilegeCalls& calls);
// The process's own token.
TokenPrivilegeCalls Win32TokenPrivilegeCalls();

// SeDebugPrivilege, before the first kill: asked once for the run.
bool SwitchOnDebugPrivilegeOn(bool ntFamily, const TokenPrivilegeCalls& calls);
bool SwitchOnDebugPrivilege();

}  // namespace quellix
