#pragma once
// The font guard: on a form that is not at 96 dots per inch every font of
// the form named "MS Sans Serif" (any letter case) becomes "Arial", keeping
// size, style and colour. Controls on their parent's font follow the parent.
// The bitmap face has only its few sizes for 96 dpi; scaled, it would be
// drawn coarse or in another face. A form moved to a monitor of another
// resolution gets the same walk.
#include "Control.h"

namespace quellix::ui {

class Form;

class FontGuard : public Component {
public:
    FontGuard(Form& owner, const std::string& name);
    void Loaded() override;
    void DpiChanged() override;

    // The walk itself at a given resolution; returns how many fonts changed.
    static int Apply(Control& form, int dotsPerInch);
};

}  // namespace quellix::ui
