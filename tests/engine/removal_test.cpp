#include <gtest/gtest.h>

#include <algorithm>

#include "Error.h"
#include "FakeProbe.h"
#include "TraceKeys.h"
#include "Removal.h"

using quellix::AppError;
using quellix::RemoveFoundTraces;
using quellix::testing::FakeProbe;
using quellix::testing::kPolicyRun;
using quellix::testing::kRun;
using quellix::testing::kRunServices;
using quellix::testing::kWinlogon;

namespace {
const std::string kPath = "C:\\windows\\system32\\csrcs.exe";

const std::string kCall[8] = {
    "",
    "kill:csrcs.exe",
    "clear:" + kPath,
    "delete:csrcs@" + kPolicyRun + "=C:\\WINDOWS\\system32\\csrcs.exe",
    "delete:cftm@" + kPolicyRun + "=C:\\WINDOWS\\system32\\cftm.exe",
    "delete:cftm@" + kRun + "=C:\\WINDOWS\\system32\\cftm.exe",
    "delete:cftm@" + kRunServices + "=C:\\WINDOWS\\system32\\cftm.exe",
    "replace:Shell@" + kWinlogon + "=Explorer.exe csrcs.exe->Explorer.exe",
};
const std::string kWipe = "wipe:" + kPath;

// The scan's own check of each position, as the run repeats it after a failed step.
const std::vector<std::string> kCheck[8] = {
    {},
    {"running:csrcs.exe:name"},
    {"windir", "exists:" + kPath},
    {"equals:csrcs@" + kPolicyRun + "=C:\\WINDOWS\\system32\\csrcs.exe"},
    {"equals:cftm@" + kPolicyRun + "=C:\\WINDOWS\\system32\\cftm.exe"},
    {"equals:cftm@" + kRun + "=C:\\WINDOWS\\system32\\cftm.exe"},
    {"equals:cftm@" + kRunServices + "=C:\\WINDOWS\\system32\\cftm.exe"},
    {"equals:Shell@" + kWinlogon + "=Explorer.exe csrcs.exe"},
};

// The fake with the scan's checks answered apart from the removal actions:
// a deletion can be refused while the value is still there.
class Host : public FakeProbe {
public:
    bool valuesThere = false;  // what RegValueEquals answers
    bool RegValueEquals(const std::string& key, const std::string& name, const std::string& expected) override {
        FakeProbe::RegValueEquals(key, name, expected);
        return valuesThere;
    }
    // Every trace still found by the scan's checks.
    void AllThere() {
        processRunning = true;
        fileFlag = "1";
        valuesThere = true;
    }
};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void AllRegistrySucceed(FakeProbe& probe, bool ok) {
    for (auto key : {"csrcs@" + kPolicyRun, "cftm@" + kPolicyRun, "cftm@" + kRun, "cftm@" + kRunServices,
                     "Shell@" + kWinlogon})
        probe.regAnswers[key] = ok;
}

struct Outcome {
    std::vector<std::string> events;  // probe calls and "wait:N", in order
    std::vector<std::string> finished;
    bool threw = false;
    std::string error;
};

Outcome RunOn(Host& probe, const std::string& stored) {
    Outcome out;
    auto wait = [&](int32_t ms) { probe.calls.push_back("wait:" + std::to_string(ms)); };
    try {
        out.finished.push_back(RemoveFoundTraces(probe, stored, wait));
    } catch (const AppError& e) {
        out.threw = true;
        out.error = e.what();
    }
    out.events = probe.calls;
    return out;
}
}  // namespace

struct RemovalCase {
    const char* name;
    const char* stored;
    int kill;
    int clear;
    bool wipe;
    bool registry;
    const char* result;
    std::vector<std::string> events;
};

TEST(Removal, StoredSignatureTimesOutcomes) {
    const std::vector<RemovalCase> cases = {
        {"all found, all succeed", "1111111", 1, 0, true, true, "2222222",
         {"windir", kCall[1], "wait:500", kCall[2], kWipe, kCall[3], kCall[4], kCall[5], kCall[6], kCall[7]}},
        {"typical infection", "1110001", 1, 0, true, true, "2220002",
         {"windir", kCall[1], "wait:500", kCall[2], kWipe, kCall[3], kCall[7]}},
        {"nothing found", "0000000", 1, 0, true, true, "0000000", {"windir"}},
        {"only 1 positions are tried", "2120212", 1, 0, true, true, "2220222",
         {"windir", kCall[2], kWipe, kCall[6]}},
        {"refused kill: no pause", "1100000", 0, 0, true, true, "1200000",
         Join(Join({"windir", kCall[1]}, kCheck[1]), {kCall[2], kWipe})},
        {"attributes not cleared: no wipe", "0100000", 1, 5, true, true, "0100000",
         Join({"windir", kCall[2]}, kCheck[2])},
        {"wipe could not delete", "0100000", 1, 0, false, true, "0100000",
         Join({"windir", kCall[2], kWipe}, kCheck[2])},
        {"registry refused", "0011111", 1, 0, true, false, "0011111",
         Join(Join(Join(Join(Join({"windir", kCall[3]}, kCheck[3]), Join({kCall[4]}, kCheck[4])),
                             Join({kCall[5]}, kCheck[5])), Join({kCall[6]}, kCheck[6])), Join({kCall[7]}, kCheck[7]))},
        {"second run after 2200002", "2200002", 1, 0, true, true, "2200002", {"windir"}},
        {"empty stored signature", "", 1, 0, true, true, "", {"windir"}},
        {"short signature", "11", 1, 0, true, true, "22",
         {"windir", kCall[1], "wait:500", kCall[2], kWipe}},
    };
    for (const auto& c : cases) {
        Host probe;
        probe.AllThere();
        probe.killResult = c.kill;
        probe.clearResult = c.clear;
        probe.wipeResult = c.wipe;
        AllRegistrySucceed(probe, c.registry);
        const Outcome out = RunOn(probe, c.stored);
        EXPECT_FALSE(out.threw) << c.name;
        EXPECT_EQ(out.finished, std::vector<std::string>{c.result}) << c.name;
        EXPECT_EQ(out.events, c.events) << c.name;
    }
}

