#include <gtest/gtest.h>

#include "Error.h"
#include "FakeProbe.h"
#include "TraceFixture.h"
#include "Scan.h"

using quellix::AppError;
using quellix::ScanTraces;
using quellix::testing::FakeProbe;
using quellix::testing::FixtureValues;

namespace {

// The exact calls of a full scan, in order, with the texts the table fixes.
std::vector<std::string> FullScanCalls(const std::string& process, const std::string& windir) {
    std::vector<std::string> calls = {"running:" + process + ":name", "windir",
                                      "exists:" + windir + "\\system32\\csrcs.exe"};
    for (const auto& value : FixtureValues()) calls.push_back("equals:" + value.ProbeKey() + "=" + value.data);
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
    EXPECT_EQ(probe.calls.at(2), "exists:\\system32\\csrcs.exe");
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
        {"equals:csrcs@", 4},
        {"equals:cftm@" "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", 6},
        {"equals:Shell@", 8},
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
