#pragma once
// One event for a run in the Windows Event Log, where fleets collect their
// records: the Application log, source "Quellix", the event id the run's
// status, the type chosen by the status. The NT family only; the 9x family
// has no Event Log.
#include <string>

#include "RunStatus.h"

namespace quellix {

// The source's key under HKEY_LOCAL_MACHINE.
inline constexpr char kEventSourceKey[] = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Quellix";

// The message files the source names: message files of Windows' own .NET
// Framework, in which every id from 0 to 65535 is "%1", so the description
// shows as given. The first is on every Windows from 8 and Server 2012 on,
// the second on Vista and 7; where neither is, Event Viewer shows the text
// under its note that the description was not found.
inline constexpr char kEventMessageFiles[] =
    "%SystemRoot%\\Microsoft.NET\\Framework\\v4.0.30319\\EventLogMessages.dll;"
    "%SystemRoot%\\Microsoft.NET\\Framework\\v2.0.50727\\EventLogMessages.dll";

enum class EventType : unsigned short {
    Error = 1,        // EVENTLOG_ERROR_TYPE
    Warning = 2,      // EVENTLOG_WARNING_TYPE
    Information = 4,  // EVENTLOG_INFORMATION_TYPE
};

// Information for 0 and 2, warning for 1 and 6, error for 3 and 5 (and for
// any other status, which no run of a scan gives).
EventType EventTypeOf(ExitStatus status);

// Writes the run's event with description as its one text (ANSI code page).
// The source is registered first where the process may change the machine
// (administrator, SYSTEM); elsewhere the event is written all the same,
// under the same source name. False when it could not be written, and
// always on the 9x family.
bool ReportRunEvent(ExitStatus status, const std::string& description);

// The same with the decision given: registerSource says whether the
// source's key is written.
bool ReportRunEventOn(bool registerSource, ExitStatus status, const std::string& description);

// The window program's event for one removal: the record line of the run
// (the time now, the host's names, the signatures before and after it) and
// a line naming the window program.
bool ReportWindowRemovalEvent(const std::string& before, const std::string& after);

// Makes the source's key name the message files and the three types, where
// it does not already; true when the key holds them afterwards.
bool RegisterEventSourceKey();

}  // namespace quellix
