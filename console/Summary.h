#pragma once
// /summary: the fleet's state from its logs, one line per machine, and the
// worst status among them. It reads; it scans and changes nothing.
#include <string>
#include <vector>

#include "ExitStatus.h"

namespace quellix::console {

// One log file as read: its name as it may be printed (ANSI code page), and
// its bytes, or why it could not be read.
struct LogFileText {
    std::string name;
    bool read = false;
    std::string text;
    std::string error;  // when not read, in words
};

struct FleetSummary {
    // Per machine, by its name (ASCII letters in any case are one machine),
    // in name order: the last line it left, as the log holds it (six
    // tab-separated fields: time, computer, user, signatures before and
    // after, status).
    std::vector<std::string> machines;
    // One line each: a file that could not be read, and a file's lines that
    // are no whole log line (torn by a write cut short, or not a log's).
    std::vector<std::string> problems;
    // The worst of the machines' statuses. A line of the start-up script
    // for a program that could not start counts its code, which ranks as 5;
    // so does a file that could not be read. No machine at all: 5.
    ExitStatus status = ExitStatus::NoTrace;
};

// The files in the order they were listed. Within a file a later line is a
// later run; across files, where both times are the program's (ISO 8601
// UTC), the later time wins, otherwise the file read later.
FleetSummary SummarizeLogs(const std::vector<LogFileText>& files);

}  // namespace quellix::console
