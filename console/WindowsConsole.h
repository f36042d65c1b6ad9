#pragma once
// The console program's system on Windows: standard output and error, the
// clock, the host's names, the removal lock and the log file.
#include <cstdio>

#include "ConsoleRun.h"
#include "RemovalLock.h"

namespace quellix::console {

class WindowsConsole : public ConsoleSystem {
public:
    WindowsConsole();
    void Out(const std::string& line) override;
    void Err(const std::string& line) override;
    std::string UtcTime() override;
    std::string ComputerName() override;
    std::string UserName() override;
    bool LockRemovals(std::string& error) override;
    void UnlockRemovals() override;
    bool CheckLog(const std::string& path, std::string& error) override;
    bool AppendLog(const std::string& path, const std::string& line, std::string& error) override;
    void Pause(int32_t milliseconds) override;

private:
    RemovalLock lock_;
};

// Nothing the system would show in a box: no critical-error, open-file or
// crash dialogs. Nobody may be at the screen.
void SuppressSystemBoxes();

}  // namespace quellix::console
