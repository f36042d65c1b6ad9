#pragma once
// What the console program tells a script: the exit status, one line per
// trace, the signature line and the usage. English ASCII, fields separated
// by tabs, stable across versions: scripts read them.
#include <string>
#include <vector>

namespace quellix::console {

enum class ExitStatus : int {
    NoTrace = 0,         // no trace was found
    Found = 1,           // traces were found, nothing was changed (no /remove)
    Removed = 2,         // every trace found was removed
    StillFound = 3,      // after /remove a trace is still there
    BadCommandLine = 4,  // nothing was scanned or changed
    CouldNotRun = 5,     // the log, the lock or the scan failed; nothing is half-done
};

// The status of a run that scanned: before is the scan's signature, after
// the removal's (the same as before without /remove).
ExitStatus StatusOf(const std::string& before, const std::string& after, bool removeAsked);

// One line per trace, in trace order: position, kind ("process", "file",
// "value"), what it is (the process name; the file's full path; the key
// under HKEY_LOCAL_MACHINE, then the value name), and its state: "absent" or
// "found", and after /remove "absent", "removed" or "still found".
std::vector<std::string> TraceLines(const std::string& before, const std::string& after, bool removeAsked,
                                    const std::string& windowsDirectory);

// "signature", the signature before and, after /remove, the signature after.
std::string SignatureLine(const std::string& before, const std::string& after, bool removeAsked);

// The usage and the exit statuses, one text a line.
std::vector<std::string> UsageLines();

}  // namespace quellix::console
