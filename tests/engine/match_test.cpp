// Which registry texts are the worm's: each value as Windows XP, Windows 7
// and a worm writing in small letters spell it, the machine's own system
// directory, and the near misses that must stay untouched.
#include <gtest/gtest.h>

#include "FakeProbe.h"
#include "Match.h"
#include "Scan.h"
#include "TraceFixture.h"
#include "TraceSignatures.h"

using quellix::IsWormValue;
using quellix::kTraces;
using quellix::TraceAt;

namespace {
const char* const kSeven = "C:\\Windows\\system32";

struct Spelling {
    const char* csrcs;
    const char* cftm;
    const char* shell;
};
}  // namespace

TEST(WormValue, EveryValueInTheThreeSpellings) {
    const Spelling spellings[] = {
        {"C:\\WINDOWS\\system32\\csrcs.exe", "C:\\WINDOWS\\system32\\cftm.exe", "Explorer.exe csrcs.exe"},  // XP
        {"C:\\Windows\\system32\\csrcs.exe", "C:\\Windows\\system32\\cftm.exe", "explorer.exe csrcs.exe"},  // 7
        {"c:\\windows\\system32\\csrcs.exe", "c:\\windows\\system32\\cftm.exe", "explorer.exe csrcs.exe"},
        {"C:\\WINDOWS\\SYSTEM32\\CSRCS.EXE", "C:\\WINDOWS\\SYSTEM32\\CFTM.EXE", "EXPLORER.EXE CSRCS.EXE"},
    };
    for (const auto& s : spellings) {
        for (const auto& trace : kTraces) {
            if (!trace.key) continue;
            const char* text = trace.kind == quellix::TraceKind::ShellValue
                                   ? s.shell
                                   : (std::string(trace.valueName) == "csrcs" ? s.csrcs : s.cftm);
            EXPECT_TRUE(IsWormValue(trace, text, kSeven)) << trace.position << ": " << text;
            EXPECT_TRUE(IsWormValue(trace, text, "")) << "the table's text needs no system directory";
        }
    }
}

TEST(WormValue, TheMachinesOwnSystemDirectory) {
    struct Case {
        const char* systemDirectory;
        const char* text;
        bool worm;
    };
    const Case cases[] = {
        {"D:\\WINNT\\system32", "D:\\WINNT\\system32\\cftm.exe", true},
        {"D:\\WINNT\\system32", "d:\\winnt\\SYSTEM32\\CFTM.exe", true},
        {"E:\\Win\\System32", "E:\\Win\\System32\\cftm.exe", true},
        {"E:\\", "E:\\cftm.exe", true},  // a system directory at a drive's root gets no second backslash
        {"D:\\WINNT\\system32", "C:\\WINNT\\system32\\cftm.exe", false},
        {"D:\\WINNT\\system32", "D:\\WINNT\\system32\\csrcs.exe", false},  // the other file under this name
        {"D:\\WINNT\\system32", "D:\\WINNT\\system\\cftm.exe", false},
        {"D:\\WINNT\\system32", "D:\\WINNT\\system32\\\\cftm.exe", false},
        {"", "\\cftm.exe", false},
    };
    const auto& runCftm = TraceAt(quellix::kRunCftmTrace);
    for (const auto& c : cases)
        EXPECT_EQ(IsWormValue(runCftm, c.text, c.systemDirectory), c.worm) << c.systemDirectory << " | " << c.text;
    // The policy value of csrcs names csrcs.exe.
    EXPECT_TRUE(IsWormValue(TraceAt(quellix::kPolicyRunCsrcsTrace), "D:\\WINNT\\system32\\csrcs.exe", "D:\\WINNT\\system32"));
    // Shell names no directory: the machine's own does not widen it.
    EXPECT_FALSE(IsWormValue(TraceAt(quellix::kShellTrace), "Explorer.exe D:\\WINNT\\system32\\csrcs.exe",
                             "D:\\WINNT\\system32"));
}

