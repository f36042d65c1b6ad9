#include "WindowsConsole.h"

#include <windows.h>

#include <cstdio>

#include "AnsiText.h"
#include "CommandLine.h"
#include "EventLog.h"
#include "LogFile.h"
#include "Platform.h"
#include "Service.h"
#include "SystemErrorText.h"
#include "Utf8.h"

namespace quellix::console {
namespace {

// One write for the whole text: a console or pipe takes it at once.
void WriteAll(DWORD which, std::string& text) {
    if (text.empty()) return;
    HANDLE stream = GetStdHandle(which);
    if (stream && stream != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        size_t at = 0;
        while (at < text.size() &&
               WriteFile(stream, text.data() + at, static_cast<DWORD>(text.size() - at), &written, nullptr) &&
               written > 0)
            at += written;
    }
    text.clear();
}

}  // namespace

void WindowsConsole::Out(const std::string& line) { out_ += line + "\r\n"; }

void WindowsConsole::Err(const std::string& line) { err_ += line + "\r\n"; }

void WindowsConsole::Flush() {
    WriteAll(STD_OUTPUT_HANDLE, out_);
    WriteAll(STD_ERROR_HANDLE, err_);
}

std::string WindowsConsole::UtcTime() { return UtcTimeText(); }

std::string WindowsConsole::ComputerName() { return GetComputerNameText(); }

std::string WindowsConsole::UserName() { return GetUserNameText(); }

// The 9x family has the ANSI names only.
std::string WindowsConsole::ComputerNameUtf8() {
    const std::wstring wide = GetComputerNameWide();
    return wide.empty() ? Utf8OfAnsi(GetComputerNameText()) : Utf8Of(wide);
}

std::string WindowsConsole::UserNameUtf8() {
    const std::wstring wide = GetUserNameWide();
    return wide.empty() ? Utf8OfAnsi(GetUserNameText()) : Utf8Of(wide);
}

bool WindowsConsole::LockRemovals(std::string& error) {
    switch (lock_.Acquire()) {
    case RemovalLock::Result::Held:
        if (!lock_.Warning().empty()) Err("QuellixCmd: " + lock_.Warning());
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

bool WindowsConsole::AppendLog(const std::string& path, const std::string& line, std::string& error) {
    const LogResult result = AppendToLogFile(path, line + "\r\n");
    if (!result.ok) error = LogErrorText(AnsiOfUtf8(Echoed(path)), result);
    return result.ok;
}

void WindowsConsole::WriteEvent(ExitStatus status, const std::string& description) {
    ReportRunEvent(status, description);
}

LogPath WindowsConsole::ReadLogs(const std::string& path, std::vector<LogFileText>& files) {
    return ReadLogFiles(path, files);
}

// A console run has no window to keep alive: the pause only waits.
void WindowsConsole::Pause(int32_t milliseconds) { Sleep(static_cast<DWORD>(milliseconds > 0 ? milliseconds : 0)); }

std::string WindowsConsole::Utf8OfAnsi(const std::string& ansi) { return Utf8Of(WideOfAnsi(ansi)); }

std::string WindowsConsole::AnsiOfUtf8(const std::string& utf8) { return AnsiOfWide(Utf16Of(utf8)); }

std::vector<std::string> CommandLineArguments() {
    // The 9x family has only the ANSI line; it is split the same way.
    const std::wstring line = IsNtFamily() ? std::wstring(GetCommandLineW()) : WideOfAnsi(GetCommandLineA());
    const std::vector<std::wstring> split = SplitCommandLine(line);
    std::vector<std::string> args;
    for (size_t i = 1; i < split.size(); ++i) args.push_back(Utf8Of(split[i]));
    return args;
}

void SuppressSystemBoxes() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

}  // namespace quellix::console
