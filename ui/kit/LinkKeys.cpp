#include "LinkKeys.h"

namespace quellix::ui {

namespace {
bool IsOpenKey(WPARAM key) { return key == VK_RETURN || key == VK_SPACE; }
}  // namespace

bool HandleLinkKey(Control& link, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (link.AccessibleRole() != Role::Link) return false;
    switch (msg) {
    case WM_GETDLGCODE: {
        // Enter would go to the form as its default button otherwise.
        const MSG* key = reinterpret_cast<const MSG*>(lp);
        result = key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) && key->wParam == VK_RETURN
                     ? DLGC_WANTMESSAGE
                     : 0;
        return true;
    }
    case WM_KEYDOWN:
        if (!IsOpenKey(wp)) return false;
        // Once per press: a held key does not open it again and again.
        if (!(lp & (1L << 30))) link.DoDefaultAction();
        result = 0;
        return true;
    case WM_CHAR:
        if (wp != '\r' && wp != ' ') return false;
        result = 0;
        return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        link.Invalidate();
        return false;
    default:
        return false;
    }
}

void DrawLinkFocus(const Control& link, HDC dc, const RECT& rect) {
    if (GetFocus() != link.Handle()) return;
    RECT r = rect;
    DrawFocusRect(dc, &r);
}

}  // namespace quellix::ui
