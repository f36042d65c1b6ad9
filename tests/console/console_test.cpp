// The console program's logic: its command line, what it prints and returns,
// and a whole run over a scripted probe and a scripted system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"
#include "ConsoleRun.h"
#include "FakeProbe.h"
#include "TraceFixture.h"
#include "RemovalLock.h"
#include "Report.h"

using quellix::console::CommandLine;
using quellix::console::ConsoleSystem;
using quellix::console::ExitStatus;
using quellix::console::ParseCommandLine;
using quellix::console::RunConsole;
using quellix::testing::FakeProbe;
using quellix::testing::FixtureTraces;
using quellix::testing::FixtureValues;

namespace {


TEST(ConsoleCommandLine, OptionsInAnyCaseWithEitherPrefix) {
    struct Case {
        std::vector<std::string> args;
        bool remove, quiet, usage, log;
        std::string file;
    } cases[] = {
        {{}, false, false, false, false, ""},
        {{"/remove"}, true, false, false, false, ""},
        {{"-REMOVE"}, true, false, false, false, ""},
        {{"/Remove", "/remove"}, true, false, false, false, ""},
        {{"-Quiet"}, false, true, false, false, ""},
        {{"/?"}, false, false, true, false, ""},
        {{"-?"}, false, false, true, false, ""},
        {{"/LOG", "C:\\logs\\pc.log"}, false, false, false, true, "C:\\logs\\pc.log"},
        {{"/log", "\\\\server\\share\\logs\\PC01.log", "/remove", "-quiet"}, true, true, false, true,
         "\\\\server\\share\\logs\\PC01.log"},
        // A file may start like an option, as long as it is none of ours.
        {{"/log", "-pc.log"}, false, false, false, true, "-pc.log"},
        {{"/log", "/logs/pc.log"}, false, false, false, true, "/logs/pc.log"},
        {{"/log", "*.log"}, false, false, false, true, "*.log"},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string error;
        const std::string shown = testing::PrintToString(c.args);
        ASSERT_TRUE(ParseCommandLine(c.args, line, error)) << shown << ": " << error;
        EXPECT_EQ(line.remove, c.remove) << shown;
        EXPECT_EQ(line.quiet, c.quiet) << shown;
        EXPECT_EQ(line.usage, c.usage) << shown;
        EXPECT_EQ(line.log, c.log) << shown;
        EXPECT_EQ(line.logFile, c.file) << shown;
    }
}

TEST(ConsoleCommandLine, BadLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"/bogus"}, "unknown option /bogus"},
        {{"/remove", "--remove"}, "unknown option --remove"},
        {{"/remove:yes"}, "unknown option /remove:yes"},
        {{"/h"}, "unknown option /h"},
        {{"remove"}, "unexpected argument remove"},
        {{"/"}, "unexpected argument /"},
        {{"-"}, "unexpected argument -"},
        {{""}, "unexpected empty argument"},
        {{"/log"}, "/log needs a file name"},
        {{"/remove", "-LOG"}, "-LOG needs a file name"},
        {{"/log", ""}, "/log needs a file name"},
        {{"/log", "/quiet"}, "/log needs a file name"},
        {{"/log", "-REMOVE", "x.log"}, "/log needs a file name"},
        {{"/log", "/?"}, "/log needs a file name"},
        {{"/log", "a.log", "/log", "b.log"}, "/log given twice"},
        {{"/log", "a.log", "b.log"}, "unexpected argument b.log"},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, line, error)) << testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error) << testing::PrintToString(c.args);
    }
}

