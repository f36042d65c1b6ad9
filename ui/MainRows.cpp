#include "MainRows.h"

#include "Dpi.h"

namespace quellix::main_rows {

Layout Fitted(int rows, int dpi, int roomPx, int scrollBar) {
    Layout layout = AtStep(rows, kStep);
    layout.scrollBar = scrollBar;
    if (roomPx <= 0 || ui::Scale(layout.ClientHeight(), dpi) <= roomPx) return layout;
    // The most client height at 96 dpi that scales into the room.
    int room = roomPx * ui::kBaseDpi / dpi + 1;
    while (room > 0 && ui::Scale(room, dpi) > roomPx) --room;
    int step = kStep;
    while (step > kHeight && AtStep(rows, step).ClientHeight() > room) --step;
    layout = AtStep(rows, step);
    layout.scrollBar = scrollBar;
    if (layout.ClientHeight() > room) layout.panelHeight = std::max(room - kToolBarHeight, 0);
    return layout;
}

}  // namespace quellix::main_rows
