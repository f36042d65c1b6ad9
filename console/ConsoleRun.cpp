#include "ConsoleRun.h"

#include <exception>

#include "CommandLine.h"
#include "Error.h"
#include "Removal.h"
#include "Scan.h"
#include "Summary.h"
#include "Traces.h"

namespace quellix::console {
namespace {

constexpr const char* kProgram = "QuellixCmd: ";

class Run {
public:
    Run(const CommandLine& line, HostProbe& probe, ConsoleSystem& system)
        : line_(line), probe_(probe), system_(system) {
        run_.removeAsked = line.remove;
    }

    // The status says what happened to the machine; the log only records it.
    ExitStatus Go() {
        std::string error;
        // Held to the end of the run, so that the log lists removals in the
        // order they ran.
        if (line_.remove && !system_.LockRemovals(error)) return Finish(Failed(error));
        struct Unlock {
            ConsoleSystem* locked;
            ~Unlock() {
                if (locked) locked->UnlockRemovals();
            }
        } unlock{line_.remove ? &system_ : nullptr};
        return Finish(ScanAndRemove());
    }

private:
    ExitStatus ScanAndRemove() {
        run_.utcTime = system_.UtcTime();
        try {
            const Findings found = FindTraces(probe_, kWormProcess);
            run_.before = found.signature;
            // Where each trace was found: the line names the native view.
            for (int position = 1; position <= kTraceCount; ++position) {
                run_.nativeView[position - 1] = found.FoundInNativeView(position);
                run_.otherType[position - 1] = found.OtherTypeAt(position);
            }
        } catch (const AppError& e) {
            return Failed(std::string("the scan stopped: ") + e.what());
        }
        run_.after = run_.before;
        if (line_.remove) {
            try {
                RemoveFoundTracesIn(probe_, run_.after, [this](int32_t ms) { system_.Pause(ms); });
            } catch (const AppError& e) {
                // What the earlier steps removed stays marked; the step that
                // stopped leaves its trace found.
                system_.Err(std::string(kProgram) + "the removal stopped: " + e.what());
            }
        }
        run_.windowsDirectory = probe_.GetWindowsDirectoryPath();
        return StatusOf(run_.before, run_.after, run_.removeAsked);
    }

    // Status 5: nothing was scanned or changed.
    ExitStatus Failed(const std::string& error) {
        system_.Err(kProgram + error);
        run_.error = error;
        run_.before.clear();
        run_.after.clear();
        return ExitStatus::CouldNotRun;
    }

    // The log line, then the output, which tells whether the line was
    // written, then the event. A log that cannot take its line costs the
    // run nothing but a line on standard error, and the output and the
    // event say so.
    ExitStatus Finish(ExitStatus status) {
        run_.status = status;
        if (run_.utcTime.empty()) run_.utcTime = system_.UtcTime();
        // The JSON document, the log and the event name the machine.
        run_.computer = system_.ComputerName();
        run_.user = system_.UserName();
        run_.computerUtf8 = system_.ComputerNameUtf8();
        run_.userUtf8 = system_.UserNameUtf8();
        const std::string logLine = LogLine(run_);
        if (line_.log) {
            run_.logAsked = true;
            run_.logged = system_.AppendLog(line_.logFile, logLine, run_.logError);
            if (!run_.logged) system_.Err(kProgram + run_.logError);
        }
        const std::string json =
            JsonDocument(run_, [this](const std::string& ansi) { return system_.Utf8OfAnsi(ansi); });
        if (!line_.quiet) {
            if (line_.json) {
                system_.Out(json);
            } else if (status != ExitStatus::CouldNotRun) {
                for (const auto& text : TraceLines(run_)) system_.Out(text);
                system_.Out(SignatureLine(run_));
            }
        }
        system_.Flush();
        // The line as it would be logged, with or without /log, why the log
        // did not take it, and the document as /json gives it.
        std::string description = logLine + "\r\n";
        if (!run_.logError.empty()) description += run_.logError + "\r\n";
        system_.WriteEvent(status, description + json);
        return status;
    }

    const CommandLine& line_;
    HostProbe& probe_;
    ConsoleSystem& system_;
    RunResult run_;
};

// /summary: reads the logs, and scans, changes, logs and reports nothing.
ExitStatus Summarize(const CommandLine& line, ConsoleSystem& system) {
    const std::string shown = system.AnsiOfUtf8(Echoed(line.summaryPath));
    std::vector<LogFileText> files;
    if (system.ReadLogs(line.summaryPath, files) == LogPath::Missing) {
        system.Err(kProgram + std::string("/summary ") + shown + ": there is no such file or folder");
        for (const auto& text : UsageLines()) system.Err(text);
        return ExitStatus::BadCommandLine;
    }
    const FleetSummary summary = SummarizeLogs(files);
    if (!line.quiet)
        for (const auto& text : summary.machines) system.Out(text);
    for (const auto& text : summary.problems) system.Err(kProgram + text);
    if (summary.machines.empty()) system.Err(kProgram + std::string("no machine's line in ") + shown);
    return summary.status;
}

}  // namespace

ExitStatus RunConsole(const std::vector<std::string>& args, HostProbe& probe, ConsoleSystem& system) {
    CommandLine line;
    std::string error;
    ExitStatus status = ExitStatus::NoTrace;
    if (!ParseCommandLine(args, line, error)) {
        system.Err(kProgram + system.AnsiOfUtf8(error));
        for (const auto& text : UsageLines()) system.Err(text);
        status = ExitStatus::BadCommandLine;
    } else if (line.usage) {
        for (const auto& text : UsageLines()) system.Out(text);
    } else if (line.version) {
        system.Out(VersionLine());
    } else {
        try {
            status = line.summary ? Summarize(line, system) : Run(line, probe, system).Go();
        } catch (const std::exception& e) {
            system.Err(kProgram + std::string(e.what()));
            status = ExitStatus::CouldNotRun;
        }
    }
    system.Flush();
    return status;
}

}  // namespace quellix::console
