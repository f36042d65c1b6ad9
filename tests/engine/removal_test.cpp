// The removal run over the fake machine: which steps run, in which order,
// and what the check after them makes of what is left.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "Error.h"
#include "FakeProbe.h"
#include "Removal.h"
#include "TraceFixture.h"
#include "TraceSignatures.h"

using quellix::AppError;
using quellix::RemoveFoundTraces;
using quellix::testing::FakeProbe;

namespace {
using namespace quellix::testing;
using quellix::kFileTrace;
using quellix::kProcessTrace;
using quellix::kRunCftmTrace;
using quellix::kShellTrace;

const std::string kPath = "C:\\windows\\system32\\csrcs.exe";

// The value of each registry position, as the fake keys it.
const std::vector<std::string> kValue = [] {
    std::vector<std::string> keys{""};
    for (const auto& t : FixtureTraces()) keys.push_back(t.IsValue() ? t.ProbeKey() : "");
    return keys;
}();

// The first call of each position's step.
std::string Call(int position) {
    const FixtureTrace& t = FixtureAt(position);
    if (t.kind == "process") return "kill:" + t.name;
    if (t.kind == "file") return "clear:" + kPath;
    if (t.kind == "shell") return "replace:" + kValue[position] + "->" + t.restored;
    return "delete:" + kValue[position];
}
const std::string kWipe = "wipe:" + kPath;
const std::string kRestart = "restart:" + kPath;

// The calls of the steps at positions, each succeeding: the kill and its
// pause, the attributes cleared and the wipe, the value's own call.
std::vector<std::string> Succeeding(const std::vector<int>& positions) {
    std::vector<std::string> calls;
    for (int position : positions) {
        calls.push_back(Call(position));
        if (position == kProcessTrace) calls.push_back("wait:500");
        if (position == kFileTrace) calls.push_back(kWipe);
    }
    return calls;
}

// What a run asks of the machine once before its steps, and the scan's checks.
const std::vector<std::string> kFacts = {"windir", "sysdir", "views"};
const std::vector<std::string> kScan = [] {
    std::vector<std::string> calls = {"windir", "sysdir", "views", "running:csrcs.exe:name", "exists:" + kPath};
    for (const auto& value : FixtureValues()) calls.push_back("equals:" + value.ProbeKey());
    return calls;
}();

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The watch after steps that removed something, when nothing comes back.
const std::vector<std::string> kWatch = {"watch:2000", "wait:2000"};

// The facts, the steps, then the check; Watched with the watch before it.
std::vector<std::string> Steps(const std::vector<std::string>& steps) { return Join(Join(kFacts, steps), kScan); }
std::vector<std::string> Watched(const std::vector<std::string>& steps) {
    return Join(Join(Join(kFacts, steps), kWatch), kScan);
}

// A machine where the traces of signature's '1' positions are there, and
// each removal action works.
FakeProbe MachineWith(const std::string& found) {
    FakeProbe probe;
    probe.Plant(found);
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
        std::string stored;
        std::string there;           // what the machine holds
        void (*fail)(FakeProbe&);    // how its steps fail
        std::string result;
        std::vector<std::string> events;
    };
    auto none = [](FakeProbe&) {};
    const int P = kProcessTrace, F = kFileTrace, S = kShellTrace, csrcs = quellix::kPolicyRunCsrcsTrace,
              services = quellix::kRunServicesCftmTrace;
    const std::string typical = With({{P, '1'}, {F, '1'}, {csrcs, '1'}, {S, '1'}});
    const std::string file = With({{F, '1'}});
    const std::string values = With(Clean(), ValuePositions(), '1');
    const std::string cleaned = With({{P, '2'}, {F, '2'}, {S, '2'}});
    const std::vector<Case> cases = {
        {"all found, all succeed", AllFound(), AllFound(), none, AllRemoved(), Watched(Succeeding(Positions()))},
        {"typical infection", typical, typical, none, With({{P, '2'}, {F, '2'}, {csrcs, '2'}, {S, '2'}}),
         Watched(Succeeding({P, F, csrcs, S}))},
        {"nothing found", Clean(), Clean(), none, Clean(), Steps({})},
        {"only 1 positions are tried", With(cleaned, {{F, '1'}, {csrcs, '2'}, {services, '1'}}),
         With({{F, '1'}, {services, '1'}}), none, With(cleaned, {{csrcs, '2'}, {services, '2'}}),
         Watched(Succeeding({F, services}))},
        {"refused kill: no pause, the process is still found", With({{P, '1'}, {F, '1'}}), With({{P, '1'}, {F, '1'}}),
         [](FakeProbe& p) { p.killResult = 0; }, With({{P, '1'}, {F, '2'}}), Watched({Call(P), Call(F), kWipe})},
        {"attributes not cleared: no wipe", file, file, [](FakeProbe& p) { p.clearResult = 5; }, file,
         Steps({Call(F)})},
        {"wipe could not delete, nor schedule", file, file, [](FakeProbe& p) { p.wipeResult = false; }, file,
         Steps({Call(F), kWipe, kRestart})},
        {"registry refused", values, values,
         [](FakeProbe& p) {
             for (int k : ValuePositions()) p.refused.insert(kValue[k]);
         },
         values, Steps([] {
             std::vector<std::string> calls;
             for (int k : ValuePositions()) calls.push_back(Call(k));
             return calls;
         }())},
        {"second run after a partial removal", cleaned, Clean(), none, cleaned, Steps({})},
        // Not a scan's signature: nothing to check it against.
        {"empty stored signature", "", AllFound(), none, "", kFacts},
        {"short signature", "11", AllFound(), none, "22", Join(Join(kFacts, Succeeding({P, F})), kWatch)},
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
        std::string stored;
        std::string there;
        void (*change)(FakeProbe&);
        std::string result;
        int pauses;  // the kill's only
    };
    const int P = kProcessTrace, F = kFileTrace, S = kShellTrace, csrcs = quellix::kPolicyRunCsrcsTrace;
    const Case cases[] = {
        {"a watchdog writes Run\\cftm back", AllFound(), AllFound(),
         [](FakeProbe& p) { p.writtenBack.insert(kValue[kRunCftmTrace]); }, With(AllRemoved(), {{kRunCftmTrace, '1'}}),
         1},
        {"a watchdog restores the Shell", With({{S, '1'}}), With({{S, '1'}}),
         [](FakeProbe& p) { p.writtenBack.insert(kValue[kShellTrace]); }, With({{S, '1'}}), 0},
        {"the process comes back", With({{P, '1'}, {F, '1'}}), With({{P, '1'}, {F, '1'}}),
         [](FakeProbe& p) { p.processComesBack = true; }, With({{P, '1'}, {F, '2'}}), 1},
        {"a kill that failed on a process that had ended", With({{P, '1'}}), Clean(),
         [](FakeProbe& p) { p.killResult = 0; }, With({{P, '2'}}), 0},
        {"a value deleted by hand after the scan", With({{csrcs, '1'}}), Clean(), [](FakeProbe&) {},
         With({{csrcs, '2'}}), 0},
        {"a value that turned up after the scan", With({{P, '1'}}), With({{P, '1'}, {kRunCftmTrace, '1'}}),
         [](FakeProbe&) {}, With({{P, '2'}, {kRunCftmTrace, '1'}}), 1},
        {"a trace removed earlier and still gone", With({{P, '2'}, {S, '2'}}), Clean(), [](FakeProbe&) {},
         With({{P, '2'}, {S, '2'}}), 0},
        {"a trace removed earlier that came back", With({{P, '2'}, {S, '2'}}), With({{S, '1'}}), [](FakeProbe&) {},
         With({{P, '2'}, {S, '1'}}), 0},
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
    const std::string checkAt = "equals:" + kValue[quellix::kPolicyRunCftmTrace];
    const std::vector<Case> cases = {
        {"wipe", Join(kFacts, Succeeding({kProcessTrace, kFileTrace}))},
        {"delete:" + kValue[kRunCftmTrace], Join(Join(kFacts, Succeeding(Before(kRunCftmTrace))), {Call(kRunCftmTrace)})},
        {"replace", Join(Join(kFacts, Succeeding(Before(kShellTrace))), {Call(kShellTrace)})},
        // The check's own read raises as the scan's would.
        {checkAt, Join(Join(Join(kFacts, Succeeding(Positions())), kWatch),
                       {kScan.begin(), std::find(kScan.begin(), kScan.end(), checkAt) + 1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throwAt);
        FakeProbe probe = MachineWith(AllFound());
        probe.throwAt = c.throwAt;
        probe.throwText = "Cannot open file " + kPath;
        const Outcome out = RunOn(probe, AllFound());
        EXPECT_TRUE(out.threw);
        EXPECT_EQ(out.error, "Cannot open file " + kPath);
        EXPECT_TRUE(out.result.empty());
        EXPECT_EQ(out.events, c.events);
    }
}

// In place, a run that throws still shows what its earlier steps removed,
// and the check after the steps never runs; a run that ends settles the
// signature in place by that check.
TEST(Removal, InPlaceKeepsTheMarksMadeBeforeAnError) {
    const struct {
        std::string throwAt;
        std::set<std::string> writtenBack;
        std::string left;
        bool checked;
    } cases[] = {
        {"wipe", {}, With(AllFound(), {{kProcessTrace, '2'}}), false},
        {"delete:" + kValue[quellix::kPolicyRunCftmTrace], {},
         With(AllFound(), Before(quellix::kPolicyRunCftmTrace), '2'), false},
        {"replace", {}, With(AllFound(), Before(kShellTrace), '2'), false},
        {"", {}, AllRemoved(), true},
        {"", {kValue[kRunCftmTrace]}, With(AllRemoved(), {{kRunCftmTrace, '1'}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throwAt);
        FakeProbe probe = MachineWith(AllFound());
        probe.throwAt = c.throwAt;
        probe.writtenBack = c.writtenBack;
        std::string signature = AllFound();
        bool threw = false;
        try {
            quellix::RemoveFoundTracesIn(probe, signature, [](int32_t) {});
        } catch (const AppError&) {
            threw = true;
        }
        EXPECT_EQ(threw, !c.throwAt.empty());
        EXPECT_EQ(signature, c.left);
        EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(), "running:csrcs.exe:name"), c.checked ? 1 : 0);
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
        {"the program's view", true, false, {Call(kRunCftmTrace), Call(kRunCftmTrace) + "@native"}},
        {"the native view", false, true, {Call(kRunCftmTrace), Call(kRunCftmTrace) + "@native"}},
        {"both", true, true, {Call(kRunCftmTrace), Call(kRunCftmTrace) + "@native"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.nativeView = true;
        if (c.program) probe.regAnswers[kValue[kRunCftmTrace]] = true;
        if (c.native) probe.regAnswers[kValue[kRunCftmTrace] + "@native"] = true;
        quellix::RemovalNotes notes;
        const std::string result = RemoveFoundTraces(probe, With({{kRunCftmTrace, '1'}}), [](int32_t) {}, &notes);
        const quellix::Findings& check = notes.check;
        EXPECT_EQ(result, With({{kRunCftmTrace, '2'}}));
        EXPECT_TRUE(probe.regAnswers.empty()) << "a view kept its value";
        const std::vector<std::string> steps(probe.calls.begin() + 3, probe.calls.begin() + 5);
        EXPECT_EQ(steps, c.step);
        EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(), "equals:" + kValue[kRunCftmTrace] + "@native"), 1)
            << "the check looks in the native view too";
        EXPECT_EQ(check.signature, Clean());
    }
    // A value written back in the native view only is still found there.
    FakeProbe probe;
    probe.nativeView = true;
    probe.regAnswers[kValue[kRunCftmTrace]] = true;
    probe.regAnswers[kValue[kRunCftmTrace] + "@native"] = true;
    probe.writtenBack.insert(kValue[kRunCftmTrace] + "@native");
    quellix::RemovalNotes notes;
    EXPECT_EQ(RemoveFoundTraces(probe, With({{kRunCftmTrace, '1'}}), [](int32_t) {}, &notes), With({{kRunCftmTrace, '1'}}));
    const quellix::Findings& check = notes.check;
    EXPECT_TRUE(check.FoundInNativeView(kRunCftmTrace));
    EXPECT_FALSE(check.FoundInNativeView(quellix::kPolicyRunCftmTrace));
}

// The check decides only after the watch: a watchdog that writes a value back
// within it is caught, and the watch ends as soon as a removed trace is back.
TEST(Removal, TheWatchCatchesWhatComesBackWithinIt) {
    // The watch's events when position is back at ms: the process and the
    // file are looked at first, then the values in order up to it.
    const auto backAt = [](int32_t ms, int position) {
        std::vector<std::string> events = {"watch:2000", "wait:" + std::to_string(ms), "running:csrcs.exe:name"};
        if (position != kProcessTrace) {
            events.push_back("exists:" + kPath);
            for (const auto& value : FixtureValues()) {
                events.push_back("equals:" + value.ProbeKey());
                if (value.position == position) break;
            }
        }
        events.push_back("watch ended:" + std::to_string(ms));
        return events;
    };
    struct Case {
        const char* name;
        std::vector<FakeProbe::Return> returns;
        std::string result;
        bool cameBack;
        std::vector<std::string> watch;  // the events of the watch
    };
    const std::string runBack = With(AllRemoved(), {{kRunCftmTrace, '1'}});
    const Case cases[] = {
        {"Run\\cftm back after 30 ms", {{30, kValue[kRunCftmTrace]}}, runBack, true, backAt(30, kRunCftmTrace)},
        {"Run\\cftm back after 1 s", {{1000, kValue[kRunCftmTrace]}}, runBack, true, backAt(1000, kRunCftmTrace)},
        {"the process back after 30 ms", {{30, "process"}}, With(AllRemoved(), {{kProcessTrace, '1'}}), true,
         backAt(30, kProcessTrace)},
        {"nothing comes back", {}, AllRemoved(), false, kWatch},
        {"back only once the watch is over", {{2000, kValue[kRunCftmTrace]}}, AllRemoved(), false, kWatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe = MachineWith(AllFound());
        probe.returns = c.returns;
        quellix::RemovalNotes notes;
        int watching = 0;
        auto wait = [&](int32_t ms) { probe.calls.push_back("wait:" + std::to_string(ms)); };
        EXPECT_EQ(RemoveFoundTraces(probe, AllFound(), wait, &notes,
                                    [&] {
                                        ++watching;
                                        probe.calls.push_back("watching");
                                    }),
                  c.result);
        EXPECT_EQ(notes.cameBack, c.cameBack);
        EXPECT_EQ(watching, 1);
        // After the last step and the signal, before the check.
        const auto at = std::find(probe.calls.begin(), probe.calls.end(), "watching");
        ASSERT_NE(at, probe.calls.end());
        EXPECT_EQ(*(at - 1), Call(kShellTrace));
        ASSERT_GE(probe.calls.end() - at, static_cast<long>(c.watch.size() + kScan.size() + 1));
        EXPECT_EQ(std::vector<std::string>(at + 1, at + 1 + static_cast<long>(c.watch.size())), c.watch);
        EXPECT_EQ(std::vector<std::string>(probe.calls.end() - static_cast<long>(kScan.size()), probe.calls.end()),
                  kScan);
    }
}

// What is watched: the keys of the values the steps removed, once each, in
// every view; nothing when no step removed anything.
TEST(Removal, TheWatchLooksAtTheRemovedValuesKeys) {
    using quellix::RegistryView;
    const int csrcs = quellix::kPolicyRunCsrcsTrace, cftm = quellix::kPolicyRunCftmTrace;
    {
        // Two values under one key, and Shell.
        const std::string found = With({{csrcs, '1'}, {cftm, '1'}, {kShellTrace, '1'}});
        FakeProbe probe = MachineWith(found);
        probe.nativeView = true;
        RemoveFoundTraces(probe, found, [](int32_t) {});
        std::vector<std::string> watched;
        for (const auto& k : probe.watchedKeys)
            watched.push_back(k.key + (k.view == RegistryView::Native ? "@native" : ""));
        const std::string policy = FixtureAt(csrcs).key, winlogon = FixtureAt(kShellTrace).key;
        EXPECT_EQ(watched, (std::vector<std::string>{policy, policy + "@native", winlogon, winlogon + "@native"}));
    }
    {
        const std::string found = With({{kProcessTrace, '1'}, {kFileTrace, '1'}});
        FakeProbe probe = MachineWith(found);
        RemoveFoundTraces(probe, found, [](int32_t) {});
        EXPECT_TRUE(probe.watchedKeys.empty()) << "the process and the file have no key";
        EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(), "watch:2000"), 1);
    }
    {
        const std::string found = With({{csrcs, '1'}});
        FakeProbe probe = MachineWith(found);
        probe.refused.insert(kValue[csrcs]);
        int watching = 0;
        RemoveFoundTraces(probe, found, [](int32_t) {}, nullptr, [&] { ++watching; });
        EXPECT_EQ(watching, 1) << "the check still comes";
        EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(), "watch:2000"), 0) << "nothing was removed";
    }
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
        {"kill, pause", kProcessTrace, [](FakeProbe& p) { p.killResult = 1; }, true, StepResult::Removed,
         {Call(kProcessTrace), "wait:500"}},
        {"kill without a pause", kProcessTrace, [](FakeProbe& p) { p.killResult = 1; }, false, StepResult::Removed, {Call(kProcessTrace)}},
        {"failed kill: no pause", kProcessTrace, [](FakeProbe&) {}, true, StepResult::Failed, {Call(kProcessTrace)}},
        {"file", kFileTrace, [](FakeProbe&) {}, true, StepResult::Removed, {Call(kFileTrace), kWipe}},
        {"file not deleted, nor scheduled", kFileTrace, [](FakeProbe& p) { p.wipeResult = false; }, true,
         StepResult::Failed, {Call(kFileTrace), kWipe, kRestart}},
        {"attributes not cleared: file left unopened", kFileTrace, [](FakeProbe& p) { p.clearResult = 5; }, true,
         StepResult::NotTried, {Call(kFileTrace)}},
        {"value", kRunCftmTrace, [](FakeProbe& p) { p.regAnswers[kValue[kRunCftmTrace]] = true; }, true,
         StepResult::Removed, {Call(kRunCftmTrace)}},
        {"value not there", quellix::kRunServicesCftmTrace, [](FakeProbe&) {}, true, StepResult::Failed,
         {Call(quellix::kRunServicesCftmTrace)}},
        {"Shell", kShellTrace, [](FakeProbe& p) { p.regAnswers[kValue[kShellTrace]] = true; }, true,
         StepResult::Removed, {Call(kShellTrace)}},
        {"no such position", TraceCount() + 1, [](FakeProbe&) {}, true, StepResult::NotTried, {}},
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
    const char pending = static_cast<char>(quellix::TraceState::Pending);
    const char found = static_cast<char>(quellix::TraceState::Found);
    const char removed = static_cast<char>(quellix::TraceState::Removed);
    struct Case {
        const char* name;
        FileWipe wipe;
        bool scheduled;  // the deletion at the restart could be scheduled
        int killResult;
        char process, file;  // their marks after the run; every value is removed
        std::vector<std::string> fileSteps;  // after the clear
        bool threw;
    };
    const std::vector<Case> cases = {
        {"deleted", FileWipe::Deleted, true, 1, removed, removed, {kWipe}, false},
        {"held: scheduled", FileWipe::NotOpened, true, 1, removed, pending, {kWipe, kRestart}, false},
        {"held, the kill refused: both at the restart", FileWipe::NotOpened, true, 0, pending, pending,
         {kWipe, kRestart}, false},
        {"overwritten, not deleted: scheduled", FileWipe::NotDeleted, true, 1, removed, pending, {kWipe, kRestart},
         false},
        {"overwritten, not deleted, the kill refused", FileWipe::NotDeleted, true, 0, pending, pending,
         {kWipe, kRestart}, false},
        {"overwritten, not deleted, nor scheduled", FileWipe::NotDeleted, false, 0, found, found, {kWipe, kRestart},
         false},
        {"a link: never scheduled", FileWipe::Refused, true, 1, removed, found, {kWipe}, false},
        {"a link, the kill refused", FileWipe::Refused, true, 0, found, found, {kWipe}, false},
        // No box while the restart can finish the job; the old one when it cannot.
        {"held, nor scheduled: the error", FileWipe::NotOpened, false, 1, removed, found, {kWipe, kRestart}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe = MachineWith(AllFound());
        probe.killResult = c.killResult;
        probe.wipeOutcome = c.wipe;
        probe.restartResult = c.scheduled;
        const Outcome out = RunOn(probe, AllFound());
        EXPECT_EQ(out.threw, c.threw) << out.error;
        if (c.threw) {
            EXPECT_EQ(out.error, "Cannot open file " + kPath);
            EXPECT_TRUE(out.result.empty());
        } else {
            EXPECT_EQ(out.result, With(AllRemoved(), {{kProcessTrace, c.process}, {kFileTrace, c.file}}));
        }
        const auto clear = std::find(out.events.begin(), out.events.end(), Call(kFileTrace));
        ASSERT_NE(clear, out.events.end());
        std::vector<std::string> fileSteps;
        for (auto it = clear + 1;
             it != out.events.end() && (it->rfind("wipe:", 0) == 0 || it->rfind("restart:", 0) == 0); ++it)
            fileSteps.push_back(*it);
        EXPECT_EQ(fileSteps, c.fileSteps);
    }
}

// What the check after the steps makes of a '3': the file is still there
// until the restart, and so may its process be; gone already, it is removed.
TEST(SettleRemoval, APendingTraceStaysPendingWhileItIsThere) {
    const char pending = static_cast<char>(quellix::TraceState::Pending);
    const std::string both = With(AllRemoved(), {{kProcessTrace, pending}, {kFileTrace, pending}});
    const std::string file = With(AllRemoved(), {{kFileTrace, pending}});
    const std::string running = With({{kProcessTrace, '1'}, {kFileTrace, '1'}});
    const struct {
        const char* what;
        std::string stepped, checked, settled;
    } cases[] = {
        {"both still there", both, running, both},
        {"both gone already", both, Clean(), AllRemoved()},
        {"the file still there", file, With({{kFileTrace, '1'}}), file},
        {"a process that came back is found", file, running, With(file, {{kProcessTrace, '1'}})},
    };
    for (const auto& c : cases) EXPECT_EQ(quellix::SettleRemoval(c.stepped, c.checked), c.settled) << c.what;
    // Only a worm process still found goes with its scheduled file.
    const struct {
        std::string stepped, pended;
    } pend[] = {
        {With(file, {{kProcessTrace, '1'}}), both},
        {file, file},
        {With(file, {{kProcessTrace, '0'}}), With(file, {{kProcessTrace, '0'}})},
        {With(AllRemoved(), {{kProcessTrace, '1'}}), With(AllRemoved(), {{kProcessTrace, '1'}})},
        {With(AllRemoved(), {{kProcessTrace, '1'}, {kFileTrace, '1'}}),
         With(AllRemoved(), {{kProcessTrace, '1'}, {kFileTrace, '1'}})},
        {"13", "13"},
    };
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
    const std::string clear = Call(kFileTrace);
    const Case cases[] = {
        {"the redirected one", "1", "0", {}, false, StepResult::Removed, {clear, kWipe, clear + native}},
        {"the native one", "0", "1", {}, false, StepResult::Removed, {clear, kWipe, clear + native, kWipe + native}},
        {"both held: scheduled", "1", "1", FileWipe::NotOpened, true, StepResult::Scheduled,
         {clear, kWipe, kRestart, clear + native, kWipe + native, kRestart + native}},
        {"both links: refused", "1", "1", FileWipe::Refused, true, StepResult::Failed,
         {clear, kWipe, clear + native, kWipe + native}},
    };
    const quellix::HostFacts facts{"C:\\windows", "C:\\windows\\system32", true};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProbe probe;
        probe.fileFlag = c.program;
        probe.nativeFileFlag = c.native;
        probe.wipeOutcome = c.wipe;
        probe.restartResult = c.scheduled;
        EXPECT_EQ(quellix::RemoveTrace(probe, kFileTrace, facts, nullptr), c.result);
        EXPECT_EQ(probe.calls, c.events);
    }
}
