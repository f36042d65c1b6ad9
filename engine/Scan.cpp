/*
 * Runs the table's checks and collects their marks and view bits. FindTraces takes each row
 * through CheckTrace, which picks the check by the trace's kind; ScanTraces keeps only the
 * signature.
 */
#include "Scan.h"

#include "Signature.h"
#include "TraceKinds.h"

namespace quellix {

bool Findings::FoundInNativeView(int position) const {
    // The range test must come first, since position 0 would index views[-1].
    return position >= 1 && position <= kTraceCount && (views[position - 1] & kNativeViewBit) != 0;
}

bool Findings::OtherTypeAt(int position) const {
    return position >= 1 && position <= kTraceCount && (views[position - 1] & kOtherTypeBit) != 0;
}

char CheckTrace(HostProbe& probe, const Trace& trace, const std::string& processName, const HostFacts& facts,
                unsigned* views) {
    // Must start at 0: the process check leaves it untouched and the file check only ORs bits in.
    unsigned found = 0;
    const char mark = RulesOf(trace.kind).check(probe, trace, processName, facts, found);
    if (views) *views = found;
    return mark;
}

Findings FindTraces(HostProbe& probe, const std::string& processName) {
    // Taken once, so every trace is judged by the same facts.
    const HostFacts facts = HostFacts::Of(probe);
    Findings findings;
    findings.signature.assign(kTraceCount, static_cast<char>(TraceState::Absent));
    for (const Trace& trace : kTraces) {
        const size_t at = static_cast<size_t>(trace.position - 1);
        findings.signature[at] = CheckTrace(probe, trace, processName, facts, &findings.views[at]);
    }
    return findings;
}

std::string ScanTraces(HostProbe& probe, const std::string& processName) {
    return FindTraces(probe, processName).signature;
}

}  // namespace quellix
