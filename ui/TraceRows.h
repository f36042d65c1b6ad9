#pragma once
// What the main window's result rows say: the three sentences of every
// trace's row and the help topic its found sentence opens, one entry per
// trace in signature order.
#include <cstdint>
#include <vector>

#include "RichLabel.h"

namespace quellix {

struct TraceRow {
    std::vector<ui::Run> off;  // absent
    std::vector<ui::Run> on;   // found
    std::vector<ui::Run> del;  // removed
    int32_t topic;             // opened by a click on the found sentence
};

// Row n, 1 to kTraceCount.
const TraceRow& TraceRowOf(int n);

}  // namespace quellix
