#pragma once
// The console program's exit statuses, and the one ranking of them that a
// fleet's worst status follows (the PsExec recipe and /summary use it).
namespace quellix::console {

enum class ExitStatus : int {
    NoTrace = 0,         // no trace was found
    Found = 1,           // traces were found, nothing was changed (no /remove)
    Removed = 2,         // every trace found was removed
    StillFound = 3,      // after /remove a trace is still there
    BadCommandLine = 4,  // nothing was scanned or changed
    CouldNotRun = 5,     // the lock was held too long or the scan stopped; nothing was changed
    RestartNeeded = 6,   // every trace found was removed or is removed at the next restart, and some is
};

// How bad a status is for a fleet, higher worse: 3 > 5 > 6 > 2 > 1 > 0. A
// run that left a trace is worst; one that could not run says nothing of
// the machine, which may still be infected; a restart still to come is
// worse than done. Any other code (4, or one the system gave a program that
// did not run as asked) ranks as 5.
inline int StatusRank(int status) {
    switch (status) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 6: return 3;
    case 3: return 5;
    default: return 4;
    }
}

// The worse of two statuses by StatusRank; of two that rank alike, the first.
inline int WorstStatus(int a, int b) { return StatusRank(b) > StatusRank(a) ? b : a; }

inline int StatusRank(ExitStatus status) { return StatusRank(static_cast<int>(status)); }
inline ExitStatus WorstStatus(ExitStatus a, ExitStatus b) {
    return static_cast<ExitStatus>(WorstStatus(static_cast<int>(a), static_cast<int>(b)));
}

}  // namespace quellix::console
