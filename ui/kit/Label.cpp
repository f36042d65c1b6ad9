#include "Label.h"

#include "Contrast.h"
#include "Form.h"
#include "LinkKeys.h"
#include "ShellStart.h"

namespace quellix::ui {

namespace {
// The width is the text's in the stated font at 96 dpi, which the rule
// applies like any stated width, so the label reaches no further than there;
// the text then fits it in the font at the form's resolution, taken down
// where hinting makes it wider. The height is the line's in that font.
SIZE StatedTextSize(HDC dc, const Font& font, const Text& text) {
    HGDIOBJ old = SelectObject(dc, FontAt(font, kBaseDpi));
    RECT r{0, 0, 0, 0};
    if (text.bytes.empty()) {
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        r.bottom = tm.tmHeight;
    } else {
        DrawTextT(dc, text, &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    }
    SelectObject(dc, old);
    // Two pixels for ink past the last advance (some renderers put it there).
    return {r.right - r.left + (text.bytes.empty() ? 0 : 2), r.bottom - r.top};
}

// At 96 dpi an auto-sized label's window is made at its text's size, so
// that no move follows its making.
CreateArgs MeasuredArgs(Form& owner, const CreateArgs& args, const LabelOptions& options) {
    if (!options.autoSize || owner.Dpi() != kBaseDpi) return args;
    const Font& font = args.font ? *args.font : (args.parent ? *args.parent : static_cast<Control&>(owner)).GetFont();
    const SIZE size = StatedTextSize(owner.MeasuringDC(), font, Text{args.text, ProgramCodePage()});
    CreateArgs measured = args;
    measured.width = size.cx;
    measured.height = size.cy;
    return measured;
}
}  // namespace

Label::Label(Form& owner, const CreateArgs& args, const LabelOptions& options)
    : Control(owner, MeasuredArgs(owner, args, options)), options_(options) {
    if (Dpi() != kBaseDpi) AdjustSize();
    FitText();
}

void Label::WindowMade() { FitText(); }

// Kept while the window is not made, which is then made at this size.
void Label::AdjustSize() {
    if (!options_.autoSize) return;
    const SIZE size = StatedTextSize(OwnerForm().MeasuringDC(), GetFont(), Caption());
    SetStatedSize(size.cx, size.cy);
}

bool Label::OwnSize(SIZE& size) const {
    if (!options_.autoSize || Dpi() == kBaseDpi) return false;
    HDC dc = OwnerForm().MeasuringDC();
    HGDIOBJ old = SelectObject(dc, FontHandle());
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    size.cy = tm.tmHeight;
    return true;
}

// At 96 dpi an auto-sized label fits its text by its making.
bool Label::HasTextBox() const { return !options_.autoSize || Dpi() != kBaseDpi; }

bool Label::TextFits(HDC dc, const RECT& client) const {
    RECT need{0, 0, client.right, 0};
    DrawTextT(dc, Caption(), &need, DT_CALCRECT | DT_NOPREFIX | (options_.wordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    return need.right <= client.right && (options_.autoSize || need.bottom <= client.bottom);
}

void Label::OnCaptionChanged() {
    AdjustSize();
    Invalidate();
}

void Label::OnFontChanged() {
    AdjustSize();
    Invalidate();
}

LRESULT Label::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (HandleLinkKey(*this, msg, wp, lp, result)) return result;
    return Control::WndProc(msg, wp, lp);
}

void Label::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    HGDIOBJ old = SelectObject(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, CurrentTextColor());
    RECT r = client;
    DrawTextT(dc, Caption(), &r, DT_NOPREFIX | (options_.wordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(dc, old);
    DrawLinkFocus(*this, dc, client);
}

// ---------------------------------------------------------------- LinkLabel

namespace {
std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

CreateArgs LinkArgs(CreateArgs args) {
    Font font = args.font.value_or(Font{});
    font.underline = true;
    font.color = RGB(0, 0, 255);
    args.font = font;
    args.cursor = Cursor::Hand;
    return args;
}
}  // namespace

LinkLabel::LinkLabel(Form& owner, const CreateArgs& args, const LabelOptions& options)
    : Label(owner, LinkArgs(args), options) {}

void LinkLabel::SetOpener(std::function<void(const std::string&)> opener) { Opener() = std::move(opener); }

std::string LinkLabel::Target() const {
    const std::string& caption = Caption().bytes;
    return (caption.find('@') != std::string::npos ? "mailto:" : "http://") + caption;
}

void LinkLabel::OnMouseDown(const MouseEvent& e) {
    Label::OnMouseDown(e);
    if (e.button == MouseButton::Left && Enabled()) Open();
}

void LinkLabel::Open() {
    const std::string target = Target();
    if (Opener()) {
        Opener()(target);
    } else {
        SHELLEXECUTEINFOA request{};
        request.cbSize = sizeof request;
        request.lpFile = target.c_str();
        request.nShow = SW_SHOWMAXIMIZED;
        ShellStart(request);
    }
}

COLORREF LinkLabel::CurrentTextColor() const {
    return hot_ && Enabled() ? ContrastColor(RGB(255, 0, 0), Paint::HotLight) : TextColor();
}

}  // namespace quellix::ui