TEST(Removal, ARaisedErrorEndsTheRunAndFinishesNothing) {
    struct Case {
        std::string throwAt;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"wipe", {"windir", kCall[1], "wait:500", kCall[2], kWipe}},
        {"delete:cftm@" + std::string(kRun) + "=", {"windir", kCall[1], "wait:500", kCall[2], kWipe, kCall[3], kCall[4], kCall[5]}},
        {"replace", {"windir", kCall[1], "wait:500", kCall[2], kWipe, kCall[3], kCall[4], kCall[5], kCall[6], kCall[7]}},
    };
    for (const auto& c : cases) {
        Host probe;
        probe.killResult = 1;
        AllRegistrySucceed(probe, true);
        probe.throwAt = c.throwAt;
        probe.throwText = "Cannot open file " + kPath;
        const Outcome out = RunOn(probe, "1111111");
        EXPECT_TRUE(out.threw) << c.throwAt;
        EXPECT_EQ(out.error, "Cannot open file " + kPath);
        EXPECT_TRUE(out.finished.empty()) << c.throwAt;
        EXPECT_EQ(out.events, c.events) << c.throwAt;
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
        FakeProbe probe;
        probe.killResult = 1;
        AllRegistrySucceed(probe, true);
        probe.throwAt = c.throwAt;
        std::string signature = "1111111";
        try {
            quellix::RemoveFoundTracesIn(probe, signature, [](int32_t) {});
        } catch (const AppError&) {
        }
        EXPECT_EQ(signature, c.left) << c.throwAt;
    }
}

// A trace can go between the scan and the button: the worm ends on its own
// or in Task Manager, its file or a value is deleted or changed by hand. The
// step then fails, and the scan's check decides: still found stays '1',
// gone counts as removed.
TEST(Removal, AFailedStepIsCheckedAgainTheWayTheScanChecks) {
    struct Case {
        const char* name;
        int position;
        void (*fail)(Host&);            // how the step fails
        std::vector<std::string> step;  // its calls
    };
    const Case cases[] = {
        {"kill finds no process", 1, [](Host& p) { p.killResult = 0; }, {kCall[1]}},
        {"attributes cannot be cleared", 2, [](Host& p) { p.clearResult = 2; }, {kCall[2]}},
        {"deletion fails", 2, [](Host& p) { p.wipeResult = false; }, {kCall[2], kWipe}},
        {"policy csrcs not deleted", 3, [](Host&) {}, {kCall[3]}},
        {"policy cftm not deleted", 4, [](Host&) {}, {kCall[4]}},
        {"run cftm not deleted", 5, [](Host&) {}, {kCall[5]}},
        {"services cftm not deleted", 6, [](Host&) {}, {kCall[6]}},
        {"Shell not restored", 7, [](Host&) {}, {kCall[7]}},
    };
    for (const Case& c : cases) {
        for (const bool stillThere : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (stillThere ? ", trace still there" : ", trace gone"));
            Host probe;
            AllRegistrySucceed(probe, false);
            if (stillThere) probe.AllThere();
            c.fail(probe);
            std::string stored = "0000000";
            stored[static_cast<size_t>(c.position - 1)] = '1';
            std::string result = stored;
            if (!stillThere) result[static_cast<size_t>(c.position - 1)] = '2';
            const Outcome out = RunOn(probe, stored);
            EXPECT_FALSE(out.threw) << out.error;
            EXPECT_EQ(out.finished, std::vector<std::string>{result});
            // No pause: nothing was ended by this run.
            EXPECT_EQ(out.events, Join(Join({"windir"}, c.step), kCheck[c.position]));
        }
    }
}

// The single step the removal run and the manual window's buttons share.
TEST(RemoveTrace, OneStepPerPosition) {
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
        {"file not deleted", 2, [](FakeProbe& p) { p.wipeResult = false; }, true, StepResult::Failed,
         {kCall[2], kWipe}},
        {"attributes not cleared: file left unopened", 2, [](FakeProbe& p) { p.clearResult = 5; }, true,
         StepResult::NotTried, {kCall[2]}},
        {"value", 5, [](FakeProbe& p) { AllRegistrySucceed(p, true); }, true, StepResult::Removed, {kCall[5]}},
        {"value not there", 6, [](FakeProbe&) {}, true, StepResult::Failed, {kCall[6]}},
        {"Shell", 7, [](FakeProbe& p) { AllRegistrySucceed(p, true); }, true, StepResult::Removed, {kCall[7]}},
        {"no such position", 8, [](FakeProbe&) {}, true, StepResult::NotTried, {}},
        {"no such position", 0, [](FakeProbe&) {}, true, StepResult::NotTried, {}},
    };
    for (const Case& c : cases) {
        FakeProbe probe;
        c.setUp(probe);
        auto wait = [&](int32_t ms) { probe.calls.push_back("wait:" + std::to_string(ms)); };
        const StepResult result = c.withPause ? RemoveTrace(probe, c.position, kPath, wait)
                                              : RemoveTrace(probe, c.position, kPath, nullptr);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(probe.calls, c.events) << c.name;
    }
}
