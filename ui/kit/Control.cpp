#include "Control.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "Accessible.h"
#include "Contrast.h"
#include "ErrorReport.h"

namespace quellix::ui {

namespace {
// The control of each window of this thread. A window property would do,
// but every message looks its control up, and a property is a round trip to
// the window server under Wine (GetPropA) where this map is not.
std::unordered_map<HWND, Control*>& WindowControls() {
    static std::unordered_map<HWND, Control*> controls;
    return controls;
}
constexpr const char* kNameProp = "Name";
constexpr const char* kControlClass = "TQuellixControl";

}  // namespace

COLORREF ResolveColor(COLORREF color) {
    if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
    return color;
}

bool Font::operator==(const Font& o) const {
    return EqualIgnoringAsciiCase(face, o.face) && height == o.height && bold == o.bold && italic == o.italic &&
           underline == o.underline && color == o.color && charset == o.charset;
}

HFONT SharedFont(const LOGFONTA& wanted) {
    // Compared as bytes: the face is copied into a zeroed name field.
    LOGFONTA lf = wanted;
    const size_t faceLength = strnlen(wanted.lfFaceName, LF_FACESIZE);
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(lf.lfFaceName, wanted.lfFaceName, faceLength < LF_FACESIZE ? faceLength : LF_FACESIZE - 1);
    static std::map<std::string, HFONT> fonts;
    const std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
    HFONT& font = fonts[key];
    if (!font) font = CreateFontIndirectA(&lf);
    return font;
}

CreateArgs ContainerArgs(CreateArgs args) {
    args.style |= WS_CLIPCHILDREN;
    args.exStyle |= WS_EX_CONTROLPARENT;
    return args;
}

Font Bold(Font font) {
    font.bold = true;
    return font;
}

HCURSOR HandCursor() {
    // IDC_HAND is missing before Windows 98/2000: fall back to the arrow.
    HCURSOR hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
    return hand ? hand : LoadCursorA(nullptr, IDC_ARROW);
}

HWND FirstTabStop(HWND parent) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) continue;
        if (style & WS_TABSTOP) return child;
        if (GetWindowLongA(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
            if (HWND inner = FirstTabStop(child)) return inner;
    }
    return nullptr;
}

// ---------------------------------------------------------------- Component

Component::Component(Control& owner, std::string name) : owner_(owner), name_(std::move(name)) {}

// ---------------------------------------------------------------- Control

Control::Control(Control& owner, const CreateArgs& args)
    : Component(owner, args.name),
      onClick(args.onClick),
      onMouseDown(args.onMouseDown),
      onMouseUp(args.onMouseUp),
      parent_(args.parent ? args.parent : &owner),
      place_{args.left, args.top, args.width, args.height},
      text_{args.text, kProgramCodePage},
      font_(args.font),
      color_(args.color),
      cursor_(args.cursor),
      hint_(args.hint),
      showHint_(args.showHint) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | args.style;
    if (args.visible) style |= WS_VISIBLE;
    if (!args.enabled) style |= WS_DISABLED;
    const char* className = args.systemClass;
    if (!className) {
        // Registered once for the run, not asked again for every control.
        static const bool registered = RegisterWindowClass(kControlClass, StaticProc, CS_DBLCLKS, nullptr, nullptr);
        (void)registered;
        className = kControlClass;
    }
    const int dpi = Dpi();
    pixels_ = ScalePlace(args.left, args.top, args.width, args.height, dpi);
    HWND hwnd = CreateWindowT(args.exStyle, className, text_, style, pixels_.left, pixels_.top,
                              pixels_.right - pixels_.left, pixels_.bottom - pixels_.top, parent_->Handle(), nullptr,
                              this);
    if (args.systemClass && hwnd) {
        Attach(hwnd);
        systemProc_ = SubclassWindowT(hwnd, SubclassProc);
    }
    parent_->children_.push_back(this);
    if (args.systemClass) SendMessageT(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
    if (showHint_) SetHint(hint_);
}

Control::Control(const CreateArgs& args, TopLevel, const char* className, DWORD style, DWORD exStyle,
                 HWND ownerWindow)
    : Component(*this, args.name),
      text_{args.text, kProgramCodePage},
      font_(args.font),
      color_(args.color) {
    RegisterWindowClass(className, StaticProc, CS_DBLCLKS, LoadIconA(GetModuleHandleA(nullptr), "MAINICON"),
                        nullptr);
    CreateWindowT(exStyle, className, text_, style, CW_USEDEFAULT, CW_USEDEFAULT, args.width, args.height,
                  ownerWindow, nullptr, this);
}

