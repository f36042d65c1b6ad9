#pragma once
// Fonts and text fitting. Every font a control draws with is made by FontAt
// from its description at 96 dpi and kept for the run (the program uses a
// handful), so none is ever deleted. Where font hinting at a scaled size
// makes a text wider or taller than its scaled box, the text may be drawn up
// to a tenth (at least a pixel) smaller rather than be cut: FitFont finds by
// how much, for every control that fits a text.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "Color.h"

namespace quellix::ui {

struct Font {
    std::string face = "MS Sans Serif";
    int height = -11;  // pixels at 96 dpi; negative: character height
    bool bold = false;
    bool italic = false;
    bool underline = false;
    COLORREF color = SysColor(COLOR_WINDOWTEXT);
    BYTE charset = DEFAULT_CHARSET;

    bool operator==(const Font& other) const;
};

// The GDI font of a description at a resolution, fit pixels smaller; one
// per distinct result, made on first use and kept for the run.
HFONT FontAt(const Font& font, int dpi, int fit = 0);
// The font made bold (for tables of controls).
Font Bold(Font font = {});

// A font's height with fit pixels taken off, and how many may be.
int FittedHeight(int height, int fit);
int MostFit(int height);
// The fewest pixels, 0 up to MostFit(height), to take off a font of height
// (at its resolution) for fits to hold; none when it holds at none.
std::optional<int> FitFont(int height, const std::function<bool(int fit)>& fits);

}  // namespace quellix::ui
