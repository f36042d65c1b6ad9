#pragma once
// Resolution. Places, sizes and fonts given in pixels are stated at 96 dots
// per inch and applied at the window's resolution by one rule, Scale; at 96
// nothing moves. Pictures come drawn for a few scales and are shown in the
// drawing nearest at or above the window's, never stretched.
#include <windows.h>

#include "DrawnResources.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace quellix::ui {

inline constexpr int kBaseDpi = 96;

// A value stated at 96 dpi, at dpi.
inline int Scale(int value, int dpi) { return MulDiv(value, dpi, kBaseDpi); }

// A place stated at 96 dpi, at dpi: each edge by the rule, so that places
// that meet at 96 dpi meet at every resolution.
RECT ScalePlace(int left, int top, int width, int height, int dpi);

// The screen's resolution as its device context reports it (the system's).
int SystemDpi();

// The resolution of the window's monitor where the system tells it per
// window (GetDpiForWindow, Windows 10), else the system's. Looked up at run
// time: older systems, the 9x family among them, lack it.
int WindowDpi(HWND window);

// The scales, in percent, that pictures are drawn for. The drawing of a
// bitmap resource id for kDrawnScales[k] is resource KIT_DRAWN_ID(id, k)
// (DrawnResources.h).
inline constexpr int kDrawnScales[] = {100, 125, 150, 200};
inline constexpr int kDrawnScaleCount = sizeof kDrawnScales / sizeof kDrawnScales[0];

// The drawing for dpi: the nearest scale at or above it, or the largest.
int DrawnScaleIndex(int dpi);
// A picture's size stated at 100 %, in its drawing for dpi.
int DrawnSize(int size, int dpi);
// The resource number of the drawing of id for dpi (ReadBitmapResource
// finds it whatever its type).
int DrawnResourceId(int id, int dpi);

}  // namespace quellix::ui
