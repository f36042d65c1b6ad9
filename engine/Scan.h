#pragma once
#include <string>

#include "HostProbe.h"
#include "Traces.h"

namespace quellix {

// Runs every trace's check once, in signature order, and returns the signature.
// Errors of the registry checks pass through: the caller then stores nothing.
std::string ScanTraces(HostProbe& probe, const std::string& processName);

// The scan's check of one trace: its character in a fresh signature.
char CheckTrace(HostProbe& probe, const Trace& trace, const std::string& processName);

}  // namespace quellix
