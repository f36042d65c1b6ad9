#pragma once
// What the scan, the removal and each kind's rules share, below all of them:
// the machine's facts read once per run, the views bits, a step's result and
// the pause a step may take.
#include <cstdint>
#include <functional>
#include <string>

#include "HostProbe.h"

namespace quellix {

// What a scan or a removal run asks of the machine once, before its steps.
struct HostFacts {
    std::string windowsDirectory;
    std::string systemDirectory;
    bool nativeView = false;  // 64-bit Windows: the values and the file are looked for in both views

    static HostFacts Of(HostProbe& probe);
};

// The views in which a trace was found, as bits: the registry's for a value,
// the system directory's (redirected or native) for the file.
inline constexpr unsigned kProgramViewBit = 1;
inline constexpr unsigned kNativeViewBit = 2;
// Not a view: beside the views' bits, a value of another type than a
// string stood at a registry trace's name (in some view).
inline constexpr unsigned kOtherTypeBit = 4;
inline constexpr unsigned kViewBits = kProgramViewBit | kNativeViewBit;
inline constexpr unsigned ViewBit(RegistryView view) {
    return view == RegistryView::Native ? kNativeViewBit : kProgramViewBit;
}

// The views to look in on a machine with these facts, the program's first.
int RegistryViews(const HostFacts& facts, RegistryView (&views)[2]);

using Waiter = std::function<void(int32_t milliseconds)>;

enum class StepResult {
    Removed,
    Failed,
    NotTried,   // the file's attributes could not be cleared, so it was left unopened
    Scheduled,  // the file resisted and Windows deletes it at the next restart
};

}  // namespace quellix
