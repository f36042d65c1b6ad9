#pragma once
// The font guard: on a screen that is not at 96 dots per inch every font of
// the form named "MS Sans Serif" (any letter case) becomes "Arial", keeping
// size, style and colour. Controls on their parent's font follow the parent.
#include "Control.h"

namespace quellix::ui {

class FontGuard : public Component {
public:
    FontGuard(Form& owner, const std::string& name);
    void Loaded() override;

    // The walk itself at a given resolution; returns how many fonts changed.
    static int Apply(Control& form, int dotsPerInch);
};

}  // namespace quellix::ui
