#include "Removal.h"

#include "Scan.h"
#include "Signature.h"
#include "Traces.h"

namespace quellix {

StepResult RemoveTrace(HostProbe& probe, int position, const std::string& wormFile, const Waiter& pause) {
    if (position < 1 || position > kTraceCount) return StepResult::NotTried;
    const Trace& trace = TraceAt(position);
    bool removed = false;
    switch (trace.kind) {
    case TraceKind::Process:
        removed = probe.KillProcessByName(kWormProcess) != 0;
        // Give the ended process time to release its file before the file step.
        if (removed && pause) pause(kKillPauseMs);
        break;
    case TraceKind::File:
        // The file is opened only once its attributes are cleared.
        if (probe.ClearFileAttributes(wormFile) != 0) return StepResult::NotTried;
        removed = probe.WipeAndDeleteFile(wormFile);
        break;
    case TraceKind::RunValue:
        removed = probe.RegDeleteValueIfEquals(trace.key, trace.valueName, trace.expected);
        break;
    case TraceKind::ShellValue:
        removed = probe.RegReplaceValueIfEquals(trace.key, trace.valueName, trace.expected, trace.replacement);
        break;
    }
    return removed ? StepResult::Removed : StepResult::Failed;
}

StepResult RemoveFoundTrace(HostProbe& probe, int position, const std::string& wormFile, const Waiter& pause) {
    const StepResult result = RemoveTrace(probe, position, wormFile, pause);
    if (result == StepResult::Removed || position < 1 || position > kTraceCount) return result;
    const bool stillFound = CheckTrace(probe, kTraces[position - 1], kWormProcess) == static_cast<char>(TraceState::Found);
    return stillFound ? result : StepResult::Gone;
}

void RemoveFoundTracesIn(HostProbe& probe, std::string& signature, const Waiter& wait) {
    const std::string path = WormFilePath(probe.GetWindowsDirectoryPath());
    for (const Trace& trace : kTraces) {
        if (!IsFoundAt(signature, trace.position)) continue;
        if (CountsAsRemoved(RemoveFoundTrace(probe, trace.position, path, wait)))
            signature = MarkRemoved(signature, trace.position);
    }
}

std::string RemoveFoundTraces(HostProbe& probe, const std::string& stored, const Waiter& wait) {
    std::string s = stored;
    RemoveFoundTracesIn(probe, s, wait);
    return s;
}

bool RemovalProcedure::Run(HostProbe& probe, const std::string& stored, const Waiter& wait,
                           const Finisher& finish) {
    if (running_) return false;
    running_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    const std::string result = RemoveFoundTraces(probe, stored, wait);
    finish(result);
    return true;
}

}  // namespace quellix
