#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Verdict.h"

using quellix::Verdict;
using quellix::VerdictOf;

// Found process or file: Infected; found registry traces only, or traces
// waiting for the restart: Remnants; seven positions all absent or removed:
// Clean, whatever was removed; any other text keeps the earlier verdict.
TEST(VerdictOf, BySignature) {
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
        // Partial infections cleaned: nothing found is left.
        {"2200002", Verdict::Clean},
        {"0000002", Verdict::Clean},
        {"2000000", Verdict::Clean},
        {"0200020", Verdict::Clean},
        // Waiting for the restart, nothing found: what is left is not the
        // running worm, whichever trace waits.
        {"2322222", Verdict::Remnants},
        {"3300000", Verdict::Remnants},
        {"0000003", Verdict::Remnants},
        {"2320012", Verdict::Remnants},  // a found value besides
        {"1300000", Verdict::Infected},  // the process still runs
        {"033000 ", std::nullopt},
        // Only the manual window's preview gives these.
        {"3456789", std::nullopt},
        {"0300004", std::nullopt},
        {"2220009", std::nullopt},
        {"9000000", std::nullopt},
        {"0000000 ", std::nullopt},  // eight characters
        {"000000", std::nullopt},    // six
        {"", std::nullopt},
        {"       ", std::nullopt},
        {"00000 0", std::nullopt},
        {"01", Verdict::Infected},  // short: only the positions it has
        {"001", Verdict::Remnants},
        {"3100000", Verdict::Infected},  // a found trace still decides
    };
    for (const Case& c : cases) EXPECT_EQ(VerdictOf(c.signature), c.verdict) << '"' << c.signature << '"';
}
