#include "LogFile.h"

#include <windows.h>

#include "AnsiText.h"
#include "Platform.h"
#include "SystemErrorText.h"
#include "Utf8.h"

namespace quellix::console {
namespace {

bool IsBusy(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

HANDLE Open(const std::wstring& wide, const std::string& ansi, DWORD ntAccess) {
    // Other readers may keep the file open; no other writer may.
    if (IsNtFamily())
        return CreateFileW(wide.c_str(), ntAccess, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    // The 9x family knows neither the append right nor the wide name.
    return CreateFileA(ansi.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Why an open failed, beyond the system's code: a folder, or a drive that
// is not there (the system says only "path not found").
void Explain(const std::wstring& wide, const std::string& ansi, LogResult& result) {
    const DWORD attributes = IsNtFamily() ? GetFileAttributesW(wide.c_str()) : GetFileAttributesA(ansi.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) result.folder = true;
    if (wide.size() >= 2 && wide[1] == L':' && wide[0] < 0x80) {
        const char root[] = {static_cast<char>(wide[0]), ':', '\\', '\0'};
        if (GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR) result.noDrive = true;
    }
}

// The open, retried while another writer has the file, with the pause
// varied by process so that machines that met once do not meet again at
// every retry.
HANDLE OpenForAppending(const std::wstring& wide, const std::string& ansi, uint32_t retryMs, LogResult& result) {
    const DWORD start = GetTickCount();
    const DWORD step = 40 + GetCurrentProcessId() % 37;
    for (;;) {
        HANDLE file = Open(wide, ansi, FILE_APPEND_DATA | SYNCHRONIZE);
        if (file != INVALID_HANDLE_VALUE) return file;
        result.systemError = GetLastError();
        result.busy = IsBusy(result.systemError);
        if (!result.busy) {
            Explain(wide, ansi, result);
            return INVALID_HANDLE_VALUE;
        }
        if (GetTickCount() - start >= retryMs) return INVALID_HANDLE_VALUE;
        Sleep(step);
    }
}

// A part of a line is worse than none: back to where the file ended, when
// nobody wrote after it and the rights let this run change the file.
void CutBack(const std::wstring& wide, const std::string& ansi, DWORD endLow, DWORD endHigh, DWORD written) {
    HANDLE file = Open(wide, ansi, GENERIC_WRITE);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    const unsigned long long size = (static_cast<unsigned long long>(high) << 32) | low;
    const unsigned long long end = (static_cast<unsigned long long>(endHigh) << 32) | endLow;
    if (size == end + written) {
        LONG moveHigh = static_cast<LONG>(endHigh);
        if (SetFilePointer(file, static_cast<LONG>(endLow), &moveHigh, FILE_BEGIN) != INVALID_SET_FILE_POINTER ||
            GetLastError() == NO_ERROR)
            SetEndOfFile(file);
    }
    CloseHandle(file);
}

}  // namespace

LogResult AppendToLogFile(const std::string& path, const std::string& text, uint32_t retryMs) {
    const std::wstring wide = Utf16Of(path);
    const std::string ansi = IsNtFamily() ? std::string() : AnsiOfWide(wide);
    LogResult result;
    HANDLE file = OpenForAppending(wide, ansi, retryMs, result);
    if (file == INVALID_HANDLE_VALUE) return result;
    DWORD endHigh = 0;
    const DWORD endLow = GetFileSize(file, &endHigh);
    // An append-only handle writes at the end by itself; the 9x family's
    // plain one is moved there.
    if (!IsNtFamily()) {
        LONG high = 0;
        SetFilePointer(file, 0, &high, FILE_END);
    }
    DWORD written = 0;
    SetLastError(NO_ERROR);
    bool ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
              written == text.size();
    if (!ok) {
        result.systemError = GetLastError();
        // A write that fell short without a reason ran out of room.
        if (result.systemError == NO_ERROR) result.systemError = ERROR_DISK_FULL;
    } else if (!FlushFileBuffers(file)) {
        ok = false;
        result.systemError = GetLastError();
    }
    CloseHandle(file);
    if (!ok) {
        if (written > 0 && written < text.size() && endLow != INVALID_FILE_SIZE) CutBack(wide, ansi, endLow, endHigh, written);
        return result;
    }
    return LogResult{true, false, false, false, 0};
}

std::string LogErrorText(const std::string& shownPath, const LogResult& result, uint32_t retryMs) {
    std::string why;
    if (result.busy)
        why = "another program has the file open, still after " + std::to_string(retryMs / 1000) + " seconds";
    else if (result.folder)
        why = "it is a folder";
    else if (result.noDrive)
        why = "there is no drive " + shownPath.substr(0, 2);
    else
        why = SystemErrorText(result.systemError);
    return "the log line was not written to " + shownPath + ": " + why;
}

}  // namespace quellix::console
