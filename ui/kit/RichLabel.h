#pragma once
// A rich-text label: runs of bold, coloured or underlined text, word-wrapped
// within its box on a transparent face. Its window text is the plain text.
// A run may be a link: its words show the hand cursor, and a click on them
// runs the link's own handler; the rest of the label stays plain text. With
// a click action of its own or a link run, the label is a link to a screen
// reader and takes the keyboard (LinkKeys.h): its default action, Enter and
// Space run the click action, else the first link run.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Control.h"

namespace quellix::ui {

class Form;

struct Run {
    std::string text;  // program text
    bool bold = false;
    bool underline = false;
    COLORREF color = SysColor(COLOR_WINDOWTEXT);
    // Set: the run is a link, and a click on its words runs this.
    std::function<void()> onClick;

    bool IsLink() const { return static_cast<bool>(onClick); }
};

// A bold run, in a colour of its own or the default text colour.
inline Run BoldRun(std::string text, COLORREF color = SysColor(COLOR_WINDOWTEXT)) {
    return {std::move(text), true, false, color};
}
// A link run: blue and underlined; a click on its words runs onClick.
Run LinkRun(std::string text, std::function<void()> onClick);

struct RichLabelOptions {
    std::vector<Run> runs;
    std::string face = "Arial";
    int points = 9;
    BYTE charset = ProgramCharset();
};

class RichLabel : public Control {
public:
    RichLabel(Form& owner, const CreateArgs& args, const RichLabelOptions& options);
    ~RichLabel() override;

    const std::vector<Run>& Runs() const { return runs_; }
    // A run's look as a font at 96 dpi, before any fitting.
    Font RunLook(const Run& run) const;
    void SetRuns(std::vector<Run> runs);
    std::string PlainText() const;
    // The room the text takes laid out in the box's width, as it is drawn:
    // the widest line and the height of all lines, in pixels.
    SIZE NeededSize();
    void DpiChanged() override;

    Role AccessibleRole() const override { return onClick || HasLinks() ? Role::Link : Role::StaticText; }
    Action DefaultAction() const override { return onClick || HasLinks() ? Action::Open : Action::None; }
    void DoDefaultAction() override;

    // Where the painting puts the text: one box per word, blank or piece of
    // a word in another run, in client coordinates; blanks dropped at a
    // line break have none. Painting, hit-testing and LinkBoxes share it.
    struct Piece {
        size_t run;        // index into Runs()
        std::string text;  // program text
        RECT box;          // left, top of the line, its advance, the line's height
        bool drawn;        // blanks are drawn only when underlined
    };
    std::vector<Piece> Layout();

    bool HasLinks() const;
    // The link run whose drawn words hold the point (client coordinates).
    std::optional<size_t> LinkAt(int x, int y);
    // The boxes of a run's drawn words, in reading order.
    std::vector<RECT> RunBoxes(size_t run);
    // Runs the handler of link run `run`, as a click on its words does,
    // under the error report; nothing while the label is disabled.
    void ActivateLink(size_t run);
    // The first link run, if any.
    std::optional<size_t> FirstLink() const;

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnPaint(HDC dc, const RECT& client) override;
    void OnMouseDown(const MouseEvent& e) override;
    void OnMouseUp(const MouseEvent& e) override;

private:
    // A run's GDI font at the current fit.
    HFONT RunFont(const Run& run) const;
    // The pieces at the current fit, and the room they take (the widest
    // line, the height of all lines).
    std::vector<Piece> LayOut(HDC dc, const RECT& client, SIZE* need = nullptr);
    SIZE FitLayout(HDC dc, const RECT& client);
    // What the text gives up to fit its box: pixels off the font, and off
    // each blank.
    struct Fit {
        int font = 0, blank = 0;
    };

    std::vector<Run> runs_;
    RichLabelOptions look_;
    Fit fit_;
    static constexpr size_t kNoLink = static_cast<size_t>(-1);
    size_t pressedLink_ = kNoLink;  // the link the left button went down on
};

}  // namespace quellix::ui
