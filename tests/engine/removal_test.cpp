// The removal run over the fake machine: which steps run, in which order,
// and what the check after them makes of what is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "Error.h"
#include "FakeProbe.h"
#include "Removal.h"
#include "TraceFixture.h"

using quellix::AppError;
using quellix::RemoveFoundTraces;
using quellix::testing::FakeProbe;
using quellix::testing::FixtureTraces;

namespace {
const std::string kPath = "C:\\windows\\system32\\csrcs.exe";

// The value of each registry position, as the fake keys it.
const std::vector<std::string> kValue = [] {
    std::vector<std::string> keys{""};
    for (const auto& t : FixtureTraces()) keys.push_back(t.IsValue() ? t.ProbeKey() : "");
    return keys;
}();

const std::string kCall[8] = {
    "",
    "kill:csrcs.exe",
    "clear:" + kPath,
    "delete:" + kValue[3],
    "delete:" + kValue[4],
    "delete:" + kValue[5],
    "delete:" + kValue[6],
    "replace:" + kValue[7] + "->Explorer.exe",
};
const std::string kWipe = "wipe:" + kPath;
const std::string kRestart = "restart:" + kPath;

// What a run asks of the machine once before its steps, and the scan's checks.
const std::vector<std::string> kFacts = {"windir", "sysdir", "views"};
const std::vector<std::string> kScan = {
    "windir", "sysdir", "views", "running:csrcs.exe:name", "exists:" + kPath, "equals:" + kValue[3],
    "equals:" + kValue[4], "equals:" + kValue[5], "equals:" + kValue[6], "equals:" + kValue[7],
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The facts, the steps, then the check.
std::vector<std::string> Steps(const std::vector<std::string>& steps) { return Join(Join(kFacts, steps), kScan); }

// A machine where the traces of signature's '1' positions are there, and
// each removal action works.
FakeProbe MachineWith(const std::string& found) {
    FakeProbe probe;
    auto at = [&](int position) { return found.size() >= static_cast<size_t>(position) && found[position - 1] == '1'; };
    probe.processRunning = at(1);
    probe.killResult = 1;
    probe.fileFlag = at(2) ? "1" : "0";
    for (int position = 3; position <= 7; ++position)
        if (at(position)) probe.regAnswers[kValue[position]] = true;
    return probe;
}

struct Outcome {
    std::vector<std::string> events;  // probe calls and "wait:N", in order
    std::string result;
    bool threw = false;
    std::string error;
};

Outcome RunOn(FakeProbe& probe, const std::string& stored) {
    Outcome out;
    auto wait = [&](int32_t ms) { probe.calls.push_back("wait:" + std::to_string(ms)); };
    try {
        out.result = RemoveFoundTraces(probe, stored, wait);
    } catch (const AppError& e) {
        out.threw = true;
        out.error = e.what();
    }
    out.events = probe.calls;
    return out;
}
}  // namespace

TEST(Removal, StoredSignatureTimesOutcomes) {
    struct Case {
        const char* name;
        const char* stored;
        const char* there;           // what the machine holds
        void (*fail)(FakeProbe&);    // how its steps fail
        const char* result;
        std::vector<std::string> events;
    };
    auto none = [](FakeProbe&) {};
    const std::vector<Case> cases = {
        {"all found, all succeed", "1111111", "1111111", none, "2222222",
         Steps({kCall[1], "wait:500", kCall[2], kWipe, kCall[3], kCall[4], kCall[5], kCall[6], kCall[7]})},
        {"typical infection", "1110001", "1110001", none, "2220002",
         Steps({kCall[1], "wait:500", kCall[2], kWipe, kCall[3], kCall[7]})},
        {"nothing found", "0000000", "0000000", none, "0000000", Steps({})},
        {"only 1 positions are tried", "2120212", "0100010", none, "2220222", Steps({kCall[2], kWipe, kCall[6]})},
        {"refused kill: no pause, the process is still found", "1100000", "1100000",
         [](FakeProbe& p) { p.killResult = 0; }, "1200000", Steps({kCall[1], kCall[2], kWipe})},
        {"attributes not cleared: no wipe", "0100000", "0100000", [](FakeProbe& p) { p.clearResult = 5; },
         "0100000", Steps({kCall[2]})},
        {"wipe could not delete, nor schedule", "0100000", "0100000", [](FakeProbe& p) { p.wipeResult = false; },
         "0100000", Steps({kCall[2], kWipe, kRestart})},
        {"registry refused", "0011111", "0011111",
         [](FakeProbe& p) {
             for (int k = 3; k <= 7; ++k) p.refused.insert(kValue[k]);
         },
         "0011111", Steps({kCall[3], kCall[4], kCall[5], kCall[6], kCall[7]})},
        {"second run after 2200002", "2200002", "0000000", none, "2200002", Steps({})},
        // Not a scan's signature: nothing to check it against.
        {"empty stored signature", "", "1111111", none, "", kFacts},
        {"short signature", "11", "1111111", none, "22", Join(kFacts, {kCall[1], "wait:500", kCall[2], kWipe})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe = MachineWith(c.there);
        c.fail(probe);
        const Outcome out = RunOn(probe, c.stored);
        EXPECT_FALSE(out.threw) << out.error;
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(out.events, c.events);
    }
}

// The scan's checks after the steps decide: a removal the machine undid at
// once is found, a trace that went by itself counts as removed, and one
// that turned up meanwhile is found.
TEST(Removal, TheCheckAfterTheStepsSaysWhatIsThere) {
    struct Case {
        const char* name;
        const char* stored;
        const char* there;
        void (*change)(FakeProbe&);
        const char* result;
        int pauses;  // the kill's only
    };
    const Case cases[] = {
        {"a watchdog writes Run\\cftm back", "1111111", "1111111",
         [](FakeProbe& p) { p.writtenBack.insert(kValue[5]); }, "2222122", 1},
        {"a watchdog restores the Shell", "0000001", "0000001", [](FakeProbe& p) { p.writtenBack.insert(kValue[7]); },
         "0000001", 0},
        {"the process comes back", "1100000", "1100000", [](FakeProbe& p) { p.processComesBack = true; }, "1200000",
         1},
        {"a kill that failed on a process that had ended", "1000000", "0000000",
         [](FakeProbe& p) { p.killResult = 0; }, "2000000", 0},
        {"a value deleted by hand after the scan", "0010000", "0000000", [](FakeProbe&) {}, "0020000", 0},
        {"a value that turned up after the scan", "1000000", "1000100", [](FakeProbe&) {}, "2000100", 1},
        {"a trace removed earlier and still gone", "2000002", "0000000", [](FakeProbe&) {}, "2000002", 0},
        {"a trace removed earlier that came back", "2000002", "0000001", [](FakeProbe&) {}, "2000001", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe = MachineWith(c.there);
        c.change(probe);
        const Outcome out = RunOn(probe, c.stored);
        EXPECT_FALSE(out.threw) << out.error;
        EXPECT_EQ(out.result, c.result);
        // One check, right after the last step: no pause of its own.
        EXPECT_EQ(std::count(out.events.begin(), out.events.end(), "running:csrcs.exe:name"), 1);
        EXPECT_EQ(std::count(out.events.begin(), out.events.end(), "wait:500"), c.pauses);
    }
}

TEST(Removal, ARaisedErrorEndsTheRunAndFinishesNothing) {
    struct Case {
        std::string throwAt;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"wipe", Join(kFacts, {kCall[1], "wait:500", kCall[2], kWipe})},
        {"delete:" + kValue[5], Join(kFacts, {kCall[1], "wait:500", kCall[2], kWipe, kCall[3], kCall[4], kCall[5]})},
        {"replace", Join(kFacts, {kCall[1], "wait:500", kCall[2], kWipe, kCall[3], kCall[4], kCall[5], kCall[6],
                                  kCall[7]})},
        // The check's own read raises as the scan's would.
        {"equals:" + kValue[4], Join(Join(kFacts, {kCall[1], "wait:500", kCall[2], kWipe, kCall[3], kCall[4],
                                                   kCall[5], kCall[6], kCall[7]}),
                                     {kScan.begin(), kScan.begin() + 7})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throwAt);
        FakeProbe probe = MachineWith("1111111");
        probe.throwAt = c.throwAt;
        probe.throwText = "Cannot open file " + kPath;
        const Outcome out = RunOn(probe, "1111111");
        EXPECT_TRUE(out.threw);
        EXPECT_EQ(out.error, "Cannot open file " + kPath);
        EXPECT_TRUE(out.result.empty());
        EXPECT_EQ(out.events, c.events);
    }
}

// In place, a run that throws still shows what its earlier steps removed.
TEST(Removal, InPlaceKeepsTheMarksMadeBeforeAnError) {
    const struct {
        const char* throwAt;
        const char* left;
    } cases[] = {
        {"wipe", "2111111"},
        {"delete:cftm", "2221111"},
        {"replace", "2222221"},
        {"", "2222222"},
    };
    for (const auto& c : cases) {
        FakeProbe probe = MachineWith("1111111");
        probe.throwAt = c.throwAt;
        std::string signature = "1111111";
        try {
            quellix::RemoveFoundTracesIn(probe, signature, [](int32_t) {});
        } catch (const AppError&) {
        }
        EXPECT_EQ(signature, c.left) << c.throwAt;
    }
}

// On 64-bit Windows each value is removed in each view that holds it, and
// the check looks in both.
TEST(Removal, EachViewThatHoldsTheValueIsCleaned) {
    struct Case {
        const char* name;
        bool program, native;  // where Run\cftm is
        std::vector<std::string> step;
    };
    const Case cases[] = {
        {"the program's view", true, false, {kCall[5], kCall[5] + "@native"}},
        {"the native view", false, true, {kCall[5], kCall[5] + "@native"}},
        {"both", true, true, {kCall[5], kCall[5] + "@native"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.nativeView = true;
        if (c.program) probe.regAnswers[kValue[5]] = true;
        if (c.native) probe.regAnswers[kValue[5] + "@native"] = true;
        quellix::RemovalNotes notes;
        const std::string result = RemoveFoundTraces(probe, "0000100", [](int32_t) {}, &notes);
        const quellix::Findings& check = notes.check;
        EXPECT_EQ(result, "0000200");
        EXPECT_TRUE(probe.regAnswers.empty()) << "a view kept its value";
        const std::vector<std::string> steps(probe.calls.begin() + 3, probe.calls.begin() + 5);
        EXPECT_EQ(steps, c.step);
        EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(), "equals:" + kValue[5] + "@native"), 1)
            << "the check looks in the native view too";
        EXPECT_EQ(check.signature, "0000000");
    }
    // A value written back in the native view only is still found there.
    FakeProbe probe;
    probe.nativeView = true;
    probe.regAnswers[kValue[5]] = true;
    probe.regAnswers[kValue[5] + "@native"] = true;
    probe.writtenBack.insert(kValue[5] + "@native");
    quellix::RemovalNotes notes;
    EXPECT_EQ(RemoveFoundTraces(probe, "0000100", [](int32_t) {}, &notes), "0000100");
    const quellix::Findings& check = notes.check;
    EXPECT_TRUE(check.FoundInNativeView(5));
    EXPECT_FALSE(check.FoundInNativeView(4));
}

// The single step the removal run and the manual window's buttons share.
TEST(RemoveTrace, OneStepPerPosition) {
    using quellix::HostFacts;
    using quellix::RemoveTrace;
    using quellix::StepResult;
    struct Case {
        const char* name;
        int position;
        void (*setUp)(FakeProbe&);
        bool withPause;
        StepResult result;
        std::vector<std::string> events;
    } cases[] = {
        {"kill, pause", 1, [](FakeProbe& p) { p.killResult = 1; }, true, StepResult::Removed,
         {kCall[1], "wait:500"}},
        {"kill without a pause", 1, [](FakeProbe& p) { p.killResult = 1; }, false, StepResult::Removed, {kCall[1]}},
        {"failed kill: no pause", 1, [](FakeProbe&) {}, true, StepResult::Failed, {kCall[1]}},
        {"file", 2, [](FakeProbe&) {}, true, StepResult::Removed, {kCall[2], kWipe}},
        {"file not deleted, nor scheduled", 2, [](FakeProbe& p) { p.wipeResult = false; }, true, StepResult::Failed,
         {kCall[2], kWipe, kRestart}},
        {"attributes not cleared: file left unopened", 2, [](FakeProbe& p) { p.clearResult = 5; }, true,
         StepResult::NotTried, {kCall[2]}},
        {"value", 5, [](FakeProbe& p) { p.regAnswers[kValue[5]] = true; }, true, StepResult::Removed, {kCall[5]}},
        {"value not there", 6, [](FakeProbe&) {}, true, StepResult::Failed, {kCall[6]}},
        {"Shell", 7, [](FakeProbe& p) { p.regAnswers[kValue[7]] = true; }, true, StepResult::Removed, {kCall[7]}},
        {"no such position", 8, [](FakeProbe&) {}, true, StepResult::NotTried, {}},
        {"no such position", 0, [](FakeProbe&) {}, true, StepResult::NotTried, {}},
    };
    const HostFacts facts{"C:\\windows", "C:\\windows\\system32", false};
    for (const Case& c : cases) {
        FakeProbe probe;
        c.setUp(probe);
        auto wait = [&](int32_t ms) { probe.calls.push_back("wait:" + std::to_string(ms)); };
        const StepResult result = c.withPause ? RemoveTrace(probe, c.position, facts, wait)
                                              : RemoveTrace(probe, c.position, facts, nullptr);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(probe.calls, c.events) << c.name;
    }
}

// The file that resists is deleted at the restart ('3'), and a worm process
// that could not be ended goes with it; a file that is not the worm's own is
// never scheduled, since the deletion at the restart would follow the link.
TEST(Removal, AFileThatResistsIsDeletedAtTheRestart) {
    using quellix::FileWipe;
    struct Case {
        const char* name;
        FileWipe wipe;
        bool scheduled;    // the deletion at the restart could be scheduled
        int killResult;
        const char* result;
        std::vector<std::string> fileSteps;  // after the clear
        bool threw;
    };
    const std::vector<Case> cases = {
        {"deleted", FileWipe::Deleted, true, 1, "2222222", {kWipe}, false},
        {"held: scheduled", FileWipe::NotOpened, true, 1, "2322222", {kWipe, kRestart}, false},
        {"held, the kill refused: both at the restart", FileWipe::NotOpened, true, 0, "3322222", {kWipe, kRestart},
         false},
        {"overwritten, not deleted: scheduled", FileWipe::NotDeleted, true, 1, "2322222", {kWipe, kRestart}, false},
        {"overwritten, not deleted, the kill refused", FileWipe::NotDeleted, true, 0, "3322222",
         {kWipe, kRestart}, false},
        {"overwritten, not deleted, nor scheduled", FileWipe::NotDeleted, false, 0, "1122222", {kWipe, kRestart},
         false},
        {"a link: never scheduled", FileWipe::Refused, true, 1, "2122222", {kWipe}, false},
        {"a link, the kill refused", FileWipe::Refused, true, 0, "1122222", {kWipe}, false},
        // No box while the restart can finish the job; the old one when it cannot.
        {"held, nor scheduled: the error", FileWipe::NotOpened, false, 1, "", {kWipe, kRestart}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe = MachineWith("1111111");
        probe.killResult = c.killResult;
        probe.wipeOutcome = c.wipe;
        probe.restartResult = c.scheduled;
        const Outcome out = RunOn(probe, "1111111");
        EXPECT_EQ(out.threw, c.threw) << out.error;
        if (c.threw) {
            EXPECT_EQ(out.error, "Cannot open file " + kPath);
        }
        EXPECT_EQ(out.result, c.result);
        const auto clear = std::find(out.events.begin(), out.events.end(), kCall[2]);
        ASSERT_NE(clear, out.events.end());
        std::vector<std::string> fileSteps;
        for (auto it = clear + 1; it != out.events.end() && (it->rfind("wipe:", 0) == 0 || it->rfind("restart:", 0) == 0);
             ++it)
            fileSteps.push_back(*it);
        EXPECT_EQ(fileSteps, c.fileSteps);
    }
}

// What the check after the steps makes of a '3': the file is still there
// until the restart, and so may its process be; gone already, it is removed.
TEST(SettleRemoval, APendingTraceStaysPendingWhileItIsThere) {
    const struct {
        const char* stepped;
        const char* checked;
        const char* settled;
    } cases[] = {
        {"3322222", "1100000", "3322222"},
        {"3322222", "0000000", "2222222"},
        {"2322222", "0100000", "2322222"},
        {"2322222", "1100000", "1322222"},  // a process that came back is found
        {"1300000", "1100000", "1300000"},
    };
    for (const auto& c : cases) EXPECT_EQ(quellix::SettleRemoval(c.stepped, c.checked), c.settled) << c.stepped;
    // Only a worm process still found goes with its scheduled file.
    const struct {
        const char* stepped;
        const char* pended;
    } pend[] = {{"1322222", "3322222"}, {"2322222", "2322222"}, {"0322222", "0322222"},
                {"1222222", "1222222"}, {"1122222", "1122222"}, {"13", "13"}};
    for (const auto& c : pend) EXPECT_EQ(quellix::PendWithItsFile(c.stepped), c.pended) << c.stepped;
}

// On 64-bit Windows the file is removed in both system directories: the
// worse of the two says what the step did.
TEST(RemoveTrace, TheFileInBothSystemDirectories) {
    using quellix::FileWipe;
    using quellix::StepResult;
    struct Case {
        const char* name;
        const char* program;  // the file in the redirected system32
        const char* native;   // in the native one
        std::optional<FileWipe> wipe;
        bool scheduled;
        StepResult result;
        std::vector<std::string> events;
    };
    const std::string native = "@native";
    const Case cases[] = {
        {"the redirected one", "1", "0", {}, false, StepResult::Removed,
         {kCall[2], kWipe, kCall[2] + native}},
        {"the native one", "0", "1", {}, false, StepResult::Removed,
         {kCall[2], kWipe, kCall[2] + native, kWipe + native}},
        {"both held: scheduled", "1", "1", FileWipe::NotOpened, true, StepResult::Scheduled,
         {kCall[2], kWipe, kRestart, kCall[2] + native, kWipe + native, kRestart + native}},
        {"both links: refused", "1", "1", FileWipe::Refused, true, StepResult::Failed,
         {kCall[2], kWipe, kCall[2] + native, kWipe + native}},
    };
    const quellix::HostFacts facts{"C:\\windows", "C:\\windows\\system32", true};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.fileFlag = c.program;
        probe.nativeFileFlag = c.native;
        probe.wipeOutcome = c.wipe;
        probe.restartResult = c.scheduled;
        EXPECT_EQ(quellix::RemoveTrace(probe, 2, facts, nullptr), c.result);
        EXPECT_EQ(probe.calls, c.events);
    }
}
