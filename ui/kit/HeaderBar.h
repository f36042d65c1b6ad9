#pragma once
// A header bar, 36 pixels high: a bold caption inset 20 from the left and 8
// from the top, a comment line under it, and along the bottom edge an etched
// line over a 4-pixel band with a vertical gradient.
#include "Control.h"

namespace quellix::ui {

class Form;

struct HeaderBarOptions {
    std::string comment = " ";
    Font captionFont = {"MS Sans Serif", -13, true, false, false, RGB(51, 102, 153)};
    Font commentFont = {"MS Sans Serif", -11};
    COLORREF gradientFrom = RGB(51, 102, 153);
    COLORREF gradientTo = SysColor(COLOR_WINDOW);
};

class HeaderBar : public Control {
public:
    HeaderBar(Form& owner, const CreateArgs& args, const HeaderBarOptions& options = {});

    const Font& CaptionFont() const { return options_.captionFont; }
    const Font& CommentFont() const { return options_.commentFont; }
    HFONT CaptionFontHandle() const { return FontAt(options_.captionFont, Dpi(), captionFit_); }
    int ChangeOtherFonts(const std::function<bool(Font&)>& change) override;
    Role AccessibleRole() const override { return Role::StaticText; }
    void DpiChanged() override;

    // Where the caption starts, and the height of the band, at 96 dpi.
    static constexpr int kCaptionLeft = 20, kCaptionTop = 8, kBandHeight = 4;

protected:
    void OnPaint(HDC dc, const RECT& client) override;

    void OnCaptionChanged() override;

private:
    void FitCaption();
    HeaderBarOptions options_;
    int captionFit_ = 0;  // pixels taken off the caption's font for it to fit
};

}  // namespace quellix::ui
