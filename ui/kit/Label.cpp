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
SIZE StatedTextSize(HDC dc, const Font& font, const Text& text, UINT prefix = DT_NOPREFIX) {
    HGDIOBJ old = SelectObject(dc, FontAt(font, kBaseDpi));
    RECT r{0, 0, 0, 0};
    if (text.bytes.empty()) {
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        r.bottom = tm.tmHeight;
    } else {
        DrawTextT(dc, text, &r, DT_CALCRECT | prefix | DT_SINGLELINE);
    }
    SelectObject(dc, old);
    // Two pixels for ink past the last advance (some renderers put it there).
    return {r.right - r.left + (text.bytes.empty() ? 0 : 2), r.bottom - r.top};
}

// At 96 dpi an auto-sized label's window is made at its text's size, so
// that no move follows its making.
CreateArgs MeasuredArgs(Form& owner, const CreateArgs& args, const LabelOptions& options) {
    // A label with a room is sized once its text is known (AdjustSize).
    if (!options.autoSize || owner.Dpi() != kBaseDpi || options.room) return args;
    const Font& font = args.font ? *args.font : (args.parent ? *args.parent : static_cast<Control&>(owner)).GetFont();
    const SIZE size = StatedTextSize(owner.MeasuringDC(), font, Text{args.text, ProgramCodePage()},
                                     options.accessKey ? 0 : DT_NOPREFIX);
    CreateArgs measured = args;
    measured.width = size.cx;
    measured.height = size.cy;
    return measured;
}
}  // namespace

Label::Label(Form& owner, const CreateArgs& args, const LabelOptions& options)
    : Control(owner, MeasuredArgs(owner, args, options)), options_(options) {
    if (Dpi() != kBaseDpi || options_.room) AdjustSize();
    FitText();
}

void Label::WindowMade() { FitText(); }

// Kept while the window is not made, which is then made at this size.
void Label::AdjustSize() {
    if (!options_.autoSize) return;
    HDC dc = Host().MeasuringDC();
    const SIZE size = StatedTextSize(dc, GetFont(), DrawnText(), PrefixFormat());
    boxed_ = options_.room > 0 && size.cx > options_.room;
    broken_ = false;
    if (boxed_) {
        // A tenth smaller at the form's resolution, else two lines.
        const int room = Scale(options_.room, Dpi());
        const int height = Scale(GetFont().height, Dpi());
        broken_ = !FitFont(height, [&](int fit) {
                       HGDIOBJ was = SelectObject(dc, FontAt(GetFont(), Dpi(), fit));
                       RECT need{0, 0, 0, 0};
                       DrawTextT(dc, DrawnText(), &need, DT_CALCRECT | PrefixFormat() | DT_SINGLELINE);
                       SelectObject(dc, was);
                       return need.right - need.left <= room;
                   }).has_value();
    }
    SetStatedSize(boxed_ ? options_.room : size.cx, broken_ ? 2 * size.cy : size.cy);
}

size_t Label::BreakAt(HDC dc, int width) const {
    const std::string& text = Caption().bytes;
    size_t at = 1;
    while (at < text.size() && TextExtent(dc, {text.substr(0, at + 1), Caption().codePage}).cx <= width) ++at;
    return at;
}

// Plain text, or an access key drawn as its form shows them.
UINT Label::PrefixFormat() const { return options_.accessKey ? AccessKeyFormat(*this) : DT_NOPREFIX; }
Text Label::DrawnText() const { return options_.accessKey ? AccessKeyCaption(*this) : Caption(); }

bool Label::OwnSize(SIZE& size) const {
    if (!options_.autoSize || Dpi() == kBaseDpi) return false;
    HDC dc = Host().MeasuringDC();
    HGDIOBJ old = SelectObject(dc, FontHandle());
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    size.cy = broken_ ? 2 * tm.tmHeight : tm.tmHeight;
    return true;
}

// At 96 dpi an auto-sized label fits its text by its making.
bool Label::HasTextBox() const { return !options_.autoSize || Dpi() != kBaseDpi || boxed_; }

bool Label::TextFits(HDC dc, const RECT& client) const {
    if (broken_) return true;  // two lines at the full size, broken where the first fits
    RECT need{0, 0, client.right, 0};
    DrawTextT(dc, DrawnText(), &need, DT_CALCRECT | PrefixFormat() | (options_.wordWrap ? DT_WORDBREAK : DT_SINGLELINE));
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
    if (broken_) {
        const size_t at = BreakAt(dc, client.right);
        const std::string& text = Caption().bytes;
        TextOutT(dc, 0, 0, {text.substr(0, at), Caption().codePage});
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        TextOutT(dc, 0, tm.tmHeight, {text.substr(at), Caption().codePage});
    } else {
        DrawTextT(dc, DrawnText(), &r, PrefixFormat() | (options_.wordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    }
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
