/*
 * Answers for a self-painted button whether it is its form's default, and repaints it whenever
 * Space sets or a release clears the pressed flag.
 */
#include "PushKeys.h"

#include "Form.h"

namespace quellix::ui {

LRESULT PushKeys::DialogCode(const Control& button) {
    const auto* form = dynamic_cast<const Form*>(&button.Owner());
    return DLGC_BUTTON | (form && form->DefaultButton() == &button ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void PushKeys::Press(Control& button) {
    down_ = true;
    button.Invalidate();
}

void PushKeys::LetGo(Control& button) {
    down_ = false;
    button.Invalidate();
}

}  // namespace quellix::ui
