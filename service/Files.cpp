// Files: the existence check, the attribute change, the wipe and the
// deletion at the next restart.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "Ascii.h"
#include "Error.h"
#include "FileName.h"
#include "Platform.h"
#include "RunTimeImports.h"
#include "ScopedHandle.h"
#include "Service.h"

namespace quellix {
namespace {

// Read-only, hidden, system and archive: the bits the worm sets on its file.
constexpr DWORD kPlainFileBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | 0x08;  // directory, volume label
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What a refused file reports where a system error code is asked for.
constexpr DWORD kRefusedFile = ERROR_CANT_ACCESS_FILE;

// The program-wide pseudo-random generator: a 32-bit linear congruential
// generator from seed 0, never seeded from the clock, so a run's first wipe
// always writes the same bytes. A byte is the top 8 bits of the new seed.
uint32_t g_randomSeed = 0;

unsigned char NextRandomByte() {
    g_randomSeed = g_randomSeed * 134775813u + 1u;
    return static_cast<unsigned char>(g_randomSeed >> 24);
}

constexpr DWORD kWipeBlockSize = 4096;
constexpr int kWipePasses = 3;

// One pass: a new block, written from offset 0 over size bytes, flushed.
void WritePass(HANDLE file, uint64_t size) {
    unsigned char block[kWipeBlockSize];
    for (auto& byte : block) byte = NextRandomByte();
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    for (uint64_t remaining = size; remaining > 0;) {
        const DWORD count = remaining < kWipeBlockSize ? static_cast<DWORD>(remaining) : kWipeBlockSize;
        DWORD written = 0;
        // A short or failed write is not retried; the pass goes on.
        WriteFile(file, block, count, &written, nullptr);
        remaining -= count;
    }
    FlushFileBuffers(file);
}

// The file's size by seeking to its end and back to where the position was.
uint64_t FileSizeBySeeking(HANDLE file) {
    LONG high = 0;
    SetLastError(NO_ERROR);
    const DWORD low = SetFilePointer(file, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 0;
    LONG endHigh = 0;
    const DWORD endLow = SetFilePointer(file, 0, &endHigh, FILE_END);
    if (endLow == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 0;
    SetFilePointer(file, static_cast<LONG>(low), &high, FILE_BEGIN);
    return (static_cast<uint64_t>(static_cast<DWORD>(endHigh)) << 32) | endLow;
}

// In the native view, WOW64 file-system redirection is off for the life of
// the object, on this thread; in the program's view nothing changes.
class ViewScope {
public:
    explicit ViewScope(RegistryView view) {
        native_ = view == RegistryView::Native;
        if (!native_) return;
        const auto disable = DynWow64DisableWow64FsRedirection.get();
        off_ = disable && disable(&previous_) != FALSE;
    }
    ~ViewScope() {
        if (off_) DynWow64RevertWow64FsRedirection.get()(previous_);
    }
    // False when the native view was asked for and redirection stays on:
    // the calls would see the program's system32 a second time.
    bool ok() const { return !native_ || off_; }
    ViewScope(const ViewScope&) = delete;
    ViewScope& operator=(const ViewScope&) = delete;

private:
    void* previous_ = nullptr;
    bool native_ = false;
    bool off_ = false;
};

// The native calls' shapes: the status block, and the classes used here.
struct IoStatusBlock {
    LONG status;
    ULONG_PTR information;
};
constexpr ULONG kFileBasicInformation = 4;
constexpr ULONG kFileNameInformation = 9;
constexpr ULONG kFileDispositionInformation = 13;
struct FileBasicInformation {
    LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime;  // 0: unchanged
    ULONG fileAttributes;
};

// The name the open handle has, from the root of its volume ("\WINDOWS\...").
// Empty when the system does not tell.
std::string HandleName(HANDLE handle) {
    const auto query = DynNtQueryInformationFile.get();
    if (!query) return {};
    std::vector<ULONG> buffer(2 + MAX_PATH * 2);  // a length, then the UTF-16 name
    IoStatusBlock status{};
    if (query(handle, &status, buffer.data(), static_cast<ULONG>(buffer.size() * sizeof(ULONG)),
              kFileNameInformation) != 0)
        return {};
    const auto* name = reinterpret_cast<const WCHAR*>(buffer.data() + 1);
    const int length = static_cast<int>(buffer[0] / sizeof(WCHAR));
    if (length <= 0) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, name, length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, name, length, text.data(), size, nullptr, nullptr);
    return text;
}

// The size of the entry a directory search finds at path.
bool EntrySize(const std::string& path, uint64_t& size) {
    WIN32_FIND_DATAA found;
    const SearchHandle search(FindFirstFileA(path.c_str(), &found));
    if (!search.ok() || (found.dwFileAttributes & kNotAFile) != 0) return false;
    size = (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    return true;
}

// The handle is the file at path itself: no reparse point (a symbolic link
// or a junction), one name only (a hard link shares its data with another
// name), its own name path's file name in path's folder (a link that the
// system followed names its target), and the size path's entry shows. The
// folder's name comes from a handle of the folder, so a redirected system32
// names the folder it really is.
bool IsFileItself(HANDLE file, const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    if (!GetFileInformationByHandle(file, &info)) return false;
    if ((info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | kNotAFile)) != 0) return false;
    if (info.nNumberOfLinks > 1) return false;
    const std::string folder = DirectoryOf(path);
    const KernelHandle directory(CreateFileA(folder.empty() ? "." : folder.c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!directory.ok()) return false;
    std::string expected = HandleName(directory.get());
    if (expected.empty()) return false;
    if (expected.back() != '\\') expected += '\\';
    expected += FileNameOf(path);
    if (!EqualIgnoringAsciiCase(HandleName(file), expected)) return false;
    uint64_t entry = 0;
    const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return EntrySize(path, entry) && entry == size;
}

// A handle of the file at path, its reparse point not followed, or no handle.
HANDLE OpenItself(const std::string& path, DWORD access, DWORD share) {
    return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool PathGone(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The wipe by path: opened sharing reading and writing, each pass as long as
// the file is then, deleted by its path.
FileWipe WipeByPath(const std::string& path) {
    {
        const KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.ok()) return FileWipe::NotOpened;
        for (int pass = 0; pass < kWipePasses; ++pass) WritePass(file.get(), FileSizeBySeeking(file.get()));
    }
    return DeleteFileA(path.c_str()) ? FileWipe::Deleted : FileWipe::NotDeleted;
}

// The wipe through one handle of the file checked: nothing can be swapped in
// between the check, the writes and the deletion.
FileWipe WipeThroughHandle(const std::string& path) {
    bool marked = false;
    {
        const KernelHandle file(OpenItself(path, GENERIC_READ | GENERIC_WRITE | DELETE, 0));
        if (!file.ok()) return FileWipe::NotOpened;
        BY_HANDLE_FILE_INFORMATION info;
        if (!IsFileItself(file.get(), path, info)) return FileWipe::Refused;
        const uint64_t size = (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        for (int pass = 0; pass < kWipePasses; ++pass) WritePass(file.get(), size);
        const auto set = DynNtSetInformationFile.get();
        BOOLEAN deleteFile = TRUE;
        IoStatusBlock status{};
        marked = set && set(file.get(), &status, &deleteFile, sizeof deleteFile, kFileDispositionInformation) == 0;
    }
    // Deleted as the handle closed. Wine unlinks only then, and a refused
    // unlink goes unreported: the path tells.
    return marked && PathGone(path) ? FileWipe::Deleted : FileWipe::NotDeleted;
}

// NUL=<line> appended to the [rename] section of ini's text (a section made
// at the end when there is none); every line already there is kept.
std::string WithRenameLine(const std::string& ini, const std::string& line) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < ini.size();) {
        const size_t end = ini.find('\n', start);
        const size_t next = end == std::string::npos ? ini.size() : end + 1;
        lines.push_back(ini.substr(start, next - start));
        start = next;
    }
    const auto trimmed = [](const std::string& text) {
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return std::string();
        return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    };
    size_t section = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (EqualIgnoringAsciiCase(trimmed(lines[i]), "[rename]")) section = i;
    if (!lines.empty() && lines.back().back() != '\n') lines.back() += "\r\n";
    if (section == lines.size()) {
        lines.push_back("[rename]\r\n");
        lines.push_back(line + "\r\n");
    } else {
        // After the section's last line that is not blank.
        size_t at = section + 1;
        for (size_t i = section + 1; i < lines.size() && trimmed(lines[i]).rfind('[', 0) != 0; ++i)
            if (!trimmed(lines[i]).empty()) at = i + 1;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line + "\r\n");
    }
    std::string text;
    for (const auto& each : lines) text += each;
    return text;
}

// The 9x family: Windows carries out WININIT.INI's [rename] section before
// it starts, and a NUL target deletes the file. The section takes short names.
bool ScheduleInWininit(const std::string& path) {
    char shortPath[MAX_PATH];
    const DWORD length = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    std::string ini = GetWindowsDirectoryPath();
    if (ini.empty()) return false;
    if (ini.back() != '\\') ini += '\\';
    ini += "WININIT.INI";
    const KernelHandle file(CreateFileA(ini.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) return false;
    std::string text;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr) && read > 0) text.append(chunk, read);
    const std::string changed = WithRenameLine(text, std::string("NUL=") + shortPath);
    SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
    DWORD written = 0;
    return WriteFile(file.get(), changed.data(), static_cast<DWORD>(changed.size()), &written, nullptr) &&
           written == changed.size() && SetEndOfFile(file.get());
}

}  // namespace

std::string FileExistsFlag(const std::string& fileName, const std::string& directory, RegistryView view) {
    const ViewScope scope(view);
    if (!scope.ok()) return "0";
    const std::string path = directory + fileName;
    WIN32_FIND_DATAA found;
    const SearchHandle search(FindFirstFileA(path.c_str(), &found));
    if (!search.ok()) return "0";
    do {
        if ((found.dwFileAttributes & kNotAFile) == 0) return "1";
    } while (FindNextFileA(search.get(), &found));
    return "0";
}

// Only the four plain-file bits are taken off; the others the file has stay.
// (Writing the complement of the four would also set every other settable
// attribute, such as temporary and offline, on a file that may then survive.)
int ClearFileAttributes(const std::string& path, RegistryView view) {
    const ViewScope scope(view);
    if (!scope.ok()) return static_cast<int>(ERROR_NOT_SUPPORTED);
    if (!IsNtFamily()) {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return static_cast<int>(GetLastError());
        DWORD cleared = attributes & ~kPlainFileBits;
        if (cleared == 0) cleared = FILE_ATTRIBUTE_NORMAL;
        if (!SetFileAttributesA(path.c_str(), cleared)) return static_cast<int>(GetLastError());
        return 0;
    }
    // Attribute rights only: no other program's sharing stands in the way.
    const KernelHandle file(OpenItself(path, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, kShareAll));
    if (!file.ok()) return static_cast<int>(GetLastError());
    BY_HANDLE_FILE_INFORMATION info;
    if (!IsFileItself(file.get(), path, info)) return static_cast<int>(kRefusedFile);
    FileBasicInformation basic{};
    basic.fileAttributes = info.dwFileAttributes & ~kPlainFileBits;
    if (basic.fileAttributes == 0) basic.fileAttributes = FILE_ATTRIBUTE_NORMAL;
    const auto set = DynNtSetInformationFile.get();
    IoStatusBlock status{};
    if (!set || set(file.get(), &status, &basic, sizeof basic, kFileBasicInformation) != 0)
        return static_cast<int>(ERROR_ACCESS_DENIED);
    return 0;
}

FileWipe WipeFile(const std::string& path, RegistryView view) {
    const ViewScope scope(view);
    if (!scope.ok()) return FileWipe::NotOpened;
    return IsNtFamily() ? WipeThroughHandle(path) : WipeByPath(path);
}

bool WipeAndDeleteFile(const std::string& path) {
    const FileWipe wipe = WipeByPath(path);
    if (wipe == FileWipe::NotOpened) Raise(errors::kCannotOpenFile, path);
    return wipe == FileWipe::Deleted;
}

bool DeleteFileAtRestart(const std::string& path, RegistryView view) {
    if (!IsNtFamily()) return ScheduleInWininit(path);
    const ViewScope scope(view);
    if (!scope.ok()) return false;
    std::string name;
    {
        // Read-attribute rights and full sharing: a file another program
        // holds open is checked all the same.
        const KernelHandle file(OpenItself(path, FILE_READ_ATTRIBUTES, kShareAll));
        if (!file.ok()) return false;
        BY_HANDLE_FILE_INFORMATION info;
        if (!IsFileItself(file.get(), path, info)) return false;
        // The name the checked file has (a redirected system32 its real
        // folder), on path's drive: what Windows deletes before it starts.
        const std::string drive = path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
        name = drive.empty() ? path : drive + HandleName(file.get());
    }
    return MoveFileExA(name.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
}

}  // namespace quellix
