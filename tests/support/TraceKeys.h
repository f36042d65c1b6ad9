#pragma once
// The worm's registry keys under HKEY_LOCAL_MACHINE, written out here rather
// than taken from the trace table, so that a wrong key in the table fails.
#include <string>

namespace quellix::testing {
inline const std::string kPolicyRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run";
inline const std::string kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline const std::string kRunServices = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices";
inline const std::string kWinlogon = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
}  // namespace quellix::testing
