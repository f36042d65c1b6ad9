#include "Removal.h"

#include "Signature.h"
#include "Traces.h"

namespace quellix {

namespace {
bool IsFound(const std::string& s, int position) {
    return static_cast<size_t>(position) <= s.size() &&
           s[static_cast<size_t>(position - 1)] == static_cast<char>(TraceState::Found);
}

const std::string kRemovedMark(1, static_cast<char>(TraceState::Removed));
}  // namespace

std::string RemoveFoundTraces(HostProbe& probe, const std::string& stored, const Waiter& wait) {
    std::string s = stored;
    const std::string path = WormFilePath(probe.GetWindowsDirectoryPath());
    for (const Trace& trace : kTraces) {
        if (!IsFound(s, trace.position)) continue;
        bool removed = false;
        switch (trace.kind) {
        case TraceKind::Process:
            removed = probe.KillProcessByName(kWormProcess) != 0;
            break;
        case TraceKind::File:
            // The file is opened only once its attributes are cleared.
            removed = probe.ClearFileAttributes(path) == 0 && probe.WipeAndDeleteFile(path);
            break;
        case TraceKind::RunValue:
            removed = probe.RegDeleteValueIfEquals(trace.key, trace.valueName, trace.expected);
            break;
        case TraceKind::ShellValue:
            removed = probe.RegReplaceValueIfEquals(trace.key, trace.valueName, trace.expected,
                                                    trace.replacement);
            break;
        }
        if (!removed) continue;
        s = SetSignatureChar(s, kRemovedMark, trace.position);
        // Give the ended process time to release its file before step 2.
        if (trace.kind == TraceKind::Process) wait(kKillPauseMs);
    }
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
