#pragma once
// The console program's exit statuses, and the one ranking of them that a
// fleet's worst status follows (the PsExec recipe and /summary use it).
#include "RunStatus.h"

namespace quellix::console {

// The statuses themselves are the engine's: the window program's event for
// a removal takes the same numbers.
using quellix::ExitStatus;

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
