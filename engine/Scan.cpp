#include "Scan.h"

#include "Signature.h"
#include "TraceKinds.h"

namespace quellix {

char CheckTrace(HostProbe& probe, const Trace& trace, const std::string& processName) {
    return RulesOf(trace.kind).check(probe, trace, processName);
}

std::string ScanTraces(HostProbe& probe, const std::string& processName) {
    std::string signature(kTraceCount, static_cast<char>(TraceState::Absent));
    for (const Trace& trace : kTraces)
        signature[static_cast<size_t>(trace.position - 1)] = CheckTrace(probe, trace, processName);
    return signature;
}

}  // namespace quellix
