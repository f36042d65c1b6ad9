#include "Summary.h"

#include <map>

#include "Ascii.h"

namespace quellix::console {
namespace {

constexpr size_t kFields = 6;

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// Any number of positions: a fleet's logs may come from versions with
// another number of traces.
bool IsSignature(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '3') return false;
    return true;
}

bool IsCode(const std::string& text) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// "2026-12-24T10:15:00Z": then times compare as text.
bool IsProgramTime(const std::string& text) {
    static const char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != sizeof kShape - 1) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (kShape[i] == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != kShape[i]) return false;
    return true;
}

struct Entry {
    std::string time;
    std::string line;
    int status = 0;
    size_t file = 0;  // which file it came from
};

// A whole line of the program (both signatures, or neither for a run that
// could not scan, and its status) or of the start-up script (a word of its
// own where the signature would be, and a code); false for anything else.
bool Read(const std::string& line, Entry& entry, std::string& computer) {
    const std::vector<std::string> fields = Split(line);
    if (fields.size() != kFields || fields[1].empty() || !IsCode(fields[5])) return false;
    const std::string& before = fields[3];
    const std::string& after = fields[4];
    const bool program = (IsSignature(before) && IsSignature(after)) || (before.empty() && after.empty());
    const bool script = !before.empty() && !IsSignature(before) && after.empty();
    if (!program && !script) return false;
    entry.time = fields[0];
    entry.line = line;
    entry.status = fields[5].size() > 4 ? 9999 : std::stoi(fields[5]);
    computer = fields[1];
    return true;
}

}  // namespace

FleetSummary SummarizeLogs(const std::vector<LogFileText>& files) {
    FleetSummary summary;
    std::map<std::string, Entry> last;  // by the name in small letters
    int worst = 0;
    for (size_t index = 0; index < files.size(); ++index) {
        const LogFileText& file = files[index];
        if (!file.read) {
            summary.problems.push_back("cannot read " + file.name + ": " + file.error);
            worst = WorstStatus(worst, static_cast<int>(ExitStatus::CouldNotRun));
            continue;
        }
        size_t unread = 0, firstUnread = 0, number = 0;
        for (size_t at = 0; at < file.text.size();) {
            ++number;
            const size_t end = file.text.find('\n', at);
            // A line without its line end was cut short while it was written.
            const bool whole = end != std::string::npos;
            std::string line = file.text.substr(at, whole ? end - at : std::string::npos);
            at = whole ? end + 1 : file.text.size();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (whole && line.empty()) continue;
            Entry entry;
            std::string computer;
            if (!whole || !Read(line, entry, computer)) {
                if (unread++ == 0) firstUnread = number;
                continue;
            }
            entry.file = index;
            Entry& kept = last[AsciiLowered(computer)];
            // A clock set back does not make a later line of the same file older.
            if (!kept.line.empty() && kept.file != index && IsProgramTime(kept.time) && IsProgramTime(entry.time) &&
                entry.time < kept.time)
                continue;
            kept = entry;
        }
        if (unread > 0)
            summary.problems.push_back(
                file.name + ": " +
                (unread == 1 ? "line " + std::to_string(firstUnread) + " is no whole log line"
                             : std::to_string(unread) + " lines (the first: line " + std::to_string(firstUnread) +
                                   ") are no whole log lines") +
                "; left out");
    }
    for (const auto& [name, entry] : last) {
        summary.machines.push_back(entry.line);
        worst = WorstStatus(worst, entry.status);
    }
    if (last.empty()) worst = WorstStatus(worst, static_cast<int>(ExitStatus::CouldNotRun));
    // Codes beyond the program's own rank as 5 and are reported so.
    summary.status = StatusRank(worst) == StatusRank(ExitStatus::CouldNotRun) ? ExitStatus::CouldNotRun
                                                                               : static_cast<ExitStatus>(worst);
    return summary;
}

}  // namespace quellix::console
