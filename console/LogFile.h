#pragma once
// The run's log line, appended to a file that other machines may write at
// the same time (a file on a share). The file is opened for appending only,
// so a share can grant computers "Create files / Append data" and no right to
// change what is there; writing is shut out for the others while a line is
// written, and a writer that finds it taken retries for a while.
#include <cstdint>
#include <string>

namespace quellix::console {

// How long a writer waits for the others to finish with the log.
inline constexpr uint32_t kLogRetryMs = 10000;

struct LogResult {
    bool ok = false;
    bool busy = false;        // still taken by another program when the time was up
    bool folder = false;      // the path names a folder
    bool noDrive = false;     // the path's drive letter names no drive
    unsigned long systemError = 0;
};

// Appends text at the end of the file named in UTF-8, creating it when
// missing. A write that falls short is cut off again where the rights
// allow it (an append-only share does not).
LogResult AppendToLogFile(const std::string& path, const std::string& text, uint32_t retryMs = kLogRetryMs);

// "the log line was not written to FILE: ..." in one line; shownPath is the
// path as it may be printed.
std::string LogErrorText(const std::string& shownPath, const LogResult& result, uint32_t retryMs = kLogRetryMs);

}  // namespace quellix::console
