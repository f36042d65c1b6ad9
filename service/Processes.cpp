// Processes: the listing (Toolhelp32 on the 9x family, PSAPI on the NT
// family), the running check and the termination by name.
#include <windows.h>
#include <tlhelp32.h>

#include <cstring>

#include "Ascii.h"
#include "FileName.h"
#include "Platform.h"
#include "RunTimeImports.h"
#include "ScopedHandle.h"
#include "Service.h"

namespace quellix {
namespace {

// The record size the 9x family knows: 9 DWORD-sized fields and MAX_PATH.
constexpr DWORD kProcessEntrySize = 296;
static_assert(sizeof(PROCESSENTRY32) == kProcessEntrySize, "ANSI PROCESSENTRY32 of 32-bit Windows");

std::string ExeFileText(const PROCESSENTRY32& entry) {
    const char* text = entry.szExeFile;
    return std::string(text, strnlen(text, sizeof entry.szExeFile));
}

// Calls visit(entry) for each process of a Toolhelp32 snapshot; false when
// no snapshot could be taken or walked (nothing was visited).
template <class Visit>
bool WalkToolhelpSnapshot(Visit visit) {
    const auto snapshotOf = DynCreateToolhelp32Snapshot.get();
    const auto first = DynProcess32First.get();
    const auto next = DynProcess32Next.get();
    if (!snapshotOf || !first) return false;
    const KernelHandle snapshot(snapshotOf(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.ok()) return false;
    PROCESSENTRY32 entry;
    entry.dwSize = kProcessEntrySize;
    if (!first(snapshot.get(), &entry)) return false;
    do {
        visit(entry);
    } while (next && next(snapshot.get(), &entry));
    return true;
}

void ToolhelpListing(std::vector<std::string>* list) {
    WalkToolhelpSnapshot([list](const PROCESSENTRY32& entry) { list->push_back(ExeFileText(entry)); });
}

constexpr DWORD kMaxProcessIds = 1024;
constexpr DWORD kModuleNameSize = 301;

void PsapiListing(std::vector<std::string>* list) {
    const auto enumProcesses = DynEnumProcesses.get();
    DWORD ids[kMaxProcessIds];
    DWORD bytes = 0;
    // A failed enumeration lists nothing: an unlisted process counts as not running.
    if (!enumProcesses || !enumProcesses(ids, sizeof ids, &bytes)) return;
    const auto enumModules = DynEnumProcessModules.get();
    const auto moduleFileName = DynGetModuleFileNameExA.get();
    DWORD count = bytes / sizeof(DWORD);
    if (count > kMaxProcessIds) count = kMaxProcessIds;
    for (DWORD i = 0; i < count; ++i) {
        const KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]));
        if (!process.ok()) continue;
        HMODULE module = nullptr;
        DWORD needed = 0;
        char name[kModuleNameSize];
        DWORD length = 0;
        // Only the first module, the executable. A process whose module or
        // name cannot be read is left out, so no entry carries a name the
        // process does not run under.
        if (enumModules && enumModules(process.get(), &module, sizeof module, &needed) && module && moduleFileName)
            length = moduleFileName(process.get(), module, name, kModuleNameSize);
        if (length > 0) list->push_back(std::string(name, strnlen(name, kModuleNameSize)));
    }
}

// The one process-name match: the entry's file-name part (after the last
// '\' or ':'), or with wholeEntry the whole entry, equals name ignoring
// ASCII case.
bool ProcessNameMatches(const std::string& entry, const std::string& name, bool wholeEntry) {
    return EqualIgnoringAsciiCase(wholeEntry ? entry : FileNameOf(entry), name);
}

// TerminateProcess only starts the end: until the process is gone its file
// stays locked, and the removal's file step right after would fail on it.
constexpr DWORD kEndWaitMs = 3000;

// True once the process has ended, within kEndWaitMs of the request.
bool TerminateById(DWORD processId) {
    const KernelHandle waitable(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    if (waitable.ok())
        return TerminateProcess(waitable.get(), 0) != 0 && WaitForSingleObject(waitable.get(), kEndWaitMs) == WAIT_OBJECT_0;
    // A process that lets us end it but not wait for it is still ended;
    // that end is not seen, so it does not count.
    const KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
    if (process.ok()) TerminateProcess(process.get(), 0);
    return false;
}

}  // namespace

void ListProcesses(std::vector<std::string>* list) {
    if (!list) return;
    const DWORD platform = PlatformId();
    if (platform == VER_PLATFORM_WIN32_WINDOWS)
        ToolhelpListing(list);
    else if (platform == VER_PLATFORM_WIN32_NT)
        PsapiListing(list);
}

bool IsProcessRunning(const std::string& name, bool fullPath) {
    std::vector<std::string> list;
    ListProcesses(&list);
    for (const auto& entry : list)
        if (ProcessNameMatches(entry, name, fullPath)) return true;
    return false;
}

// A copy that survives means the worm still runs, so one refusal (or one
// copy not ended within the wait) makes the whole kill fail, wherever that
// copy comes in the snapshot; the others are still asked to end.
int KillProcessByName(const std::string& name) {
    bool matched = false, allEnded = true;
    WalkToolhelpSnapshot([&](const PROCESSENTRY32& entry) {
        const std::string exe = ExeFileText(entry);
        if (ProcessNameMatches(exe, name, false) || ProcessNameMatches(exe, name, true)) {
            matched = true;
            if (!TerminateById(entry.th32ProcessID)) allEnded = false;
        }
    });
    return matched && allEnded ? 1 : 0;
}

}  // namespace quellix
