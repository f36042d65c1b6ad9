/*
 * Resolves stated colours and paints with solid brushes; the helpers make one per call, while
 * SolidBrush keeps its last.
 */
#include "Color.h"

namespace quellix::ui {

COLORREF ResolveColor(COLORREF color) {
    // The top bit marks a system colour, its index in the low byte: 0x8000000F looks up index 15.
    if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
    return color;
}

void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

SolidBrush::~SolidBrush() {
    if (brush_) DeleteObject(brush_);
}

HBRUSH SolidBrush::Of(COLORREF color) {
    if (!brush_ || color_ != color) {
        // A handle returned for the earlier colour is dead from here on.
        if (brush_) DeleteObject(brush_);
        brush_ = CreateSolidBrush(color);
        color_ = color;
    }
    return brush_;
}

}  // namespace quellix::ui
