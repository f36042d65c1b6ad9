/*
 * Scales places and picks picture drawings for a resolution, asked of the window where possible
 * and of the screen otherwise.
 */
#include "Dpi.h"

#include "RunTimeImports.h"

namespace quellix::ui {

// The far edges are scaled as sums, so a width can come out a pixel different: left 5, width 5 at
// 120 dpi gives 6 to 13, seven wide.
RECT ScalePlace(int left, int top, int width, int height, int dpi) {
    return RECT{Scale(left, dpi), Scale(top, dpi), Scale(left + width, dpi), Scale(top + height, dpi)};
}

int SystemDpi() {
    // Fixed for the session; asked once.
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSX) : kBaseDpi;
        if (screen) ReleaseDC(nullptr, screen);
        return value > 0 ? value : kBaseDpi;
    }();
    return dpi;
}

int WindowDpi(HWND window) {
    const auto getDpiForWindow = DynGetDpiForWindow.get();
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

int DrawnScaleIndex(int dpi) {
    // Cross-multiplied to stay in integers: 110 dpi gives 11000, above 9600 but not 12000, so
    // index 1.
    for (int k = 0; k < kDrawnScaleCount; ++k)
        if (dpi * 100 <= kDrawnScales[k] * kBaseDpi) return k;
    return kDrawnScaleCount - 1;
}

int DrawnSize(int size, int dpi) { return size * kDrawnScales[DrawnScaleIndex(dpi)] / 100; }

int DrawnResourceId(int id, int dpi) { return KIT_DRAWN_ID(id, DrawnScaleIndex(dpi)); }

}  // namespace quellix::ui
