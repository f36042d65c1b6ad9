#pragma once
// What the console program tells a script: the exit status, one line per
// trace and the signature line, or the same as one JSON document; the usage
// and the version. English ASCII, stable across versions: scripts read them.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ExitStatus.h"
#include "Traces.h"

namespace quellix::console {

// The status of a run that scanned is the engine's rule, shared with the
// window program.
using quellix::StatusOf;

// One run as the output and the log tell it. Names and paths are in the
// system's ANSI code page.
struct RunResult {
    std::string utcTime;  // "2026-12-24T10:15:00Z", when the scan started
    std::string computer;
    std::string user;
    // The same names in UTF-8 for the JSON document: read as the system
    // holds them where it can, so that no character is lost to the code page.
    std::string computerUtf8;
    std::string userUtf8;
    bool removeAsked = false;
    std::string before;  // the signatures; both empty when the run could not scan
    std::string after;
    std::string windowsDirectory;
    // Per trace position - 1: the trace was found in the native view of a
    // 64-bit system, which a 32-bit program does not see unless it asks.
    std::array<bool, kTraceCount> nativeView{};
    // Per trace position - 1: a value of another type than a string stood at
    // the trace's name; not the worm's, the trace reads absent.
    std::array<bool, kTraceCount> otherType{};
    ExitStatus status = ExitStatus::NoTrace;
    std::string error;  // why the run could not scan, for status 5
    // /log: whether the line was written, and if not, why (the line standard
    // error gets, without the program's name). The log is written before
    // anything is printed, so the JSON document and the event can tell.
    bool logAsked = false;
    bool logged = false;
    std::string logError;
};

// One line per trace, in trace order, five tab-separated fields: position,
// kind ("process", "file", "value"), what it is (the process name; the file's
// full path; the key under HKEY_LOCAL_MACHINE and the value name as
// KEY\name), the view ("64" for the native view, else empty) and its state:
// "absent", "other type" (a value of another type at its name) or "found",
// and after /remove also "removed", "pending" (removed at the next restart)
// or "still found".
std::vector<std::string> TraceLines(const RunResult& run);

// "signature", the signature before and, after /remove, the signature after.
std::string SignatureLine(const RunResult& run);

// The whole run as one JSON document on one line, ASCII only (anything else
// as \u escapes); utf8Of turns the run's ANSI names into UTF-8.
std::string JsonDocument(const RunResult& run, const std::function<std::string(const std::string&)>& utf8Of);

// The log's fields, tab-separated, without the line end. Control characters
// in the names become '?', so a line stays one line of six fields; a line
// that would not fit one block with its line end has its names cut.
std::string LogLine(const RunResult& run);

// The usage and the exit statuses, one text a line.
std::vector<std::string> UsageLines();

// "QuellixCmd 0.4.2.11": the version resource's.
std::string VersionLine();

}  // namespace quellix::console
