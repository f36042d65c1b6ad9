// Processes: the listing (Toolhelp32 where kernel32 has it, PSAPI on NT 4),
// the running check and the termination by name, both over the one listing.
#include <windows.h>
#include <tlhelp32.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "Ascii.h"
#include "FileName.h"
#include "Platform.h"
#include "Privilege.h"
#include "ProcessListing.h"
#include "RunTimeImports.h"
#include "ScopedHandle.h"
#include "Service.h"
#include "Traces.h"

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

constexpr DWORD kModuleNameSize = 301;

// The executable's full path of the process with identifier id, as PSAPI
// reads its first module; empty when the process cannot be opened or its
// module or name cannot be read, so no entry carries a name the process does
// not run under.
std::string PsapiModuleName(DWORD id) {
    const auto enumModules = DynEnumProcessModules.get();
    const auto moduleFileName = DynGetModuleFileNameExA.get();
    const KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id));
    if (!process.ok() || !enumModules || !moduleFileName) return std::string();
    HMODULE module = nullptr;
    DWORD needed = 0;
    char name[kModuleNameSize];
    if (!enumModules(process.get(), &module, sizeof module, &needed) || !module) return std::string();
    const DWORD length = moduleFileName(process.get(), module, name, kModuleNameSize);
    return length > 0 ? std::string(name, strnlen(name, kModuleNameSize)) : std::string();
}

// Calls visit(id, entry) for every process the listing sees, in the order the
// system reports them: Toolhelp32 gives the name as launched, PSAPI the full
// path. False when the listing could not be taken (nothing was visited).
template <class Visit>
bool WalkProcesses(ProcessListing listing, Visit visit) {
    switch (listing) {
    case ProcessListing::Toolhelp:
        return WalkToolhelpSnapshot([&](const PROCESSENTRY32& entry) { visit(entry.th32ProcessID, ExeFileText(entry)); });
    case ProcessListing::Psapi: {
        const EnumProcessesFn enumProcesses = DynEnumProcesses.get();
        if (!enumProcesses) return false;
        std::vector<DWORD> ids;
        if (!ReadProcessIds(enumProcesses, ids)) return false;
        for (const DWORD id : ids) {
            const std::string name = PsapiModuleName(id);
            if (!name.empty()) visit(id, name);
        }
        return true;
    }
    case ProcessListing::None:
        break;
    }
    return false;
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
// Between two listings that found only processes already ending.
constexpr DWORD kKillRoundMs = 10;

// The processes one kill asked to end: a handle to wait on for each, or
// none where the process let us end it but not wait for it.
class EndingProcesses {
public:
    EndingProcesses() = default;
    EndingProcesses(const EndingProcesses&) = delete;
    EndingProcesses& operator=(const EndingProcesses&) = delete;
    ~EndingProcesses() {
        for (const auto& entry : waitable_) CloseHandle(entry.second);
    }

    bool Terminate(DWORD id) {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            if (TerminateProcess(process, 0)) {
                waitable_[id] = process;
                return true;
            }
            CloseHandle(process);
            return false;
        }
        const KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
        if (!process.ok() || !TerminateProcess(process.get(), 0)) return false;
        unseen_.insert(id);
        return true;
    }

    // Asked under id and not seen to end yet; an end seen lets the id go,
    // so that a new process under the same id is asked again.
    bool Ending(DWORD id) {
        if (unseen_.count(id)) return true;
        const auto it = waitable_.find(id);
        if (it == waitable_.end()) return false;
        if (WaitForSingleObject(it->second, 0) == WAIT_TIMEOUT) return true;
        CloseHandle(it->second);
        waitable_.erase(it);
        return false;
    }

    void WaitForEnds(DWORD ms) {
        const DWORD start = GetTickCount();
        if (waitable_.empty()) Sleep(ms);
        for (const auto& entry : waitable_) {
            const DWORD spent = GetTickCount() - start;
            WaitForSingleObject(entry.second, spent < ms ? ms - spent : 0);
        }
    }

private:
    std::map<DWORD, HANDLE> waitable_;
    std::set<DWORD> unseen_;
};

}  // namespace

bool ReadProcessIds(EnumProcessesFn enumProcesses, std::vector<DWORD>& ids) {
    // EnumProcesses says nothing of what did not fit: a buffer it fills to
    // the last byte may have been too small, so it grows until one is not.
    constexpr size_t kFirstCount = 1024, kMostCount = size_t(1) << 22;
    for (size_t count = kFirstCount; count <= kMostCount; count *= 2) {
        ids.assign(count, 0);
        DWORD bytes = 0;
        const DWORD size = static_cast<DWORD>(count * sizeof(DWORD));
        if (!enumProcesses(ids.data(), size, &bytes)) break;
        if (bytes < size) {
            ids.resize(bytes / sizeof(DWORD));
            return true;
        }
    }
    ids.clear();
    return false;
}

