// The kill's rounds and the debug privilege before it, through the kill's
// seam: a listing that finds a copy again, one that always does, and the
// order of the privilege and the first open; then the privilege on Wine's
// own token.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "Privilege.h"
#include "ProcessListing.h"
#include "Traces.h"

using namespace quellix;

namespace {

constexpr DWORD kPlatform = QUELLIX_PLATFORM;

// A process table as a list of listings: each listing is what one look at
// the table sees (the last one repeats); a process asked to end is gone
// from the table unless it refuses.
struct FakeTable {
    std::vector<std::vector<std::pair<DWORD, std::string>>> listings;
    std::vector<DWORD> refusing;
    std::vector<std::string> events;
    DWORD now = 0;
    DWORD tickStep = 0;  // the clock's advance at each look at it
    size_t looks = 0;

    KillSystem System() {
        KillSystem system;
        system.prepare = [this] { events.push_back("privilege"); };
        system.list = [this](const std::function<void(DWORD, const std::string&)>& visit) {
            events.push_back("list");
            const auto& listing = listings[std::min(looks++, listings.size() - 1)];
            for (const auto& [id, name] : listing) visit(id, name);
            return true;
        };
        system.terminate = [this](DWORD id) {
            events.push_back("open:" + std::to_string(id));
            return std::find(refusing.begin(), refusing.end(), id) == refusing.end();
        };
        system.tickCount = [this] { return now += tickStep; };
        return system;
    }
};

TEST(KillRounds, ACopyListedAgainIsEndedInTheNextRound) {
    struct Case {
        const char* name;
        FakeTable table;
        int result;
        std::vector<std::string> events;
    } cases[] = {
        {"one copy, gone at once", {{{{8, "csrcs.exe"}, {9, "explorer.exe"}}, {{9, "explorer.exe"}}}}, 1,
         {"privilege", "list", "open:8", "list"}},
        {"two copies; one restarted the other as it ended",
         {{{{8, "csrcs.exe"}, {12, "C:\\WINDOWS\\system32\\CSRCS.EXE"}}, {{20, "csrcs.exe"}}, {}}}, 1,
         {"privilege", "list", "open:8", "open:12", "list", "open:20", "list"}},
        {"none", {{{{9, "explorer.exe"}}}}, 0, {"privilege", "list"}},
        {"no listing at all", {{{}}}, 0, {"privilege", "list"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KillProcessByNameOn("csrcs.exe", c.table.System()), c.result);
        EXPECT_EQ(c.table.events, c.events);
    }
}

// A copy that cannot be ended keeps being listed: the rounds stop when the
// removal's pause would be over, and the kill fails.
TEST(KillRounds, TheRoundsEndWithThePause) {
    FakeTable table;
    table.listings = {{{8, "csrcs.exe"}}};
    table.refusing = {8};
    table.tickStep = 100;
    EXPECT_EQ(KillProcessByNameOn("csrcs.exe", table.System()), 0);
    const auto opens = std::count(table.events.begin(), table.events.end(), "open:8");
    EXPECT_GE(opens, 2);
    EXPECT_LE(opens, kKillPauseMs / 100 + 1);
    EXPECT_EQ(table.events.back(), "list") << "a last look decides";
    // Ended in the last round after all: the last look finds none.
    FakeTable late;
    late.listings = {{{8, "csrcs.exe"}}, {}};
    late.tickStep = kKillPauseMs;
    EXPECT_EQ(KillProcessByNameOn("csrcs.exe", late.System()), 1);
}

struct TokenRecorder {
    std::vector<std::string> calls;
    bool holds = true;
    TokenPrivilegeCalls Calls() {
        TokenPrivilegeCalls t;
        t.open = [this](TokenPrivilegeCalls::Token* token) {
            calls.push_back("open");
            *token = this;
            return true;
        };
        t.lookup = [this](const char* name, unsigned long long* luid) {
            calls.push_back(std::string("lookup:") + name);
            *luid = 20;
            return true;
        };
        t.enable = [this](TokenPrivilegeCalls::Token token, unsigned long long luid) {
            calls.push_back("enable:" + std::to_string(luid) + (token == this ? "" : " of another token"));
            return holds;
        };
        t.close = [this](TokenPrivilegeCalls::Token) { calls.push_back("close"); };
        return t;
    }
};

TEST(DebugPrivilege, AskedOfTheTokenOnTheNtFamilyOnly) {
    TokenRecorder nt;
    EXPECT_TRUE(SwitchOnDebugPrivilegeOn(true, nt.Calls()));
    EXPECT_EQ(nt.calls, (std::vector<std::string>{"open", "lookup:SeDebugPrivilege", "enable:20", "close"}));
    TokenRecorder lacking;
    lacking.holds = false;
    EXPECT_FALSE(SwitchOnDebugPrivilegeOn(true, lacking.Calls()));
    EXPECT_EQ(lacking.calls.back(), "close");
    TokenRecorder ninex;
    EXPECT_FALSE(SwitchOnDebugPrivilegeOn(false, ninex.Calls()));
    EXPECT_TRUE(ninex.calls.empty()) << "the 9x family has no token";
}

// Wine's token is an administrator's, which holds the privilege.
TEST(DebugPrivilege, OnForThisProcessOnTheNtFamily) {
    EXPECT_EQ(SwitchOnDebugPrivilege(), kPlatform == VER_PLATFORM_WIN32_NT);
    if (kPlatform != VER_PLATFORM_WIN32_NT) return;
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    LUID debug{};
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &debug));
    PRIVILEGE_SET set{1, PRIVILEGE_SET_ALL_NECESSARY, {{debug, 0}}};
    BOOL on = FALSE;
    EXPECT_TRUE(PrivilegeCheck(token, &set, &on));
    EXPECT_TRUE(on);
    CloseHandle(token);
}

}  // namespace
