// The restart of Windows: the rule over its calls on each family, and the
// privilege it needs switched on in the process's real token under Wine
// (the restart itself would end the test's own session).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Privilege.h"
#include "Restart.h"

using namespace quellix;

namespace {

TEST(Restart, TheShutdownPrivilegeComesFirstAndOnlyOnTheNtFamily) {
    struct Case {
        bool nt;
        bool privilegeOn;  // what switching it on reports
        bool taken;        // what ExitWindowsEx reports
        std::vector<std::string> calls;
    } cases[] = {
        {true, true, true, {"privilege SeShutdownPrivilege", "exit reboot"}},
        // The request is made all the same: it is the system's to refuse.
        {true, false, false, {"privilege SeShutdownPrivilege", "exit reboot"}},
        {false, true, true, {"exit reboot"}},
        {false, true, false, {"exit reboot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nt ? "NT" : "9x") + (c.taken ? ", taken" : ", refused"));
        std::vector<std::string> calls;
        const RestartCalls restart{
            .enablePrivilege =
                [&](const char* name) {
                    calls.push_back(std::string("privilege ") + name);
                    return c.privilegeOn;
                },
            .exitWindows =
                [&](unsigned flags, unsigned long reason) {
                    // A restart, not a log-off or a power-off, and not forced:
                    // programs with unsaved work may still say no.
                    calls.push_back(flags == EWX_REBOOT ? "exit reboot" : "exit " + std::to_string(flags));
                    EXPECT_TRUE(reason & SHTDN_REASON_FLAG_PLANNED);
                    return c.taken;
                },
        };
        EXPECT_EQ(RestartWindowsWith(c.nt, restart), c.taken);
        EXPECT_EQ(calls, c.calls);
    }
}

// Which privileges of the process token are switched on, by name.
bool PrivilegeEnabled(const char* name) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    LUID luid{};
    LookupPrivilegeValueA(nullptr, name, &luid);
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    bool enabled = false;
    if (GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
        const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
        for (DWORD i = 0; i < privileges->PrivilegeCount; ++i)
            if (privileges->Privileges[i].Luid.LowPart == luid.LowPart &&
                privileges->Privileges[i].Luid.HighPart == luid.HighPart)
                enabled = (privileges->Privileges[i].Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    CloseHandle(token);
    return enabled;
}

TEST(Restart, ThePrivilegeIsSwitchedOnInTheRealToken) {
    ASSERT_FALSE(PrivilegeEnabled(SE_SHUTDOWN_NAME)) << "held but off, as a user's token has it";
    EXPECT_TRUE(EnableProcessPrivilege(SE_SHUTDOWN_NAME));
    EXPECT_TRUE(PrivilegeEnabled(SE_SHUTDOWN_NAME));
    EXPECT_TRUE(EnableProcessPrivilege(SE_SHUTDOWN_NAME)) << "already on";
    EXPECT_FALSE(EnableProcessPrivilege("SeNoSuchPrivilege"));
}

}  // namespace
