#pragma once
// The restart of Windows that finishes a removal waiting for it.
#include <functional>

namespace quellix {

// What a restart is made of.
struct RestartCalls {
    // Switches a privilege of the process token on (the NT family only).
    std::function<bool(const char* privilege)> enablePrivilege;
    // ExitWindowsEx: true when the system took the request.
    std::function<bool(unsigned flags, unsigned long reason)> exitWindows;
};

// Asks Windows to restart: on the NT family with the shutdown privilege
// switched on first, which a user's token holds but keeps off. True when
// the request was taken; the restart then comes as the session ends.
bool RestartWindowsWith(bool ntFamily, const RestartCalls& calls);
bool RestartWindows();

}  // namespace quellix