Control::~Control() {
    if (tooltips_) DestroyWindow(tooltips_);
    if (hwnd_) {
        HWND hwnd = hwnd_;
        DestroyWindow(hwnd);  // WM_NCDESTROY detaches
        if (hwnd_) Detach();
    }
    if (parent_ && parent_ != this) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void Control::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    WindowControls()[hwnd] = this;
    if (!Name().empty()) {
        nameAtom_ = GlobalAddAtomA(Name().c_str());
        SetPropA(hwnd, kNameProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(nameAtom_)));
    }
}

void Control::Detach() {
    if (!hwnd_) return;
    DisconnectAccessible(accessible_);
    WindowControls().erase(hwnd_);
    if (nameAtom_) {
        RemovePropA(hwnd_, kNameProp);
        GlobalDeleteAtom(nameAtom_);
        nameAtom_ = 0;
    }
    hwnd_ = nullptr;
}

Control* Control::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    const auto it = WindowControls().find(hwnd);
    return it == WindowControls().end() ? nullptr : it->second;
}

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

MouseEvent Control::MakeMouseEvent(MouseButton button, WPARAM wp, LPARAM lp, bool doubleClick) const {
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

LRESULT Control::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == DefaultActionMessage()) {
        if (Enabled()) DoDefaultAction();
        return 0;
    }
    switch (msg) {
    case WM_GETOBJECT:
        if (AccessibleRole() != Role::Standard)
            if (const LRESULT object = AnswerGetObject(*this, accessible_, wp, lp)) return object;
        break;
    case WM_SETFOCUS:
        // The system itself tells readers of the focus (EVENT_OBJECT_FOCUS
        // for the client area); a second event of ours would be heard twice.
        if (&Owner() != this) Owner().FocusArrived(hwnd_);
        break;
    case WM_PAINT:
        if (systemProc_) break;
        {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            RECT client;
            GetClientRect(hwnd_, &client);
            OnPaint(dc, client);
            EndPaint(hwnd_, &ps);
        }
        return 0;
    case WM_PRINTCLIENT:
        if (systemProc_) break;
        {
            RECT client;
            GetClientRect(hwnd_, &client);
            OnPaint(reinterpret_cast<HDC>(wp), client);
        }
        return 0;
    case WM_ERASEBKGND:
        if (systemProc_) break;
        return 1;  // OnPaint paints the whole face
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        const MouseButton button = (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)   ? MouseButton::Left
                                   : (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK) ? MouseButton::Right
                                                                                         : MouseButton::Middle;
        const bool dbl = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
        if (button == MouseButton::Left && !systemProc_) {
            pressed_ = true;
            SetCapture(hwnd_);
            OnPressedChanged();
        }
        OnMouseDown(MakeMouseEvent(button, wp, lp, dbl));
        if (systemProc_) break;
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const MouseButton button = msg == WM_LBUTTONUP   ? MouseButton::Left
                                   : msg == WM_RBUTTONUP ? MouseButton::Right
                                                         : MouseButton::Middle;
        bool click = false;
        if (button == MouseButton::Left && pressed_) {
            pressed_ = false;
            if (GetCapture() == hwnd_) ReleaseCapture();
            OnPressedChanged();
            RECT client;
            GetClientRect(hwnd_, &client);
            const POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            click = PtInRect(&client, at) != 0;
        }
        // Click before the release, as the user sees it.
        if (click) OnClick();
        if (hwnd_) OnMouseUp(MakeMouseEvent(button, wp, lp, false));
        if (systemProc_) break;
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (pressed_) {
            pressed_ = false;
            OnPressedChanged();
        }
        break;
    case WM_MOUSEMOVE:
        if (!tracking_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
            tracking_ = _TrackMouseEvent(&track) != 0;
        }
        if (!hot_) {
            hot_ = true;
            OnHotChanged();
        }
        OnMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        break;
    case WM_MOUSELEAVE:
        tracking_ = false;
        if (hot_) {
            hot_ = false;
            OnHotChanged();
        }
        OnMouseLeave();
        break;
    case WM_SETCURSOR:
        if (cursor_ == Cursor::Hand && LOWORD(lp) == HTCLIENT) {
            SetCursor(HandCursor());
            return TRUE;
        }
        break;
    case WM_COMMAND:
        if (lp) {
            if (Control* child = FromHandle(reinterpret_cast<HWND>(lp)); child && child != this) {
                if (child->OnCommand(HIWORD(wp))) return 0;
            }
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        if (Control* child = FromHandle(reinterpret_cast<HWND>(lp)); child && child != this) {
            if (HBRUSH brush = child->OnControlColor(reinterpret_cast<HDC>(wp))) return reinterpret_cast<LRESULT>(brush);
        }
        break;
    default:
        break;
    }
    return DefaultProc(msg, wp, lp);
}

void Control::OnPaint(HDC dc, const RECT& client) { FillBackground(dc, client); }

void Control::OnMouseDown(const MouseEvent& e) { Fire(onMouseDown, e); }

