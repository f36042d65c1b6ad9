#pragma once
// The run's log line, appended to a file that other machines may write at
// the same time (a file on a share). On the NT family the file is opened for
// appending only, so a share can grant computers "Create files / Append
// data" and no right to change what is there, and it is shared for reading
// and writing: every writer's line is one write that Windows puts whole at
// the end, so writers never wait for each other. Only a program that opened
// the file without sharing writing is waited for. The log never follows a
// link: a symbolic link, a junction or a second name of another file is
// refused, and a link to nothing creates nothing. The 9x family, which has
// neither the append right nor links, opens it for writing alone.
#include <cstdint>
#include <string>

namespace quellix::console {

// How long a writer waits for a program that holds the log without sharing it.
inline constexpr uint32_t kLogRetryMs = 10000;

// The most a line may take: one sector, the smallest there is, so that the
// write is one block that Windows appends whole.
inline constexpr size_t kLogBlockMax = 512;

struct LogResult {
    bool ok = false;
    bool busy = false;        // still taken by another program when the time was up
    bool folder = false;      // the path names a folder
    bool noDrive = false;     // the path's drive letter names no drive
    bool link = false;        // a symbolic link or a junction, or a link to nothing
    bool moreNames = false;   // a file with more than one name (a hard link)
    unsigned long systemError = 0;
};

// Appends text (at most kLogBlockMax bytes) at the end of the file named in
// UTF-8, creating it when missing.
LogResult AppendToLogFile(const std::string& path, const std::string& text, uint32_t retryMs = kLogRetryMs);

// "the log line was not written to FILE: ..." in one line; shownPath is the
// path as it may be printed.
std::string LogErrorText(const std::string& shownPath, const LogResult& result, uint32_t retryMs = kLogRetryMs);

// The one write of a line, through the open handle (WriteFile). A file of
// its own, so that a test build of the program can link a slower one.
bool WriteLogBlock(void* file, const char* data, unsigned long size, unsigned long* written);

}  // namespace quellix::console
