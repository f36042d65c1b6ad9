#pragma once
#include <string>

#include "HostProbe.h"
#include "Traces.h"

namespace quellix {

// What a scan or a removal run asks of the machine once, before its steps.
struct HostFacts {
    std::string windowsDirectory;
    std::string systemDirectory;
    bool nativeView = false;  // 64-bit Windows: the values are looked for in both views

    static HostFacts Of(HostProbe& probe);
};

// The registry views in which a registry trace was found, as bits.
inline constexpr unsigned kProgramViewBit = 1;
inline constexpr unsigned kNativeViewBit = 2;
inline constexpr unsigned ViewBit(RegistryView view) {
    return view == RegistryView::Native ? kNativeViewBit : kProgramViewBit;
}

// A scan's answers: the signature, and for each registry trace the views in
// which its value was found (0 for the process and the file, and for a
// trace not found). The signature keeps one character per trace whatever
// the views.
struct Findings {
    std::string signature;
    unsigned views[kTraceCount] = {};

    // Position (1..kTraceCount) was found in the native 64-bit view.
    bool FoundInNativeView(int position) const;
};

// Runs every trace's check once, in signature order. On 64-bit Windows each
// registry trace is looked for in the program's view and in the native one,
// and is found when either view holds it. Errors of the registry checks
// pass through: the caller then stores nothing.
Findings FindTraces(HostProbe& probe, const std::string& processName);

// FindTraces' signature.
std::string ScanTraces(HostProbe& probe, const std::string& processName);

// The scan's check of one trace: its character in a fresh signature; views
// (when given) gets the views in which a registry trace was found.
char CheckTrace(HostProbe& probe, const Trace& trace, const std::string& processName, const HostFacts& facts,
                unsigned* views = nullptr);

// The views to look in on a machine with these facts, the program's first.
int RegistryViews(const HostFacts& facts, RegistryView (&views)[2]);

}  // namespace quellix
