#include <gtest/gtest.h>

#include <algorithm>

#include "Error.h"
#include "FakeProbe.h"
#include "TraceFixture.h"
#include "TraceSignatures.h"
#include "Scan.h"

using quellix::AppError;
using quellix::ScanTraces;
using quellix::testing::FakeProbe;
using quellix::testing::FixtureAt;
using quellix::testing::FixtureValues;
using namespace quellix::testing;
using quellix::kRunCftmTrace;

namespace {

// Run\cftm, the value the cases on both views look at.
const std::string kRunCftm = FixtureAt(kRunCftmTrace).ProbeKey();

// The exact calls of a full scan, in order, with the texts the table fixes.
std::vector<std::string> FullScanCalls(const std::string& process, const std::string& windir) {
    std::vector<std::string> calls = {"windir", "sysdir", "views", "running:" + process + ":name",
                                      "exists:" + windir + "\\system32\\csrcs.exe"};
    for (const auto& value : FixtureValues()) calls.push_back("equals:" + value.ProbeKey());
    return calls;
}
}  // namespace

// Each machine holds what its signature marks found: none, all, each trace
// alone, and a mix.
TEST(Scan, MachinesGiveTheirSignatures) {
    std::vector<std::string> machines = {Clean(), AllFound(),
                                         With({{quellix::kProcessTrace, '1'},
                                               {quellix::kPolicyRunCsrcsTrace, '1'},
                                               {quellix::kShellTrace, '1'}})};
    for (int position : Positions()) machines.push_back(With({{position, '1'}}));
    for (const std::string& m : machines) {
        FakeProbe probe;
        probe.Plant(m);
        EXPECT_EQ(ScanTraces(probe, "csrcs.exe"), m);
        EXPECT_EQ(probe.calls, FullScanCalls("csrcs.exe", "C:\\windows")) << m;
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
    EXPECT_EQ(ScanTraces(probe, "csrcs.exe"), With({{quellix::kFileTrace, '1'}}));
}

TEST(Scan, ARaisingCheckEndsTheScanThere) {
    const std::vector<std::string> full = FullScanCalls("csrcs.exe", "C:\\windows");
    for (int position : {quellix::kPolicyRunCsrcsTrace, kRunCftmTrace, quellix::kShellTrace}) {
        const std::string throwAt = "equals:" + FixtureAt(position).ProbeKey();
        FakeProbe probe;
        probe.throwAt = throwAt;
        probe.throwText = "Invalid data type for 'x'";
        try {
            ScanTraces(probe, "csrcs.exe");
            ADD_FAILURE() << "no error for " << throwAt;
        } catch (const AppError& e) {
            EXPECT_STREQ(e.what(), "Invalid data type for 'x'");
        }
        const std::vector<std::string> upTo(full.begin(), std::find(full.begin(), full.end(), throwAt) + 1);
        EXPECT_EQ(probe.calls, upTo) << throwAt;
    }
}

// On 64-bit Windows each value is looked for in the program's view and then
// in the native one; a trace is found in either, and the findings say where.
// The signature keeps its length.
TEST(Scan, BothRegistryViewsOn64BitWindows) {
    struct Case {
        const char* name;
        bool program, native;
        std::string signature;
        unsigned views;
    };
    const Case cases[] = {
        {"neither", false, false, Clean(), 0},
        {"the program's view", true, false, With({{kRunCftmTrace, '1'}}), quellix::kProgramViewBit},
        {"the native view", false, true, With({{kRunCftmTrace, '1'}}), quellix::kNativeViewBit},
        {"both", true, true, With({{kRunCftmTrace, '1'}}), quellix::kProgramViewBit | quellix::kNativeViewBit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.nativeView = true;
        probe.regAnswers[kRunCftm] = c.program;
        probe.regAnswers[kRunCftm + "@native"] = c.native;
        const quellix::Findings findings = quellix::FindTraces(probe, "csrcs.exe");
        EXPECT_EQ(findings.signature, c.signature);
        EXPECT_EQ(findings.views[kRunCftmTrace - 1], c.views);
        EXPECT_EQ(findings.FoundInNativeView(kRunCftmTrace), c.native);
        for (int position : Positions())
            if (position != kRunCftmTrace) EXPECT_EQ(findings.views[position - 1], 0u) << position;
        const auto at = std::find(probe.calls.begin(), probe.calls.end(), "equals:" + kRunCftm);
        ASSERT_NE(at, probe.calls.end());
        EXPECT_EQ(*(at + 1), "equals:" + kRunCftm + "@native");
    }
    // 32-bit Windows and the 9x family: only the program's view is asked.
    FakeProbe probe;
    probe.regAnswers[kRunCftm + "@native"] = true;
    EXPECT_EQ(ScanTraces(probe, "csrcs.exe"), Clean());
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
        std::string signature;
        unsigned views;
    };
    const std::string file = With({{quellix::kFileTrace, '1'}});
    const Case cases[] = {
        {"neither", "0", "0", true, Clean(), 0},
        {"the redirected one", "1", "0", true, file, quellix::kProgramViewBit},
        {"the native one", "0", "1", true, file, quellix::kNativeViewBit},
        {"both", "1", "1", true, file, quellix::kProgramViewBit | quellix::kNativeViewBit},
        {"32-bit Windows asks no native view", "0", "1", false, Clean(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.nativeView = c.nativeView;
        probe.fileFlag = c.program;
        probe.nativeFileFlag = c.native;
        const quellix::Findings findings = quellix::FindTraces(probe, "csrcs.exe");
        EXPECT_EQ(findings.signature, c.signature);
        EXPECT_EQ(findings.views[quellix::kFileTrace - 1], c.views);
        EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(),
                             "exists:C:\\windows\\system32\\csrcs.exe@native"),
                  c.nativeView ? 1 : 0);
    }
}
