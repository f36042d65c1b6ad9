/*
 * Builds the key and file paths of the traces, and checks at compile time that row i holds
 * position i + 1, which TraceAt relies on when it indexes the table.
 */
#include "Traces.h"

namespace quellix {

namespace {
// The table's positions are its order: 1, 2, ... without a gap.
constexpr bool InPositionOrder() {
    for (int i = 0; i < kTraceCount; ++i)
        if (kTraces[i].position != i + 1) return false;
    return true;
}
static_assert(InPositionOrder(), "each trace's position is its place in the table");
}  // namespace

std::string FullKeyPath(const Trace& trace) {
    // A null key, as in the process and file rows, leaves just the hive and a backslash.
    return std::string(kLocalMachineHive) + "\\" + (trace.key ? trace.key : "");
}

std::string WormDirectory(const std::string& windowsDirectory) {
    return windowsDirectory + kSystemSubdir;
}

std::string WormFilePath(const std::string& windowsDirectory) {
    return WormDirectory(windowsDirectory) + kWormFile;
}

}  // namespace quellix
