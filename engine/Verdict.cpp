/*
 * Reduces a signature to one verdict: a found trace of a worm kind outweighs found registry
 * values. "0020000" gives Clean, "0010000" Remnants and "1010000" Infected.
 */
#include "Verdict.h"

#include <algorithm>

#include "Signature.h"
#include "TraceKinds.h"
#include "Traces.h"

namespace quellix {

namespace {
// Every position says absent or removed: nothing is left to remove.
bool NothingLeft(const std::string& signature) {
    return signature.size() == static_cast<size_t>(kTraceCount) &&
           std::all_of(signature.begin(), signature.end(), [](char c) {
               return c == static_cast<char>(TraceState::Absent) || c == static_cast<char>(TraceState::Removed);
           });
}
}  // namespace

std::optional<Verdict> VerdictOf(const std::string& signature) {
    // Tested first, so that a signature without a found mark that gets past here is known to be
    // malformed and ends in nullopt.
    if (NothingLeft(signature)) return Verdict::Clean;
    bool registryFound = false;
    for (const Trace& trace : kTraces) {
        if (!IsFoundAt(signature, trace.position)) continue;
        if (RulesOf(trace.kind).isWorm) return Verdict::Infected;
        registryFound = true;
    }
    if (registryFound) return Verdict::Remnants;
    return std::nullopt;
}

}  // namespace quellix
