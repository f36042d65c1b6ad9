#include "WindowsConsole.h"

#include <windows.h>

#include "LogFile.h"
#include "Service.h"
#include "SystemErrorText.h"
#include "Wait.h"

namespace quellix::console {
namespace {

void WriteLine(FILE* stream, const std::string& line) {
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
}

// The pause has no window to keep alive: it only sleeps in short steps.
void SleepStep() { Sleep(10); }

}  // namespace

WindowsConsole::WindowsConsole() { SetMessagePump(SleepStep); }

void WindowsConsole::Out(const std::string& line) { WriteLine(stdout, line); }

void WindowsConsole::Err(const std::string& line) {
    std::fflush(stdout);
    WriteLine(stderr, line);
    std::fflush(stderr);
}

std::string WindowsConsole::UtcTime() {
    SYSTEMTIME t;
    GetSystemTime(&t);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond);
    return text;
}

std::string WindowsConsole::ComputerName() { return GetComputerNameText(); }

std::string WindowsConsole::UserName() { return GetUserNameText(); }

bool WindowsConsole::LockRemovals(std::string& error) {
    switch (lock_.Acquire()) {
    case RemovalLock::Result::Held:
        return true;
    case RemovalLock::Result::TimedOut:
        error = "another removal is still running; gave up after " + std::to_string(kRemovalWaitMs / 1000) +
                " seconds";
        return false;
    case RemovalLock::Result::Failed:
        break;
    }
    error = "cannot take the removal lock: " + SystemErrorText(lock_.SystemError());
    return false;
}

void WindowsConsole::UnlockRemovals() { lock_.Release(); }

bool WindowsConsole::CheckLog(const std::string& path, std::string& error) {
    const LogResult result = CheckLogFile(path);
    if (!result.ok) error = LogErrorText(path, result);
    return result.ok;
}

bool WindowsConsole::AppendLog(const std::string& path, const std::string& line, std::string& error) {
    const LogResult result = AppendToLogFile(path, line + "\r\n");
    if (!result.ok) error = LogErrorText(path, result);
    return result.ok;
}

void WindowsConsole::Pause(int32_t milliseconds) { WaitWithMessages(milliseconds); }

void SuppressSystemBoxes() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

}  // namespace quellix::console
