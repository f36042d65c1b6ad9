#include "TraceKinds.h"

#include "Match.h"
#include "Signature.h"

namespace quellix {

namespace {

char Flag(bool found) { return static_cast<char>(found ? TraceState::Found : TraceState::Absent); }

StepResult Outcome(bool removed) { return removed ? StepResult::Removed : StepResult::Failed; }

char CheckProcess(HostProbe& probe, const Trace&, const std::string& processName, const HostFacts&, unsigned&) {
    return Flag(probe.IsProcessRunning(processName, false));
}

StepResult RemoveProcess(HostProbe& probe, const Trace&, const HostFacts&, const Waiter& pause) {
    const bool removed = probe.KillProcessByName(kWormProcess) != 0;
    // Give the ended process time to release its file before the file step.
    if (removed && pause) pause(kKillPauseMs);
    return Outcome(removed);
}

std::vector<SubjectField> ProcessSubject(const Trace&, const std::string&) { return {{"name", kWormProcess}}; }

char CheckFile(HostProbe& probe, const Trace&, const std::string&, const HostFacts& facts, unsigned&) {
    // The probe's answer is taken as the character itself.
    const std::string answer = probe.FileExistsFlag(kWormFile, WormDirectory(facts.windowsDirectory));
    return answer.empty() ? static_cast<char>(TraceState::Absent) : answer[0];
}

StepResult RemoveFile(HostProbe& probe, const Trace&, const HostFacts& facts, const Waiter&) {
    const std::string wormFile = WormFilePath(facts.windowsDirectory);
    // The file is opened only once its attributes are cleared.
    if (probe.ClearFileAttributes(wormFile) != 0) return StepResult::NotTried;
    return Outcome(probe.WipeAndDeleteFile(wormFile));
}

std::vector<SubjectField> FileSubject(const Trace&, const std::string& windowsDirectory) {
    return {{"path", WormFilePath(windowsDirectory)}};
}

char CheckValue(HostProbe& probe, const Trace& trace, const std::string&, const HostFacts& facts, unsigned& views) {
    views = WormValueViews(probe, trace, facts);
    return Flag((views & kViewBits) != 0);
}

StepResult DeleteValue(HostProbe& probe, const Trace& trace, const HostFacts& facts, const Waiter&) {
    return Outcome(DeleteWormValue(probe, trace, facts));
}

StepResult RestoreValue(HostProbe& probe, const Trace& trace, const HostFacts& facts, const Waiter&) {
    return Outcome(RestoreWormValue(probe, trace, facts));
}

std::vector<SubjectField> ValueSubject(const Trace& trace, const std::string&) {
    return {{"key", FullKeyPath(trace)}, {"value", trace.valueName}};
}

const TraceKindRules kProcessRules{"process", true, CheckProcess, RemoveProcess, ProcessSubject};
const TraceKindRules kFileRules{"file", true, CheckFile, RemoveFile, FileSubject};
const TraceKindRules kRunValueRules{"value", false, CheckValue, DeleteValue, ValueSubject};
const TraceKindRules kShellValueRules{"value", false, CheckValue, RestoreValue, ValueSubject};

}  // namespace

const TraceKindRules& RulesOf(TraceKind kind) {
    switch (kind) {
    case TraceKind::Process:
        return kProcessRules;
    case TraceKind::File:
        return kFileRules;
    case TraceKind::RunValue:
        return kRunValueRules;
    case TraceKind::ShellValue:
        return kShellValueRules;
    }
    return kRunValueRules;
}

}  // namespace quellix
