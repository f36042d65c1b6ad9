/*
 * Draws a push button from mouse and keyboard state and turns key presses into the same OnClick
 * that Click calls. WndProc offers each message to keys_ first and passes on to Control only what
 * that leaves unhandled. OnPaint reads the held state from both sources, so a press by either
 * looks alike.
 */
#include "FlatButton.h"

#include "Contrast.h"
#include "Form.h"

namespace quellix::ui {

namespace {
CreateArgs ButtonArgs(CreateArgs args, const FlatButtonOptions& options) {
    // Set before Control receives the arguments; Form also reads this style to decide whether a
    // key press focuses the button first.
    if (options.takesFocus) args.style |= WS_TABSTOP;
    return args;
}
}  // namespace

FlatButton::FlatButton(Form& owner, const CreateArgs& args, const FlatButtonOptions& options)
    : Control(owner, ButtonArgs(args, options)), options_(options) {
    FitText();
}

// The caption on one line inside the border.
bool FlatButton::TextFits(HDC dc, const RECT& client) const {
    RECT need{0, 0, 0, 0};
    DrawTextT(dc, Caption(), &need, DT_CALCRECT | DT_SINGLELINE);
    // One border pixel on each side: a client 75 wide takes a caption of up to 73.
    return need.right + 2 <= client.right && need.bottom + 2 <= client.bottom;
}

LRESULT FlatButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SETFOCUS) keys_.LetGo(*this);
    if (const auto handled = keys_.Handle(*this, msg, wp, [this] { OnClick(); })) return *handled;
    return Control::WndProc(msg, wp, lp);
}

void FlatButton::OnMouseDown(const MouseEvent& e) {
    if (e.button == MouseButton::Left && options_.takesFocus) SetFocus(Handle());
    Control::OnMouseDown(e);
}

void FlatButton::OnPaint(HDC dc, const RECT& client) {
    // A mouse press dragged off the button is drawn up again, while a key press counts wherever
    // the pointer is.
    const bool down = (pressed_ && hot_) || keys_.Down();
    const bool enabled = Enabled();
    COLORREF face = ContrastColor(options_.face, Paint::ButtonFace);
    // Held wins over hover; a face of 236, 233, 216 darkens to 200, 198, 183.
    if (enabled && down) face = RGB(GetRValue(face) * 85 / 100, GetGValue(face) * 85 / 100, GetBValue(face) * 85 / 100);
    else if (enabled && hot_ && !HighContrast()) face = RGB(246, 244, 236);
    FillSolid(dc, client, face);
    FrameSolid(dc, client, enabled ? ContrastColor(options_.border, Paint::ButtonText) : GetSysColor(COLOR_GRAYTEXT));

    RECT text = client;
    if (down) OffsetRect(&text, 1, 1);
    HGDIOBJ old = SelectObject(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | AccessKeyFormat(*this);
    if (enabled) {
        SetTextColor(dc, ContrastColor(ResolveColor(GetFont().color), Paint::ButtonText));
        DrawTextT(dc, AccessKeyCaption(*this), &text, format);
    } else {
        // Engraved, as disabled controls of the system look.
        RECT shadow = text;
        // The highlight goes down first so that the grey caption covers it.
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_BTNHILIGHT));
        DrawTextT(dc, AccessKeyCaption(*this), &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextT(dc, AccessKeyCaption(*this), &text, format);
    }
    SelectObject(dc, old);
    if (GetFocus() == Handle()) {
        RECT focus = client;
        InflateRect(&focus, -Scaled(3), -Scaled(3));
        DrawFocusRect(dc, &focus);
    }
}

}  // namespace quellix::ui
