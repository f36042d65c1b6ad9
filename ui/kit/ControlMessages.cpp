// The message procedure of every control: the window procedures the system
// calls, the error boundary, and one handler per kind of message.
#include "Control.h"

#include <commctrl.h>
#include <windowsx.h>

#include "Accessible.h"
#include "ErrorReport.h"

namespace quellix::ui {

namespace {
MouseEvent MakeMouseEvent(MouseButton button, WPARAM wp, LPARAM lp, bool doubleClick) {
    MouseEvent e;
    e.button = button;
    e.x = GET_X_LPARAM(lp);
    e.y = GET_Y_LPARAM(lp);
    e.shift = (wp & MK_SHIFT) != 0;
    e.ctrl = (wp & MK_CONTROL) != 0;
    e.alt = GetKeyState(VK_MENU) < 0;
    e.left = (wp & MK_LBUTTON) != 0;
    e.right = (wp & MK_RBUTTON) != 0;
    e.middle = (wp & MK_MBUTTON) != 0;
    e.doubleClick = doubleClick;
    return e;
}
}  // namespace

// Each handler returns true when the message is done (its result set), false
// to pass it on to the default procedure.
struct Control::Messages {
    static bool Handle(Control& c, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
        if (msg == DefaultActionMessage()) {
            if (c.Enabled()) c.DoDefaultAction();
            return true;
        }
        switch (msg) {
        case WM_GETOBJECT: return OnGetObject(c, wp, lp, result);
        case WM_GETFONT: return OnGetFont(c, result);
        case WM_SETFOCUS: return OnSetFocus(c);
        case WM_PAINT:
        case WM_PRINTCLIENT:
        case WM_ERASEBKGND: return !c.systemProc_ && OnPaint(c, msg, wp, result);
        case WM_NCCALCSIZE:
        case WM_NCPAINT: return !c.systemProc_ && Frameless(c.hwnd_);
        case WM_LBUTTONDOWN: return OnButtonDown(c, MouseButton::Left, false, wp, lp);
        case WM_LBUTTONDBLCLK: return OnButtonDown(c, MouseButton::Left, true, wp, lp);
        case WM_RBUTTONDOWN: return OnButtonDown(c, MouseButton::Right, false, wp, lp);
        case WM_RBUTTONDBLCLK: return OnButtonDown(c, MouseButton::Right, true, wp, lp);
        case WM_MBUTTONDOWN: return OnButtonDown(c, MouseButton::Middle, false, wp, lp);
        case WM_MBUTTONDBLCLK: return OnButtonDown(c, MouseButton::Middle, true, wp, lp);
        case WM_LBUTTONUP: return OnButtonUp(c, MouseButton::Left, wp, lp);
        case WM_RBUTTONUP: return OnButtonUp(c, MouseButton::Right, wp, lp);
        case WM_MBUTTONUP: return OnButtonUp(c, MouseButton::Middle, wp, lp);
        case WM_CAPTURECHANGED: return OnCaptureChanged(c);
        case WM_MOUSEMOVE: return OnMouseMove(c, lp);
        case WM_MOUSELEAVE: return OnMouseLeave(c);
        case WM_SETCURSOR: return OnSetCursor(c, lp, result);
        case WM_COMMAND: return OnCommand(c, wp, lp);
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT: return OnControlColor(c, wp, lp, result);
        default: return false;
        }
    }

    // The font the control draws its text in, so that a tool can measure
    // it; a system window (a check box, an edit) answers with the one it
    // was given, which is the same.
    static bool OnGetFont(Control& c, LRESULT& result) {
        if (c.systemProc_) return false;
        result = reinterpret_cast<LRESULT>(c.FontHandle());
        return true;
    }

