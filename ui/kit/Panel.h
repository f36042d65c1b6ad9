#pragma once
// A plain container: its colour, optionally the raised outer bevel.
#include "Control.h"

namespace quellix::ui {

class Form;

struct PanelOptions {
    bool bevel = true;  // standard raised outer bevel, one pixel
};

class Panel : public Control {
public:
    Panel(Form& owner, const CreateArgs& args, const PanelOptions& options = {});
    Role AccessibleRole() const override { return Role::Grouping; }

protected:
    void OnPaint(HDC dc, const RECT& client) override;

private:
    bool bevel_;
};

}  // namespace quellix::ui
