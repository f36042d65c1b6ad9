/*
 * Gathers the machine's facts from a probe and turns them into the registry views to visit.
 */
#include "HostFacts.h"

namespace quellix {

HostFacts HostFacts::Of(HostProbe& probe) {
    HostFacts facts;
    facts.windowsDirectory = probe.GetWindowsDirectoryPath();
    facts.systemDirectory = probe.GetSystemDirectoryPath();
    facts.nativeView = probe.HasNativeRegistryView();
    return facts;
}

int RegistryViews(const HostFacts& facts, RegistryView (&views)[2]) {
    views[0] = RegistryView::Program;
    views[1] = RegistryView::Native;
    // Both slots are filled either way; callers must stop at the returned count.
    return facts.nativeView ? 2 : 1;
}

}  // namespace quellix
