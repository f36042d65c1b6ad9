#pragma once
// Labels: one line that sizes itself to its text, or a fixed box with word
// wrap. A label with a click action is a link (LinkKeys.h). A link label
// opens its caption as a web or mail address on the press.
#include "Control.h"

namespace quellix::ui {

class Form;

struct LabelOptions {
    bool autoSize = true;   // width and height follow the text
    bool wordWrap = false;  // only with a fixed size
    // The caption marks an access key with "&" (the label of a field, which
    // the form ties to it: Form::SetLabelFor).
    bool accessKey = false;
    // For a one-line label that sizes itself: the widest it may be, at 96
    // dpi (0: no limit). A longer text is drawn up to a tenth smaller, and
    // when that is not enough it breaks at the limit onto a second line.
    int room = 0;
};

class Label : public Control {
public:
    Label(Form& owner, const CreateArgs& args, const LabelOptions& options = {});
    bool WordWrap() const { return options_.wordWrap; }
    // The text runs onto a second line (see LabelOptions::room).
    bool Broken() const { return broken_; }

    Role AccessibleRole() const override { return onClick ? Role::Link : Role::StaticText; }
    bool DrawsAccessKey() const override { return options_.accessKey; }
    Action DefaultAction() const override { return onClick ? Action::Open : Action::None; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnPaint(HDC dc, const RECT& client) override;
    void OnCaptionChanged() override;
    void OnFontChanged() override;
    virtual COLORREF CurrentTextColor() const { return TextColor(); }
    bool OwnSize(SIZE& size) const override;
    void WindowMade() override;
    bool HasTextBox() const override;
    bool TextFits(HDC dc, const RECT& client) const override;

private:
    void AdjustSize();
    UINT PrefixFormat() const;
    Text DrawnText() const;
    bool Boxed() const { return boxed_; }
    // Where the first of two lines ends: as many characters as fit width.
    size_t BreakAt(HDC dc, int width) const;
    LabelOptions options_;
    bool boxed_ = false;   // the text is wider than the room: the label is as wide as the room
    bool broken_ = false;  // and it takes two lines
};

// Underlined, hand cursor, blue; red while the mouse is over it. Pressing the
// left button opens "mailto:<caption>" when the caption holds "@", else
// "http://<caption>".
class LinkLabel : public Label {
public:
    LinkLabel(Form& owner, const CreateArgs& args, const LabelOptions& options = {});

    // What a press opens (the text given to ShellExecuteA).
    std::string Target() const;
    // Opens it, as a press does.
    void Open();

    Role AccessibleRole() const override { return Role::Link; }
    Action DefaultAction() const override { return Action::Open; }
    void DoDefaultAction() override { Open(); }

    // Replaceable for tests; by default ShellExecuteA with SW_SHOWMAXIMIZED.
    static void SetOpener(std::function<void(const std::string& target)> opener);

protected:
    void OnMouseDown(const MouseEvent& e) override;
    void OnHotChanged() override { Invalidate(); }
    COLORREF CurrentTextColor() const override;
};

}  // namespace quellix::ui
