#pragma once
// The keyboard of a control that acts as a link (a label or rich label with
// a click action, a link label): once it takes the focus, Enter or Space
// opens it, and it draws the focus.
#include "Control.h"

namespace quellix::ui {

// Call first from the control's WndProc: true when the message was taken,
// with its result.
bool HandleLinkKey(Control& link, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
// The focus rectangle around rect while the link has the focus.
void DrawLinkFocus(const Control& link, HDC dc, const RECT& rect);

}  // namespace quellix::ui
