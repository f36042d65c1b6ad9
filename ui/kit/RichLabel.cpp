#include "RichLabel.h"

#include "Form.h"

#include <algorithm>

namespace quellix::ui {

std::vector<Run> MarkRuns(const std::string& text, const std::vector<Mark>& marks) {
    struct Span {
        size_t at, length;
        const Mark* mark;
    };
    std::vector<Span> spans;
    for (const Mark& mark : marks) {
        const size_t at = text.find(mark.piece);
        if (at != std::string::npos && !mark.piece.empty()) spans.push_back({at, mark.piece.size(), &mark});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
    std::vector<Run> runs;
    size_t pos = 0;
    for (const Span& span : spans) {
        if (span.at < pos) continue;  // overlapping marks: the first wins
        if (span.at > pos) runs.push_back({text.substr(pos, span.at - pos)});
        runs.push_back({text.substr(span.at, span.length), span.mark->bold, span.mark->underline, span.mark->color});
        pos = span.at + span.length;
    }
    if (pos < text.size()) runs.push_back({text.substr(pos)});
    return runs;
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
// "CSRCS.exe" + ")" stays together), and so may a stretch of blanks.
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

HFONT RichLabel::RunFont(const Run& run) {
    HFONT& font = fonts_[run.bold][run.underline];
    if (!font) {
        LOGFONTA lf{};
        // Points follow the resolution by themselves.
        lf.lfHeight = FittedHeight(-MulDiv(look_.points, Dpi(), 72), fit_.font);
        lf.lfWeight = run.bold ? FW_BOLD : FW_NORMAL;
        lf.lfUnderline = run.underline;
        lf.lfCharSet = look_.charset;
        lstrcpynA(lf.lfFaceName, look_.face.c_str(), LF_FACESIZE);
        font = SharedFont(lf);
    }
    return font;
}

void RichLabel::SetFit(Fit fit) {
    if (fit.font != fit_.font)
        for (auto& pair : fonts_) pair[0] = pair[1] = nullptr;  // shared: never deleted
    fit_ = fit;
}

void RichLabel::DpiChanged() {
    for (auto& pair : fonts_) pair[0] = pair[1] = nullptr;
    fit_ = {};
    Control::DpiChanged();
}

// Lays the words out line by line in a box of the given width, breaking
// wherever the next word does not fit; blanks at a break are dropped. Each
// piece is measured once, for the break and for its place; draw (if any)
// gets every piece with its place. Returns the width of the widest line and
// the height of all lines.
SIZE RichLabel::Layout(HDC dc, int width, const Draw& draw) {
    HGDIOBJ old = SelectObject(dc, RunFont(Run{"", true}));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    const int lineHeight = tm.tmHeight;
    auto extent = [&](const Segment& segment, bool blank) {
        SelectObject(dc, RunFont(runs_[segment.run]));
        const int w = TextExtent(dc, Text{segment.text, kProgramCodePage}).cx;
        const int chars = static_cast<int>(segment.text.size());
        // Narrowed blanks keep at least a pixel each.
        return blank ? std::max(w - fit_.blank * chars, chars) : w;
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
            if (draw) draw(runs_[word.segments[i].run], word.segments[i].text, x, y, word.blank);
            x += widths[i];
        }
        any = true;
        // Blanks at the end of a line take no room.
        if (!word.blank && x > widest) widest = x;
    }
    SelectObject(dc, old);
    return SIZE{widest, any ? y + lineHeight : 0};
}

// The text in its box: as it is when it fits; else with its blanks a little
// narrower, then in a font a pixel smaller at a time (up to a tenth), until
// it does. Leaves the fit found for drawing and returns the room taken.
SIZE RichLabel::FitLayout(HDC dc, const RECT& client) {
    const int width = client.right - client.left, height = client.bottom - client.top;
    const int most = MostFit(-MulDiv(look_.points, Dpi(), 72));
    SIZE need{0, 0};
    for (int font = 0; font <= most; ++font) {
        SetFit({font, 0});
        HGDIOBJ old = SelectObject(dc, RunFont(Run{}));
        const int blank = TextExtent(dc, Text{" ", kProgramCodePage}).cx;
        SelectObject(dc, old);
        for (int cut = 0; cut <= blank / 3; ++cut) {
            SetFit({font, cut});
            need = Layout(dc, width, nullptr);
            if (need.cx <= width && need.cy <= height) return need;
        }
    }
    SetFit({});
    return Layout(dc, width, nullptr);
}

SIZE RichLabel::NeededSize() {
    HDC dc = GetDC(Handle());
    RECT client;
    GetClientRect(Handle(), &client);
    const SIZE size = FitLayout(dc, client);
    ReleaseDC(Handle(), dc);
    return size;
}

void RichLabel::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    SetBkMode(dc, TRANSPARENT);
    FitLayout(dc, client);
    Layout(dc, client.right - client.left,
           [&](const Run& run, const std::string& text, int x, int y, bool blank) {
               SelectObject(dc, RunFont(run));
               SetTextColor(dc, Enabled() ? ResolveColor(run.color) : GetSysColor(COLOR_GRAYTEXT));
               if (!blank || run.underline) TextOutAtExtent(dc, x, y, Text{text, kProgramCodePage});
           });
}

}  // namespace quellix::ui
