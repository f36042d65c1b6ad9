#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Verdict.h"

using quellix::Verdict;
using quellix::VerdictOf;

// The first rule that holds wins; no rule keeps the earlier verdict.
TEST(VerdictOf, FirstRuleThatHolds) {
    struct Case {
        const char* signature;
        std::optional<Verdict> verdict;
    } cases[] = {
        {"0000000", Verdict::Clean},
        {"1111111", Verdict::Infected},
        {"1000000", Verdict::Infected},
        {"0100000", Verdict::Infected},
        {"0110000", Verdict::Infected},  // the file wins over the registry
        {"2100002", Verdict::Infected},
        {"0010000", Verdict::Remnants},
        {"0000001", Verdict::Remnants},
        {"2220012", Verdict::Remnants},
        {"2220002", Verdict::Clean},
        {"2222222", Verdict::Clean},
        {"2200002", std::nullopt},
        {"0000002", std::nullopt},
        {"0000000 ", std::nullopt},  // compared as a whole text
        {"", std::nullopt},
        {"       ", std::nullopt},
        {"3456789", std::nullopt},
        {"01", Verdict::Infected},  // short: only the positions it has
        {"001", Verdict::Remnants},
    };
    for (const Case& c : cases) EXPECT_EQ(VerdictOf(c.signature), c.verdict) << '"' << c.signature << '"';
}
