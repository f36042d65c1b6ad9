#include "TraceKinds.h"

#include "Error.h"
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
    // The kill goes by kWormProcess, whatever process name a scan was given.
    const bool removed = probe.KillProcessByName(kWormProcess) != 0;
    // Give the ended process time to release its file before the file step.
    if (removed && pause) pause(kKillPauseMs);
    return Outcome(removed);
}

std::vector<SubjectField> ProcessSubject(const Trace&, const std::string&) { return {{"name", kWormProcess}}; }

// In each view there is: found when either system directory holds the file.
// The program's view answers with its character as the probe gives it.
char CheckFile(HostProbe& probe, const Trace&, const std::string&, const HostFacts& facts, unsigned& views) {
    const std::string directory = WormDirectory(facts.windowsDirectory);
    RegistryView each[2];
    const int count = RegistryViews(facts, each);
    char mark = static_cast<char>(TraceState::Absent);
    for (int i = 0; i < count; ++i) {
        const std::string answer = probe.FileFlagIn(each[i], kWormFile, directory);
        const char got = answer.empty() ? static_cast<char>(TraceState::Absent) : answer[0];
        if (got == static_cast<char>(TraceState::Found)) views |= ViewBit(each[i]);
        if (i == 0 || got == static_cast<char>(TraceState::Found)) mark = got;
    }
    return mark;
}

// One view's file. It is opened only once its attributes are cleared. A file
// that resists is deleted at the restart; one that is not the worm's own
// (a link, a second name) never is: that deletion would follow the link.
StepResult RemoveFileIn(HostProbe& probe, RegistryView view, const std::string& path) {
    if (probe.ClearAttributesIn(view, path) != 0) return StepResult::NotTried;
    switch (probe.WipeFileIn(view, path)) {
    case FileWipe::Deleted:
        return StepResult::Removed;
    case FileWipe::Refused:
        return StepResult::Failed;
    case FileWipe::NotDeleted:
        return probe.DeleteAtRestartIn(view, path) ? StepResult::Scheduled : StepResult::Failed;
    case FileWipe::NotOpened:
        break;
    }
    if (probe.DeleteAtRestartIn(view, path)) return StepResult::Scheduled;
    Raise(errors::kCannotOpenFile, path);
}

// The worse of two views' results: a file left beats one deleted at the
// restart, which beats one gone; a view without the file tried nothing.
StepResult Worse(StepResult a, StepResult b) {
    for (const StepResult result : {StepResult::Failed, StepResult::Scheduled, StepResult::Removed})
        if (a == result || b == result) return result;
    return StepResult::NotTried;
}

StepResult RemoveFile(HostProbe& probe, const Trace&, const HostFacts& facts, const Waiter&) {
    const std::string wormFile = WormFilePath(facts.windowsDirectory);
    RegistryView each[2];
    const int count = RegistryViews(facts, each);
    StepResult result = RemoveFileIn(probe, each[0], wormFile);
    for (int i = 1; i < count; ++i) result = Worse(result, RemoveFileIn(probe, each[i], wormFile));
    return result;
}

std::vector<SubjectField> FileSubject(const Trace&, const std::string& windowsDirectory) {
    return {{"path", WormFilePath(windowsDirectory)}};
}

char CheckValue(HostProbe& probe, const Trace& trace, const std::string&, const HostFacts& facts, unsigned& views) {
    views = WormValueViews(probe, trace, facts);
    return Flag((views & kViewBits) != 0);
}

StepResult DeleteValue(HostProbe& probe, const Trace& trace, const HostFacts& facts, const Waiter&) {
    // Success in one view counts as Removed even when the other still holds the value; the check
    // after a removal run then sets the mark back to found.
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
// The two registry entries differ only in their step: a run value is deleted, while Shell stays
// and gets the trace's replacement text.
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
    // Reached only by a value outside the four enumerators.
    return kRunValueRules;
}

}  // namespace quellix
