// Processes: the listing (Toolhelp32 on the 9x family, PSAPI on the NT
// family), the running check and the termination by name.
#include <windows.h>
#include <tlhelp32.h>

#include <cstring>

#include "Service.h"
#include "SystemLibrary.h"

namespace quellix {
namespace {

// Toolhelp32 exists in kernel32 of Windows 95 and 2000 on, not of NT 4, so it
// is looked up by name, once.
using SnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
using ProcessWalkFn = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);

struct Toolhelp {
    SnapshotFn snapshot = nullptr;
    ProcessWalkFn first = nullptr;
    ProcessWalkFn next = nullptr;
};

const Toolhelp& ToolhelpEntries() {
    static const Toolhelp entries = [] {
        Toolhelp t;
        if (HMODULE kernel = GetModuleHandleA("kernel32.dll")) {
            t.snapshot = EntryPoint<SnapshotFn>(kernel, "CreateToolhelp32Snapshot");
            t.first = EntryPoint<ProcessWalkFn>(kernel, "Process32First");
            t.next = EntryPoint<ProcessWalkFn>(kernel, "Process32Next");
        }
        return t;
    }();
    return entries;
}

// 0 when the system has no Toolhelp32.
HANDLE TakeProcessSnapshot() {
    const auto& t = ToolhelpEntries();
    return t.snapshot ? t.snapshot(TH32CS_SNAPPROCESS, 0) : nullptr;
}
bool FirstProcess(HANDLE snapshot, PROCESSENTRY32* entry) {
    const auto& t = ToolhelpEntries();
    return t.first && t.first(snapshot, entry);
}
bool NextProcess(HANDLE snapshot, PROCESSENTRY32* entry) {
    const auto& t = ToolhelpEntries();
    return t.next && t.next(snapshot, entry);
}

bool IsSnapshot(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

// A snapshot closed on every path.
class Snapshot {
public:
    Snapshot() : handle_(TakeProcessSnapshot()) {}
    ~Snapshot() {
        if (IsSnapshot(handle_)) CloseHandle(handle_);
    }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    bool ok() const { return IsSnapshot(handle_); }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// The record size the 9x family knows: 9 DWORD-sized fields and MAX_PATH.
constexpr DWORD kProcessEntrySize = 296;
static_assert(sizeof(PROCESSENTRY32) == kProcessEntrySize, "ANSI PROCESSENTRY32 of 32-bit Windows");

std::string ExeFileText(const PROCESSENTRY32& entry) {
    const char* text = entry.szExeFile;
    return std::string(text, strnlen(text, sizeof entry.szExeFile));
}

void ToolhelpListing(std::vector<std::string>* list) {
    Snapshot snapshot;
    if (!snapshot.ok()) return;
    PROCESSENTRY32 entry;
    entry.dwSize = kProcessEntrySize;
    if (!FirstProcess(snapshot.get(), &entry)) return;
    do {
        list->push_back(ExeFileText(entry));
    } while (NextProcess(snapshot.get(), &entry));
}

// PSAPI exists only on the NT family. It is loaded from the system directory
// by full path, so a PSAPI.dll beside the program or in the current
// directory is never picked up. Kept loaded once it loaded; retried otherwise.
using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
using ModuleFileNameFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);

struct Psapi {
    HMODULE library = nullptr;
    EnumProcessesFn enumProcesses = nullptr;
    EnumProcessModulesFn enumModules = nullptr;
    ModuleFileNameFn moduleFileName = nullptr;
};

Psapi g_psapi;

bool LoadPsapi() {
    if (g_psapi.library) return true;
    HMODULE library = LoadSystemLibrary("PSAPI.dll");
    if (!library) return false;
    g_psapi.library = library;
    g_psapi.enumProcesses = EntryPoint<EnumProcessesFn>(library, "EnumProcesses");
    g_psapi.enumModules = EntryPoint<EnumProcessModulesFn>(library, "EnumProcessModules");
    g_psapi.moduleFileName = EntryPoint<ModuleFileNameFn>(library, "GetModuleFileNameExA");
    return true;
}

bool PsapiEnumProcesses(DWORD* ids, DWORD bytes, DWORD* returned) {
    return LoadPsapi() && g_psapi.enumProcesses && g_psapi.enumProcesses(ids, bytes, returned);
}
bool PsapiEnumProcessModules(HANDLE process, HMODULE* modules, DWORD bytes, DWORD* needed) {
    return LoadPsapi() && g_psapi.enumModules && g_psapi.enumModules(process, modules, bytes, needed);
}
DWORD PsapiModuleFileName(HANDLE process, HMODULE module, LPSTR name, DWORD size) {
    if (!LoadPsapi() || !g_psapi.moduleFileName) return 0;
    return g_psapi.moduleFileName(process, module, name, size);
}

constexpr DWORD kMaxProcessIds = 1024;
constexpr DWORD kModuleNameSize = 301;

void PsapiListing(std::vector<std::string>* list) {
    DWORD ids[kMaxProcessIds];
    DWORD bytes = 0;
    // A failed enumeration lists nothing: an unlisted process counts as not running.
    if (!PsapiEnumProcesses(ids, sizeof ids, &bytes)) return;
    DWORD count = bytes / sizeof(DWORD);
    if (count > kMaxProcessIds) count = kMaxProcessIds;
    for (DWORD i = 0; i < count; ++i) {
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
        if (!process) continue;
        HMODULE module = nullptr;
        DWORD needed = 0;
        char name[kModuleNameSize];
        DWORD length = 0;
        // Only the first module, the executable. A process whose module or
        // name cannot be read is left out, so no entry carries a name the
        // process does not run under.
        if (PsapiEnumProcessModules(process, &module, sizeof module, &needed) && module)
            length = PsapiModuleFileName(process, module, name, kModuleNameSize);
        if (length > 0) list->push_back(std::string(name, strnlen(name, kModuleNameSize)));
        CloseHandle(process);
    }
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiUpperCase(std::string text) {
    for (auto& c : text) c = AsciiUpper(c);
    return text;
}

// Only 'a'..'z' fold; every other byte, Cyrillic letters included, compares as is.
bool SameNameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

std::string FileNamePart(const std::string& entry) {
    const auto at = entry.find_last_of("\\:");
    return at == std::string::npos ? entry : entry.substr(at + 1);
}

// TerminateProcess only starts the end: until the process is gone its file
// stays locked, and the removal's file step right after would fail on it.
constexpr DWORD kEndWaitMs = 3000;

// True once the process has ended, within kEndWaitMs of the request.
bool TerminateById(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    const bool canWait = process != nullptr;
    // A process that lets us end it but not wait for it is still ended;
    // that end is not seen, so it does not count.
    if (!process) process = OpenProcess(PROCESS_TERMINATE, FALSE, processId);
    if (!process) return false;
    bool ended = TerminateProcess(process, 0) != 0;
    if (ended) ended = canWait && WaitForSingleObject(process, kEndWaitMs) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

}  // namespace

void ListProcesses(std::vector<std::string>* list) {
    if (!list) return;
    OSVERSIONINFOA version;
    std::memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    static_assert(sizeof(OSVERSIONINFOA) == 148, "the size every Windows version accepts");
    if (!GetVersionExA(&version)) return;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        ToolhelpListing(list);
    else if (version.dwPlatformId == VER_PLATFORM_WIN32_NT)
        PsapiListing(list);
}

bool IsProcessRunning(const std::string& name, bool fullPath) {
    std::vector<std::string> list;
    ListProcesses(&list);
    for (const auto& entry : list)
        if (SameNameIgnoringAsciiCase(fullPath ? entry : FileNamePart(entry), name)) return true;
    return false;
}

// A copy that survives means the worm still runs, so one refusal (or one
// copy not ended within the wait) makes the whole kill fail, wherever that
// copy comes in the snapshot; the others are still asked to end.
int KillProcessByName(const std::string& name) {
    Snapshot snapshot;
    if (!snapshot.ok()) return 0;
    const std::string wanted = AsciiUpperCase(name);
    PROCESSENTRY32 entry;
    entry.dwSize = kProcessEntrySize;
    if (!FirstProcess(snapshot.get(), &entry)) return 0;
    bool matched = false, allEnded = true;
    do {
        const std::string exe = ExeFileText(entry);
        if (AsciiUpperCase(FileNamePart(exe)) == wanted || AsciiUpperCase(exe) == wanted) {
            matched = true;
            if (!TerminateById(entry.th32ProcessID)) allEnded = false;
        }
    } while (NextProcess(snapshot.get(), &entry));
    return matched && allEnded ? 1 : 0;
}

}  // namespace quellix
