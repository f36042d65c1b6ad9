#pragma once
// The run's log line, appended to a file that other machines may write at
// the same time (a file on a share). A writer opens the file with writing
// shut out for the others; a writer that finds it taken retries for a while.
#include <cstdint>
#include <string>

namespace quellix::console {

// How long a writer waits for the others to finish with the log.
inline constexpr uint32_t kLogRetryMs = 10000;

struct LogResult {
    bool ok = false;
    bool busy = false;            // still taken by another writer when the time was up
    unsigned long systemError = 0;
};

// Opens the file (creating it when missing) as a writer would, and closes it.
LogResult CheckLogFile(const std::string& path, uint32_t retryMs = kLogRetryMs);

// Appends text at the end of the file, whole or not at all: a write that
// falls short is cut off again.
LogResult AppendToLogFile(const std::string& path, const std::string& text, uint32_t retryMs = kLogRetryMs);

// "cannot write the log FILE: ..." in one line.
std::string LogErrorText(const std::string& path, const LogResult& result, uint32_t retryMs = kLogRetryMs);

}  // namespace quellix::console
