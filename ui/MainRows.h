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

// The top of row n (1..).
constexpr int RowTop(int n) { return kTop + kStep * (n - 1); }
// The closing sentence's and the removal button's top under rows rows.
constexpr int BottomTop(int rows) { return RowTop(rows + 1) + 16; }
// The main and the service panels' height, never less than the service
// column's, and the client area's.
constexpr int PanelHeight(int rows) { return std::max(BottomTop(rows) + 35, kServiceHeight); }
constexpr int ClientHeight(int rows) { return kToolBarHeight + PanelHeight(rows); }

// The rows laid out for a screen.
struct Layout {
    int step;           // between two rows' tops
    int bottomTop;      // the closing sentence's and the removal button's top
    int contentHeight;  // the main panel's whole column
    int panelHeight;    // both panels as shown: less than a column when it scrolls
    int scrollBar;      // the width a scroll bar takes

    int RowTop(int n) const { return kTop + step * (n - 1); }
    bool Scrolls() const { return panelHeight < contentHeight; }
    bool ServiceScrolls() const { return panelHeight < kServiceHeight; }
    int MainWidth() const { return kMainWidth + (Scrolls() ? scrollBar : 0); }
    int ServiceWidth() const { return kServiceWidth + (ServiceScrolls() ? scrollBar : 0); }
    int ClientWidth() const { return MainWidth() + ServiceWidth(); }
    int ClientHeight() const { return kToolBarHeight + panelHeight; }
};

// rows rows in a window whose client area may be at most roomPx pixels high
// at dpi, where a scroll bar is scrollBar wide (at 96 dpi); roomPx 0 or
// less: no limit, the places above.
Layout Fitted(int rows, int dpi, int roomPx, int scrollBar = 0);

}  // namespace quellix::main_rows