void Control::OnMouseUp(const MouseEvent& e) { Fire(onMouseUp, e); }

void Control::OnClick() { Fire(onClick); }

void Control::Fire(const std::function<void()>& handler) {
    if (handler) RunReported(handler);
}

void Control::Fire(const std::function<void(const MouseEvent&)>& handler, const MouseEvent& e) {
    if (handler) RunReported([&] { handler(e); });
}

int Control::Left() const { return Bounds().left; }
int Control::Top() const { return Bounds().top; }
int Control::Width() const { return Bounds().right - Bounds().left; }
int Control::Height() const { return Bounds().bottom - Bounds().top; }

RECT Control::Bounds() const {
    RECT r{0, 0, 0, 0};
    if (!hwnd_) return r;
    GetWindowRect(hwnd_, &r);
    if (HWND parent = GetParent(hwnd_); parent && (GetWindowLongA(hwnd_, GWL_STYLE) & WS_CHILD)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

int Control::Dpi() const { return &Owner() == this ? dpi_ : Owner().dpi_; }

void Control::SetBounds(int left, int top, int width, int height) {
    place_ = {left, top, width, height};
    ApplyPlace();
}
void Control::SetTop(int top) { SetBounds(place_.left, top, place_.width, place_.height); }

void Control::ApplyPlace() {
    const RECT r = ScalePlace(place_.left, place_.top, place_.width, place_.height, Dpi());
    SIZE size{r.right - r.left, r.bottom - r.top};
    OwnSize(size);
    SetPixelBounds(r.left, r.top, size.cx, size.cy);
}

void Control::SetStatedSize(int width, int height) {
    place_.width = width;
    place_.height = height;
    ApplyPlace();
}

void Control::SetPixelBounds(int left, int top, int width, int height) {
    const RECT wanted{left, top, left + width, top + height};
    // Each move is a round trip of its own under Wine: none when nothing changes.
    if (EqualRect(&wanted, &pixels_)) return;
    const bool resized = wanted.right - wanted.left != pixels_.right - pixels_.left ||
                         wanted.bottom - wanted.top != pixels_.bottom - pixels_.top;
    pixels_ = wanted;
    MoveWindow(hwnd_, left, top, width, height, TRUE);
    if (resized && !fitting_) FitText();
}

void Control::DpiChanged() {
    fontFit_ = 0;
    if (systemProc_) SendMessageT(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
    OnFontChanged();
    ApplyPlace();
    FitText();
    Invalidate();
}

void Control::FitText() {
    if (!hwnd_ || fitting_ || !HasTextBox()) return;
    fitting_ = true;
    const int before = fontFit_;
    const int most = MostFit(Scale(GetFont().height, Dpi()));
    HDC dc = GetDC(hwnd_);
    RECT client;
    GetClientRect(hwnd_, &client);
    const bool empty = Caption().bytes.empty();
    for (fontFit_ = 0; fontFit_ < most && !empty; ++fontFit_) {
        HGDIOBJ old = SelectObject(dc, FontHandle());
        const bool fits = TextFits(dc, client);
        SelectObject(dc, old);
        if (fits) break;
    }
    ReleaseDC(hwnd_, dc);
    if (fontFit_ != before) {
        if (systemProc_) SendMessageT(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
        ApplyPlace();  // a size that follows the font
        Invalidate();
    }
    fitting_ = false;
}

bool Control::Visible() const { return hwnd_ && (GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE); }

void Control::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (!visible && GetFocus() == hwnd_) PassFocusOn();
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    NotifyAccessible(visible ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
}

bool Control::Enabled() const { return hwnd_ && !(GetWindowLongA(hwnd_, GWL_STYLE) & WS_DISABLED); }

void Control::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (!enabled && GetFocus() == hwnd_) PassFocusOn();
    EnableWindow(hwnd_, enabled);
    NotifyAccessible(EVENT_OBJECT_STATECHANGE);
    Invalidate();
}

// A control disabled or hidden would lose the focus to nowhere (or to its
// parent): it hands it on first to the next control that takes it, so the
// keyboard keeps working and a reader hears one move.
void Control::PassFocusOn() {
    if (&Owner() == this) return;
    auto usable = [this](HWND w) { return w && w != hwnd_ && IsWindowEnabled(w) && IsWindowVisible(w); };
    HWND next = Owner().NextTabStop(hwnd_, false);
    if (!usable(next)) next = Owner().FirstTabStop();
    SetFocus(usable(next) ? next : Owner().Handle());
}

void Control::SetCaption(const Text& text) {
    text_ = text;
    SetWindowTextT(hwnd_, text_);
    OnCaptionChanged();
    FitText();
    // An edit's text is its value; anything else's is its name, unless one was set.
    if (AccessibleValue())
        NotifyAccessible(EVENT_OBJECT_VALUECHANGE);
    else if (!accessibleName_)
        NotifyAccessible(EVENT_OBJECT_NAMECHANGE);
}

Text Control::AccessibleName() const {
    if (accessibleName_) return *accessibleName_;
    if (!text_.bytes.empty()) return text_;
    return {showHint_ ? hint_ : std::string(), kProgramCodePage};
}

void Control::SetAccessibleName(const std::string& programText) {
    if (accessibleName_ && accessibleName_->bytes == programText) return;
    accessibleName_ = Text{programText, kProgramCodePage};
    NotifyAccessible(EVENT_OBJECT_NAMECHANGE);
}

void Control::NotifyAccessible(DWORD event) const {
    if (hwnd_) NotifyWinEvent(event, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

const Font& Control::GetFont() const {
    if (font_) return *font_;
    if (parent_ && parent_ != this) return parent_->GetFont();
    static const Font fallback;
    return fallback;
}

void Control::SetFont(const Font& font) {
    font_ = font;
    FontChangedDeep();
}

void Control::FontChangedDeep() {
    fontFit_ = 0;
    if (systemProc_) SendMessageT(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
    OnFontChanged();
    FitText();
    for (Control* child : children_)
        if (child->ParentFont()) child->FontChangedDeep();
}

HFONT Control::FontHandle() const {
    const Font& font = GetFont();
    const int dpi = Dpi();
    if (fontHandle_ && fontOfHandle_ == font && dpiOfHandle_ == dpi && fitOfHandle_ == fontFit_) return fontHandle_;
    fontHandle_ = FontAt(font, dpi, fontFit_);
    fontOfHandle_ = font;
    dpiOfHandle_ = dpi;
    fitOfHandle_ = fontFit_;
    return fontHandle_;
}

HFONT FontAt(const Font& font, int dpi, int fit) {
    LOGFONTA lf{};
    lf.lfHeight = FittedHeight(Scale(font.height, dpi), fit);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfCharSet = font.charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    lstrcpynA(lf.lfFaceName, font.face.c_str(), LF_FACESIZE);
    return SharedFont(lf);
}

COLORREF Control::TextColor() const {
    if (!Enabled()) return GetSysColor(COLOR_GRAYTEXT);
    const Font& font = GetFont();
    // Underlined text is a link's.
    return ContrastColor(ResolveColor(font.color), font.underline ? Paint::HotLight : Paint::WindowText);
}

COLORREF Control::BackgroundColor() const {
    if (color_ != kParentColor) return ContrastColor(ResolveColor(color_), Paint::Window);
    if (parent_ && parent_ != this) return parent_->BackgroundColor();
    return ContrastColor(GetSysColor(COLOR_BTNFACE), Paint::Window);
}

void Control::SetColor(COLORREF color) {
    color_ = color;
    Invalidate();
}

void Control::FillBackground(HDC dc, const RECT& rect) const {
    HBRUSH brush = CreateSolidBrush(BackgroundColor());
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Control::Invalidate() {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

namespace {
// One tool per control, identified by its window; adding again replaces it.
// The same for the W and the A messages, each with its own record.
template <class ToolInfo, class Char>
void ReplaceTool(HWND tips, HWND tool, Char* text, UINT size, UINT deleteTool, UINT addTool,
                 LRESULT(WINAPI* send)(HWND, UINT, WPARAM, LPARAM)) {
    ToolInfo ti{};
    ti.cbSize = size;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = GetParent(tool);
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    ti.lpszText = text;
    send(tips, deleteTool, 0, reinterpret_cast<LPARAM>(&ti));
    send(tips, addTool, 0, reinterpret_cast<LPARAM>(&ti));
}
}  // namespace

HWND Control::Tooltips() {
    if (&Owner() != this) return Owner().Tooltips();
    if (!tooltips_) {
        tooltips_ = CreateWindowT(WS_EX_TOPMOST, "tooltips_class32", Text{},
                                  WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, Handle(), nullptr, nullptr);
    }
    return tooltips_;
}

void Control::SetHint(const std::string& hint) {
    hint_ = hint;
    if (!showHint_ || !hwnd_) return;
    HWND tips = Tooltips();
    if (!tips) return;
    if (IsNtFamily()) {
        std::wstring wide = Widen(hint_, kProgramCodePage);
        ReplaceTool<TOOLINFOW>(tips, hwnd_, wide.data(), TTTOOLINFOW_V1_SIZE, TTM_DELTOOLW, TTM_ADDTOOLW,
                               SendMessageW);
    } else {
        ReplaceTool<TOOLINFOA>(tips, hwnd_, hint_.data(), TTTOOLINFOA_V1_SIZE, TTM_DELTOOLA, TTM_ADDTOOLA,
                               SendMessageA);
    }
}

}  // namespace quellix::ui
