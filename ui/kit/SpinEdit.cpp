/*
 * Edits a 32-bit integer in a system edit control with a pair of up and down buttons inside its
 * right edge. The text of the window is the only store of the value: Value() parses it afresh,
 * SetValue() writes it, and Step() joins the two for the arrow keys and the buttons. Typing is
 * filtered character by character, and the range is enforced when a value is set or the focus
 * leaves. The buttons are a child control that refers back to the field, so the field creates them
 * after itself and destroys them first.
 */
#include "SpinEdit.h"

#include "Contrast.h"
#include "Form.h"

#include <climits>

namespace quellix::ui {

namespace {
constexpr int kButtonsWidth = 15;  // at 96 dpi
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 100;

std::function<void()>& Beeper() {
    static std::function<void()> beeper;
    return beeper;
}

void Beep() {
    if (Beeper())
        Beeper()();
    else
        MessageBeep(0);
}

CreateArgs FieldArgs(CreateArgs args) {
    args.systemClass = "EDIT";
    // The buttons are a child window: keep the field's painting off them.
    args.style |= ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER | WS_CLIPCHILDREN;
    return args;
}

// An integer: optional blanks, an optional sign, decimal digits, nothing
// after them, within 32 bits.
bool ParseInteger(const std::string& text, int32_t* value) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == n) return false;
    long long magnitude = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Checked after each digit, so magnitude cannot overflow however long the text is. The
        // limit is one above INT32_MAX to let -2147483648 through; without a minus sign,
        // 2147483648 is refused below.
        if (magnitude > 2147483648LL) return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX) return false;
    *value = static_cast<int32_t>(signedValue);
    return true;
}
}  // namespace

// ---------------------------------------------------------------- the buttons

// Up in the top half, down in the bottom half; held, they repeat.
class SpinButtons : public Control {
public:
    SpinButtons(Form& owner, SpinEdit& field, const CreateArgs& args) : Control(owner, args), field_(field) {}

    // One spin button object for both halves, named and valued as its field.
    Role AccessibleRole() const override { return Role::SpinButton; }
    Text AccessibleName() const override { return field_.AccessibleName(); }
    std::optional<Text> AccessibleValue() const override { return Text{field_.FieldText(), ProgramCodePage()}; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
        case WM_TIMER:
            if (wp == kRepeatTimer) {
                // The value moves only while the pointer is on the half first pressed. The timer
                // runs on meanwhile, so sliding back resumes the steps.
                if (held_ != 0 && HalfAt(cursorY()) == held_) field_.Step(held_);
                SetTimer(Handle(), kRepeatTimer, kRepeatMs, nullptr);
                return 0;
            }
            break;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            Release();
            break;
        default:
            break;
        }
        return Control::WndProc(msg, wp, lp);
    }

    void OnMouseDown(const MouseEvent& e) override {
        Control::OnMouseDown(e);
        if (e.button != MouseButton::Left || !IsWindowEnabled(field_.Handle())) return;
        if (GetFocus() != field_.Handle()) SetFocus(field_.Handle());
        held_ = HalfAt(e.y);
        // The first step comes at once and the next after the longer first wait, so a short click
        // moves the value by one increment.
        field_.Step(held_);
        SetTimer(Handle(), kRepeatTimer, kFirstRepeatMs, nullptr);
        Invalidate();
    }

    void OnPaint(HDC dc, const RECT& client) override {
        const bool enabled = IsWindowEnabled(field_.Handle()) != 0;
        const int middle = (client.bottom - client.top) / 2;
        const RECT halves[2] = {{client.left, client.top, client.right, middle},
                                {client.left, middle, client.right, client.bottom}};
        for (int i = 0; i < 2; ++i) {
            const int direction = i == 0 ? 1 : -1;
            const RECT& r = halves[i];
            const COLORREF face =
                ContrastColor(held_ == direction ? RGB(200, 198, 184) : RGB(236, 233, 216), Paint::ButtonFace);
            FillSolid(dc, r, face);
            const COLORREF ink = ContrastColor(RGB(0, 0, 0), Paint::ButtonText);
            FrameSolid(dc, r, ink);
            // A small triangle, pointing up or down.
            const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            const int rows = Scaled(3);
            HPEN pen = CreatePen(PS_SOLID, 1, enabled ? ink : GetSysColor(COLOR_GRAYTEXT));
            HGDIOBJ old = SelectObject(dc, pen);
            for (int row = 0; row < rows; ++row) {
                // With 3 rows the lines are 1, 3 and 5 pixels wide. The up triangle starts at cy -
                // 1 and grows downwards, the down triangle starts at cy + 1 and grows upwards.
                const int y = direction > 0 ? cy - rows / 2 + row : cy + rows / 2 - row;
                MoveToEx(dc, cx - row, y, nullptr);
                LineTo(dc, cx + row + 1, y);
            }
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }

private:
    // Gives 1 for the upper half, -1 for the lower, 0 above or below the window. With a height of
    // 21, y 0 to 9 is up and 10 to 20 down.
    int HalfAt(int y) const {
        RECT client;
        GetClientRect(Handle(), &client);
        if (y < 0 || y >= client.bottom) return 0;
        return y < client.bottom / 2 ? 1 : -1;
    }
    // WM_TIMER brings no position, so the pointer is asked for. Beside the window the result is
    // -1, which HalfAt() turns into 0.
    int cursorY() const {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(Handle(), &p);
        RECT client;
        GetClientRect(Handle(), &client);
        return p.x < 0 || p.x >= client.right ? -1 : p.y;
    }
    void Release() {
        if (held_ == 0) return;
        held_ = 0;
        KillTimer(Handle(), kRepeatTimer);
        Invalidate();
    }

    SpinEdit& field_;
    int held_ = 0;  // +1 up, -1 down, 0 none
};

