/*
 * Draws a flat button with an alpha picture left of its caption and turns keys into clicks. The
 * constructor adjusts the window arguments first, then loads the picture and fits the caption; a
 * change of resolution loads the picture again. Messages go through keys_ first, and what it
 * leaves open reaches the focus handling and then Control. Painting reads the shared state:
 * glyph_, the hot and pressed flags of the base class, and keys_.Down().
 */
#include "SpeedButton.h"

#include "Form.h"

#include "Picture.h"

namespace quellix::ui {

namespace {

CreateArgs SpeedArgs(CreateArgs args, const SpeedButtonOptions& options) {
    if (options.link) args.font = LinkFont();
    // The tab stop is cleared as well as set, so a style that came in with it cannot contradict
    // takesFocus.
    if (options.takesFocus)
        args.style |= WS_TABSTOP;
    else
        args.style &= ~static_cast<DWORD>(WS_TABSTOP);
    return args;
}
}  // namespace

Font LinkFont() {
    Font font{"MS Sans Serif", -11};
    font.bold = true;
    font.underline = true;
    font.color = RGB(0, 0, 255);
    return font;
}

SpeedButton::SpeedButton(Form& owner, const CreateArgs& args, const SpeedButtonOptions& options)
    : Control(owner, SpeedArgs(args, options)), glyphId_(options.glyph), link_(options.link), takesFocus_(options.takesFocus) {
    // TextFits counts the picture's width, so the picture has to be there before the caption is
    // fitted.
    LoadGlyph();
    FitText();
}

// The picture and the caption side by side, within the button.
bool SpeedButton::TextFits(HDC dc, const RECT& client) const {
    const SIZE text = TextExtent(dc, {WithoutAccessMarks(Caption().bytes), Caption().codePage});
    const SIZE glyph = GlyphSize();
    return glyph.cx + (glyph.cx ? Spacing() : 0) + text.cx <= client.right && text.cy <= client.bottom;
}

// The picture in its drawing for the resolution, the plain one if there is none.
void SpeedButton::LoadGlyph() {
    glyph_.clear();
    if (!glyphId_) return;
    // The second read runs only when the first fails. When both fail the pixels are emptied,
    // HasGlyph() turns false and the button shows its caption alone.
    if (!ReadBitmapResource(DrawnResourceId(glyphId_, Dpi()), glyphWidth_, glyphHeight_, glyph_) &&
        !ReadBitmapResource(glyphId_, glyphWidth_, glyphHeight_, glyph_))
        glyph_.clear();
}

void SpeedButton::DpiChanged() {
    LoadGlyph();
    Control::DpiChanged();
}

LRESULT SpeedButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (const auto handled = keys_.Handle(*this, msg, wp, [this] { OnClick(); })) return *handled;
    switch (msg) {
    case WM_SETFOCUS:
        if (takesFocus_) {
            Invalidate();
            break;
        }
        // Never the focus: hand it back.
        if (wp && IsWindow(reinterpret_cast<HWND>(wp))) SetFocus(reinterpret_cast<HWND>(wp));
        return 0;
    default:
        break;
    }
    return Control::WndProc(msg, wp, lp);
}

void SpeedButton::OnPaint(HDC dc, const RECT& client) {
    const bool enabled = Enabled();
    // A mouse press looks sunken only while the pointer is over the button; Space keeps it sunken
    // wherever the pointer is.
    const bool down = enabled && ((pressed_ && hot_) || keys_.Down());
    FillBackground(dc, client);
    if (enabled && (down || hot_)) {
        RECT edge = client;
        DrawEdge(dc, &edge, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }

    // Picture and caption as one block in the middle.
    HGDIOBJ old = SelectObject(dc, FontHandle());
    const bool caption = !Caption().bytes.empty();
    const SIZE text = caption ? TextExtent(dc, {WithoutAccessMarks(Caption().bytes), Caption().codePage}) : SIZE{0, 0};
    const int glyphW = HasGlyph() ? glyphWidth_ : 0;
    const int spacing = Scaled(kSpacing);
    // The gap counts only between two parts: picture 16, gap 4 and text 40 make 60, which starts
    // at 20 in a client 100 wide.
    const int blockW = glyphW + (glyphW && caption ? spacing : 0) + text.cx;
    int x = (client.right - client.left - blockW) / 2;
    const int shift = down ? 1 : 0;

    if (HasGlyph()) {
        const COLORREF background = BackgroundColor();
        const int y = (client.bottom - client.top - glyphHeight_) / 2;
        for (int row = 0; row < glyphHeight_; ++row) {
            for (int col = 0; col < glyphWidth_; ++col) {
                const uint32_t argb = glyph_[static_cast<size_t>(row) * glyphWidth_ + col];
                if ((argb >> 24) == 0) continue;
                uint32_t rgb = Composite(argb, background);
                if (!enabled) {
                    // The weights add up to 100, so grey stays within 0 to 255; pure red, 255,
                    // becomes 76.
                    const uint32_t grey = (((rgb >> 16) & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + (rgb & 0xFF) * 11) / 100;
                    rgb = (grey << 16) | (grey << 8) | grey;
                }
                SetPixelV(dc, x + col + shift, y + row + shift, RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
            }
        }
        x += glyphW + (caption ? spacing : 0);
    }
    if (caption) {
        RECT r{x + shift, client.top + shift, x + text.cx + shift, client.bottom + shift};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, TextColor());
        DrawTextT(dc, AccessKeyCaption(*this), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | AccessKeyFormat(*this));
    }
    SelectObject(dc, old);
    if (GetFocus() == Handle()) {
        RECT focus = client;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace quellix::ui