TEST(WormValue, NearMissesStayUntouched) {
    const auto& runCftm = TraceAt(quellix::kRunCftmTrace);
    const auto& shell = TraceAt(quellix::kShellTrace);
    for (const char* text : {"C:\\Windows\\system32\\cftm.exe.bak", "C:\\Windows\\system32\\xcftm.exe",
                             "C:\\Windows\\system32\\cftm.ex", "C:\\Windows\\system32\\cftm.exe ",
                             " C:\\Windows\\system32\\cftm.exe", "\"C:\\Windows\\system32\\cftm.exe",
                             "\"\"C:\\Windows\\system32\\cftm.exe\"\"", "\"C:\\Windows\\system32\\cftm.exe\" ",
                             "\"C:\\Windows\\system32\\\"cftm.exe", "\"",
                             "C:\\Windows\\SysWOW64\\cftm.exe", "cftm.exe", ""})
        EXPECT_FALSE(IsWormValue(runCftm, text, kSeven)) << "[" << text << "]";
    for (const char* text : {"Explorer.exe", "explorer.exe", "Explorer.exe  csrcs.exe", "Explorer.exe csrcs.exe ",
                             "Explorer.exe,csrcs.exe", "Explorer.exe cftm.exe", "csrcs.exe"})
        EXPECT_FALSE(IsWormValue(shell, text, kSeven)) << "[" << text << "]";
    // Only ASCII letters fold: a Cyrillic letter's case still matters.
    EXPECT_TRUE(IsWormValue(runCftm, "D:\\\xC2\\cftm.exe", "d:\\\xC2"));
    EXPECT_FALSE(IsWormValue(runCftm, "D:\\\xC2\\cftm.exe", "D:\\\xE2"));
}

// Windows starts what a value names also out of one pair of quotes and,
// for REG_EXPAND_SZ, after expanding it; data of another type is never the
// worm's, whatever its bytes.
TEST(WormValue, QuotesExpansionAndTheValuesType) {
    using Kind = quellix::RegistryValue::Kind;
    struct Case {
        Kind kind;
        const char* text;
        const char* expanded;
        bool worm;
    };
    const Case cases[] = {
        {Kind::String, "\"C:\\Windows\\system32\\cftm.exe\"", "", true},
        {Kind::String, "\"C:\\WINDOWS\\system32\\cftm.exe\"", "", true},
        {Kind::ExpandString, "%SystemRoot%\\system32\\cftm.exe", "C:\\Windows\\system32\\cftm.exe", true},
        {Kind::ExpandString, "\"%SystemRoot%\\system32\\cftm.exe\"", "\"C:\\Windows\\system32\\cftm.exe\"", true},
        {Kind::ExpandString, "C:\\WINDOWS\\system32\\cftm.exe", "C:\\WINDOWS\\system32\\cftm.exe", true},
        {Kind::ExpandString, "C:\\WINDOWS\\system32\\cftm.exe", "", true},  // the expansion failed
        {Kind::ExpandString, "%SystemRoot%\\system32\\cftm.exe", "", false},
        {Kind::ExpandString, "%SystemRoot%\\system32\\cftm.exe", "C:\\Windows\\system32\\cftm.exe.bak", false},
        // Only a REG_EXPAND_SZ value is expanded by Windows.
        {Kind::String, "%SystemRoot%\\system32\\cftm.exe", "C:\\Windows\\system32\\cftm.exe", false},
        {Kind::Other, "C:\\WINDOWS\\system32\\cftm.exe", "", false},
        {Kind::None, "C:\\WINDOWS\\system32\\cftm.exe", "", false},
    };
    const auto& runCftm = TraceAt(quellix::kRunCftmTrace);
    for (const auto& c : cases) {
        quellix::RegistryValue value;
        value.kind = c.kind;
        value.text = c.text;
        value.expanded = c.expanded;
        EXPECT_EQ(IsWormValue(runCftm, value, kSeven), c.worm)
            << static_cast<int>(c.kind) << " [" << c.text << "] [" << c.expanded << "]";
    }
    quellix::RegistryValue shell;
    shell.kind = Kind::ExpandString;
    shell.text = "\"Explorer.exe csrcs.exe\"";
    EXPECT_TRUE(IsWormValue(TraceAt(quellix::kShellTrace), shell, kSeven));
}

// The scan hands the probe the rule; the fake's texts stand for what the
// registry holds. Another value name is never asked about.
TEST(WormValue, TheScanFindsAndTheRemovalTakesOnlyTheWormsValues) {
    const std::string kRun = quellix::testing::FixtureAt(quellix::kRunCftmTrace).key;
    const std::string kWinlogon = quellix::testing::FixtureAt(quellix::kShellTrace).key;
    quellix::testing::FakeProbe probe;
    probe.systemDir = "D:\\WINNT\\system32";
    probe.regTexts["cftm@" + kRun] = "d:\\winnt\\system32\\cftm.exe";
    probe.regTexts["Shell@" + kWinlogon] = "explorer.exe CSRCS.exe";
    probe.regTexts["cftm2@" + kRun] = "D:\\WINNT\\system32\\cftm.exe";  // a neighbour of another name
    EXPECT_EQ(quellix::ScanTraces(probe, "csrcs.exe"),
              quellix::testing::With({{quellix::kRunCftmTrace, '1'}, {quellix::kShellTrace, '1'}}));
    probe.regTexts["cftm@" + kRun] = "d:\\winnt\\system32\\cftm.exe.bak";
    EXPECT_EQ(quellix::ScanTraces(probe, "csrcs.exe"), quellix::testing::With({{quellix::kShellTrace, '1'}}));
}
