#include "MainRows.h"

#include <algorithm>

#include "Dpi.h"

namespace quellix::main_rows {

namespace {

// The closing sentence 16 below the last row's step, and never over the
// last row's sentence, which may take three lines.
Layout WithStep(int rows, int step) {
    const int last = kTop + step * (rows - 1);
    const int bottomTop = std::max(last + step + 16, last + kTallHeight);
    return {step, bottomTop, bottomTop + 35, std::max(bottomTop + 35, kServiceHeight), 0};
}

}  // namespace

Layout Fitted(int rows, int dpi, int roomPx, int scrollBar) {
    Layout layout = WithStep(rows, kStep);
    layout.scrollBar = scrollBar;
    if (roomPx <= 0 || ui::Scale(layout.ClientHeight(), dpi) <= roomPx) return layout;
    // The most client height at 96 dpi that scales into the room.
    int room = roomPx * ui::kBaseDpi / dpi + 1;
    while (room > 0 && ui::Scale(room, dpi) > roomPx) --room;
    int step = kStep;
    while (step > kHeight && WithStep(rows, step).ClientHeight() > room) --step;
    layout = WithStep(rows, step);
    layout.scrollBar = scrollBar;
    if (layout.ClientHeight() > room) layout.panelHeight = std::max(room - kToolBarHeight, 0);
    return layout;
}

}  // namespace quellix::main_rows