    // A frameless child of the layer's own class has no non-client area:
    // the system's handling finds nothing to measure or paint (the client
    // area stays the window), and costs Wine a few server round trips per
    // window on each resize and paint.
    static bool Frameless(HWND hwnd) {
        const LONG style = GetWindowLongA(hwnd, GWL_STYLE), exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
        return (style & WS_CHILD) && !(style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL)) &&
               !(exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME));
    }

    static bool OnGetObject(Control& c, WPARAM wp, LPARAM lp, LRESULT& result) {
        if (c.AccessibleRole() == Role::Standard) return false;
        result = AnswerGetObject(c, c.accessible_, wp, lp);
        return result != 0;
    }

    // The system itself tells readers of the focus (EVENT_OBJECT_FOCUS for
    // the client area); a second event of ours would be heard twice.
    static bool OnSetFocus(Control& c) {
        if (&c.Owner() == &c) return false;
        c.Host().FocusArrived(c.hwnd_);
        for (Control *child = &c, *up = c.parent_; up && up != child; child = up, up = up->parent_)
            up->DescendantFocused(*child, c);
        return false;
    }

    // A window the layer paints itself: OnPaint paints the whole face, so
    // erasing it first is left out.
    static bool OnPaint(Control& c, UINT msg, WPARAM wp, LRESULT& result) {
        RECT client;
        GetClientRect(c.hwnd_, &client);
        if (msg == WM_ERASEBKGND) {
            result = 1;
        } else if (msg == WM_PRINTCLIENT) {
            c.OnPaint(reinterpret_cast<HDC>(wp), client);
        } else {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(c.hwnd_, &ps);
            c.OnPaint(dc, client);
            EndPaint(c.hwnd_, &ps);
        }
        return true;
    }

    static bool OnButtonDown(Control& c, MouseButton button, bool doubleClick, WPARAM wp, LPARAM lp) {
        if (button == MouseButton::Left && !c.systemProc_) {
            c.pressed_ = true;
            SetCapture(c.hwnd_);
            c.OnPressedChanged();
        }
        c.OnMouseDown(MakeMouseEvent(button, wp, lp, doubleClick));
        return !c.systemProc_;
    }

    // A click is the left button let go over the control it went down on;
    // it fires before the release, as the user sees it.
    static bool OnButtonUp(Control& c, MouseButton button, WPARAM wp, LPARAM lp) {
        bool click = false;
        if (button == MouseButton::Left && c.pressed_) {
            c.pressed_ = false;
            if (GetCapture() == c.hwnd_) ReleaseCapture();
            c.OnPressedChanged();
            RECT client;
            GetClientRect(c.hwnd_, &client);
            const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            click = PtInRect(&client, at) != 0;
        }
        if (click) c.OnClick();
        if (c.hwnd_) c.OnMouseUp(MakeMouseEvent(button, wp, lp, false));
        return !c.systemProc_;
    }

    static bool OnCaptureChanged(Control& c) {
        if (c.pressed_) {
            c.pressed_ = false;
            c.OnPressedChanged();
        }
        return false;
    }

    static bool OnMouseMove(Control& c, LPARAM lp) {
        if (!c.tracking_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, c.hwnd_, 0};
            c.tracking_ = _TrackMouseEvent(&track) != 0;
        }
        if (!c.hot_) {
            c.hot_ = true;
            c.OnHotChanged();
        }
        c.OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return false;
    }

    static bool OnMouseLeave(Control& c) {
        c.tracking_ = false;
        if (c.hot_) {
            c.hot_ = false;
            c.OnHotChanged();
        }
        c.OnMouseLeave();
        return false;
    }

    static bool OnSetCursor(Control& c, LPARAM lp, LRESULT& result) {
        if (c.cursor_ != Cursor::Hand || LOWORD(lp) != HTCLIENT) return false;
        SetCursor(HandCursor());
        result = TRUE;
        return true;
    }

    // What a child's system window tells its parent goes back to the child.
    static bool OnCommand(Control& c, WPARAM wp, LPARAM lp) {
        Control* child = lp ? FromHandle(reinterpret_cast<HWND>(lp)) : nullptr;
        return child && child != &c && child->OnCommand(HIWORD(wp));
    }

    static bool OnControlColor(Control& c, WPARAM wp, LPARAM lp, LRESULT& result) {
        Control* child = FromHandle(reinterpret_cast<HWND>(lp));
        HBRUSH brush = child && child != &c ? child->OnControlColor(reinterpret_cast<HDC>(wp)) : nullptr;
        result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
    }
};

LRESULT CALLBACK Control::StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        void* param = IsNtFamily() ? reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams
                                   : reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams;
        if (auto* self = static_cast<Control*>(param)) self->Attach(hwnd);
    }
    Control* self = FromHandle(hwnd);
    if (!self) return DefWindowProcT(hwnd, msg, wp, lp);
    return self->Dispatch(msg, wp, lp);
}

LRESULT CALLBACK Control::SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Control* self = FromHandle(hwnd);
    if (!self) return DefWindowProcT(hwnd, msg, wp, lp);
    return self->Dispatch(msg, wp, lp);
}

// Exceptions must not cross the system's frames: every message ends here.
LRESULT Control::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    try {
        result = WndProc(msg, wp, lp);
    } catch (const std::exception& error) {
        ReportError(error);
    }
    if (msg == WM_NCDESTROY) Detach();
    return result;
}

LRESULT Control::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (systemProc_) return CallWindowProcT(systemProc_, hwnd_, msg, wp, lp);
    return DefWindowProcT(hwnd_, msg, wp, lp);
}

LRESULT Control::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    return Messages::Handle(*this, msg, wp, lp, result) ? result : DefaultProc(msg, wp, lp);
}

}  // namespace quellix::ui
