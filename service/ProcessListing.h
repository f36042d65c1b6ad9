#pragma once
// The two ways the process table is read, apart, so that each can be
// looked at on its own.
#include <windows.h>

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

}  // namespace quellix
