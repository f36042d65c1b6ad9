#pragma once
// Where the main window's result rows lie, at 96 dpi: one row per trace, 40
// apart from 48 down; the closing sentences, the countdown and the removal
// button sit under the last row, and the panels end under them. The window
// and its tests take the places from here.
namespace quellix::main_rows {

inline constexpr int kTop = 48;
inline constexpr int kStep = 40;
inline constexpr int kHeight = 32;
inline constexpr int kTallHeight = 49;  // three lines
inline constexpr int kToolBarHeight = 44;

// The top of row n (1..).
constexpr int RowTop(int n) { return kTop + kStep * (n - 1); }
// The closing sentence's and the removal button's top under rows rows.
constexpr int BottomTop(int rows) { return RowTop(rows + 1) + 16; }
// The main and the service panels' height, and the client area's.
constexpr int PanelHeight(int rows) { return BottomTop(rows) + 35; }
constexpr int ClientHeight(int rows) { return kToolBarHeight + PanelHeight(rows); }

}  // namespace quellix::main_rows