// ---------------------------------------------------------------- the field

void SpinEdit::SetBeeper(std::function<void()> beeper) { Beeper() = std::move(beeper); }

SpinEdit::SpinEdit(Form& owner, const CreateArgs& args, const SpinEditOptions& options)
    : Control(owner, FieldArgs(args)), options_(options) {
    char separator[4] = {};
    // The count returned includes the closing null, so more than 1 means there is a separator. The
    // cast through unsigned char keeps a byte above 127 from being sign-extended into another
    // character.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 1)
        decimalSeparator_ = static_cast<wchar_t>(static_cast<unsigned char>(separator[0]));
    CreateArgs buttons;
    buttons.parent = this;
    // Named after the field, so automation and readers find them too.
    buttons.name = args.name.empty() ? std::string() : args.name + "Buttons";
    buttons.visible = true;
    buttons_ = std::make_unique<SpinButtons>(owner, *this, buttons);
    PlaceButtons();
    SetValue(options_.value);
}

// The buttons hold a reference to the field, so they go while the field is still whole.
SpinEdit::~SpinEdit() { buttons_.reset(); }

HWND SpinEdit::ButtonsHandle() const { return buttons_ ? buttons_->Handle() : nullptr; }

void SpinEdit::PlaceButtons() {
    if (!buttons_) return;
    RECT client;
    GetClientRect(Handle(), &client);
    // At 96 dpi in a client 80 wide, the buttons start at 65 and the right margin is 16, one pixel
    // more than their width.
    const int width = Scaled(kButtonsWidth);
    buttons_->SetPixelBounds(client.right - width, 0, width, client.bottom);
    // Text stops short of the buttons.
    SendMessageT(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(Scaled(1), width + Scaled(1)));
}

std::string SpinEdit::FieldText() const {
    // The wide text is narrowed to the program's code page, which need not be the system's ANSI
    // one that GetWindowTextA works in.
    if (IsNtFamily()) {
        const int n = GetWindowTextLengthW(Handle());
        std::wstring wide(static_cast<size_t>(n) + 1, L'\0');
        const int got = GetWindowTextW(Handle(), wide.data(), n + 1);
        if (got <= 0) return {};
        wide.resize(static_cast<size_t>(got));
        return Narrow(wide, ProgramCodePage());
    }
    const int n = GetWindowTextLengthA(Handle());
    std::string text(static_cast<size_t>(n) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(Handle(), text.data(), n + 1)));
    return text;
}

