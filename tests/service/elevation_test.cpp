// Whether the program runs without the administrator's rights: the rule over
// the token's answers in every case, and the process's real token under
// Wine, which runs every process elevated and as a member of Administrators.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

#include "Elevation.h"

using namespace quellix;

namespace {

constexpr std::optional<bool> kNone = std::nullopt;

TEST(Elevation, TheLinkIsOfferedOnlyOnTheNtFamilyWithoutTheRights) {
    struct Case {
        const char* what;
        bool nt;
        std::optional<bool> elevated, administrator;
        bool without;
    } cases[] = {
        {"9x family", false, kNone, kNone, false},
        {"9x family, whatever the token says", false, false, false, false},
        {"Vista and later, elevated", true, true, false, false},
        {"Vista and later, not elevated (an administrator's filtered token)", true, false, true, true},
        {"Vista and later, a standard user", true, false, false, true},
        {"2000 and XP, a member of Administrators", true, kNone, true, false},
        {"2000 and XP, not a member", true, kNone, false, true},
        {"nothing can be told", true, kNone, kNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int asked = 0;
        const TokenQuery token{
            .elevated = [&] { ++asked; return c.elevated; },
            .administrator = [&] { ++asked; return c.administrator; },
        };
        EXPECT_EQ(RunsWithoutAdministratorRightsOn(c.nt, token), c.without);
        if (!c.nt) {
            EXPECT_EQ(asked, 0) << "the token is asked on the 9x family";
        }
    }
    EXPECT_FALSE(RunsWithoutAdministratorRightsOn(true, TokenQuery{}));
}

// The Administrators SID the query builds is the system's own: a member
// by it exactly when by the one the system allocates.
TEST(Elevation, TheProcessTokenUnderWine) {
    const TokenQuery token = Win32TokenQuery();
    EXPECT_EQ(token.elevated(), std::optional<bool>(true));
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID admins = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                         0, &admins));
    BOOL member = FALSE;
    ASSERT_TRUE(CheckTokenMembership(nullptr, admins, &member));
    FreeSid(admins);
    EXPECT_TRUE(member);
    EXPECT_EQ(token.administrator(), std::optional<bool>(member != FALSE));
    EXPECT_FALSE(RunsWithoutAdministratorRights());
}

}  // namespace
