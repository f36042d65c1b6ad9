#include "ConsoleRun.h"

#include <exception>

#include "CommandLine.h"
#include "Error.h"
#include "Removal.h"
#include "Scan.h"
#include "Traces.h"

namespace quellix::console {
namespace {

constexpr const char* kProgram = "QuellixCmd: ";

std::string Field(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = '?';
    return text;
}

class Run {
public:
    Run(const CommandLine& line, HostProbe& probe, ConsoleSystem& system)
        : line_(line), probe_(probe), system_(system) {}

    ExitStatus Go() {
        std::string error;
        // Nothing is scanned or changed for a run whose line could not be logged.
        if (line_.log && !system_.CheckLog(line_.logFile, error)) return Fail(error, false);
        // Held to the end of the run, so that the log lists removals in the
        // order they ran.
        if (line_.remove && !system_.LockRemovals(error)) return Fail(error, true);
        struct Unlock {
            ConsoleSystem* locked;
            ~Unlock() {
                if (locked) locked->UnlockRemovals();
            }
        } unlock{line_.remove ? &system_ : nullptr};

        time_ = system_.UtcTime();
        try {
            before_ = ScanTraces(probe_, kWormProcess);
        } catch (const AppError& e) {
            return Fail(std::string("the scan stopped: ") + e.what(), true);
        }
        after_ = before_;
        if (line_.remove) {
            try {
                RemoveFoundTracesIn(probe_, after_, [this](int32_t ms) { system_.Pause(ms); });
            } catch (const AppError& e) {
                // What the earlier steps removed stays marked; the step that
                // stopped leaves its trace found.
                system_.Err(std::string(kProgram) + "the removal stopped: " + e.what());
            }
        }
        const ExitStatus status = StatusOf(before_, after_, line_.remove);
        if (!line_.quiet) {
            for (const auto& text : TraceLines(before_, after_, line_.remove, probe_.GetWindowsDirectoryPath()))
                system_.Out(text);
            system_.Out(SignatureLine(before_, after_, line_.remove));
        }
        if (line_.log && !system_.AppendLog(line_.logFile, Line(status), error)) {
            system_.Err(kProgram + error);
            return ExitStatus::CouldNotRun;
        }
        return status;
    }

private:
    std::string Line(ExitStatus status) const {
        return LogLine(time_, system_.ComputerName(), system_.UserName(), before_, after_, status);
    }

    // Status 5; the log, when it can be written, says so too.
    ExitStatus Fail(const std::string& error, bool logIt) {
        system_.Err(kProgram + error);
        if (time_.empty()) time_ = system_.UtcTime();
        std::string logError;
        if (logIt && line_.log && !system_.AppendLog(line_.logFile, Line(ExitStatus::CouldNotRun), logError))
            system_.Err(kProgram + logError);
        return ExitStatus::CouldNotRun;
    }

    const CommandLine& line_;
    HostProbe& probe_;
    ConsoleSystem& system_;
    std::string time_;
    std::string before_;
    std::string after_;
};

}  // namespace

std::string LogLine(const std::string& utcTime, const std::string& computer, const std::string& user,
                    const std::string& before, const std::string& after, ExitStatus status) {
    const char tab = '\t';
    return Field(utcTime) + tab + Field(computer) + tab + Field(user) + tab + Field(before) + tab + Field(after) +
           tab + std::to_string(static_cast<int>(status));
}

ExitStatus RunConsole(const std::vector<std::string>& args, HostProbe& probe, ConsoleSystem& system) {
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(args, line, error)) {
        system.Err(kProgram + error);
        for (const auto& text : UsageLines()) system.Err(text);
        return ExitStatus::BadCommandLine;
    }
    if (line.usage) {
        for (const auto& text : UsageLines()) system.Out(text);
        return ExitStatus::NoTrace;
    }
    try {
        return Run(line, probe, system).Go();
    } catch (const std::exception& e) {
        system.Err(kProgram + std::string(e.what()));
        return ExitStatus::CouldNotRun;
    }
}

}  // namespace quellix::console
