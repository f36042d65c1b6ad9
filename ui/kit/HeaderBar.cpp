/*
 * Draws a caption with a comment under it, then an etched line and a gradient band along the
 * bottom. A changed caption, resolution or font leads back to one fitting step, which measures the
 * caption and stores how many pixels to take off its font. Painting picks the caption font through
 * that number, so the fit has to be current before the bar is redrawn.
 */
#include "HeaderBar.h"

#include "Contrast.h"
#include "Form.h"

namespace quellix::ui {

namespace {
CreateArgs BarArgs(CreateArgs args) {
    if (args.color == kParentColor) args.color = SysColor(COLOR_WINDOW);
    return args;
}
}  // namespace

HeaderBar::HeaderBar(Form& owner, const CreateArgs& args, const HeaderBarOptions& options)
    : Control(owner, BarArgs(args)), options_(options) {
    FitCaption();
}

// The caption from its inset to the etched line over the band, the font
// taken down where it would not fit.
void HeaderBar::FitCaption() {
    // Stays 0 when there is nothing to measure, so an emptied caption drops the reduction made for
    // a longer one.
    captionFit_ = 0;
    if (!Handle() || Caption().bytes.empty()) return;
    RECT client;
    GetClientRect(Handle(), &client);
    const int height = Scale(options_.captionFont.height, Dpi());
    HDC dc = GetDC(Handle());
    // The limits follow OnPaint's layout: at 96 dpi a 36-pixel bar leaves 36 - 4 - 2 = 30 for the
    // caption's bottom, so from 8 down the text may be 22 high.
    captionFit_ = FitFont(height, [&](int fit) {
                      HGDIOBJ old = SelectObject(dc, FontAt(options_.captionFont, Dpi(), fit));
                      const SIZE text = TextExtent(dc, Caption());
                      SelectObject(dc, old);
                      return Scaled(kCaptionLeft) + text.cx <= client.right &&
                             Scaled(kCaptionTop) + text.cy <= client.bottom - Scaled(kBandHeight) - 2;
                  }).value_or(MostFit(height));
    ReleaseDC(Handle(), dc);
}

void HeaderBar::OnCaptionChanged() {
    FitCaption();
    Invalidate();
}

void HeaderBar::DpiChanged() {
    FitCaption();
    Control::DpiChanged();
}

// The caption and comment fonts are the bar's own, not its control font, so
// the font guard reaches them only through here.
int HeaderBar::ChangeOtherFonts(const std::function<bool(Font&)>& change) {
    int changed = 0;
    for (Font* font : {&options_.captionFont, &options_.commentFont})
        if (change(*font)) ++changed;
    if (changed) {
        FitCaption();
        Invalidate();
    }
    return changed;
}

void HeaderBar::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, CaptionFontHandle());
    SetTextColor(dc, ContrastColor(ResolveColor(options_.captionFont.color), Paint::WindowText));
    TextOutT(dc, Scaled(kCaptionLeft), Scaled(kCaptionTop), Caption());
    TEXTMETRICA tm;
    // Read while the caption font is still selected, since its height places the comment line.
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, FontAt(options_.commentFont, Dpi()));
    SetTextColor(dc, ContrastColor(ResolveColor(options_.commentFont.color), Paint::WindowText));
    TextOutT(dc, Scaled(kCaptionLeft), Scaled(kCaptionTop) + tm.tmHeight, Text{options_.comment, ProgramCodePage()});
    SelectObject(dc, old);

    const int width = client.right - client.left;
    const int band = Scaled(kBandHeight);
    const int bandTop = client.bottom - band;
    RECT etched{client.left, bandTop - 2, client.right, bandTop};
    DrawEdge(dc, &etched, EDGE_ETCHED, BF_TOP);
    const COLORREF from = ContrastColor(ResolveColor(options_.gradientFrom), Paint::WindowText);
    const COLORREF to = ContrastColor(ResolveColor(options_.gradientTo), Paint::Window);
    for (int i = 0; i < band; ++i) {
        // The first row is exactly a and the last exactly b: from 51 to 255 over 4 rows gives 51,
        // 119, 187, 255. A band of one row divides by 1, not 0.
        auto mix = [i, band](int a, int b) { return a + (b - a) * i / (band > 1 ? band - 1 : 1); };
        const RECT row{client.left, bandTop + i, client.left + width, bandTop + i + 1};
        FillSolid(dc, row, RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                               mix(GetBValue(from), GetBValue(to))));
    }
}

}  // namespace quellix::ui