TEST(ConsoleReport, StatusFromTheSignatures) {
    struct Case {
        const char* before;
        const char* after;
        bool remove;
        ExitStatus status;
    } cases[] = {
        {"0000000", "0000000", false, ExitStatus::NoTrace},
        {"0000000", "0000000", true, ExitStatus::NoTrace},
        {"1111111", "1111111", false, ExitStatus::Found},
        {"0000001", "0000001", false, ExitStatus::Found},
        {"1111111", "2222222", true, ExitStatus::Removed},
        {"1110001", "2220002", true, ExitStatus::Removed},
        {"1111111", "2111111", true, ExitStatus::StillFound},
        {"0000001", "0000001", true, ExitStatus::StillFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quellix::console::StatusOf(c.before, c.after, c.remove), c.status)
            << c.before << " " << c.after << " " << c.remove;
}

// Position, kind and what it is, for a Windows directory of D:\WINNT.
const std::vector<std::string> kWhat = [] {
    std::vector<std::string> lines;
    for (const auto& t : FixtureTraces()) {
        std::string what = t.kind == "process" ? "process\t" + t.name
                           : t.kind == "file"  ? "file\tD:\\WINNT\\system32\\" + t.name
                                               : "value\tHKEY_LOCAL_MACHINE\\" + t.key + "\t" + t.name;
        lines.push_back(std::to_string(t.position) + "\t" + what);
    }
    return lines;
}();

TEST(ConsoleReport, OneLinePerTraceAndTheSignatures) {
    using quellix::console::SignatureLine;
    using quellix::console::TraceLines;
    const auto states = [](std::vector<std::string> words) {
        std::vector<std::string> lines;
        for (size_t i = 0; i < words.size(); ++i) lines.push_back(kWhat[i] + "\t" + words[i]);
        return lines;
    };
    EXPECT_EQ(TraceLines("1010001", "1010001", false, "D:\\WINNT"),
              states({"found", "absent", "found", "absent", "absent", "absent", "found"}));
    EXPECT_EQ(TraceLines("1111110", "2111220", true, "D:\\WINNT"),
              states({"removed", "still found", "still found", "still found", "removed", "removed", "absent"}));
    EXPECT_EQ(SignatureLine("1111111", "1111111", false), "signature\t1111111");
    EXPECT_EQ(SignatureLine("1111111", "2222222", true), "signature\t1111111\t2222222");
    // Everything a script reads is plain ASCII.
    for (const auto& line : quellix::console::UsageLines())
        for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line;
}

TEST(ConsoleReport, LogLineFields) {
    using quellix::console::LogLine;
    EXPECT_EQ(LogLine("2026-12-24T10:15:00Z", "PC01", "SYSTEM", "1111111", "2222222", ExitStatus::Removed),
              "2026-12-24T10:15:00Z\tPC01\tSYSTEM\t1111111\t2222222\t2");
    EXPECT_EQ(LogLine("2026-12-24T10:15:00Z", "PC01", "", "", "", ExitStatus::CouldNotRun),
              "2026-12-24T10:15:00Z\tPC01\t\t\t\t5");
    // A name can never split the line or shift a field.
    EXPECT_EQ(LogLine("t", "P\tC\r\n", "\xc8\xe2\xe0\xed", "0", "0", ExitStatus::NoTrace),
              "t\tP?C??\t\xc8\xe2\xe0\xed\t0\t0\t0");
}

TEST(ConsoleRemovalLock, GlobalNameWhereTheSystemHasOne) {
    using quellix::console::RemovalLockName;
    EXPECT_EQ(RemovalLockName(2, 10), "Global\\QuellixCmd.Removal");
    EXPECT_EQ(RemovalLockName(2, 5), "Global\\QuellixCmd.Removal");
    EXPECT_EQ(RemovalLockName(2, 4), "QuellixCmd.Removal");  // NT 4
    EXPECT_EQ(RemovalLockName(1, 4), "QuellixCmd.Removal");  // 95, 98, Me
}

// The system around a run, recording what the run asked of it.
class FakeSystem : public ConsoleSystem {
public:
    std::vector<std::string> out, err, log, events;
    bool lockOk = true, checkOk = true, appendOk = true;

    void Out(const std::string& line) override { out.push_back(line); }
    void Err(const std::string& line) override { err.push_back(line); }
    std::string UtcTime() override { return "2026-12-24T10:15:00Z"; }
    std::string ComputerName() override { return "PC01"; }
    std::string UserName() override { return "SYSTEM"; }
    bool LockRemovals(std::string& error) override {
        events.push_back("lock");
        if (!lockOk) error = "another removal is still running";
        return lockOk;
    }
    void UnlockRemovals() override { events.push_back("unlock"); }
    bool CheckLog(const std::string& path, std::string& error) override {
        events.push_back("check " + path);
        if (!checkOk) error = "cannot write the log " + path;
        return checkOk;
    }
    bool AppendLog(const std::string& path, const std::string& line, std::string& error) override {
        events.push_back("append " + path);
        if (!appendOk) {
            error = "cannot write the log " + path;
            return false;
        }
        log.push_back(line);
        return true;
    }
    void Pause(int32_t ms) override { events.push_back("pause " + std::to_string(ms)); }
};

void Infect(FakeProbe& probe) {
    probe.processRunning = true;
    probe.killResult = 1;
    probe.fileFlag = "1";
    for (const auto& value : FixtureValues()) probe.regAnswers[value.ProbeKey()] = true;
}

bool Changed(const FakeProbe& probe) {
    for (const auto& call : probe.calls)
        for (const char* change : {"kill:", "clear:", "wipe:", "delete:", "replace:"})
            if (call.rfind(change, 0) == 0) return true;
    return false;
}

bool Scanned(const FakeProbe& probe) {
    for (const auto& call : probe.calls)
        if (call.rfind("running:", 0) == 0 || call.rfind("equals:", 0) == 0) return true;
    return false;
}

TEST(ConsoleRun, ScanOnlyChangesNothing) {
    FakeProbe probe;
    Infect(probe);
    FakeSystem system;
    EXPECT_EQ(RunConsole({"/log", "pc.log"}, probe, system), ExitStatus::Found);
    EXPECT_FALSE(Changed(probe));
    EXPECT_EQ(system.events, (std::vector<std::string>{"check pc.log", "append pc.log"}));  // no lock
    ASSERT_EQ(system.out.size(), 8u);
    EXPECT_EQ(system.out[0], kWhat[0] + "\tfound");
    EXPECT_EQ(system.out[7], "signature\t1111111");
    EXPECT_EQ(system.log, (std::vector<std::string>{"2026-12-24T10:15:00Z\tPC01\tSYSTEM\t1111111\t1111111\t1"}));
    EXPECT_TRUE(system.err.empty());
}

TEST(ConsoleRun, RemovalUnderTheLock) {
    FakeProbe probe;
    Infect(probe);
    FakeSystem system;
    EXPECT_EQ(RunConsole({"/remove", "/log", "pc.log"}, probe, system), ExitStatus::Removed);
    // The pause after the kill, and the lock held until the line is logged.
    EXPECT_EQ(system.events,
              (std::vector<std::string>{"check pc.log", "lock", "pause 500", "append pc.log", "unlock"}));
    EXPECT_EQ(system.out.back(), "signature\t1111111\t2222222");
    EXPECT_EQ(system.out[1], "2\tfile\tC:\\windows\\system32\\csrcs.exe\tremoved");
    EXPECT_EQ(system.log, (std::vector<std::string>{"2026-12-24T10:15:00Z\tPC01\tSYSTEM\t1111111\t2222222\t2"}));
}

TEST(ConsoleRun, QuietPrintsNothingAndUsageNeedsNoScan) {
    FakeProbe probe;
    Infect(probe);
    FakeSystem quiet;
    EXPECT_EQ(RunConsole({"/quiet", "/remove"}, probe, quiet), ExitStatus::Removed);
    EXPECT_TRUE(quiet.out.empty());
    EXPECT_TRUE(quiet.err.empty());

    FakeProbe untouched;
    FakeSystem usage;
    EXPECT_EQ(RunConsole({"/remove", "/?"}, untouched, usage), ExitStatus::NoTrace);
    EXPECT_TRUE(untouched.calls.empty());
    EXPECT_EQ(usage.out, quellix::console::UsageLines());
}

TEST(ConsoleRun, ABadLineDoesNothing) {
    FakeProbe probe;
    Infect(probe);
    FakeSystem system;
    EXPECT_EQ(RunConsole({"/remove", "/log", "pc.log", "/bogus"}, probe, system), ExitStatus::BadCommandLine);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_TRUE(system.events.empty());
    EXPECT_TRUE(system.out.empty());
    ASSERT_FALSE(system.err.empty());
    EXPECT_EQ(system.err[0], "QuellixCmd: unknown option /bogus");
    const auto usage = quellix::console::UsageLines();
    EXPECT_EQ(std::vector<std::string>(system.err.begin() + 1, system.err.end()), usage);
}

// Status 5: the run could not do its work, and did none of it.
TEST(ConsoleRun, CouldNotRunChangesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        void (*setUp)(FakeProbe&, FakeSystem&);
        std::vector<std::string> events;
        std::vector<std::string> log;
        std::string error;
    } cases[] = {
        {"the log cannot be written", {"/remove", "/log", "x.log"},
         [](FakeProbe&, FakeSystem& s) { s.checkOk = false; }, {"check x.log"}, {},
         "QuellixCmd: cannot write the log x.log"},
        {"another removal holds the lock", {"/remove", "/log", "x.log"},
         [](FakeProbe&, FakeSystem& s) { s.lockOk = false; }, {"check x.log", "lock", "append x.log"},
         {"2026-12-24T10:15:00Z\tPC01\tSYSTEM\t\t\t5"}, "QuellixCmd: another removal is still running"},
        {"a trace value of another type stops the scan", {"/remove", "/log", "x.log"},
         [](FakeProbe& p, FakeSystem&) {
             p.throwAt = "equals:cftm";
             p.throwText = "Invalid data type for 'cftm'";
         },
         {"check x.log", "lock", "append x.log", "unlock"}, {"2026-12-24T10:15:00Z\tPC01\tSYSTEM\t\t\t5"},
         "QuellixCmd: the scan stopped: Invalid data type for 'cftm'"},
    };
    for (const Case& c : cases) {
        FakeProbe probe;
        Infect(probe);
        FakeSystem system;
        c.setUp(probe, system);
        EXPECT_EQ(RunConsole(c.args, probe, system), ExitStatus::CouldNotRun) << c.name;
        EXPECT_FALSE(Changed(probe)) << c.name;
        EXPECT_EQ(system.events, c.events) << c.name;
        EXPECT_EQ(system.log, c.log) << c.name;
        EXPECT_TRUE(system.out.empty()) << c.name;
        EXPECT_EQ(system.err, std::vector<std::string>{c.error}) << c.name;
    }
    // Without the log nothing is even looked at before the lock.
    FakeProbe probe;
    FakeSystem system;
    system.lockOk = false;
    EXPECT_EQ(RunConsole({"/remove"}, probe, system), ExitStatus::CouldNotRun);
    EXPECT_FALSE(Scanned(probe));
}

