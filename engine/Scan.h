#pragma once
#include <string>

#include "HostFacts.h"
#include "HostProbe.h"
#include "Traces.h"

namespace quellix {

// A scan's answers: the signature, and for each registry trace the views in
// which its value was found, for the file the system directories (the
// redirected one is the program's view; 0 for the process, and for a trace
// not found), with kOtherTypeBit when a value of another type stood at a
// registry trace's name. The signature keeps one character per trace
// whatever the views.
struct Findings {
    std::string signature;
    unsigned views[kTraceCount] = {};

    // Position (1..kTraceCount) was found in the native 64-bit view.
    bool FoundInNativeView(int position) const;
    // At position's name stood a value of another type than a string: not
    // the worm's value, so the trace reads absent there.
    bool OtherTypeAt(int position) const;
};

// Runs every trace's check once, in signature order. On 64-bit Windows each
// registry trace and the file are looked for in the program's view and in
// the native one, and are found when either view holds them. Errors of the
// registry checks (a read that failed) pass through: the caller then stores
// nothing.
Findings FindTraces(HostProbe& probe, const std::string& processName);

// FindTraces' signature.
std::string ScanTraces(HostProbe& probe, const std::string& processName);

// The scan's check of one trace: its character in a fresh signature; views
// (when given) gets the views in which a registry trace was found.
char CheckTrace(HostProbe& probe, const Trace& trace, const std::string& processName, const HostFacts& facts,
                unsigned* views = nullptr);

}  // namespace quellix
