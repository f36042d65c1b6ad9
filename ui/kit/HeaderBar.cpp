#include "HeaderBar.h"

#include "Contrast.h"
#include "Form.h"

#include <utility>

namespace quellix::ui {

namespace {
HFONT MakeFont(const Font& font, int dpi, int fit = 0) {
    LOGFONTA lf{};
    lf.lfHeight = FittedHeight(Scale(font.height, dpi), fit);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = font.charset;
    lstrcpynA(lf.lfFaceName, font.face.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&lf);
}

CreateArgs BarArgs(CreateArgs args) {
    if (args.color == kParentColor) args.color = SysColor(COLOR_WINDOW);
    return args;
}
}  // namespace

HeaderBar::HeaderBar(Form& owner, const CreateArgs& args, const HeaderBarOptions& options)
    : Control(owner, BarArgs(args)), options_(options) {
    MakeFonts();
}

HeaderBar::~HeaderBar() {
    DeleteObject(captionFont_);
    DeleteObject(commentFont_);
}

void HeaderBar::MakeFonts() {
    for (auto [font, handle] : {std::pair{&options_.captionFont, &captionFont_},
                                std::pair{&options_.commentFont, &commentFont_}}) {
        if (*handle) DeleteObject(*handle);
        *handle = MakeFont(*font, Dpi());
    }
    FitCaption();
}

// The caption from its inset to the etched line over the band, the font
// taken down where it would not fit.
void HeaderBar::FitCaption() {
    if (!Handle() || Caption().bytes.empty()) return;
    RECT client;
    GetClientRect(Handle(), &client);
    const int height = Scale(options_.captionFont.height, Dpi());
    HDC dc = GetDC(Handle());
    for (int fit = 0;; ++fit) {
        HGDIOBJ old = SelectObject(dc, captionFont_);
        const SIZE text = TextExtent(dc, Caption());
        SelectObject(dc, old);
        if (Scaled(kCaptionLeft) + text.cx <= client.right &&
            Scaled(kCaptionTop) + text.cy <= client.bottom - Scaled(kBandHeight) - 2)
            break;
        if (fit == MostFit(height)) break;
        DeleteObject(captionFont_);
        captionFont_ = MakeFont(options_.captionFont, Dpi(), fit + 1);
    }
    ReleaseDC(Handle(), dc);
}

void HeaderBar::OnCaptionChanged() {
    MakeFonts();
    Invalidate();
}

void HeaderBar::DpiChanged() {
    MakeFonts();
    Control::DpiChanged();
}

// The caption and comment fonts are the bar's own, not its control font, so
// the font guard reaches them only through here.
int HeaderBar::ChangeOtherFonts(const std::function<bool(Font&)>& change) {
    int changed = 0;
    for (auto [font, handle] : {std::pair{&options_.captionFont, &captionFont_},
                                std::pair{&options_.commentFont, &commentFont_}}) {
        if (!change(*font)) continue;
        DeleteObject(*handle);
        *handle = MakeFont(*font, Dpi());
        ++changed;
    }
    if (changed) FitCaption();
    if (changed) Invalidate();
    return changed;
}

void HeaderBar::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, captionFont_);
    SetTextColor(dc, ContrastColor(ResolveColor(options_.captionFont.color), Paint::WindowText));
    TextOutT(dc, Scaled(kCaptionLeft), Scaled(kCaptionTop), Caption());
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, commentFont_);
    SetTextColor(dc, ContrastColor(ResolveColor(options_.commentFont.color), Paint::WindowText));
    TextOutT(dc, Scaled(kCaptionLeft), Scaled(kCaptionTop) + tm.tmHeight, Text{options_.comment, kProgramCodePage});
    SelectObject(dc, old);

    const int width = client.right - client.left;
    const int band = Scaled(kBandHeight);
    const int bandTop = client.bottom - band;
    RECT etched{client.left, bandTop - 2, client.right, bandTop};
    DrawEdge(dc, &etched, EDGE_ETCHED, BF_TOP);
    const COLORREF from = ContrastColor(ResolveColor(options_.gradientFrom), Paint::WindowText);
    const COLORREF to = ContrastColor(ResolveColor(options_.gradientTo), Paint::Window);
    for (int i = 0; i < band; ++i) {
        auto mix = [i, band](int a, int b) { return a + (b - a) * i / (band > 1 ? band - 1 : 1); };
        HBRUSH brush = CreateSolidBrush(RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                                            mix(GetBValue(from), GetBValue(to))));
        RECT row{client.left, bandTop + i, client.left + width, bandTop + i + 1};
        FillRect(dc, &row, brush);
        DeleteObject(brush);
    }
}

}  // namespace quellix::ui
