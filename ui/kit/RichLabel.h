#pragma once
// A rich-text label: runs of bold, coloured or underlined text, word-wrapped
// within its box on a transparent face. Its window text is the plain text.
// With a click action it is a link (LinkKeys.h).
#include <vector>

#include "Control.h"

namespace quellix::ui {

struct Run {
    std::string text;  // program text, code page 1251
    bool bold = false;
    bool underline = false;
    COLORREF color = SysColor(COLOR_WINDOWTEXT);
};

// Marks within a whole text: the first occurrence of each piece gets its look.
struct Mark {
    std::string piece;
    bool bold = false;
    bool underline = false;
    COLORREF color = SysColor(COLOR_WINDOWTEXT);
};
std::vector<Run> MarkRuns(const std::string& text, const std::vector<Mark>& marks);
// A bold piece, in a colour of its own or the default text colour.
inline Mark BoldMark(const char* piece, COLORREF color = SysColor(COLOR_WINDOWTEXT)) {
    return {piece, true, false, color};
}

struct RichLabelOptions {
    std::vector<Run> runs;
    std::string face = "Arial";
    int points = 9;
    BYTE charset = RUSSIAN_CHARSET;
};

class RichLabel : public Control {
public:
    RichLabel(Form& owner, const CreateArgs& args, const RichLabelOptions& options);
    ~RichLabel() override;

    const std::vector<Run>& Runs() const { return runs_; }
    void SetRuns(std::vector<Run> runs);
    std::string PlainText() const;

    Role AccessibleRole() const override { return onClick ? Role::Link : Role::StaticText; }
    Action DefaultAction() const override { return onClick ? Action::Open : Action::None; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnPaint(HDC dc, const RECT& client) override;

private:
    HFONT RunFont(const Run& run);

    std::vector<Run> runs_;
    RichLabelOptions look_;
    HFONT fonts_[2][2] = {};  // [bold][underline]
};

}  // namespace quellix::ui
