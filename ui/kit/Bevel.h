#pragma once
// A bevel drawn as a lowered horizontal line along its top: a shadow line
// with a highlight line under it. It takes no input.
#include "Control.h"

namespace quellix::ui {

class Form;

class Bevel : public Control {
public:
    Bevel(Form& owner, const CreateArgs& args);
    Role AccessibleRole() const override { return Role::Separator; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnPaint(HDC dc, const RECT& client) override;
};

}  // namespace quellix::ui
