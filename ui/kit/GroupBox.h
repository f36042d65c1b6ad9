#pragma once
// A group box: an etched frame around the controls it holds, with its
// caption, when it has one, in the top edge. Tab and arrow navigation
// reach the controls inside.
#include "Control.h"

namespace quellix::ui {

class Form;

class GroupBox : public Control {
public:
    GroupBox(Form& owner, const CreateArgs& args);
    Role AccessibleRole() const override { return Role::Grouping; }

protected:
    void OnPaint(HDC dc, const RECT& client) override;
};

}  // namespace quellix::ui
