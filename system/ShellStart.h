#pragma once
// Starts through the shell what the programs open: the registry editor and
// the program itself with other rights (always by a full path), a link's
// address.
#include <windows.h>
#include <shellapi.h>

namespace quellix {

// ShellExecuteExA from shell32 of the system directory, loaded at the first
// start: it keeps shell32's share of the working set out of every run that
// never starts anything. False when shell32 or the function is missing, or
// the start failed (GetLastError tells why).
bool ShellStart(SHELLEXECUTEINFOA& request);

}  // namespace quellix
