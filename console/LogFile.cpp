#include "LogFile.h"

#include <windows.h>

#include "AnsiText.h"
#include "Platform.h"
#include "SystemErrorText.h"
#include "Utf8.h"

namespace quellix::console {
namespace {

bool IsBusy(DWORD error) { return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION; }

// Appending, and reading the attributes the checks need: no right to change
// what is there. Shared with every reader and every other writer.
HANDLE OpenNt(const std::wstring& wide, DWORD disposition) {
    return CreateFileW(wide.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The 9x family knows neither the append right nor the wide name, nor links:
// the file is written by this run alone.
HANDLE Open9x(const std::string& ansi, DWORD access) {
    return CreateFileA(ansi.c_str(), access, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The file the handle reached is the log's own: no link of any kind, no
// second name through which another file would take the line.
bool IsPlainFile(HANDLE file, LogResult& result) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) {
        result.systemError = GetLastError();
        return false;
    }
    result.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    result.moreNames = info.nNumberOfLinks > 1;
    return !result.link && !result.moreNames;
}

// An existing file is opened as it is (a link itself, not what it points
// to); only a name that is not there is created, and never through a link.
// A name that neither opens nor can be made is a link to nothing.
HANDLE OpenOrCreateNt(const std::wstring& wide, LogResult& result) {
    for (int round = 0; round < 3; ++round) {
        HANDLE file = OpenNt(wide, OPEN_EXISTING);
        if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) {
            file = OpenNt(wide, CREATE_NEW);
            // Made by another writer in the meantime, or a link to nothing.
            if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
        }
        if (file == INVALID_HANDLE_VALUE) {
            result.systemError = GetLastError();
            return file;
        }
        if (IsPlainFile(file, result)) return file;
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    result.link = true;
    return INVALID_HANDLE_VALUE;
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

// The open, retried while another program has the file without sharing it,
// with the pause varied by process so that machines that met once do not
// meet again at every retry.
HANDLE OpenForAppending(const std::wstring& wide, const std::string& ansi, uint32_t retryMs, LogResult& result) {
    const DWORD start = GetTickCount();
    const DWORD step = 40 + GetCurrentProcessId() % 37;
    for (;;) {
        result = LogResult();
        HANDLE file = IsNtFamily() ? OpenOrCreateNt(wide, result) : Open9x(ansi, GENERIC_WRITE);
        if (file != INVALID_HANDLE_VALUE) return file;
        if (result.link || result.moreNames) return file;
        if (!IsNtFamily()) result.systemError = GetLastError();
        result.busy = IsBusy(result.systemError);
        if (!result.busy) {
            Explain(wide, ansi, result);
            return INVALID_HANDLE_VALUE;
        }
        if (GetTickCount() - start >= retryMs) return INVALID_HANDLE_VALUE;
        Sleep(step);
    }
}

// On the 9x family, where this run alone writes the file: a part of a line
// is worse than none, so back to where the file ended.
void CutBack9x(const std::string& ansi, DWORD endLow, DWORD endHigh, DWORD written) {
    HANDLE file = Open9x(ansi, GENERIC_WRITE);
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
    // An append-only handle writes at the end by itself, the whole block at
    // once; the 9x family's plain one is moved there.
    DWORD endHigh = 0, endLow = INVALID_FILE_SIZE;
    if (!IsNtFamily()) {
        endLow = GetFileSize(file, &endHigh);
        LONG high = 0;
        SetFilePointer(file, 0, &high, FILE_END);
    }
    unsigned long written = 0;
    SetLastError(NO_ERROR);
    bool ok = WriteLogBlock(file, text.data(), static_cast<unsigned long>(text.size()), &written) &&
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
        if (written > 0 && written < text.size() && endLow != INVALID_FILE_SIZE) CutBack9x(ansi, endLow, endHigh, written);
        return result;
    }
    return LogResult{true};
}

std::string LogErrorText(const std::string& shownPath, const LogResult& result, uint32_t retryMs) {
    std::string why;
    if (result.busy)
        why = "another program has the file open, still after " + std::to_string(retryMs / 1000) + " seconds";
    else if (result.link)
        why = "it is a link (a symbolic link or a junction), which the log never follows";
    else if (result.moreNames)
        why = "it has more than one name (a hard link), which the log never writes through";
    else if (result.folder)
        why = "it is a folder";
    else if (result.noDrive)
        why = "there is no drive " + shownPath.substr(0, 2);
    else
        why = SystemErrorText(result.systemError);
    return "the log line was not written to " + shownPath + ": " + why;
}

}  // namespace quellix::console
