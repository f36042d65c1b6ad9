#pragma once
// One run of the console program over the engine: the command line, the
// removal lock, the scan, the removal, the report, the log line and the
// event. The
// system around it comes through ConsoleSystem, so the run itself knows
// nothing of Windows.
#include <cstdint>
#include <string>
#include <vector>

#include "ConsoleOutput.h"
#include "HostProbe.h"
#include "LogFolder.h"

namespace quellix::console {

class ConsoleSystem {
public:
    virtual ~ConsoleSystem() = default;
    // One line each, without its line end, in the ANSI code page; kept
    // until Flush writes each stream at once.
    virtual void Out(const std::string& line) = 0;
    virtual void Err(const std::string& line) = 0;
    virtual void Flush() = 0;
    // "2026-12-24T10:15:00Z"; taken when the scan starts.
    virtual std::string UtcTime() = 0;
    virtual std::string ComputerName() = 0;
    virtual std::string UserName() = 0;
    // The same names in UTF-8, whole whatever the ANSI code page where the
    // system holds them so (the NT family): for the JSON document.
    virtual std::string ComputerNameUtf8() = 0;
    virtual std::string UserNameUtf8() = 0;
    // Waits until no other removal runs on the machine; false with a one-line
    // error when it cannot (it waited too long, or there is no lock).
    virtual bool LockRemovals(std::string& error) = 0;
    virtual void UnlockRemovals() = 0;
    // Appends one whole line (the line end is added) to the file named in
    // UTF-8, creating it when missing, or nothing; error then says in words
    // why (ANSI code page).
    virtual bool AppendLog(const std::string& path, const std::string& line, std::string& error) = 0;
    // The run's event in the Windows Event Log: its id the status, its text
    // description (ANSI code page). Nothing where there is no Event Log.
    virtual void WriteEvent(ExitStatus status, const std::string& description) = 0;
    // /summary's logs: the file named in UTF-8, or the *.log files of the
    // folder, into files.
    virtual LogPath ReadLogs(const std::string& path, std::vector<LogFileText>& files) = 0;
    // The pause after a kill.
    virtual void Pause(int32_t milliseconds) = 0;
    // Between the ANSI code page and UTF-8 (the command line's arguments).
    virtual std::string Utf8OfAnsi(const std::string& ansi) = 0;
    virtual std::string AnsiOfUtf8(const std::string& utf8) = 0;
};

// Runs the command line (the arguments after the program's name, UTF-8)
// and returns the exit status.
ExitStatus RunConsole(const std::vector<std::string>& args, HostProbe& probe, ConsoleSystem& system);

}  // namespace quellix::console
