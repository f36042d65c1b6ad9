#pragma once
// What each kind of trace does, one entry per kind: the scan's check, the
// removal's step, its weight in the verdict, and how a report names it. A
// new kind is its enumerator and its entry here.
#include <string>
#include <vector>

#include "HostFacts.h"
#include "HostProbe.h"
#include "Traces.h"

namespace quellix {

struct SubjectField {
    const char* name;
    std::string text;
};

struct TraceKindRules {
    // The console's word for the kind: "process", "file", "value".
    const char* word;
    // Found, it means the worm itself is there (the verdict "infected"), not
    // only what it left behind.
    bool isWorm;
    // The trace's character in a fresh signature; views gets the registry
    // views in which a value was found.
    char (*check)(HostProbe& probe, const Trace& trace, const std::string& processName, const HostFacts& facts,
                  unsigned& views);
    // The removal step; pause given after a kill.
    StepResult (*remove)(HostProbe& probe, const Trace& trace, const HostFacts& facts, const Waiter& pause);
    // What the trace is, field by field, each with the console's name for
    // it: the process "name"; the file's full "path"; the full "key" path and
    // the "value" name.
    std::vector<SubjectField> (*subject)(const Trace& trace, const std::string& windowsDirectory);
};

const TraceKindRules& RulesOf(TraceKind kind);

}  // namespace quellix
