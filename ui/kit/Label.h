#pragma once
// Labels: one line that sizes itself to its text, or a fixed box with word
// wrap. A label with a click action is a link (LinkKeys.h). A link label
// opens its caption as a web or mail address on the press.
#include "Control.h"

namespace quellix::ui {

struct LabelOptions {
    bool autoSize = true;   // width and height follow the text
    bool wordWrap = false;  // only with a fixed size
};

class Label : public Control {
public:
    Label(Form& owner, const CreateArgs& args, const LabelOptions& options = {});
    bool WordWrap() const { return options_.wordWrap; }

    Role AccessibleRole() const override { return onClick ? Role::Link : Role::StaticText; }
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
    LabelOptions options_;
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
