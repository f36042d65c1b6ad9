#pragma once
// The two ways the process table is read, apart, so that each can be
// looked at on its own.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace quellix {

enum class ProcessListing {
    None,      // a platform with no listing
    Toolhelp,  // the 9x family and NT 5 on: the names as launched
    Psapi,     // NT 4, which has no Toolhelp32: full paths
};

// The listing this system has; the process services all use it.
ProcessListing ListingOfThisSystem();

// Appends what one listing sees; a null list does nothing.
void ListProcessesBy(ProcessListing listing, std::vector<std::string>* list);

using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);

// Every identifier enumProcesses reports, whatever their number; false
// (and none) when it fails.
bool ReadProcessIds(EnumProcessesFn enumProcesses, std::vector<DWORD>& ids);

// What the kill asks of the system, so that its rounds can be looked at on
// their own.
struct KillSystem {
    // Before the first process is opened: the debug privilege.
    std::function<void()> prepare;
    // One listing: visit(id, entry) for each process; false when none could be taken.
    std::function<bool(const std::function<void(DWORD id, const std::string& entry)>& visit)> list;
    // Holds the process still (its threads suspended), so that it cannot
    // start a copy when another of the round ends; thaw lets one go again
    // that may not be ended. Either may be empty: nothing is held.
    std::function<void(DWORD id)> freeze;
    std::function<void(DWORD id)> thaw;
    // Asks the process to end, without waiting; false when it may not be ended.
    std::function<bool(DWORD id)> terminate;
    // A process asked to end under id has not been seen to end yet.
    std::function<bool(DWORD id)> ending;
    // Waits up to ms for those asked to end (ms at most while none is).
    std::function<void(DWORD ms)> waitForEnds;
    std::function<DWORD()> tickCount;
};

// The kill in rounds: every listed process of the name is held still, then
// each is asked to end (one that may not be ended is let go), and
// the processes are listed again at once, each one not yet asked (a copy
// that another started again) asked as soon as it is listed, as long as a
// listing finds one, for kKillPauseMs at most; then the ends are waited for
// a few seconds at most. Non-zero when one matched and a listing then found
// none.
int KillProcessByNameOn(const std::string& name, const KillSystem& system);

// The system's own.
KillSystem Win32KillSystem();

}  // namespace quellix
