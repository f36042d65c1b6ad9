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

std::string MarkStep(const std::string& signature, int position, StepResult result) {
    switch (result) {
    case StepResult::Removed:
        return MarkRemoved(signature, position);
    case StepResult::Scheduled:
        return SetSignatureChar(signature, std::string(1, static_cast<char>(TraceState::Pending)), position);
    default:
        return signature;
    }
}

std::string PendWithItsFile(const std::string& signature) {
    const auto at = [&](int position) { return signature[static_cast<size_t>(position - 1)]; };
    if (signature.size() != static_cast<size_t>(kTraceCount) || at(kFileTrace) != static_cast<char>(TraceState::Pending) ||
        at(kProcessTrace) != static_cast<char>(TraceState::Found))
        return signature;
    return SetSignatureChar(signature, std::string(1, static_cast<char>(TraceState::Pending)), kProcessTrace);
}

std::string SettleRemoval(const std::string& stepped, const std::string& checked) {
    std::string settled = stepped;
    for (int position = 1; position <= kTraceCount && static_cast<size_t>(position) <= settled.size(); ++position) {
        char& mark = settled[static_cast<size_t>(position - 1)];
        const bool pending = mark == static_cast<char>(TraceState::Pending);
        if (IsFoundAt(checked, position)) {
            // Until the restart a scheduled file is still there, and so may its process be.
            if (!pending) mark = static_cast<char>(TraceState::Found);
        } else if (mark == static_cast<char>(TraceState::Found) || pending) {
            mark = static_cast<char>(TraceState::Removed);
        }
    }
    return settled;
}

void RemoveFoundTracesIn(HostProbe& probe, std::string& signature, const Waiter& wait, RemovalNotes* notes,
                         const std::function<void()>& watching) {
    const HostFacts facts = HostFacts::Of(probe);
    for (const Trace& trace : kTraces) {
        if (!IsFoundAt(signature, trace.position)) continue;
        signature = MarkStep(signature, trace.position, RemoveTrace(probe, trace.position, facts, wait));
    }
    signature = PendWithItsFile(signature);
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
