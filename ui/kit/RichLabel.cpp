#include "RichLabel.h"

#include "Contrast.h"
#include "Form.h"
#include "LinkKeys.h"

#include <algorithm>
#include <utility>

namespace quellix::ui {

Run LinkRun(std::string text, std::function<void()> onClick) {
    return {std::move(text), false, true, RGB(0, 0, 255), std::move(onClick)};
}

namespace {
std::string Plain(const std::vector<Run>& runs) {
    std::string text;
    for (const Run& run : runs) text += run.text;
    return text;
}

CreateArgs RichArgs(CreateArgs args, const RichLabelOptions& options) {
    args.text = Plain(options.runs);
    return args;
}

// A line breaks only at blanks: a word may span several runs ("(" + bold
// "Setup.exe" + ")" stays together), and so may a stretch of blanks.
struct Segment {
    size_t run;
    std::string text;
};
struct Word {
    std::vector<Segment> segments;
    bool blank;
};

std::vector<Word> Split(const std::vector<Run>& runs) {
    std::vector<Word> words;
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string& t = runs[i].text;
        size_t pos = 0;
        while (pos < t.size()) {
            const bool blank = t[pos] == ' ';
            size_t end = pos;
            while (end < t.size() && (t[end] == ' ') == blank) ++end;
            if (words.empty() || words.back().blank != blank) words.push_back({{}, blank});
            words.back().segments.push_back({i, t.substr(pos, end - pos)});
            pos = end;
        }
    }
    return words;
}
}  // namespace

RichLabel::RichLabel(Form& owner, const CreateArgs& args, const RichLabelOptions& options)
    : Control(owner, RichArgs(args, options)), runs_(options.runs), look_(options) {}

RichLabel::~RichLabel() = default;

void RichLabel::SetRuns(std::vector<Run> runs) {
    runs_ = std::move(runs);
    SetText(Plain(runs_));
}

std::string RichLabel::PlainText() const { return Plain(runs_); }

// Points at 96 dpi, 4/3 of a pixel each (exact for the sizes the forms use,
// multiples of 3), then scaled like every font.
Font RichLabel::RunLook(const Run& run) const {
    return Font{look_.face, -MulDiv(look_.points, kBaseDpi, 72), run.bold, false, run.underline, run.color,
                look_.charset};
}

HFONT RichLabel::RunFont(const Run& run) const { return FontAt(RunLook(run), Dpi(), fit_.font); }

void RichLabel::DpiChanged() {
    fit_ = {};
    Control::DpiChanged();
}

// Lays the words out line by line in the box's width, breaking wherever the
// next word does not fit; blanks at a line break are dropped. Each piece is
// measured once, for the break and for its place.
std::vector<RichLabel::Piece> RichLabel::LayOut(HDC dc, const RECT& client, SIZE* need) {
    std::vector<Piece> pieces;
    HGDIOBJ old = SelectObject(dc, RunFont(Run{"", true}));
    const int width = client.right - client.left;
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    const int lineHeight = tm.tmHeight;
    auto extent = [&](const Segment& segment, bool blank) {
        SelectObject(dc, RunFont(runs_[segment.run]));
        const int w = TextExtent(dc, Text{segment.text, ProgramCodePage()}).cx;
        const int chars = static_cast<int>(segment.text.size());
        // Narrowed blanks keep at least half their width, or two words
        // would read as one.
        return blank ? std::max(w - fit_.blank * chars, (w + 1) / 2) : w;
    };
    int x = 0, y = 0, widest = 0;
    bool any = false;
    std::vector<int> widths;
    for (const Word& word : Split(runs_)) {
        widths.clear();
        int wordWidth = 0;
        for (const Segment& segment : word.segments) wordWidth += widths.emplace_back(extent(segment, word.blank));
        if (x > 0 && x + wordWidth > width) {
            x = 0;
            y += lineHeight;
            if (word.blank) continue;
        }
        if (word.blank && x == 0) continue;
        for (size_t i = 0; i < word.segments.size(); ++i) {
            const Segment& segment = word.segments[i];
            const bool drawn = !word.blank || runs_[segment.run].underline;
            pieces.push_back({segment.run, segment.text,
                              RECT{client.left + x, client.top + y, client.left + x + widths[i],
                                   client.top + y + lineHeight},
                              drawn});
            x += widths[i];
        }
        any = true;
        // Blanks at the end of a line take no room.
        if (!word.blank && x > widest) widest = x;
    }
    SelectObject(dc, old);
    if (need) *need = SIZE{widest, any ? y + lineHeight : 0};
    return pieces;
}

// The text in its box: as it is when it fits; else with its blanks a little
// narrower, then in a font a pixel smaller at a time (up to a tenth), until
// it does. Leaves the fit found for drawing and returns the room taken.
SIZE RichLabel::FitLayout(HDC dc, const RECT& client) {
    const int width = client.right - client.left, height = client.bottom - client.top;
    SIZE need{0, 0};
    const auto fits = [&](int font) {
        fit_ = {font, 0};
        HGDIOBJ old = SelectObject(dc, RunFont(Run{}));
        const int blank = TextExtent(dc, Text{" ", ProgramCodePage()}).cx;
        SelectObject(dc, old);
        for (int cut = 0; cut <= blank / 3; ++cut) {
            fit_.blank = cut;
            LayOut(dc, client, &need);
            if (need.cx <= width && need.cy <= height) return true;
        }
        return false;
    };
    if (!FitFont(Scale(RunLook(Run{}).height, Dpi()), fits)) {
        fit_ = {};
        LayOut(dc, client, &need);
    }
    return need;
}

