#include "Removal.h"

#include <algorithm>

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

bool WatchForReturn(HostProbe& probe, const std::vector<int>& removed, const HostFacts& facts, const Waiter& wait) {
    // The keys of the removed values, once each, in every view there is; the
    // process and the file have no key and are looked at at every step.
    std::vector<WatchedKey> keys;
    std::vector<const Trace*> values, others;
    RegistryView views[2];
    const int viewCount = RegistryViews(facts, views);
    for (const int position : removed) {
        const Trace& trace = TraceAt(position);
        if (!trace.key) {
            others.push_back(&trace);
            continue;
        }
        values.push_back(&trace);
        for (int i = 0; i < viewCount; ++i) {
            const auto same = [&](const WatchedKey& k) { return k.view == views[i] && k.key == trace.key; };
            if (std::none_of(keys.begin(), keys.end(), same)) keys.push_back({views[i], trace.key});
        }
    }
    const auto isBack = [&](const Trace* trace) {
        return CheckTrace(probe, *trace, kWormProcess, facts) == static_cast<char>(TraceState::Found);
    };
    bool back = false;
    probe.WatchForReturn(keys, kRemovalWatchMs, wait, [&](bool keysChanged) {
        back = std::any_of(others.begin(), others.end(), isBack) ||
               (keysChanged && std::any_of(values.begin(), values.end(), isBack));
        return back;
    });
    return back;
}

void RemoveFoundTracesIn(HostProbe& probe, std::string& signature, const Waiter& wait, RemovalNotes* notes,
                         const std::function<void()>& watching) {
    const HostFacts facts = HostFacts::Of(probe);
    std::vector<int> removed;
    for (const Trace& trace : kTraces) {
        if (!IsFoundAt(signature, trace.position)) continue;
        const StepResult result = RemoveTrace(probe, trace.position, facts, wait);
        signature = MarkStep(signature, trace.position, result);
        if (result == StepResult::Removed) removed.push_back(trace.position);
    }
    signature = PendWithItsFile(signature);
    // A watchdog writes a removed value back within its own period, and the
    // worm restarts itself: the check decides only after a while. A trace
    // back before the end is found anyway, so the watch may end there.
    // What is there now is the scan's to say, not the steps'. A stored
    // signature that is not a scan's (empty after a scan that stopped) has
    // nothing to settle.
    const bool settles = signature.size() == static_cast<size_t>(kTraceCount);
    const bool watches = !removed.empty() && wait;
    if (watching && (settles || watches)) watching();
    if (watches) WatchForReturn(probe, removed, facts, wait);
    if (!settles) return;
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
