/*
 * Keeps one cached high-contrast flag and swaps fixed colours for system ones while it is set. The
 * first question reads the mode, from the installed query or else the system; later ones use the
 * cache until ReadHighContrast runs again.
 */
#include "Contrast.h"

namespace quellix::ui {

namespace {
std::function<bool()>& Query() {
    static std::function<bool()> query;
    return query;
}

bool SystemHighContrast() {
    HIGHCONTRASTA contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

// -1 until first read.
int& Mode() {
    static int mode = -1;
    return mode;
}
}  // namespace

void ReadHighContrast() { Mode() = (Query() ? Query()() : SystemHighContrast()) ? 1 : 0; }

bool HighContrast() {
    if (Mode() < 0) ReadHighContrast();
    return Mode() == 1;
}

void SetHighContrastQuery(std::function<bool()> query) {
    // The mode is read at once, or the cache would still hold the former source's answer.
    Query() = std::move(query);
    ReadHighContrast();
}

COLORREF ContrastColor(COLORREF fixed, Paint use) {
    if (!HighContrast()) return fixed;
    switch (use) {
    case Paint::Window:
        return GetSysColor(COLOR_WINDOW);
    case Paint::WindowText:
        return GetSysColor(COLOR_WINDOWTEXT);
    case Paint::ButtonFace:
        return GetSysColor(COLOR_BTNFACE);
    case Paint::ButtonText:
        return GetSysColor(COLOR_BTNTEXT);
    case Paint::GrayText:
        return GetSysColor(COLOR_GRAYTEXT);
    case Paint::HotLight:
        return GetSysColor(COLOR_HOTLIGHT);
    }
    // Reached just for a value outside the enum, since the listed cases return.
    return fixed;
}

}  // namespace quellix::ui
