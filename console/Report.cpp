#include "Report.h"

#include "QuellixVersion.h"
#include "Signature.h"
#include "TraceKinds.h"
#include "Traces.h"

namespace quellix::console {
namespace {

constexpr char kTab = '\t';

char At(const std::string& signature, int position) {
    return static_cast<size_t>(position) <= signature.size() ? signature[static_cast<size_t>(position - 1)] : '\0';
}

const char* StateWord(const std::string& before, const std::string& after, bool removeAsked, int position) {
    if (!removeAsked) return IsFoundAt(before, position) ? "found" : "absent";
    if (IsFoundAt(after, position)) return "still found";
    return At(after, position) == static_cast<char>(TraceState::Removed) ? "removed" : "absent";
}

// Kind and what it is, tab-separated.
std::string Subject(const Trace& trace, const std::string& windowsDirectory) {
    const TraceKindRules& rules = RulesOf(trace.kind);
    std::string text = rules.word;
    for (const std::string& field : rules.subject(trace, windowsDirectory)) text += kTab + field;
    return text;
}

}  // namespace

ExitStatus StatusOf(const std::string& before, const std::string& after, bool removeAsked) {
    if (!AnyFound(before)) return ExitStatus::NoTrace;
    if (!removeAsked) return ExitStatus::Found;
    return AnyFound(after) ? ExitStatus::StillFound : ExitStatus::Removed;
}

std::vector<std::string> TraceLines(const std::string& before, const std::string& after, bool removeAsked,
                                    const std::string& windowsDirectory) {
    std::vector<std::string> lines;
    for (const Trace& trace : kTraces)
        lines.push_back(std::to_string(trace.position) + kTab + Subject(trace, windowsDirectory) + kTab +
                        StateWord(before, after, removeAsked, trace.position));
    return lines;
}

std::string SignatureLine(const std::string& before, const std::string& after, bool removeAsked) {
    std::string line = std::string("signature") + kTab + before;
    if (removeAsked) line += kTab + after;
    return line;
}

std::vector<std::string> UsageLines() {
    return {
        "QuellixCmd " QUELLIX_VERSION_TEXT ": finds the traces of the worm csrcs.exe and removes them.",
        "",
        "Usage: QuellixCmd [/remove] [/log FILE] [/quiet]",
        "       QuellixCmd /?",
        "",
        "  (no option)  scan and report; nothing is changed",
        "  /remove      scan, then remove every trace found",
        "  /log FILE    append one line for this run to FILE, created when missing:",
        "               UTC time, computer, user, signature before, signature after",
        "               and exit status, separated by tabs",
        "  /quiet       print nothing on standard output",
        "  /?           print this text and end with status 0",
        "Options begin with / or -, in any letter case.",
        "",
        "Output: one line per trace (position, kind, what it is, state), then",
        "\"signature\" with the signature before and, after /remove, after.",
        "",
        "Exit status:",
        "  0  no trace was found",
        "  1  traces were found and nothing was changed (without /remove)",
        "  2  every trace found was removed",
        "  3  after /remove, a trace is still there",
        "  4  bad command line; nothing was scanned or changed",
        "  5  could not run (the log could not be written, or another removal held",
        "     the lock for over a minute, or the scan stopped); nothing is half-done",
    };
}

}  // namespace quellix::console
