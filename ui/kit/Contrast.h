#pragma once
// High contrast: while the system's high-contrast mode is on, every control
// draws with the system colours of what it paints instead of its own fixed
// ones. The rule lives here; the controls ask ContrastColor for each colour.
#include <windows.h>

#include <functional>

namespace quellix::ui {

// What a colour paints, and so which system colour replaces it.
enum class Paint {
    Window,      // backgrounds: forms, panels, labels, pictures, fields
    WindowText,  // text on them
    ButtonFace,
    ButtonText,  // a button's caption and border
    GrayText,    // disabled text
    HotLight,    // links
};

// The mode as last read (read on first use).
bool HighContrast();
// Reads the mode again; the forms call it on WM_SETTINGCHANGE and WM_SYSCOLORCHANGE.
void ReadHighContrast();
// Where the mode comes from: by default SPI_GETHIGHCONTRAST; tests set their
// own (an empty function restores the system's). The mode is read again.
void SetHighContrastQuery(std::function<bool()> query);

// The colour to draw with: fixed, or while high contrast is on the system
// colour of its use.
COLORREF ContrastColor(COLORREF fixed, Paint use);

}  // namespace quellix::ui
