#include "TraceKinds.h"

#include "Signature.h"

namespace quellix {

namespace {

char Flag(bool found) { return static_cast<char>(found ? TraceState::Found : TraceState::Absent); }

StepResult Outcome(bool removed) { return removed ? StepResult::Removed : StepResult::Failed; }

char CheckProcess(HostProbe& probe, const Trace&, const std::string& processName) {
    return Flag(probe.IsProcessRunning(processName, false));
}

StepResult RemoveProcess(HostProbe& probe, const Trace&, const std::string&, const Waiter& pause) {
    const bool removed = probe.KillProcessByName(kWormProcess) != 0;
    // Give the ended process time to release its file before the file step.
    if (removed && pause) pause(kKillPauseMs);
    return Outcome(removed);
}

std::vector<SubjectField> ProcessSubject(const Trace&, const std::string&) { return {{"name", kWormProcess}}; }

char CheckFile(HostProbe& probe, const Trace&, const std::string&) {
    // The probe's answer is taken as the character itself.
    const std::string answer = probe.FileExistsFlag(kWormFile, WormDirectory(probe.GetWindowsDirectoryPath()));
    return answer.empty() ? static_cast<char>(TraceState::Absent) : answer[0];
}

StepResult RemoveFile(HostProbe& probe, const Trace&, const std::string& wormFile, const Waiter&) {
    // The file is opened only once its attributes are cleared.
    if (probe.ClearFileAttributes(wormFile) != 0) return StepResult::NotTried;
    return Outcome(probe.WipeAndDeleteFile(wormFile));
}

std::vector<SubjectField> FileSubject(const Trace&, const std::string& windowsDirectory) {
    return {{"path", WormFilePath(windowsDirectory)}};
}

char CheckValue(HostProbe& probe, const Trace& trace, const std::string&) {
    return Flag(probe.RegValueEquals(trace.key, trace.valueName, trace.expected));
}

StepResult DeleteValue(HostProbe& probe, const Trace& trace, const std::string&, const Waiter&) {
    return Outcome(probe.RegDeleteValueIfEquals(trace.key, trace.valueName, trace.expected));
}

StepResult RestoreValue(HostProbe& probe, const Trace& trace, const std::string&, const Waiter&) {
    return Outcome(probe.RegReplaceValueIfEquals(trace.key, trace.valueName, trace.expected, trace.replacement));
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
