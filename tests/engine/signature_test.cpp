#include <gtest/gtest.h>

#include "Signature.h"

using quellix::SetSignatureChar;

struct SetCharCase {
    const char* signature;
    const char* ch;
    int position;
    const char* expected;
};

TEST(SetSignatureChar, ReplacesOnePositionAndDropsTheRest) {
    const SetCharCase cases[] = {
        {"1111111", "2", 1, "2111111"},
        {"1111111", "2", 2, "1211111"},
        {"1110001", "2", 3, "1120001"},
        {"1111111", "2", 4, "1112111"},
        {"1111111", "2", 5, "1111211"},
        {"1111111", "2", 6, "1111121"},
        {"1111111", "2", 7, "1111112"},
        // Outside 1..7: empty.
        {"1111111", "2", 0, ""},
        {"1111111", "2", 8, ""},
        {"1111111", "2", -1, ""},
        // Past the seventh character nothing is kept.
        {"111111199", "2", 3, "1121111"},
        {"111111199", "2", 7, "1111112"},
        // A short signature keeps only the parts it has.
        {"000", "2", 5, "0002"},
        {"000", "2", 2, "020"},
        {"", "2", 1, "2"},
        {"", "2", 7, "2"},
        // ch is a text, not a single character.
        {"0000000", "", 4, "000000"},
        {"0000000", "ab", 1, "ab000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SetSignatureChar(c.signature, c.ch, c.position), c.expected)
            << c.signature << " pos " << c.position;
    }
}

// Whether a trace is left to remove: the found mark at a position that exists.
TEST(AnyFound, OnlyTheFoundMarkWithinThePositionsCounts) {
    struct Case {
        const char* signature;
        bool found;
    } cases[] = {
        {"0000000", false}, {"2222222", false}, {"2200002", false}, {"0000001", true},
        {"1000000", true},  {"", false},        {"01", true},       {"00000001", false},
        {"3456789", false},
    };
    for (const Case& c : cases) EXPECT_EQ(quellix::AnyFound(c.signature), c.found) << c.signature;
}
