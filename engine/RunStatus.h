#pragma once
// What a scan or a removal did to the machine, as one number: the console
// program's exit status and the id of the event either program writes for
// a run; and the run as one line of text, the console's log line and the
// first line of either program's event. Both front ends take them from
// here, so the same outcome reads the same wherever a fleet looks.
#include <string>

namespace quellix {

enum class ExitStatus : int {
    NoTrace = 0,         // no trace was found
    Found = 1,           // traces were found, nothing was changed (no removal)
    Removed = 2,         // every trace found was removed
    StillFound = 3,      // after the removal a trace is still there
    BadCommandLine = 4,  // nothing was scanned or changed
    CouldNotRun = 5,     // the lock was held too long or the scan stopped; nothing was changed
    RestartNeeded = 6,   // every trace found was removed or is removed at the next restart, and some is
};

// The status of a run that scanned: before is the scan's signature, after
// the removal's (the same as before without a removal).
ExitStatus StatusOf(const std::string& before, const std::string& after, bool removeAsked);

// The run's six fields, tab-separated, without a line end: the UTC time
// ("2026-12-24T10:15:00Z"), the computer, the user, the signatures before and
// after (both empty when the run could not scan) and the status. Control
// characters in the fields become '?', so the line stays one line of six
// fields.
std::string RunRecordLine(const std::string& utcTime, const std::string& computer, const std::string& user,
                          const std::string& before, const std::string& after, ExitStatus status);

}  // namespace quellix
