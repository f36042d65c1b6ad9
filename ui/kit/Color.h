#pragma once
// Colours as the controls state them, and the brushes that paint them.
#include <windows.h>

namespace quellix::ui {

// Colours: plain RGB, a system colour (SysColor(COLOR_BTNFACE)) or "the parent's".
constexpr COLORREF SysColor(int index) { return 0x80000000u | static_cast<COLORREF>(index); }
inline constexpr COLORREF kParentColor = 0x40000000u;
COLORREF ResolveColor(COLORREF color);

// The rectangle filled, or framed one pixel wide, in a colour.
void FillSolid(HDC dc, const RECT& rect, COLORREF color);
void FrameSolid(HDC dc, const RECT& rect, COLORREF color);

// The brush a control hands the system for its face (WM_CTLCOLOR*): made
// again only when the colour changes, deleted with its owner.
class SolidBrush {
public:
    SolidBrush() = default;
    ~SolidBrush();
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;

    HBRUSH Of(COLORREF color);

private:
    HBRUSH brush_ = nullptr;
    COLORREF color_ = 0;
};

}  // namespace quellix::ui
