#include "RichLabel.h"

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

// Words and the blanks between them, each within one run.
struct Piece {
    size_t run;
    std::string text;
    bool blank;
};

std::vector<Piece> Split(const std::vector<Run>& runs) {
    std::vector<Piece> pieces;
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::string& t = runs[i].text;
        size_t pos = 0;
        while (pos < t.size()) {
            const bool blank = t[pos] == ' ';
            size_t end = pos;
            while (end < t.size() && (t[end] == ' ') == blank) ++end;
            pieces.push_back({i, t.substr(pos, end - pos), blank});
            pos = end;
        }
    }
    return pieces;
}
}  // namespace

RichLabel::RichLabel(Form& owner, const CreateArgs& args, const RichLabelOptions& options)
    : Control(owner, RichArgs(args, options)), runs_(options.runs), look_(options) {}

RichLabel::~RichLabel() {
    for (auto& row : fonts_)
        for (HFONT& font : row)
            if (font) DeleteObject(font);
}

void RichLabel::SetRuns(std::vector<Run> runs) {
    runs_ = std::move(runs);
    SetText(Plain(runs_));
}

std::string RichLabel::PlainText() const { return Plain(runs_); }

HFONT RichLabel::RunFont(const Run& run) {
    HFONT& font = fonts_[run.bold][run.underline];
    if (!font) {
        LOGFONTA lf{};
        lf.lfHeight = PointsToHeight(look_.points);
        lf.lfWeight = run.bold ? FW_BOLD : FW_NORMAL;
        lf.lfUnderline = run.underline;
        lf.lfCharSet = look_.charset;
        lstrcpynA(lf.lfFaceName, look_.face.c_str(), LF_FACESIZE);
        font = CreateFontIndirectA(&lf);
    }
    return font;
}

void RichLabel::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, RunFont(Run{}));
    // Lay the words out line by line; a blank at a line break is dropped.
    const std::vector<Piece> pieces = Split(runs_);
    const int width = client.right - client.left;
    int lineHeight = 0;
    {
        TEXTMETRICA tm;
        SelectObject(dc, RunFont(Run{"", true}));
        GetTextMetricsA(dc, &tm);
        lineHeight = tm.tmHeight;
    }
    int x = 0, y = 0;
    for (const Piece& piece : pieces) {
        const Run& run = runs_[piece.run];
        SelectObject(dc, RunFont(run));
        const Text text{piece.text, kProgramCodePage};
        const SIZE size = TextExtent(dc, text);
        if (piece.blank) {
            if (x == 0) continue;
            if (x + size.cx > width) {
                x = 0;
                y += lineHeight;
                continue;
            }
        } else if (x > 0 && x + size.cx > width) {
            x = 0;
            y += lineHeight;
        }
        if (!piece.blank) {
            SetTextColor(dc, Enabled() ? ResolveColor(run.color) : GetSysColor(COLOR_GRAYTEXT));
            TextOutT(dc, x, y, text);
        } else if (run.underline) {
            SetTextColor(dc, ResolveColor(run.color));
            TextOutT(dc, x, y, text);
        }
        x += size.cx;
    }
    SelectObject(dc, old);
}

}  // namespace quellix::ui
