#pragma once
// The traces of the worm, in signature order: what the scan checks and
// what the removal does for each. All registry keys lie under HKEY_LOCAL_MACHINE.
#include <string>

#include "Signature.h"

namespace quellix {

inline constexpr const char* kWormProcess = "csrcs.exe";
inline constexpr const char* kWormFile = "csrcs.exe";
inline constexpr const char* kSystemSubdir = "\\system32\\";
inline constexpr const char* kLocalMachineHive = "HKEY_LOCAL_MACHINE";

enum class TraceKind {
    Process,       // check IsProcessRunning; remove KillProcessByName, then a pause
    File,          // check FileExistsFlag; remove ClearFileAttributes, then WipeAndDeleteFile
    RunValue,      // check RegValueEquals; remove RegDeleteValueIfEquals
    ShellValue,    // check RegValueEquals; remove RegReplaceValueIfEquals
};

struct Trace {
    int position;
    TraceKind kind;
    const char* key;          // registry traces only, relative to HKEY_LOCAL_MACHINE
    const char* valueName;
    const char* expected;
    const char* replacement;  // ShellValue only
};

extern const Trace kTraces[kTraceCount];

// The pause after a successful kill, so the system can release the file.
inline constexpr int kKillPauseMs = 500;

// W + "\system32\", joined without normalisation (W may be empty).
std::string WormDirectory(const std::string& windowsDirectory);
// W + "\system32\" + "csrcs.exe".
std::string WormFilePath(const std::string& windowsDirectory);

}  // namespace quellix
