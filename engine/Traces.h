#pragma once
// The traces of the worm, in signature order: one descriptor each, from which
// the signature, the scan, the removal, the verdict and both front ends take
// what they need. All registry keys lie under HKEY_LOCAL_MACHINE.
#include <cstdint>
#include <iterator>
#include <string>

namespace quellix {

inline constexpr const char* kWormProcess = "csrcs.exe";
inline constexpr const char* kWormFile = "csrcs.exe";
inline constexpr const char* kSystemSubdir = "\\system32\\";
inline constexpr const char* kLocalMachineHive = "HKEY_LOCAL_MACHINE";

// What a trace is; what each kind checks and removes lives in TraceKinds.cpp.
enum class TraceKind {
    Process,       // the worm's process running
    File,          // the worm's file in system32
    RunValue,      // an autostart value holding the worm's path
    ShellValue,    // Winlogon's Shell with the worm appended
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
    const char* expected;     // the data the worm writes
    const char* replacement;  // ShellValue only: the data the removal restores
    int32_t helpTopic;        // the context number of its page in Quellix.chm
};

namespace trace_keys {
inline constexpr const char* kPolicyRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run";
inline constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunServices = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices";
inline constexpr const char* kWinlogon = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
inline constexpr const char* kCsrcsPath = "C:\\WINDOWS\\system32\\csrcs.exe";
inline constexpr const char* kCftmPath = "C:\\WINDOWS\\system32\\cftm.exe";
}  // namespace trace_keys

inline constexpr Trace kTraces[] = {
    {kProcessTrace, TraceKind::Process, nullptr, nullptr, nullptr, nullptr, 4},
    {kFileTrace, TraceKind::File, nullptr, nullptr, nullptr, nullptr, 5},
    {kPolicyRunCsrcsTrace, TraceKind::RunValue, trace_keys::kPolicyRun, "csrcs", trace_keys::kCsrcsPath, nullptr, 6},
    {kPolicyRunCftmTrace, TraceKind::RunValue, trace_keys::kPolicyRun, "cftm", trace_keys::kCftmPath, nullptr, 7},
    {kRunCftmTrace, TraceKind::RunValue, trace_keys::kRun, "cftm", trace_keys::kCftmPath, nullptr, 8},
    {kRunServicesCftmTrace, TraceKind::RunValue, trace_keys::kRunServices, "cftm", trace_keys::kCftmPath, nullptr, 9},
    {kShellTrace, TraceKind::ShellValue, trace_keys::kWinlogon, "Shell", "Explorer.exe csrcs.exe", "Explorer.exe", 10},
};

// The number of traces, which is the signature's length.
inline constexpr int kTraceCount = static_cast<int>(std::size(kTraces));

// The trace at position (1..kTraceCount).
inline const Trace& TraceAt(int position) { return kTraces[position - 1]; }

// A registry trace's key as the user sees it: "HKEY_LOCAL_MACHINE\" + key.
std::string FullKeyPath(const Trace& trace);

// The pause after a successful kill, so the system can release the file.
inline constexpr int kKillPauseMs = 500;

// W + "\system32\", joined without normalisation (W may be empty).
std::string WormDirectory(const std::string& windowsDirectory);
// W + "\system32\" + "csrcs.exe".
std::string WormFilePath(const std::string& windowsDirectory);

}  // namespace quellix
