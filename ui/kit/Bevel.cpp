/*
 * Paints two one-pixel rows at the top of the client area over the control's background, and lets
 * mouse hits fall through to the window beneath.
 */
#include "Bevel.h"

#include "Form.h"

namespace quellix::ui {

Bevel::Bevel(Form& owner, const CreateArgs& args) : Control(owner, args) {}

LRESULT Bevel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // Clicks go through to whatever lies under it.
    if (msg == WM_NCHITTEST) return HTTRANSPARENT;
    return Control::WndProc(msg, wp, lp);
}

void Bevel::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    RECT line{client.left, client.top, client.right, client.top + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    OffsetRect(&line, 0, 1);
    // In a client one pixel high the second row would end at 2, past the bottom, so the highlight
    // is left out.
    if (line.bottom <= client.bottom) FillRect(dc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
}

}  // namespace quellix::ui