// Text that is no valid integer, such as an empty field, counts as the minimum.
int32_t SpinEdit::Value() const {
    int32_t value = 0;
    return ParseInteger(FieldText(), &value) ? value : options_.minValue;
}

void SpinEdit::SetValue(int32_t value) {
    // A minimum above the maximum turns the limits off.
    if (options_.minValue <= options_.maxValue) {
        if (value < options_.minValue) value = options_.minValue;
        if (value > options_.maxValue) value = options_.maxValue;
    }
    SetText(std::to_string(value));
}

void SpinEdit::Step(int direction) {
    // Worked out in 64 bits and then cut to the 32-bit range: from 2147483647 a step of +1 stays
    // there instead of wrapping to a negative number.
    const long long next = static_cast<long long>(Value()) + static_cast<long long>(direction) * options_.increment;
    SetValue(static_cast<int32_t>(next < INT32_MIN ? INT32_MIN : next > INT32_MAX ? INT32_MAX : next));
}

bool SpinEdit::AcceptsChar(WPARAM ch) const {
    if (ch >= '0' && ch <= '9') return true;
    if (ch == '+' || ch == '-' || ch == decimalSeparator_) return true;
    // Control characters such as backspace (8) or Ctrl+C (3) pass, so the edit control can act on
    // them; Enter (13) does not.
    return ch < 0x20 && ch != VK_RETURN;
}

LRESULT SpinEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CHAR:
        if (!AcceptsChar(wp)) {
            Beep();
            return 0;
        }
        break;
    case WM_KEYDOWN:
        if (wp == VK_UP || wp == VK_DOWN) {
            Step(wp == VK_UP ? 1 : -1);
            return 0;
        }
        if (wp == VK_RETURN) return 0;
        break;
    case WM_GETDLGCODE:
        // Enter goes to the form (its default button); a character Enter
        // that still arrives is refused.
        return Control::WndProc(msg, wp, lp) | DLGC_WANTARROWS;
    case WM_KILLFOCUS: {
        const LRESULT result = Control::WndProc(msg, wp, lp);
        int32_t value = 0;
        // A number typed outside the range is pulled in: with 1 to 10, 50 becomes 10. Text that
        // does not parse is left as typed.
        if (ParseInteger(FieldText(), &value) && options_.minValue <= options_.maxValue &&
            (value < options_.minValue || value > options_.maxValue))
            SetValue(value);
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = Control::WndProc(msg, wp, lp);
        PlaceButtons();
        return result;
    }
    case WM_ENABLE:
        // The buttons draw their arrows grey by the field's state, so they are repainted when it
        // changes.
        if (buttons_) buttons_->Invalidate();
        break;
    case WM_PAINT: {
        const LRESULT result = Control::WndProc(msg, wp, lp);
        // Wine's edit moves a plain border into its client area and paints
        // it there itself, grey while disabled: keep it the border colour.
        if (!(GetWindowLongA(Handle(), GWL_STYLE) & WS_BORDER)) FrameBorder(false);
        return result;
    }
    case WM_NCPAINT:
        Control::WndProc(msg, wp, lp);
        FrameBorder(true);
        return 0;
    default:
        break;
    }
    return Control::WndProc(msg, wp, lp);
}

// The border colour round the window (nonClient) or its client area.
void SpinEdit::FrameBorder(bool nonClient) {
    HDC dc = nonClient ? GetWindowDC(Handle()) : GetDC(Handle());
    RECT r;
    if (nonClient) {
        GetWindowRect(Handle(), &r);
        // A window DC starts at the window's own corner, so the screen rectangle is moved to 0, 0.
        OffsetRect(&r, -r.left, -r.top);
    } else {
        GetClientRect(Handle(), &r);
    }
    FrameSolid(dc, r, BorderColor());
    ReleaseDC(Handle(), dc);
}

COLORREF SpinEdit::BorderColor() const { return ContrastColor(options_.border, Paint::WindowText); }

HBRUSH SpinEdit::OnControlColor(HDC dc) {
    const COLORREF field = ContrastColor(options_.fieldColor, Paint::Window);
    SetBkColor(dc, field);
    SetTextColor(dc, TextColor());
    return fieldBrush_.Of(field);
}

}  // namespace quellix::ui
