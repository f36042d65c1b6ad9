/*
 * Turns a signature into a verdict, testing for clean first, then for found marks, then for
 * pending ones.
 */
#include "Verdict.h"

#include <algorithm>
#include <initializer_list>

#include "Signature.h"
#include "TraceKinds.h"
#include "Traces.h"

namespace quellix {

namespace {
// Every position holds one of marks.
bool OnlyMarks(const std::string& signature, std::initializer_list<TraceState> marks) {
    // Without the length test an empty text would pass, as all_of is true for an empty range, and
    // would read as Clean.
    return signature.size() == static_cast<size_t>(kTraceCount) &&
           std::all_of(signature.begin(), signature.end(), [&](char c) {
               return std::any_of(marks.begin(), marks.end(),
                                  [c](TraceState mark) { return c == static_cast<char>(mark); });
           });
}
}  // namespace

std::optional<Verdict> VerdictOf(const std::string& signature) {
    if (OnlyMarks(signature, {TraceState::Absent, TraceState::Removed})) return Verdict::Clean;
    bool registryFound = false;
    for (const Trace& trace : kTraces) {
        // Malformed texts get here too: "01" still gives Infected, because position 2 is the file.
        if (!IsFoundAt(signature, trace.position)) continue;
        // One worm trace settles it, while a registry trace must wait for the remaining rows.
        if (RulesOf(trace.kind).isWorm) return Verdict::Infected;
        registryFound = true;
    }
    if (registryFound) return Verdict::Remnants;
    // Nothing found is left, but a restart has yet to finish the removal.
    if (OnlyMarks(signature, {TraceState::Absent, TraceState::Removed, TraceState::Pending})) return Verdict::Remnants;
    return std::nullopt;
}

}  // namespace quellix
