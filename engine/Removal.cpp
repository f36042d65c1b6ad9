#include "Removal.h"

#include "Signature.h"
#include "TraceKinds.h"
#include "Traces.h"

namespace quellix {

StepResult RemoveTrace(HostProbe& probe, int position, const HostFacts& facts, const Waiter& pause) {
    if (position < 1 || position > kTraceCount) return StepResult::NotTried;
    const Trace& trace = TraceAt(position);
    return RulesOf(trace.kind).remove(probe, trace, facts, pause);
}

std::string SettleRemoval(const std::string& stepped, const std::string& checked) {
    std::string settled = stepped;
    for (int position = 1; position <= kTraceCount && static_cast<size_t>(position) <= settled.size(); ++position) {
        char& mark = settled[static_cast<size_t>(position - 1)];
        if (IsFoundAt(checked, position))
            mark = static_cast<char>(TraceState::Found);
        else if (mark == static_cast<char>(TraceState::Found))
            mark = static_cast<char>(TraceState::Removed);
    }
    return settled;
}

void RemoveFoundTracesIn(HostProbe& probe, std::string& signature, const Waiter& wait, RemovalNotes* notes,
                         const std::function<void()>& watching) {
    const HostFacts facts = HostFacts::Of(probe);
    for (const Trace& trace : kTraces) {
        if (!IsFoundAt(signature, trace.position)) continue;
        if (RemoveTrace(probe, trace.position, facts, wait) == StepResult::Removed)
            signature = MarkRemoved(signature, trace.position);
    }
    // What is there now is the scan's to say, not the steps'. Right after the
    // last step, with no pause of its own. A stored signature that is not a
    // scan's (empty after a scan that stopped) has nothing to settle.
    if (signature.size() != static_cast<size_t>(kTraceCount)) return;
    if (watching) watching();
    const Findings now = FindTraces(probe, kWormProcess);
    const std::string stepped = signature;
    signature = SettleRemoval(stepped, now.signature);
    if (!notes) return;
    notes->check = now;
    notes->checked = true;
    for (int position = 1; position <= kTraceCount; ++position)
        if (stepped[static_cast<size_t>(position - 1)] == static_cast<char>(TraceState::Removed) &&
            IsFoundAt(now.signature, position))
            notes->cameBack = true;
}

std::string RemoveFoundTraces(HostProbe& probe, const std::string& stored, const Waiter& wait, RemovalNotes* notes,
                              const std::function<void()>& watching) {
    std::string s = stored;
    RemoveFoundTracesIn(probe, s, wait, notes, watching);
    return s;
}

}  // namespace quellix