ProcessListing ListingOfThisSystem() {
    const DWORD platform = PlatformId();
    if (platform != VER_PLATFORM_WIN32_WINDOWS && platform != VER_PLATFORM_WIN32_NT) return ProcessListing::None;
    // Toolhelp32 wherever kernel32 has it: the 9x family and NT 5 on. It
    // has no limit on the number of processes and is the quicker one.
    if (DynCreateToolhelp32Snapshot.get() && DynProcess32First.get() && DynProcess32Next.get()) return ProcessListing::Toolhelp;
    return platform == VER_PLATFORM_WIN32_NT ? ProcessListing::Psapi : ProcessListing::None;
}

void ListProcessesBy(ProcessListing listing, std::vector<std::string>* list) {
    if (!list) return;
    WalkProcesses(listing, [list](DWORD, const std::string& entry) { list->push_back(entry); });
}

void ListProcesses(std::vector<std::string>* list) { ListProcessesBy(ListingOfThisSystem(), list); }

bool IsProcessRunning(const std::string& name, bool fullPath) {
    std::vector<std::string> list;
    ListProcesses(&list);
    for (const auto& entry : list)
        if (ProcessNameMatches(entry, name, fullPath)) return true;
    return false;
}

int KillProcessByNameOn(const std::string& name, const KillSystem& system) {
    system.prepare();
    const DWORD start = system.tickCount();
    const auto matching = [&] {
        std::vector<DWORD> ids;
        system.list([&](DWORD id, const std::string& exe) {
            if (ProcessNameMatches(exe, name, false) || ProcessNameMatches(exe, name, true)) ids.push_back(id);
        });
        return ids;
    };
    // A copy that survives means the worm still runs: the kill succeeds only
    // once a listing finds none. The rounds do not wait for the ends: a copy
    // that another starts again is asked to end as soon as it is listed,
    // before it can start one itself.
    bool matchedAny = false;
    std::set<DWORD> refused;
    for (;;) {
        const std::vector<DWORD> matches = matching();
        if (matches.empty()) {
            // Gone from the listing is not yet gone: until the system has
            // ended it, its file stays in use.
            if (matchedAny) system.waitForEnds(kEndWaitMs);
            return matchedAny ? 1 : 0;
        }
        matchedAny = true;
        bool asked = false;
        std::vector<DWORD> round;
        for (const DWORD id : matches)
            if (!refused.count(id) && !system.ending(id)) round.push_back(id);
        // All of the round held first: copies that guard each other would
        // otherwise start a new one the moment the first of them ends.
        if (system.freeze)
            for (const DWORD id : round) system.freeze(id);
        for (const DWORD id : round) {
            if (system.terminate(id)) {
                asked = true;
            } else {
                refused.insert(id);
                if (system.thaw) system.thaw(id);
            }
        }
        if (system.tickCount() - start >= static_cast<DWORD>(kKillPauseMs)) break;
        if (!asked) system.waitForEnds(kKillRoundMs);
    }
    // The time is up: the ends of those asked are waited for a few seconds
    // at most, then one more look says whether any is left.
    system.waitForEnds(kEndWaitMs);
    return matching().empty() ? 1 : 0;
}

// Suspends or resumes a whole process where ntdll can (XP on); elsewhere
// nothing is held.
void SuspendOrResume(DWORD id, bool suspend) {
    const auto call = suspend ? DynNtSuspendProcess.get() : DynNtResumeProcess.get();
    if (!call) return;
    const KernelHandle process(OpenProcess(PROCESS_SUSPEND_RESUME, FALSE, id));
    if (process.ok()) call(process.get());
}

KillSystem Win32KillSystem() {
    const auto ending = std::make_shared<EndingProcesses>();
    KillSystem system;
    system.prepare = [] { SwitchOnDebugPrivilege(); };
    system.list = [](const std::function<void(DWORD, const std::string&)>& visit) {
        return WalkProcesses(ListingOfThisSystem(), visit);
    };
    system.freeze = [](DWORD id) { SuspendOrResume(id, true); };
    system.thaw = [](DWORD id) { SuspendOrResume(id, false); };
    system.terminate = [ending](DWORD id) { return ending->Terminate(id); };
    system.ending = [ending](DWORD id) { return ending->Ending(id); };
    system.waitForEnds = [ending](DWORD ms) { ending->WaitForEnds(ms); };
    system.tickCount = [] { return GetTickCount(); };
    return system;
}

int KillProcessByName(const std::string& name) { return KillProcessByNameOn(name, Win32KillSystem()); }

}  // namespace quellix