SIZE RichLabel::NeededSize() {
    if (!Handle()) return {0, 0};
    HDC dc = GetDC(Handle());
    RECT client;
    GetClientRect(Handle(), &client);
    const SIZE size = FitLayout(dc, client);
    ReleaseDC(Handle(), dc);
    return size;
}

std::vector<RichLabel::Piece> RichLabel::Layout() {
    if (!Handle()) return {};
    RECT client;
    GetClientRect(Handle(), &client);
    HDC dc = GetDC(Handle());
    FitLayout(dc, client);
    std::vector<Piece> pieces = LayOut(dc, client);
    ReleaseDC(Handle(), dc);
    return pieces;
}

namespace {
// A run's colour, or in high contrast the window text (a link's hot-light).
COLORREF RunColor(const Run& run) {
    return ContrastColor(ResolveColor(run.color), run.underline ? Paint::HotLight : Paint::WindowText);
}
}  // namespace

void RichLabel::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    SetBkMode(dc, TRANSPARENT);
    FitLayout(dc, client);
    HGDIOBJ old = SelectObject(dc, RunFont(Run{}));
    const std::vector<Piece> pieces = LayOut(dc, client);
    for (const Piece& piece : pieces) {
        if (!piece.drawn) continue;
        const Run& run = runs_[piece.run];
        SelectObject(dc, RunFont(run));
        SetTextColor(dc, Enabled() ? RunColor(run) : GetSysColor(COLOR_GRAYTEXT));
        TextOutAtExtent(dc, piece.box.left, piece.box.top, Text{piece.text, ProgramCodePage()});
    }
    SelectObject(dc, old);
    // Round the words of the link when it is a run of the label, else round the label.
    RECT focus = client;
    if (const std::optional<size_t> link = onClick ? std::nullopt : FirstLink()) {
        bool first = true;
        for (const Piece& piece : pieces) {
            if (piece.run != *link || !piece.drawn) continue;
            if (first) focus = piece.box;
            else UnionRect(&focus, &focus, &piece.box);
            first = false;
        }
    }
    DrawLinkFocus(*this, dc, focus);
}

// ---------------------------------------------------------------- links

bool RichLabel::HasLinks() const { return FirstLink().has_value(); }

std::optional<size_t> RichLabel::FirstLink() const {
    for (size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].IsLink()) return i;
    return std::nullopt;
}

// A click action of the whole label opens it; else its first link run does.
void RichLabel::DoDefaultAction() {
    if (onClick) {
        OnClick();
    } else if (const std::optional<size_t> link = FirstLink()) {
        ActivateLink(*link);
    }
}

std::optional<size_t> RichLabel::LinkAt(int x, int y) {
    if (!HasLinks()) return std::nullopt;
    const POINT at{x, y};
    for (const Piece& piece : Layout())
        if (piece.drawn && runs_[piece.run].IsLink() && PtInRect(&piece.box, at)) return piece.run;
    return std::nullopt;
}

std::vector<RECT> RichLabel::RunBoxes(size_t run) {
    std::vector<RECT> boxes;
    for (const Piece& piece : Layout())
        if (piece.run == run && piece.drawn) boxes.push_back(piece.box);
    return boxes;
}

void RichLabel::ActivateLink(size_t run) {
    if (run >= runs_.size() || !runs_[run].IsLink() || !Enabled()) return;
    // A copy: the handler may change the runs.
    const std::function<void()> handler = runs_[run].onClick;
    Fire(handler);
}

LRESULT RichLabel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (HandleLinkKey(*this, msg, wp, lp, result)) return result;
    // A plain text that takes the focus (a result a reader is sent to) draws it too.
    if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS) Invalidate();
    // With links, the hand shows over their words only.
    if (msg == WM_SETCURSOR && LOWORD(lp) == HTCLIENT && HasLinks()) {
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(Handle(), &at);
        SetCursor(LinkAt(at.x, at.y) ? HandCursor() : LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    }
    return Control::WndProc(msg, wp, lp);
}

// A link opens when the left button goes down and comes up on its words.
void RichLabel::OnMouseDown(const MouseEvent& e) {
    if (e.button == MouseButton::Left) pressedLink_ = LinkAt(e.x, e.y).value_or(kNoLink);
    Control::OnMouseDown(e);
}

void RichLabel::OnMouseUp(const MouseEvent& e) {
    size_t pressed = kNoLink;
    if (e.button == MouseButton::Left) std::swap(pressed, pressedLink_);
    Control::OnMouseUp(e);
    if (pressed != kNoLink && Handle() && LinkAt(e.x, e.y).value_or(kNoLink) == pressed) ActivateLink(pressed);
}

}  // namespace quellix::ui
