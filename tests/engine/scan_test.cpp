#include <gtest/gtest.h>

#include <algorithm>

#include "Error.h"
#include "FakeProbe.h"
#include "TraceFixture.h"
#include "Scan.h"

using quellix::AppError;
using quellix::ScanTraces;
using quellix::testing::FakeProbe;
using quellix::testing::FixtureAt;
using quellix::testing::FixtureValues;

namespace {

// Run\cftm, the value the cases on both views look at.
const std::string kRunCftm = FixtureAt(5).ProbeKey();

// The exact calls of a full scan, in order, with the texts the table fixes.
std::vector<std::string> FullScanCalls(const std::string& process, const std::string& windir) {
    std::vector<std::string> calls = {"windir", "sysdir", "views", "running:" + process + ":name",
                                      "exists:" + windir + "\\system32\\csrcs.exe"};
    for (const auto& value : FixtureValues()) calls.push_back("equals:" + value.ProbeKey());
    return calls;
}
}  // namespace

// Each machine holds what its signature marks found.
struct Machine {
    const char* name;
    const char* signature;
};

TEST(Scan, MachinesGiveTheirSignatures) {
    const Machine machines[] = {
        {"clean", "0000000"},        {"full", "1111111"},         {"process only", "1000000"},
        {"file only", "0100000"},    {"policy csrcs", "0010000"}, {"policy cftm", "0001000"},
        {"run cftm", "0000100"},     {"services cftm", "0000010"}, {"shell", "0000001"},
        {"mixed", "1010001"},
    };
    for (const auto& m : machines) {
        const std::string s = m.signature;
        FakeProbe probe;
        probe.processRunning = s[0] == '1';
        probe.fileFlag = s.substr(1, 1);
        for (const auto& value : FixtureValues())
            probe.regAnswers[value.ProbeKey()] = s[static_cast<size_t>(value.position - 1)] == '1';
        EXPECT_EQ(ScanTraces(probe, "csrcs.exe"), m.signature) << m.name;
        EXPECT_EQ(probe.calls, FullScanCalls("csrcs.exe", "C:\\windows")) << m.name;
    }
}

TEST(Scan, ProcessNameIsTheCallersButTheFileNameIsFixed) {
    FakeProbe probe;
    probe.windowsDir = "D:\\WINNT";
    ScanTraces(probe, "other.exe");
    EXPECT_EQ(probe.calls, FullScanCalls("other.exe", "D:\\WINNT"));
}

TEST(Scan, UnreadableWindowsDirectoryLooksFromTheRoot) {
    FakeProbe probe;
    probe.windowsDir = "";
    ScanTraces(probe, "csrcs.exe");
    EXPECT_EQ(probe.calls.at(4), "exists:\\system32\\csrcs.exe");
}

TEST(Scan, FileAnswerIsTakenAsTheCharacter) {
    FakeProbe probe;
    probe.fileFlag = "1";
    EXPECT_EQ(ScanTraces(probe, "csrcs.exe"), "0100000");
}

TEST(Scan, ARaisingCheckEndsTheScanThere) {
    struct Case {
        const char* throwAt;
        size_t callsMade;
    };
    const Case cases[] = {
        {"equals:csrcs@", 6},
        {"equals:cftm@" "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 8},
        {"equals:Shell@", 10},
    };
    for (const auto& c : cases) {
        FakeProbe probe;
        probe.throwAt = c.throwAt;
        probe.throwText = "Invalid data type for 'x'";
        try {
            ScanTraces(probe, "csrcs.exe");
            ADD_FAILURE() << "no error for " << c.throwAt;
        } catch (const AppError& e) {
            EXPECT_STREQ(e.what(), "Invalid data type for 'x'");
        }
        EXPECT_EQ(probe.calls.size(), c.callsMade) << c.throwAt;
    }
}

// On 64-bit Windows each value is looked for in the program's view and then
// in the native one; a trace is found in either, and the findings say where.
// The signature keeps its seven characters.
TEST(Scan, BothRegistryViewsOn64BitWindows) {
    struct Case {
        const char* name;
        bool program, native;
        const char* signature;
        unsigned views;
    };
    const Case cases[] = {
        {"neither", false, false, "0000000", 0},
        {"the program's view", true, false, "0000100", quellix::kProgramViewBit},
        {"the native view", false, true, "0000100", quellix::kNativeViewBit},
        {"both", true, true, "0000100", quellix::kProgramViewBit | quellix::kNativeViewBit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.nativeView = true;
        probe.regAnswers[kRunCftm] = c.program;
        probe.regAnswers[kRunCftm + "@native"] = c.native;
        const quellix::Findings findings = quellix::FindTraces(probe, "csrcs.exe");
        EXPECT_EQ(findings.signature, c.signature);
        EXPECT_EQ(findings.views[4], c.views);
        EXPECT_EQ(findings.FoundInNativeView(5), c.native);
        for (int position : {1, 2, 3, 4, 6, 7}) EXPECT_EQ(findings.views[position - 1], 0u) << position;
        const auto at = std::find(probe.calls.begin(), probe.calls.end(), "equals:" + kRunCftm);
        ASSERT_NE(at, probe.calls.end());
        EXPECT_EQ(*(at + 1), "equals:" + kRunCftm + "@native");
    }
    // 32-bit Windows and the 9x family: only the program's view is asked.
    FakeProbe probe;
    probe.regAnswers[kRunCftm + "@native"] = true;
    EXPECT_EQ(ScanTraces(probe, "csrcs.exe"), "0000000");
    for (const auto& call : probe.calls) EXPECT_EQ(call.find("@native"), std::string::npos) << call;
}

// On 64-bit Windows the file is looked for in both system directories, the
// redirected one and the native one, and found in either; the findings say
// where, as for a value.
TEST(Scan, TheFileInBothSystemDirectoriesOn64BitWindows) {
    struct Case {
        const char* name;
        const char* program;
        const char* native;
        bool nativeView;
        const char* signature;
        unsigned views;
    };
    const Case cases[] = {
        {"neither", "0", "0", true, "0000000", 0},
        {"the redirected one", "1", "0", true, "0100000", quellix::kProgramViewBit},
        {"the native one", "0", "1", true, "0100000", quellix::kNativeViewBit},
        {"both", "1", "1", true, "0100000", quellix::kProgramViewBit | quellix::kNativeViewBit},
        {"32-bit Windows asks no native view", "0", "1", false, "0000000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.nativeView = c.nativeView;
        probe.fileFlag = c.program;
        probe.nativeFileFlag = c.native;
        const quellix::Findings findings = quellix::FindTraces(probe, "csrcs.exe");
        EXPECT_EQ(findings.signature, c.signature);
        EXPECT_EQ(findings.views[1], c.views);
        EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(),
                             "exists:C:\\windows\\system32\\csrcs.exe@native"),
                  c.nativeView ? 1 : 0);
    }
}
