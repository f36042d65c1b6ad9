#include "Match.h"

#include "Ascii.h"
#include "FileName.h"

namespace quellix {
namespace {

// systemDirectory + '\' + fileName; a directory that ends in a backslash
// (a drive's root) gets no second one.
std::string InDirectory(const std::string& systemDirectory, const std::string& fileName) {
    // The empty test comes first because back() on an empty string is undefined.
    if (!systemDirectory.empty() && systemDirectory.back() == '\\') return systemDirectory + fileName;
    return systemDirectory + "\\" + fileName;
}

// text without one pair of enclosing double quotes; text itself when it
// has none.
std::string Unquoted(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// The text as it is: the table's, or for a run value the worm's file in
// this machine's system directory, in any letter case.
bool IsWormText(const Trace& trace, const std::string& text, const std::string& systemDirectory) {
    if (!trace.expected || text.empty()) return false;
    if (EqualIgnoringAsciiCase(text, trace.expected)) return true;
    // Shell names the worm without a directory: only the table's text counts.
    if (trace.kind != TraceKind::RunValue || systemDirectory.empty()) return false;
    return EqualIgnoringAsciiCase(text, InDirectory(systemDirectory, FileNameOf(trace.expected)));
}

// change(view, test) in each view there is; true when one of them did it.
template <class Change>
bool InEachView(const Trace& trace, const HostFacts& facts, Change change) {
    const ValueTest test = WormValueTest(trace, facts.systemDirectory);
    RegistryView each[2];
    const int count = RegistryViews(facts, each);
    bool done = false;
    // The loop goes on after a success, since the other view can hold a value of its own.
    for (int i = 0; i < count; ++i)
        if (change(each[i], test)) done = true;
    return done;
}

}  // namespace

bool IsWormValue(const Trace& trace, const std::string& text, const std::string& systemDirectory) {
    return IsWormText(trace, text, systemDirectory) || IsWormText(trace, Unquoted(text), systemDirectory);
}

bool IsWormValue(const Trace& trace, const RegistryValue& value, const std::string& systemDirectory) {
    using Kind = RegistryValue::Kind;
    if (value.kind != Kind::String && value.kind != Kind::ExpandString) return false;
    return IsWormValue(trace, value.text, systemDirectory) ||
           (value.kind == Kind::ExpandString && IsWormValue(trace, value.expanded, systemDirectory));
}

ValueTest WormValueTest(const Trace& trace, const std::string& systemDirectory, bool* otherType) {
    return [&trace, systemDirectory, otherType](const RegistryValue& value) {
        if (otherType && value.kind == RegistryValue::Kind::Other) *otherType = true;
        return IsWormValue(trace, value, systemDirectory);
    };
}

unsigned WormValueViews(HostProbe& probe, const Trace& trace, const HostFacts& facts) {
    bool otherType = false;
    const ValueTest test = WormValueTest(trace, facts.systemDirectory, &otherType);
    RegistryView each[2];
    const int count = RegistryViews(facts, each);
    unsigned found = 0;
    for (int i = 0; i < count; ++i)
        if (probe.RegValueMatches(each[i], trace.key, trace.valueName, test)) found |= ViewBit(each[i]);
    return otherType ? found | kOtherTypeBit : found;
}

bool DeleteWormValue(HostProbe& probe, const Trace& trace, const HostFacts& facts) {
    return InEachView(trace, facts, [&](RegistryView view, const ValueTest& test) {
        return probe.RegDeleteValueIfMatches(view, trace.key, trace.valueName, test);
    });
}

bool RestoreWormValue(HostProbe& probe, const Trace& trace, const HostFacts& facts) {
    return InEachView(trace, facts, [&](RegistryView view, const ValueTest& test) {
        return probe.RegReplaceValueIfMatches(view, trace.key, trace.valueName, test, trace.replacement);
    });
}

}  // namespace quellix
