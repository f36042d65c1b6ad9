#include "Scan.h"

#include "Signature.h"
#include "Traces.h"

namespace quellix {

std::string ScanTraces(HostProbe& probe, const std::string& processName) {
    std::string signature(kTraceCount, static_cast<char>(TraceState::Absent));
    auto flag = [](bool found) { return static_cast<char>(found ? TraceState::Found : TraceState::Absent); };
    for (const Trace& trace : kTraces) {
        char& at = signature[static_cast<size_t>(trace.position - 1)];
        switch (trace.kind) {
        case TraceKind::Process:
            at = flag(probe.IsProcessRunning(processName, false));
            break;
        case TraceKind::File: {
            // The probe's answer is taken as the character itself.
            const std::string answer =
                probe.FileExistsFlag(kWormFile, WormDirectory(probe.GetWindowsDirectoryPath()));
            at = answer.empty() ? static_cast<char>(TraceState::Absent) : answer[0];
            break;
        }
        case TraceKind::RunValue:
        case TraceKind::ShellValue:
            at = flag(probe.RegValueEquals(trace.key, trace.valueName, trace.expected));
            break;
        }
    }
    return signature;
}

}  // namespace quellix
