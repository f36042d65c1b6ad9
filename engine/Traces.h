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

// The positions of the trace table, 1 to kTraceCount as in the signature.
inline constexpr int kProcessTrace = 1;          // csrcs.exe running
inline constexpr int kFileTrace = 2;             // csrcs.exe in system32
inline constexpr int kPolicyRunCsrcsTrace = 3;   // Policies\Explorer\Run, value csrcs
inline constexpr int kPolicyRunCftmTrace = 4;    // Policies\Explorer\Run, value cftm
inline constexpr int kRunCftmTrace = 5;          // Run, value cftm
inline constexpr int kRunServicesCftmTrace = 6;  // RunServices, value cftm
inline constexpr int kShellTrace = 7;            // Winlogon, value Shell

struct Trace {
    int position;
    TraceKind kind;
    const char* key;          // registry traces only, relative to HKEY_LOCAL_MACHINE
    const char* valueName;
    const char* expected;
    const char* replacement;  // ShellValue only
};

extern const Trace kTraces[kTraceCount];

// The trace at position (1..kTraceCount).
inline const Trace& TraceAt(int position) { return kTraces[position - 1]; }

// The pause after a successful kill, so the system can release the file.
inline constexpr int kKillPauseMs = 500;

// W + "\system32\", joined without normalisation (W may be empty).
std::string WormDirectory(const std::string& windowsDirectory);
// W + "\system32\" + "csrcs.exe".
std::string WormFilePath(const std::string& windowsDirectory);

}  // namespace quellix
