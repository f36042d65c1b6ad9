/*
 * Turns font descriptions into shared GDI fonts and searches for the smallest reduction that makes
 * a text fit. SharedFont looks a LOGFONTA up by its bytes, so equal requests return one handle,
 * which callers must not delete.
 */
#include "Fonts.h"

#include <cstring>
#include <map>

#include "Dpi.h"
#include "Text.h"

namespace quellix::ui {

bool Font::operator==(const Font& o) const {
    return EqualIgnoringAsciiCase(face, o.face) && height == o.height && bold == o.bold && italic == o.italic &&
           underline == o.underline && color == o.color && charset == o.charset;
}

namespace {
HFONT SharedFont(const LOGFONTA& lf) {
    static std::map<std::string, HFONT> fonts;
    // Compared as bytes: the face lies in a zeroed name field.
    const std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    HFONT& font = fonts[key];
    // A failed creation leaves null in the map, so the next request tries again.
    if (!font) font = CreateFontIndirectA(&lf);
    return font;
}
}  // namespace

HFONT FontAt(const Font& font, int dpi, int fit) {
    LOGFONTA lf{};
    // Scaled first, then fitted: -11 at 120 dpi becomes -14, and fit 1 makes it -13.
    lf.lfHeight = FittedHeight(Scale(font.height, dpi), fit);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfCharSet = font.charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    // One byte short of the field, so a long name is cut and the zeroed last byte ends it.
    std::strncpy(lf.lfFaceName, font.face.c_str(), LF_FACESIZE - 1);
    return SharedFont(lf);
}

Font Bold(Font font) {
    font.bold = true;
    return font;
}

int FittedHeight(int height, int fit) { return height < 0 ? height + fit : height - fit; }

int MostFit(int height) {
    const int magnitude = height < 0 ? -height : height;
    // Height -25 allows 2 pixels, -14 allows 1.
    return magnitude / 10 > 1 ? magnitude / 10 : 1;
}

std::optional<int> FitFont(int height, const std::function<bool(int fit)>& fits) {
    const int most = MostFit(height);
    for (int fit = 0; fit <= most; ++fit)
        if (fits(fit)) return fit;
    return std::nullopt;
}

}  // namespace quellix::ui
