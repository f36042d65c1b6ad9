/*
 * Walks a form's controls, children included, and swaps one font face when the form is loaded and
 * when its resolution changes.
 */
#include "FontGuard.h"

#include "Form.h"

namespace quellix::ui {

namespace {
bool SwapFace(Font& font) {
    // A swapped font no longer matches, so a repeated walk leaves it alone and does not count it.
    if (!EqualIgnoringAsciiCase(font.face, "MS Sans Serif")) return false;
    font.face = "Arial";
    return true;
}

int Walk(Control& control) {
    int changed = 0;
    if (!control.ParentFont()) {
        Font font = control.GetFont();
        if (SwapFace(font)) {
            control.SetFont(font);
            ++changed;
        }
    }
    // Runs even for a control on its parent's font, and the children are walked either way.
    changed += control.ChangeOtherFonts(SwapFace);
    for (Control* child : control.Controls()) changed += Walk(*child);
    return changed;
}
}  // namespace

FontGuard::FontGuard(Form& owner, const std::string& name) : Component(owner, name) {}

// The form's own resolution, the one its fonts are made at.
void FontGuard::Loaded() { Apply(Owner(), Owner().Dpi()); }

void FontGuard::DpiChanged() { Apply(Owner(), Owner().Dpi()); }

int FontGuard::Apply(Control& form, int dotsPerInch) {
    if (dotsPerInch == 96) return 0;
    return Walk(form);
}

}  // namespace quellix::ui
