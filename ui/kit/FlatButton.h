#pragma once
// A flat button: one-pixel black border, caption centred (its access key
// underlined), greyed when disabled, pressed look while held. Clicks on the
// release inside; a focused button is also pressed with the space bar, and
// with Enter through its form (Form.h).
#include "Control.h"
#include "PushKeys.h"

namespace quellix::ui {

class Form;

struct FlatButtonOptions {
    bool takesFocus = false;
    COLORREF face = RGB(236, 233, 216);
    COLORREF border = RGB(0, 0, 0);
};

class FlatButton : public Control {
public:
    FlatButton(Form& owner, const CreateArgs& args, const FlatButtonOptions& options = {});

    // The click, as the user's press and release would give it.
    void Click() { OnClick(); }

    Role AccessibleRole() const override { return Role::PushButton; }
    bool DrawsAccessKey() const override { return true; }
    Action DefaultAction() const override { return Action::Press; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnPaint(HDC dc, const RECT& client) override;
    void OnMouseDown(const MouseEvent& e) override;
    void OnHotChanged() override { Invalidate(); }
    void OnPressedChanged() override { Invalidate(); }
    bool HasTextBox() const override { return true; }
    bool TextFits(HDC dc, const RECT& client) const override;

private:
    FlatButtonOptions options_;
    PushKeys keys_;
};

}  // namespace quellix::ui
