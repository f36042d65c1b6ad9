// The trace table against the traces written out by hand.
#include <gtest/gtest.h>

#include "Signature.h"
#include "TraceFixture.h"
#include "Traces.h"

using quellix::kTraceCount;
using quellix::TraceAt;
using quellix::TraceKind;
using quellix::testing::FixtureTraces;

namespace {
const char* KindName(TraceKind kind) {
    switch (kind) {
    case TraceKind::Process:
        return "process";
    case TraceKind::File:
        return "file";
    case TraceKind::RunValue:
        return "value";
    case TraceKind::ShellValue:
        return "shell";
    }
    return "?";
}
std::string Text(const char* s) { return s ? s : ""; }
}  // namespace

TEST(TraceTable, IsTheFixturesRowsInOrder) {
    ASSERT_EQ(static_cast<size_t>(kTraceCount), FixtureTraces().size());
    for (const auto& row : FixtureTraces()) {
        SCOPED_TRACE(row.position);
        const quellix::Trace& t = TraceAt(row.position);
        EXPECT_EQ(t.position, row.position);
        EXPECT_EQ(KindName(t.kind), row.kind);
        EXPECT_EQ(t.helpTopic, row.topic);
        if (!row.IsValue()) {
            EXPECT_EQ(row.name, t.kind == TraceKind::Process ? quellix::kWormProcess : quellix::kWormFile);
            continue;
        }
        EXPECT_EQ(Text(t.key), row.key);
        EXPECT_EQ(Text(t.valueName), row.name);
        EXPECT_EQ(Text(t.expected), row.data);
        EXPECT_EQ(Text(t.replacement), row.restored);
        EXPECT_EQ(quellix::FullKeyPath(t), "HKEY_LOCAL_MACHINE\\" + row.key);
    }
}

// The signature follows the table: one absent mark per trace.
TEST(TraceTable, GivesTheSignaturesLength) {
    EXPECT_EQ(std::string(quellix::kCleanSignature), std::string(FixtureTraces().size(), '0'));
}
