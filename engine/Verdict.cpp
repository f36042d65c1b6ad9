#include "Verdict.h"

#include "Signature.h"
#include "Traces.h"

namespace quellix {

std::optional<Verdict> VerdictOf(const std::string& signature) {
    if (signature == kCleanSignature) return Verdict::Clean;
    bool registryFound = false;
    for (const Trace& trace : kTraces) {
        if (!IsFoundAt(signature, trace.position)) continue;
        if (trace.kind == TraceKind::Process || trace.kind == TraceKind::File) return Verdict::Infected;
        registryFound = true;
    }
    if (registryFound) return Verdict::Remnants;
    if (signature == kRemovedTypical || signature == kRemovedAll) return Verdict::Clean;
    return std::nullopt;
}

}  // namespace quellix
