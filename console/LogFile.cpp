#include "LogFile.h"

#include <windows.h>

#include "SystemErrorText.h"

namespace quellix::console {
namespace {

bool IsBusy(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

// Other readers may keep the file open; no other writer may. While another
// writer has it, the open is retried, with the pause varied by process so
// that machines that met once do not meet again at every retry.
HANDLE OpenForWriting(const std::string& path, uint32_t retryMs, LogResult& result) {
    const DWORD start = GetTickCount();
    const DWORD step = 40 + GetCurrentProcessId() % 37;
    for (;;) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        result.systemError = GetLastError();
        result.busy = IsBusy(result.systemError);
        if (!result.busy || GetTickCount() - start >= retryMs) return INVALID_HANDLE_VALUE;
        Sleep(step);
    }
}

}  // namespace

LogResult CheckLogFile(const std::string& path, uint32_t retryMs) {
    LogResult result;
    HANDLE file = OpenForWriting(path, retryMs, result);
    if (file == INVALID_HANDLE_VALUE) return result;
    CloseHandle(file);
    return LogResult{true, false, 0};
}

LogResult AppendToLogFile(const std::string& path, const std::string& text, uint32_t retryMs) {
    LogResult result;
    HANDLE file = OpenForWriting(path, retryMs, result);
    if (file == INVALID_HANDLE_VALUE) return result;
    LONG endHigh = 0;
    SetLastError(NO_ERROR);
    const DWORD endLow = SetFilePointer(file, 0, &endHigh, FILE_END);
    bool ok = !(endLow == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
    if (ok) {
        DWORD written = 0;
        ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
             written == text.size() && FlushFileBuffers(file);
        if (!ok) {
            result.systemError = GetLastError();
            // A part of a line is worse than none: cut the file back to where it ended.
            LONG high = endHigh;
            SetFilePointer(file, static_cast<LONG>(endLow), &high, FILE_BEGIN);
            SetEndOfFile(file);
        }
    } else {
        result.systemError = GetLastError();
    }
    CloseHandle(file);
    if (!ok) return result;
    return LogResult{true, false, 0};
}

std::string LogErrorText(const std::string& path, const LogResult& result, uint32_t retryMs) {
    if (result.busy)
        return "the log " + path + " is in use by another program; gave up after " +
               std::to_string(retryMs / 1000) + " seconds";
    return "cannot write the log " + path + ": " + SystemErrorText(result.systemError);
}

}  // namespace quellix::console
