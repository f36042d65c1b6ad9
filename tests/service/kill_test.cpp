// The kill's rounds and the debug privilege before it, through the kill's
// seam: a listing that finds a copy again, one that always does, and the
// order of the privilege and the first open; then the privilege on Wine's
// own token.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Privilege.h"
#include "ProcessListing.h"
#include "Traces.h"

using namespace quellix;

namespace {

constexpr DWORD kPlatform = QUELLIX_PLATFORM;

// A process table as a list of listings: each listing is what one look at
// the table sees (the last one repeats). A process asked to end is ending
// until the listing after next; refused ones may not be ended.
struct FakeTable {
    std::vector<std::vector<std::pair<DWORD, std::string>>> listings;
    std::vector<DWORD> refusing;
    std::vector<std::string> events;
    DWORD now = 0;
    DWORD tickStep = 0;  // the clock's advance at each look at it
    size_t looks = 0;
    std::map<DWORD, size_t> askedAt;  // the look after which each was asked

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
            events.push_back("end:" + std::to_string(id));
            if (std::find(refusing.begin(), refusing.end(), id) != refusing.end()) return false;
            askedAt[id] = looks;
            return true;
        };
        system.ending = [this](DWORD id) { return askedAt.count(id) && looks <= askedAt[id] + 1; };
        system.waitForEnds = [this](DWORD ms) { events.push_back("wait:" + std::to_string(ms)); };
        system.tickCount = [this] { return now += tickStep; };
        return system;
    }
};

TEST(KillRounds, ACopyListedAgainIsEndedAtOnce) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<DWORD, std::string>>> listings;
        int result;
        std::vector<std::string> events;
    } cases[] = {
        {"one copy, gone at once", {{{8, "csrcs.exe"}, {9, "explorer.exe"}}, {{9, "explorer.exe"}}}, 1,
         {"privilege", "list", "end:8", "list", "wait:3000"}},
        {"two copies; one started the other again as it ended",
         {{{8, "csrcs.exe"}, {12, "C:\\WINDOWS\\system32\\CSRCS.EXE"}},
          {{8, "csrcs.exe"}, {20, "csrcs.exe"}},
          {}},
         1, {"privilege", "list", "end:8", "end:12", "list", "end:20", "list", "wait:3000"}},
        // Those already asked are not asked again while they end.
        {"slow to end", {{{8, "csrcs.exe"}}, {{8, "csrcs.exe"}}, {}}, 1,
         {"privilege", "list", "end:8", "list", "wait:10", "list", "wait:3000"}},
        {"none", {{{9, "explorer.exe"}}}, 0, {"privilege", "list"}},
        {"no listing at all", {{}}, 0, {"privilege", "list"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTable table;
        table.listings = c.listings;
        EXPECT_EQ(KillProcessByNameOn("csrcs.exe", table.System()), c.result);
        EXPECT_EQ(table.events, c.events);
    }
}

// A copy that cannot be ended keeps being listed: the rounds stop when the
// removal's pause would be over, the ends are waited for, a last look
// decides, and the kill fails.
TEST(KillRounds, TheRoundsEndWithThePause) {
    FakeTable table;
    table.listings = {{{8, "csrcs.exe"}, {9, "csrcs.exe"}}};
    table.refusing = {8};
    table.tickStep = 100;
    EXPECT_EQ(KillProcessByNameOn("csrcs.exe", table.System()), 0);
    EXPECT_EQ(std::count(table.events.begin(), table.events.end(), "end:8"), 1) << "a refusal is not asked again";
    const std::vector<std::string> last(table.events.end() - 2, table.events.end());
    EXPECT_EQ(last, (std::vector<std::string>{"wait:3000", "list"}));
    // Ended by the time of the last look after all.
    FakeTable late;
    late.listings = {{{8, "csrcs.exe"}}, {}};
    late.tickStep = kKillPauseMs;
    EXPECT_EQ(KillProcessByNameOn("csrcs.exe", late.System()), 1);
    EXPECT_EQ(late.events, (std::vector<std::string>{"privilege", "list", "end:8", "wait:3000", "list"}));
}

// Copies that guard each other: the whole round is held still before the
// first of it is asked to end, and one that may not be ended is let go.
TEST(KillRounds, TheRoundIsHeldBeforeAnyEnds) {
    FakeTable table;
    table.listings = {{{8, "csrcs.exe"}, {12, "csrcs.exe"}, {9, "explorer.exe"}}, {{12, "csrcs.exe"}}};
    table.refusing = {12};
    table.tickStep = kKillPauseMs;
    KillSystem system = table.System();
    system.freeze = [&](DWORD id) { table.events.push_back("hold:" + std::to_string(id)); };
    system.thaw = [&](DWORD id) { table.events.push_back("let go:" + std::to_string(id)); };
    EXPECT_EQ(KillProcessByNameOn("csrcs.exe", system), 0);
    const std::vector<std::string> round(table.events.begin() + 2, table.events.begin() + 7);
    EXPECT_EQ(round, (std::vector<std::string>{"hold:8", "hold:12", "end:8", "end:12", "let go:12"}));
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
