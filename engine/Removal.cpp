#include "Removal.h"

#include "Scan.h"
#include "Signature.h"
#include "TraceKinds.h"
#include "Traces.h"

namespace quellix {

StepResult RemoveTrace(HostProbe& probe, int position, const std::string& wormFile, const Waiter& pause) {
    if (position < 1 || position > kTraceCount) return StepResult::NotTried;
    const Trace& trace = TraceAt(position);
    return RulesOf(trace.kind).remove(probe, trace, wormFile, pause);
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

}  // namespace quellix
