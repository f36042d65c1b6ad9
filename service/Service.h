#pragma once
// The Windows system services: processes, files, registry values under
// HKEY_LOCAL_MACHINE, and facts about the host and a program file.
// Texts are 8-bit ANSI bytes, passed through the A functions unchanged.
#include <string>
#include <vector>

#include "HostProbe.h"

namespace quellix {

// Processes. The listing is Toolhelp32 where kernel32 has it (the 9x family,
// NT 5 on; names as launched), PSAPI on NT 4 (full paths), nothing on
// another platform.
// Entries are appended; a null list does nothing.
void ListProcesses(std::vector<std::string>* list);
// Some listed entry equals name ignoring ASCII case: its file-name part
// (after the last '\' or ':'), or with fullPath the whole entry.
bool IsProcessRunning(const std::string& name, bool fullPath);
// Switches the debug privilege on (NT family, once for the run), then
// terminates every listed process whose file-name part or whole entry
// equals name ignoring ASCII case, waiting a few seconds at most for each
// one to end, and lists again, round after round while a listing finds
// one, for the removal's pause (kKillPauseMs) at most. Non-zero when at
// least one matched and a listing then found none; 0 when none matched or
// one was still listed when the time was up.
int KillProcessByName(const std::string& name);

// Files. In view Native (64-bit Windows) the calls see the native system32:
// WOW64 file-system redirection is off around them, and only them.
// "1" when a file (not a directory or volume label) exists at
// directory + fileName, whatever its read-only/hidden/system/archive bits.
std::string FileExistsFlag(const std::string& fileName, const std::string& directory,
                           RegistryView view = RegistryView::Program);
// Clears read-only, hidden, system and archive; 0 or the system error code.
// On the NT family through a handle of the file itself, never of a link's
// target: a reparse point, a file of several names or one that is not the
// file at path is refused with ERROR_CANT_ACCESS_FILE, its attributes kept.
int ClearFileAttributes(const std::string& path, RegistryView view = RegistryView::Program);
// The wipe of the removal. On the NT family one handle serves it all: the
// file opened without sharing, its reparse point not followed, with the
// rights to write and delete; refused when it is a reparse point, has more
// than one name, or is not the file at path (its own name and size);
// overwritten three times and deleted through that handle. The 9x family,
// which has no links, takes WipeAndDeleteFile's path calls.
FileWipe WipeFile(const std::string& path, RegistryView view = RegistryView::Program);
// Overwrites the file three times with bytes of the program-wide generator,
// then deletes it, by path calls that share reading and writing; true when
// deleted. Throws AppError "Cannot open file %s".
bool WipeAndDeleteFile(const std::string& path);
// Has Windows delete the file at the next restart; true when scheduled. The
// NT family checks the file as ClearFileAttributes does (with read-attribute
// rights and full sharing, so a file another program holds can be checked)
// and passes the name the checked handle has to MoveFileExA(...,
// MOVEFILE_DELAY_UNTIL_REBOOT). The 9x family appends NUL=<short path> to
// the [rename] section of WININIT.INI in the Windows directory, keeping
// every line already there.
bool DeleteFileAtRestart(const std::string& path, RegistryView view = RegistryView::Program);

// Values under HKEY_LOCAL_MACHINE in a registry view, read as a
// RegistryValue (a missing value and one without data read as none; a
// REG_EXPAND_SZ text comes expanded too; data of another type is only
// marked as such), decide through test. A failed read throws "Failed to
// get data for '%s'", a failed write "Failed to set data for '%s'".
bool RegValueMatches(RegistryView view, const std::string& key, const std::string& valueName,
                     const ValueTest& test);
bool RegDeleteValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                             const ValueTest& test);
bool RegReplaceValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                              const ValueTest& test, const std::string& replacement);
// The watch after a removal: milliseconds pass in steps of kWatchStepMs
// through wait, and back(keysChanged) is called after each step, until it
// returns true. On the NT family keysChanged is true only when one of keys
// changed meanwhile (RegNotifyChangeKeyValue; a key that cannot be watched
// counts as changed); on the 9x family, which cannot tell, always.
constexpr unsigned long kWatchStepMs = 50;
void WatchForReturn(const std::vector<WatchedKey>& keys, int32_t milliseconds, const std::function<void(int32_t)>& wait,
                    const std::function<bool(bool keysChanged)>& back);
// True under WOW64 (64-bit Windows), where the native view exists beside
// the program's own.
bool HasNativeRegistryView();

// Host and program facts; each gives the empty text when it cannot be read.
std::string GetWindowsDirectoryPath();
// GetSystemDirectory: C:\Windows\system32 also for a 32-bit program on 64-bit Windows.
std::string GetSystemDirectoryPath();
std::string GetComputerNameText();
std::string GetUserNameText();
// The same names as Windows holds them, in UTF-16, whatever the ANSI code
// page: on the NT family; empty on the 9x family, which has only the ANSI
// names, and when they cannot be read.
std::wstring GetComputerNameWide();
std::wstring GetUserNameWide();
// The system's clock in UTC, as "2026-12-24T10:15:00Z".
std::string UtcTimeText();
// The first IPv4 address of the host's own name, dotted.
std::string GetLocalIPAddress();
// The "FileVersion" string under the first translation of the file's version resource.
std::string GetFileVersionText(const std::string& path);

}  // namespace quellix
