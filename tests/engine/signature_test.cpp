#include <gtest/gtest.h>

#include "SevenTraces.h"
#include "Signature.h"
#include "TraceSignatures.h"

using quellix::SetSignatureChar;
using namespace quellix::testing;

struct SetCharCase {
    std::string signature;
    std::string ch;
    int position;
    std::string expected;
};

TEST(SetSignatureChar, ReplacesOnePositionAndDropsTheRest) {
    const int n = TraceCount();
    std::vector<SetCharCase> cases;
    for (int position : Positions()) cases.push_back({AllFound(), "2", position, With(AllFound(), {{position, '2'}})});
    const std::vector<SetCharCase> more = {
        {With(AllFound(), {{4, '0'}, {5, '0'}}), "2", 3, With(AllFound(), {{3, '2'}, {4, '0'}, {5, '0'}})},
        // Outside the positions: empty.
        {AllFound(), "2", 0, ""},
        {AllFound(), "2", n + 1, ""},
        {AllFound(), "2", -1, ""},
        // Past the last position nothing is kept.
        {AllFound() + "99", "2", 3, With(AllFound(), {{3, '2'}})},
        {AllFound() + "99", "2", n, With(AllFound(), {{n, '2'}})},
        // A short signature keeps only the parts it has.
        {"000", "2", 5, "0002"},
        {"000", "2", 2, "020"},
        {"", "2", 1, "2"},
        {"", "2", n, "2"},
        // ch is a text, not a single character.
        {Clean(), "", 4, Clean().substr(1)},
        {Clean(), "ab", 1, "ab" + Clean().substr(1)},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    for (const auto& c : cases) {
        EXPECT_EQ(SetSignatureChar(c.signature, c.ch, c.position), c.expected)
            << c.signature << " pos " << c.position;
    }
}

// Whether a trace is left to remove: the found mark at a position that exists.
TEST(AnyFound, OnlyTheFoundMarkWithinThePositionsCounts) {
    struct Case {
        std::string signature;
        bool found;
    } cases[] = {
        {Clean(), false},
        {AllRemoved(), false},
        {With({{1, '2'}, {2, '2'}, {TraceCount(), '2'}}), false},
        {With({{TraceCount(), '1'}}), true},
        {With({{1, '1'}}), true},
        {"", false},
        {"01", true},
        {Clean() + "1", false},
        {With(All('3'), {{2, '4'}, {3, '5'}, {4, '6'}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(quellix::AnyFound(c.signature), c.found) << c.signature;
}

// The program's own examples, which name the seven traces.
TEST(SevenTraces, SetSignatureCharExamples) {
    ASSERT_EQ(std::string(quellix::kCleanSignature), seven::kClean);
    for (const auto& c : seven::kSetCharExamples)
        EXPECT_EQ(SetSignatureChar(c.signature, c.ch, c.position), c.result) << c.signature << " pos " << c.position;
}
