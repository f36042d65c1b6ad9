#include "Traces.h"

namespace quellix {

namespace {
constexpr const char* kPolicyRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run";
constexpr const char* kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunServices = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices";
constexpr const char* kWinlogon = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr const char* kCsrcsPath = "C:\\WINDOWS\\system32\\csrcs.exe";
constexpr const char* kCftmPath = "C:\\WINDOWS\\system32\\cftm.exe";
}  // namespace

const Trace kTraces[kTraceCount] = {
    {kProcessTrace, TraceKind::Process, nullptr, nullptr, nullptr, nullptr},
    {kFileTrace, TraceKind::File, nullptr, nullptr, nullptr, nullptr},
    {kPolicyRunCsrcsTrace, TraceKind::RunValue, kPolicyRun, "csrcs", kCsrcsPath, nullptr},
    {kPolicyRunCftmTrace, TraceKind::RunValue, kPolicyRun, "cftm", kCftmPath, nullptr},
    {kRunCftmTrace, TraceKind::RunValue, kRun, "cftm", kCftmPath, nullptr},
    {kRunServicesCftmTrace, TraceKind::RunValue, kRunServices, "cftm", kCftmPath, nullptr},
    {kShellTrace, TraceKind::ShellValue, kWinlogon, "Shell", "Explorer.exe csrcs.exe", "Explorer.exe"},
};

std::string WormDirectory(const std::string& windowsDirectory) {
    return windowsDirectory + kSystemSubdir;
}

std::string WormFilePath(const std::string& windowsDirectory) {
    return WormDirectory(windowsDirectory) + kWormFile;
}

}  // namespace quellix
