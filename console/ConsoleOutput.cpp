#include "ConsoleOutput.h"

#include "Json.h"
#include "LogFile.h"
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

// A trace not found: absent, or a value of another type at its name, which
// is not the worm's but is there.
const char* NotFoundWord(const RunResult& run, int position) {
    return run.otherType[position - 1] ? "other type" : "absent";
}

const char* BeforeWord(const RunResult& run, int position) {
    return IsFoundAt(run.before, position) ? "found" : NotFoundWord(run, position);
}

// The state the text line and the JSON "after" give.
const char* AfterWord(const RunResult& run, int position) {
    if (!run.removeAsked) return BeforeWord(run, position);
    if (IsFoundAt(run.after, position)) return "still found";
    switch (static_cast<TraceState>(At(run.after, position))) {
    case TraceState::Removed:
        return "removed";
    case TraceState::Pending:
        return "pending";
    default:
        return NotFoundWord(run, position);
    }
}

// What the trace is, as the text line gives it: the subject's fields joined
// as a path (a value as KEY\name).
std::string What(const Trace& trace, const std::string& windowsDirectory) {
    std::string what;
    for (const SubjectField& field : RulesOf(trace.kind).subject(trace, windowsDirectory))
        what += (what.empty() ? "" : "\\") + field.text;
    return what;
}

const char* ViewWord(const RunResult& run, int position) { return run.nativeView[position - 1] ? "64" : ""; }

}  // namespace

std::vector<std::string> TraceLines(const RunResult& run) {
    std::vector<std::string> lines;
    for (const Trace& trace : kTraces)
        lines.push_back(std::to_string(trace.position) + kTab + RulesOf(trace.kind).word + kTab +
                        What(trace, run.windowsDirectory) + kTab + ViewWord(run, trace.position) + kTab +
                        AfterWord(run, trace.position));
    return lines;
}

std::string SignatureLine(const RunResult& run) {
    std::string line = std::string("signature") + kTab + run.before;
    if (run.removeAsked) line += kTab + run.after;
    return line;
}

std::string JsonDocument(const RunResult& run, const std::function<std::string(const std::string&)>& utf8Of) {
    const auto text = [&](const std::string& ansi) { return JsonString(utf8Of(ansi)); };
    const bool scanned = !run.before.empty();
    std::string json = "{\"version\":" + JsonString(QUELLIX_VERSION_TEXT) +
                       ",\"computer\":" + JsonString(run.computerUtf8) + ",\"user\":" + JsonString(run.userUtf8) +
                       ",\"time\":" + JsonString(run.utcTime) +
                       ",\"remove\":" + (run.removeAsked ? "true" : "false") + ",\"traces\":[";
    if (scanned) {
        for (const Trace& trace : kTraces) {
            if (trace.position > 1) json += ',';
            json += "{\"position\":" + std::to_string(trace.position) +
                    ",\"kind\":" + JsonString(RulesOf(trace.kind).word);
            for (const SubjectField& field : RulesOf(trace.kind).subject(trace, run.windowsDirectory))
                json += std::string(",\"") + field.name + "\":" + text(field.text);
            json += std::string(",\"view\":") + (run.nativeView[trace.position - 1] ? "\"64\"" : "null");
            if (run.otherType[trace.position - 1]) json += ",\"type\":\"other\"";
            json += ",\"before\":" + JsonString(BeforeWord(run, trace.position)) +
                    ",\"after\":" + JsonString(AfterWord(run, trace.position)) + "}";
        }
    }
    json += "],\"signatureBefore\":" + JsonString(run.before) + ",\"signatureAfter\":" + JsonString(run.after) +
            ",\"restart\":" + (AnyPending(run.after) ? "true" : "false") +
            ",\"status\":" + std::to_string(static_cast<int>(run.status));
    if (!run.error.empty()) json += ",\"error\":" + text(run.error);
    json += std::string(",\"logged\":") + (!run.logAsked ? "null" : run.logged ? "true" : "false");
    if (run.logAsked && !run.logged) json += ",\"logError\":" + text(run.logError);
    return json + "}";
}

std::string LogLine(const RunResult& run) {
    std::string computer = run.computer, user = run.user;
    const auto line = [&] { return RunRecordLine(run.utcTime, computer, user, run.before, run.after, run.status); };
    // One block with its CR LF. Only a user name far longer than Windows
    // allows comes near it; a name is cut before a byte of a character of
    // another code page, never in one.
    constexpr size_t kMax = kLogBlockMax - 2;
    const auto cut = [](std::string& name, size_t over) {
        name.resize(name.size() > over ? name.size() - over : 0);
        while (!name.empty() && static_cast<unsigned char>(name.back()) >= 0x80) name.pop_back();
    };
    if (line().size() > kMax) cut(user, line().size() - kMax);
    if (line().size() > kMax) cut(computer, line().size() - kMax);
    return line();
}

std::string VersionLine() { return "QuellixCmd " QUELLIX_VERSION_TEXT; }

std::vector<std::string> UsageLines() {
    return {
        "QuellixCmd " QUELLIX_VERSION_TEXT ": finds the traces of the worm csrcs.exe and removes them.",
        "",
        "Usage: QuellixCmd [/remove] [/log FILE] [/quiet | /json]",
        "       QuellixCmd /summary PATH [/quiet]",
        "       QuellixCmd /? | /version",
        "",
        "  (no option)  scan and report; nothing is changed",
        "  /remove      scan, then remove every trace found",
        "  /log FILE    append one line for this run to FILE, created when missing:",
        "               UTC time, computer, user, signature before, signature after",
        "               and exit status, separated by tabs. A log that cannot take",
        "               the line never changes the status: one line on standard",
        "               error says so. FILE may not be a device (NUL, CON, COM1...)",
        "  /quiet       print nothing on standard output",
        "  /json        print one JSON document instead of the lines",
        "  /summary PATH  read the log file PATH, or the *.log files of the folder",
        "               PATH, and print each machine's last line; the status is the",
        "               worst of the machines' (3, then 5, 6, 2, 1, 0). Nothing is",
        "               scanned, changed or logged",
        "  /version     print the version and end with status 0",
        "  /?           print this text (even with /quiet) and end with status 0",
        "Options begin with / or -, in any letter case.",
        "",
        "Each run that scans, or cannot, writes one event to the Application log",
        "(source Quellix, the event id the exit status), on Windows NT and later.",
        "",
        "Output: one line per trace, five fields separated by tabs: position, kind",
        "(process, file, value), what it is (a value as KEY\\name), view (64 for",
        "the native view of 64-bit Windows, else empty) and state (absent, found,",
        "other type: a value that is not a text, never the worm's; after /remove",
        "also removed, pending, still found); then",
        "\"signature\" with the signature before and, after /remove, after.",
        "",
        "Exit status:",
        "  0  no trace was found",
        "  1  traces were found and nothing was changed (without /remove)",
        "  2  every trace found was removed",
        "  3  after /remove, a trace is still there",
        "  4  bad command line; nothing was scanned or changed",
        "  5  could not run (another removal held the lock for over a minute, or",
        "     the scan stopped); nothing was changed",
        "  6  every trace found was removed or is pending (removed when Windows",
        "     starts next); a restart is needed",
    };
}

}  // namespace quellix::console
