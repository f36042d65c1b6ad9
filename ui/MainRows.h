#pragma once
// Where the main window's result rows lie, at 96 dpi: one row per trace, 40
// apart from 48 down; the closing sentences, the countdown and the removal
// button sit under the last row, and the panels end under them. The window
// and its tests take the places from here.
//
// Where that window would not fit the work area of its monitor, the rows
// come closer, down to a sentence's two lines; when even that does not fit,
// the panels take the room there is and scroll, each made wider by its
// scroll bar so that what it holds keeps its width (Fitted).
#include <algorithm>

namespace quellix::main_rows {

inline constexpr int kTop = 48;
inline constexpr int kStep = 40;
inline constexpr int kHeight = 32;
inline constexpr int kTallHeight = 49;  // three lines
inline constexpr int kToolBarHeight = 44;
inline constexpr int kMainWidth = 463;
inline constexpr int kServiceWidth = 200;
inline constexpr int kServiceHeight = 379;  // the service column's panels, whole

// The rows laid out for a screen.
struct Layout {
    int step;           // between two rows' tops
    int bottomTop;      // the closing sentence's and the removal button's top
    int contentHeight;  // the main panel's whole column
    int panelHeight;    // both panels as shown: less than a column when it scrolls
    int scrollBar;      // the width a scroll bar takes

    constexpr int RowTop(int n) const { return kTop + step * (n - 1); }
    constexpr bool Scrolls() const { return panelHeight < contentHeight; }
    constexpr bool ServiceScrolls() const { return panelHeight < kServiceHeight; }
    constexpr int MainWidth() const { return kMainWidth + (Scrolls() ? scrollBar : 0); }
    constexpr int ServiceWidth() const { return kServiceWidth + (ServiceScrolls() ? scrollBar : 0); }
    constexpr int ClientWidth() const { return MainWidth() + ServiceWidth(); }
    constexpr int ClientHeight() const { return kToolBarHeight + panelHeight; }
};

// rows rows step apart: the closing sentence 16 below the last row's step,
// and never over the last row's sentence, which may take three lines; the
// panels never less high than the service column.
constexpr Layout AtStep(int rows, int step) {
    const int last = kTop + step * (rows - 1);
    const int bottomTop = std::max(last + step + 16, last + kTallHeight);
    return {step, bottomTop, bottomTop + 35, std::max(bottomTop + 35, kServiceHeight), 0};
}

// The places at the natural step: the top of row n (1..), the closing
// sentence's and the removal button's top under rows rows, the panels'
// height and the client area's.
constexpr int RowTop(int n) { return kTop + kStep * (n - 1); }
constexpr int BottomTop(int rows) { return AtStep(rows, kStep).bottomTop; }
constexpr int PanelHeight(int rows) { return AtStep(rows, kStep).panelHeight; }
constexpr int ClientHeight(int rows) { return AtStep(rows, kStep).ClientHeight(); }

// rows rows in a window whose client area may be at most roomPx pixels high
// at dpi, where a scroll bar is scrollBar wide (at 96 dpi); roomPx 0 or
// less: no limit, the places above.
Layout Fitted(int rows, int dpi, int roomPx, int scrollBar = 0);

}  // namespace quellix::main_rows
