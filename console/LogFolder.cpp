/*
 * Turns one path into the log texts that a summary works on. ReadLogFiles tells a file from a
 * folder by its attributes, LogFilesIn lists a folder's names, and ReadWhole loads one file at a
 * time. Paths stay wide until a system call, where the Windows family picks the wide or the ANSI
 * form. A file that cannot be read still yields an entry with its error text, so it does not stop
 * the others.
 */
#include "LogFolder.h"

#include <windows.h>

#include <algorithm>

#include "AnsiText.h"
#include "Platform.h"
#include "ScopedHandle.h"
#include "SystemErrorText.h"
#include "Utf8.h"

namespace quellix::console {
namespace {

// Names are wide on the NT family and in the ANSI code page on the 9x family.
DWORD Attributes(const std::wstring& path) {
    return IsNtFamily() ? GetFileAttributesW(path.c_str()) : GetFileAttributesA(AnsiOfWide(path).c_str());
}

LogFileText ReadWhole(const std::wstring& path) {
    LogFileText file;
    file.name = AnsiOfWide(path);
    // The 9x family does not support FILE_SHARE_DELETE, and an open that asks for it fails there.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (IsNtFamily() ? FILE_SHARE_DELETE : 0);
    const KernelHandle handle(
        IsNtFamily() ? CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                   nullptr)
                     : CreateFileA(file.name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.ok()) {
        file.error = SystemErrorText(GetLastError());
        return file;
    }
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle.get(), buffer, sizeof buffer, &got, nullptr)) {
            file.error = SystemErrorText(GetLastError());
            return file;
        }
        // A successful read of zero bytes is the end of the file.
        if (got == 0) break;
        file.text.append(buffer, got);
    }
    // Set only once the end was reached; a read that fails midway returns earlier, with the part
    // read so far still in text.
    file.read = true;
    return file;
}

// The *.log files directly in folder, in name order (ASCII letters in any case
// alike), not the folders.
std::vector<std::wstring> LogFilesIn(const std::wstring& folder) {
    std::wstring base = folder;
    // "C:\logs" becomes "C:\logs\", while "C:\" stays as it is.
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
    std::vector<std::wstring> names;
    if (IsNtFamily()) {
        WIN32_FIND_DATAW found;
        const SearchHandle search(FindFirstFileW((base + L"*.log").c_str(), &found));
        if (search.ok()) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
            } while (FindNextFileW(search.get(), &found));
        }
    } else {
        WIN32_FIND_DATAA found;
        const SearchHandle search(FindFirstFileA(AnsiOfWide(base + L"*.log").c_str(), &found));
        if (search.ok()) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(WideOfAnsi(found.cFileName));
            } while (FindNextFileA(search.get(), &found));
        }
    }
    const auto lowered = [](std::wstring name) {
        for (wchar_t& c : name)
            if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        return name;
    };
    // A plain comparison would put "B.log" before "a.log". The order counts in SummarizeLogs: at
    // equal times, a later file's line replaces an earlier one's.
    std::sort(names.begin(), names.end(),
              [&](const std::wstring& a, const std::wstring& b) { return lowered(a) < lowered(b); });
    for (std::wstring& name : names) name = base + name;
    return names;
}

}  // namespace

LogPath ReadLogFiles(const std::string& path, std::vector<LogFileText>& files) {
    const std::wstring wide = Utf16Of(path);
    const DWORD attributes = Attributes(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) return LogPath::Missing;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // File is returned even when the read fails; the entry's error tells.
        files.push_back(ReadWhole(wide));
        return LogPath::File;
    }
    for (const std::wstring& name : LogFilesIn(wide)) files.push_back(ReadWhole(name));
    return LogPath::Folder;
}

}  // namespace quellix::console
