#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "HostProbe.h"

namespace quellix {

using Waiter = std::function<void(int32_t milliseconds)>;
using Finisher = std::function<void(const std::string& signature)>;

enum class StepResult {
    Removed,
    Failed,
    NotTried,  // the file's attributes could not be cleared, so it was left unopened
    Gone,      // the step did not succeed, but the trace is no longer there
};

// The removal step of one trace position: kill (then pause, when pause is
// given, so the ended process releases its file), clear the attributes and
// wipe the file at wormFile, delete a value or restore Shell. Errors of the
// probe pass through. The removal run and the manual window's buttons share it.
StepResult RemoveTrace(HostProbe& probe, int position, const std::string& wormFile, const Waiter& pause);

// RemoveTrace for a trace the signature marks found. When the step does not
// succeed, the scan's own check looks at the trace again: one that went away
// meanwhile (the worm ended, its file or value removed by hand or another
// tool) gives Gone, which counts as removed; only a trace still found keeps
// the step's own result.
StepResult RemoveFoundTrace(HostProbe& probe, int position, const std::string& wormFile, const Waiter& pause);

// The step leaves its position removed ('2').
inline bool CountsAsRemoved(StepResult result) { return result == StepResult::Removed || result == StepResult::Gone; }

// One removal run over the stored signature. Only positions that are '1' are
// tried; each one whose action succeeds, or whose trace is gone, becomes '2'.
// An action that throws ends the run at once: what earlier steps did stays
// done. The caller keeps a second run out while one pauses (the main
// window's signature hold).
std::string RemoveFoundTraces(HostProbe& probe, const std::string& stored, const Waiter& wait);

// The same steps on signature in place, each removed position marked as soon
// as its step succeeded: when an action throws, signature still tells what
// the steps before it removed.
void RemoveFoundTracesIn(HostProbe& probe, std::string& signature, const Waiter& wait);

}  // namespace quellix
