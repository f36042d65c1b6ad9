/*
 * Wraps the system's auto check box, which holds the state itself; a toggle by the user and a
 * change by the program both end in a state event and OnClick.
 */
#include "CheckBox.h"

#include "Form.h"

namespace quellix::ui {

namespace {
CreateArgs CheckArgs(CreateArgs args) {
    args.systemClass = "BUTTON";
    args.style |= BS_AUTOCHECKBOX | WS_TABSTOP;
    return args;
}
}  // namespace

CheckBox::CheckBox(Form& owner, const CreateArgs& args, const CheckBoxOptions& options)
    : Control(owner, CheckArgs(args)) {
    // Sent directly rather than through SetChecked, so a box that starts checked fires no click.
    if (options.checked) SendMessageT(Handle(), BM_SETCHECK, BST_CHECKED, 0);
    FitText();
}

// The text after the box and its gap, 16 pixels at 96 dpi.
bool CheckBox::TextFits(HDC dc, const RECT& client) const {
    const SIZE text = TextExtent(dc, {WithoutAccessMarks(Caption().bytes), Caption().codePage});
    return Scaled(kBoxRoom) + text.cx <= client.right && text.cy <= client.bottom;
}

bool CheckBox::Checked() const { return SendMessageT(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void CheckBox::SetChecked(bool checked) {
    if (checked == Checked()) return;
    // BM_SETCHECK sends no BN_CLICKED, so the event and the click are raised here by hand.
    SendMessageT(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    NotifyAccessible(EVENT_OBJECT_STATECHANGE);
    OnClick();
}

bool CheckBox::OnCommand(WORD code) {
    // The auto box has already flipped when BN_CLICKED arrives, so handlers read the new state.
    if (code != BN_CLICKED) return false;
    NotifyAccessible(EVENT_OBJECT_STATECHANGE);
    OnClick();
    return true;
}

// The face in the parent's colour (the system would paint button grey).
HBRUSH CheckBox::OnControlColor(HDC dc) {
    const COLORREF color = BackgroundColor();
    SetBkColor(dc, color);
    SetTextColor(dc, TextColor());
    return brush_.Of(color);
}

}  // namespace quellix::ui
