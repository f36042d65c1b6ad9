#pragma once
// One run of the console program over the engine: the command line, the
// removal lock, the scan, the removal, the report and the log line. The
// system around it comes through ConsoleSystem, so the run itself knows
// nothing of Windows.
#include <cstdint>
#include <string>
#include <vector>

#include "HostProbe.h"
#include "Report.h"

namespace quellix::console {

class ConsoleSystem {
public:
    virtual ~ConsoleSystem() = default;
    // One line each, without its line end.
    virtual void Out(const std::string& line) = 0;
    virtual void Err(const std::string& line) = 0;
    // "2026-12-24T10:15:00Z"; taken when the scan starts.
    virtual std::string UtcTime() = 0;
    virtual std::string ComputerName() = 0;
    virtual std::string UserName() = 0;
    // Waits until no other removal runs on the machine; false with a one-line
    // error when it cannot (it waited too long, or there is no lock).
    virtual bool LockRemovals(std::string& error) = 0;
    virtual void UnlockRemovals() = 0;
    // Whether a line can be appended to the log; the file is created when missing.
    virtual bool CheckLog(const std::string& path, std::string& error) = 0;
    // Appends one whole line (the line end is added) or nothing.
    virtual bool AppendLog(const std::string& path, const std::string& line, std::string& error) = 0;
    // The pause after a kill.
    virtual void Pause(int32_t milliseconds) = 0;
};

// The log's fields, tab-separated, without the line end. Control characters
// in the names become '?', so a line stays one line of six fields.
std::string LogLine(const std::string& utcTime, const std::string& computer, const std::string& user,
                    const std::string& before, const std::string& after, ExitStatus status);

// Runs the command line (the arguments after the program's name) and
// returns the exit status.
ExitStatus RunConsole(const std::vector<std::string>& args, HostProbe& probe, ConsoleSystem& system);

}  // namespace quellix::console
