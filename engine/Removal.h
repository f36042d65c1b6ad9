#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "HostFacts.h"
#include "HostProbe.h"
#include "Scan.h"

namespace quellix {

// The removal step of one trace position: kill (then pause, when pause is
// given, so the ended process releases its file); clear the attributes and
// wipe the worm's file under facts.windowsDirectory, in each system
// directory there is, and have a file that resists deleted at the restart
// (Scheduled; "Cannot open file" only when that fails too); delete a value
// or restore Shell in each registry view that holds the worm's text. Removed
// when the action succeeded (for a value: in some view). Errors of the
// probe pass through. The removal run and the manual window's buttons share it.
StepResult RemoveTrace(HostProbe& probe, int position, const HostFacts& facts, const Waiter& pause);

// signature after position's step gave result: '2' when removed, '3' when
// scheduled for the restart, else as it was.
std::string MarkStep(const std::string& signature, int position, StepResult result);

// A worm process that could not be ended ('1') whose file is deleted at the
// restart ('3') ends with it: it becomes '3' too. Any other signature is
// given back as it is.
std::string PendWithItsFile(const std::string& signature);

// What a removal run leaves, by the scan's own checks made again right after
// its steps: a trace the check finds is found ('1'), whatever its step said
// (a watchdog wrote the value back, the process came back), except one the
// restart removes ('3'), which is still there until then; one it does not
// find is removed ('2') when the run tried it, or already was, and absent
// otherwise. So a step that failed on a trace that went away meanwhile (the
// worm ended, its value removed by hand or another tool) counts as removed.
std::string SettleRemoval(const std::string& stepped, const std::string& checked);

// How long a removal run watches, after its steps, for a trace it removed
// to come back (a watchdog that writes a value back, a copy of the worm that
// starts again) before its check decides.
inline constexpr int32_t kRemovalWatchMs = 2000;

// What a removal run tells besides its signature.
struct RemovalNotes {
    Findings check;         // the check's own findings: where what is left was found
    bool checked = false;   // the check ran (a signature that is not a scan's has none)
    bool cameBack = false;  // a trace its step removed was found again by the check
};

// One removal run over the stored signature. Only positions that are '1' are
// tried, each marked by MarkStep, then PendWithItsFile. watching, when
// given, is told once after the steps, before the watch and the check (a
// window shows then that it is checking). When a step removed something,
// the run watches for kRemovalWatchMs, waiting through wait, the keys of the
// values it removed in each view and the process list, and ends the watch
// as soon as a removed trace is back (a run given no wait takes neither the
// kill's pause nor the watch). Then the scan's checks run once more, and
// SettleRemoval gives the signature. An action that throws ends the run at
// once: what earlier steps did stays done. The caller keeps a second run
// out while one pauses (the main window's signature hold).
std::string RemoveFoundTraces(HostProbe& probe, const std::string& stored, const Waiter& wait,
                              RemovalNotes* notes = nullptr, const std::function<void()>& watching = nullptr);

// The same on signature in place, each removed position marked as soon as
// its step succeeded: when an action throws, signature still tells what the
// steps before it removed (and no check ran).
void RemoveFoundTracesIn(HostProbe& probe, std::string& signature, const Waiter& wait,
                         RemovalNotes* notes = nullptr, const std::function<void()>& watching = nullptr);

// The watch of a removal run over the positions its steps removed: true
// when one of them came back before the time was up.
bool WatchForReturn(HostProbe& probe, const std::vector<int>& removed, const HostFacts& facts, const Waiter& wait);

}  // namespace quellix
