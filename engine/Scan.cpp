#include "Scan.h"

#include "Signature.h"

namespace quellix {

char CheckTrace(HostProbe& probe, const Trace& trace, const std::string& processName) {
    auto flag = [](bool found) { return static_cast<char>(found ? TraceState::Found : TraceState::Absent); };
    switch (trace.kind) {
    case TraceKind::Process:
        return flag(probe.IsProcessRunning(processName, false));
    case TraceKind::File: {
        // The probe's answer is taken as the character itself.
        const std::string answer = probe.FileExistsFlag(kWormFile, WormDirectory(probe.GetWindowsDirectoryPath()));
        return answer.empty() ? static_cast<char>(TraceState::Absent) : answer[0];
    }
    case TraceKind::RunValue:
    case TraceKind::ShellValue:
        return flag(probe.RegValueEquals(trace.key, trace.valueName, trace.expected));
    }
    return static_cast<char>(TraceState::Absent);
}

std::string ScanTraces(HostProbe& probe, const std::string& processName) {
    std::string signature(kTraceCount, static_cast<char>(TraceState::Absent));
    for (const Trace& trace : kTraces)
        signature[static_cast<size_t>(trace.position - 1)] = CheckTrace(probe, trace, processName);
    return signature;
}

}  // namespace quellix