TEST(ConsoleRun, AStepThatStopsTheRemovalLeavesItsTraceFound) {
    FakeProbe probe;
    Infect(probe);
    probe.throwAt = "wipe";
    probe.throwText = "Cannot open file C:\\windows\\system32\\csrcs.exe";
    FakeSystem system;
    EXPECT_EQ(RunConsole({"/remove", "/log", "x.log"}, probe, system), ExitStatus::StillFound);
    EXPECT_EQ(system.err, std::vector<std::string>{
                              "QuellixCmd: the removal stopped: Cannot open file C:\\windows\\system32\\csrcs.exe"});
    ASSERT_EQ(system.out.size(), 8u);
    EXPECT_EQ(system.out[0], kWhat[0] + "\tremoved");
    EXPECT_EQ(system.out[1], "2\tfile\tC:\\windows\\system32\\csrcs.exe\tstill found");
    EXPECT_EQ(system.out[7], "signature\t1111111\t2111111");
    EXPECT_EQ(system.log, (std::vector<std::string>{"2026-12-24T10:15:00Z\tPC01\tSYSTEM\t1111111\t2111111\t3"}));
}

TEST(ConsoleRun, ALogThatFailsAtTheEndIsStatus5) {
    FakeProbe probe;
    FakeSystem system;
    system.appendOk = false;
    EXPECT_EQ(RunConsole({"/log", "x.log"}, probe, system), ExitStatus::CouldNotRun);
    EXPECT_EQ(system.out.back(), "signature\t0000000");
    EXPECT_EQ(system.err, std::vector<std::string>{"QuellixCmd: cannot write the log x.log"});
}

}  // namespace
