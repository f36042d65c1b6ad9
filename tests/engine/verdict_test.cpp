#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SevenTraces.h"
#include "TraceSignatures.h"
#include "Verdict.h"

using quellix::Verdict;
using quellix::VerdictOf;
using namespace quellix::testing;

// Found process or file: Infected; found registry traces only, or traces
// waiting for the restart: Remnants; every position absent or removed:
// Clean, whatever was removed; any other text keeps the earlier verdict.
TEST(VerdictOf, BySignature) {
    const int P = quellix::kProcessTrace, F = quellix::kFileTrace, S = quellix::kShellTrace,
              csrcs = quellix::kPolicyRunCsrcsTrace, services = quellix::kRunServicesCftmTrace,
              last = TraceCount();
    struct Case {
        std::string signature;
        std::optional<Verdict> verdict;
    } cases[] = {
        {Clean(), Verdict::Clean},
        {AllFound(), Verdict::Infected},
        {With({{P, '1'}}), Verdict::Infected},
        {With({{F, '1'}}), Verdict::Infected},
        {With({{F, '1'}, {csrcs, '1'}}), Verdict::Infected},  // the file wins over the registry
        {With({{P, '2'}, {F, '1'}, {S, '2'}}), Verdict::Infected},
        {With({{csrcs, '1'}}), Verdict::Remnants},
        {With({{S, '1'}}), Verdict::Remnants},
        {With({{P, '2'}, {F, '2'}, {csrcs, '2'}, {services, '1'}, {S, '2'}}), Verdict::Remnants},
        {With({{P, '2'}, {F, '2'}, {csrcs, '2'}, {S, '2'}}), Verdict::Clean},
        {AllRemoved(), Verdict::Clean},
        // Partial infections cleaned: nothing found is left.
        {With({{P, '2'}, {F, '2'}, {S, '2'}}), Verdict::Clean},
        {With({{S, '2'}}), Verdict::Clean},
        {With({{P, '2'}}), Verdict::Clean},
        {With({{F, '2'}, {services, '2'}}), Verdict::Clean},
        // Waiting for the restart, nothing found: what is left is not the
        // running worm, whichever trace waits.
        {With(All('2'), {{F, '3'}}), Verdict::Remnants},
        {With({{P, '3'}, {F, '3'}}), Verdict::Remnants},
        {With({{last, '3'}}), Verdict::Remnants},
        {With({{P, '2'}, {F, '3'}, {csrcs, '2'}, {services, '1'}, {S, '2'}}), Verdict::Remnants},  // a found value besides
        {With({{P, '1'}, {F, '3'}}), Verdict::Infected},  // the process still runs
        {With({{P, '3'}, {F, '3'}, {last, ' '}}), std::nullopt},
        // Only the manual window's preview gives these.
        {With(All('9'), {{1, '3'}, {2, '4'}, {3, '5'}, {4, '6'}, {5, '7'}, {6, '8'}}), std::nullopt},
        {With({{F, '3'}, {last, '4'}}), std::nullopt},
        {With({{P, '2'}, {F, '2'}, {csrcs, '2'}, {last, '9'}}), std::nullopt},
        {With({{1, '9'}}), std::nullopt},
        {Clean() + " ", std::nullopt},      // one character too many
        {Clean().substr(1), std::nullopt},  // one too few
        {"", std::nullopt},
        {All(' '), std::nullopt},
        {With({{last - 1, ' '}}), std::nullopt},
        {"01", Verdict::Infected},  // short: only the positions it has
        {"001", Verdict::Remnants},
        {With({{1, '3'}, {2, '1'}}), Verdict::Infected},  // a found trace still decides
    };
    for (const Case& c : cases) EXPECT_EQ(VerdictOf(c.signature), c.verdict) << '"' << c.signature << '"';
}

// The program's own examples of the seven traces' verdicts.
TEST(SevenTraces, VerdictOfTheExamples) {
    EXPECT_EQ(VerdictOf(seven::kClean), Verdict::Clean);
    EXPECT_EQ(VerdictOf(seven::kAllFound), Verdict::Infected);
    EXPECT_EQ(VerdictOf(seven::kTypicalRemoved), Verdict::Clean);
    EXPECT_EQ(VerdictOf(seven::kAllRemoved), Verdict::Clean);
}
