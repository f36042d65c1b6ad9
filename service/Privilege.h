#pragma once
// The debug privilege: an administrator may end a process of another account
// (SYSTEM, another user) only once the token's SeDebugPrivilege is switched
// on. Windows gives it to administrators switched off.
#include <functional>

namespace quellix {

// What switching it on asks of the process's token; a token is an opaque
// handle here.
struct TokenPrivilegeCalls {
    using Token = void*;
    std::function<bool(Token* token)> open;                    // OpenProcessToken for adjusting and querying
    std::function<bool(const char* name, unsigned long long* luid)> lookup;  // LookupPrivilegeValueA
    // AdjustTokenPrivileges switching luid on; true only when the token held
    // it (the call also succeeds for a privilege the token lacks).
    std::function<bool(Token token, unsigned long long luid)> enable;
    std::function<void(Token token)> close;
};

// Switches SeDebugPrivilege on when the token holds it; true when it is on.
// The 9x family has no tokens: nothing is asked, false.
bool SwitchOnDebugPrivilegeOn(bool ntFamily, const TokenPrivilegeCalls& calls);
// The process's own token (once for the run: it stays on).
TokenPrivilegeCalls Win32TokenPrivilegeCalls();
bool SwitchOnDebugPrivilege();

}  // namespace quellix
