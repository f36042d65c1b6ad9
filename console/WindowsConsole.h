#pragma once
// The console program's system on Windows: standard output and error, the
// clock, the host's names, the removal lock, the log file, the Event Log
// and the code page.
#include "ConsoleRun.h"
#include "RemovalLock.h"

namespace quellix::console {

class WindowsConsole : public ConsoleSystem {
public:
    void Out(const std::string& line) override;
    void Err(const std::string& line) override;
    void Flush() override;
    std::string UtcTime() override;
    std::string ComputerName() override;
    std::string UserName() override;
    std::string ComputerNameUtf8() override;
    std::string UserNameUtf8() override;
    bool LockRemovals(std::string& error) override;
    void UnlockRemovals() override;
    bool AppendLog(const std::string& path, const std::string& line, std::string& error) override;
    void WriteEvent(ExitStatus status, const std::string& description) override;
    LogPath ReadLogs(const std::string& path, std::vector<LogFileText>& files) override;
    void Pause(int32_t milliseconds) override;
    std::string Utf8OfAnsi(const std::string& ansi) override;
    std::string AnsiOfUtf8(const std::string& utf8) override;

private:
    RemovalLock lock_;
    std::string out_;
    std::string err_;
};

// The arguments after the program's name, in UTF-8: read as UTF-16 on the
// NT family, so that no character is taken for a look-alike of the ANSI
// code page ("／remove" for "/remove") and any name of a file comes through.
std::vector<std::string> CommandLineArguments();

// Nothing the system would show in a box: no critical-error, open-file or
// crash dialogs. Nobody may be at the screen.
void SuppressSystemBoxes();

}  // namespace quellix::console
