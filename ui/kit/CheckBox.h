#pragma once
// A check box: the system's auto check box. Its click fires when the user
// toggles it and also when the program changes its state; a disabled box
// is greyed by the system and takes no input. The caption may be empty.
#include "Control.h"

namespace quellix::ui {

class Form;

struct CheckBoxOptions {
    bool checked = false;
};

class CheckBox : public Control {
public:
    CheckBox(Form& owner, const CreateArgs& args, const CheckBoxOptions& options = {});

    bool Checked() const;
    // A change of state fires the click, as a toggle by the user does.
    void SetChecked(bool checked);

    // The room of the box and the gap before the text, at 96 dpi.
    static constexpr int kBoxRoom = 16;
    Role AccessibleRole() const override { return Role::CheckButton; }
    bool DrawsAccessKey() const override { return true; }
    bool AccessibleChecked() const override { return Checked(); }
    Action DefaultAction() const override { return Checked() ? Action::Uncheck : Action::Check; }
    void DoDefaultAction() override { SetChecked(!Checked()); }

protected:
    bool OnCommand(WORD code) override;
    HBRUSH OnControlColor(HDC dc) override;
    bool HasTextBox() const override { return true; }
    bool TextFits(HDC dc, const RECT& client) const override;

private:
    SolidBrush brush_;
};

}  // namespace quellix::ui
