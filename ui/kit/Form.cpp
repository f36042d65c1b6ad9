#include "Form.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "Contrast.h"
#include "ErrorReport.h"
#include "RunTimeImports.h"

// Newer than the headers' WINVER; the systems that lack them ignore them.
#ifndef WM_CHANGEUISTATE
#define WM_CHANGEUISTATE 0x0127
#define UIS_SET 1
#define UIS_CLEAR 2
#define UISF_HIDEACCEL 0x2
#endif
#ifndef SPI_GETKEYBOARDCUES
#define SPI_GETKEYBOARDCUES 0x100A
#endif

namespace quellix::ui {

namespace {
FormHost* g_host = nullptr;

// Posted to a form after its first showing painted it (a form's class is
// the kit's own, so the application range is free).
constexpr UINT kShownMessage = WM_APP + 1;

// The window that owns a new form: the main form, else the application's
// window; none without a host.
HWND OwnerWindowOfNewForm() {
    if (!g_host) return nullptr;
    if (Form* main = g_host->MainForm()) return main->Handle();
    return g_host->Handle();
}

bool IsMainForm(const Form* form) { return g_host && g_host->MainForm() == form; }

// Windows 2000 and later hide the access keys until Alt is pressed unless
// the user asked for them always (keyboard cues); systems without the
// setting always show them.
bool KeyboardCues() {
    BOOL on = FALSE;
    return !SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &on, 0) || on;
}

// The work area (the screen without the taskbar) of the monitor a window is
// on. The monitor functions are missing before Windows 98 and 2000; there
// the one work area of the system.
RECT WorkAreaOf(HWND window) {
    const auto monitorFromWindow = DynMonitorFromWindow.get();
    const auto getMonitorInfo = DynGetMonitorInfoA.get();
    if (monitorFromWindow && getMonitorInfo) {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (HMONITOR monitor = monitorFromWindow(window, MONITOR_DEFAULTTONEAREST); monitor && getMonitorInfo(monitor, &info))
            return info.rcWork;
    }
    RECT area{0, 0, 0, 0};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0) && area.right > area.left) return area;
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The letters a key gives, whatever layout is active: its Latin letter and
// the one at the same place on the program's own layout, so that an access
// key works as its users expect with either layout switched on.
struct KeyLetters {
    char latin = 0, own = 0;
};
KeyLetters LettersOfKey(WPARAM vk) {
    KeyLetters letters;
    if (vk >= 'A' && vk <= 'Z') letters.latin = static_cast<char>(vk + 32);
    for (const LayoutKey& k : ProgramKeyboard())
        if (k.key == vk) letters.own = k.lower;
    return letters;
}

DWORD FormStyle(const FormArgs& args) {
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (args.minimizeBox) style |= WS_MINIMIZEBOX;
    if (args.maximizeBox) style |= WS_MAXIMIZEBOX;
    return style;
}

CreateArgs FormCreateArgs(const FormArgs& args) {
    CreateArgs c;
    c.name = args.name;
    c.text = args.caption;
    c.font = args.font;
    c.color = args.color;
    // Most often the window's monitor has the system's resolution: then the
    // first size is already the right one.
    const int dpi = SystemDpi();
    RECT r{0, 0, Scale(args.clientWidth, dpi), Scale(args.clientHeight, dpi)};
    AdjustWindowRectEx(&r, FormStyle(args), FALSE, 0);
    c.width = r.right - r.left;
    c.height = r.bottom - r.top;
    return c;
}
}  // namespace

namespace {
bool KeysShown(const Control& control) {
    const auto* form = dynamic_cast<const Form*>(&control.Owner());
    return !form || form->AccessKeysShown();
}
}  // namespace

// Hidden, the caption is drawn without its marks: not every system's
// DrawText knows DT_HIDEPREFIX (Windows 98 does not).
UINT AccessKeyFormat(const Control& control) { return KeysShown(control) ? 0 : DT_NOPREFIX; }

Text AccessKeyCaption(const Control& control) {
    const Text& caption = control.Caption();
    return KeysShown(control) ? caption : Text{WithoutAccessMarks(caption.bytes), caption.codePage};
}

RECT CenteredIn(const RECT& area, const RECT& over, SIZE size) {
    LONG x = over.left + (over.right - over.left - size.cx) / 2;
    LONG y = over.top + (over.bottom - over.top - size.cy) / 2;
    // Never past the area's far edges, and never before its near ones (a
    // window larger than the area keeps its title bar in reach).
    if (x + size.cx > area.right) x = area.right - size.cx;
    if (y + size.cy > area.bottom) y = area.bottom - size.cy;
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    return RECT{x, y, x + size.cx, y + size.cy};
}

WPARAM KeyOfLetter(char letter) {
    const char lower = LowerLetter(letter);
    if (!lower) return 0;
    if (lower >= 'a' && lower <= 'z') return static_cast<WPARAM>(lower - 32);
    for (const LayoutKey& k : ProgramKeyboard())
        if (k.lower == lower) return k.key;
    return 0;
}

void Form::SetHost(FormHost* host) { g_host = host; }

Form::Form(const FormArgs& args)
    : Control(FormCreateArgs(args), TopLevel{}, args.className, FormStyle(args), 0, OwnerWindowOfNewForm()),
      position_(args.position),
      clientWidth_(args.clientWidth),
      clientHeight_(args.clientHeight),
      drawnInContrast_(HighContrast()),
      accessKeysShown_(KeyboardCues()) {
    SetControlHost(*this);
    dpi_ = WindowDpi(Handle());
    // A form's frame does not report its client size before it is shown: fix it now.
    FitClient();
}

RECT Form::WorkArea() const { return WorkAreaOf(Handle()); }

int Form::ClientRoom() const {
    RECT window, client;
    GetWindowRect(Handle(), &window);
    GetClientRect(Handle(), &client);
    const RECT area = WorkArea();
    return (area.bottom - area.top) - ((window.bottom - window.top) - client.bottom);
}

void Form::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    FitClient();
}

bool Form::HasBeenDrawn() const { return shown_ || IsWindowVisible(Handle()); }

void Form::FitClient() {
    RECT want{0, 0, Scale(clientWidth_, dpi_), Scale(clientHeight_, dpi_)};
    RECT client;
    GetClientRect(Handle(), &client);
    if (client.right != want.right || client.bottom != want.bottom) {
        RECT window;
        GetWindowRect(Handle(), &window);
        SetWindowPos(Handle(), nullptr, 0, 0, window.right - window.left + want.right - client.right,
                     window.bottom - window.top + want.bottom - client.bottom, SWP_NOMOVE | SWP_NOZORDER |
                     SWP_NOACTIVATE);
    }
}

void Form::ApplyDpi(int dpi) {
    if (dpi <= 0) return;
    dpi_ = dpi;
    LayOutForDpi(dpi);
    // Image lists and other parts without a window first: the pictures
    // drawn from them follow.
    for (auto& component : components_)
        if (!dynamic_cast<Control*>(component.get())) component->DpiChanged();
    for (auto& component : components_)
        if (dynamic_cast<Control*>(component.get())) component->DpiChanged();
    FitClient();
    // The title bar's and the task switcher's icon in the images for the
    // new resolution (shared: the system keeps them).
    const HMODULE module = GetModuleHandleA(nullptr);
    for (auto [kind, size] : {std::pair{ICON_SMALL, 16}, std::pair{ICON_BIG, 32}}) {
        const int pixels = DrawnSize(size, dpi_);
        if (HANDLE icon = LoadImageA(module, "MAINICON", IMAGE_ICON, pixels, pixels, LR_SHARED))
            SendMessageT(Handle(), WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
    }
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

Form::~Form() {
    if (g_host) g_host->FormDestroyed(this);
    // Components go before the window, last created first (children before
    // parents), then the tooltip window.
    while (!components_.empty()) components_.pop_back();
    if (tooltips_) DestroyWindow(tooltips_);
    if (measuring_) DeleteDC(measuring_);
}

HDC Form::MeasuringDC() {
    if (!measuring_) measuring_ = CreateCompatibleDC(nullptr);
    return measuring_;
}

void Form::AfterConstruction() {
    for (auto& component : components_) component->Loaded();
    RunReported([this] { FormCreate(); });
}

Component* Form::FindComponent(const std::string& name) const {
    for (const auto& component : components_)
        if (EqualIgnoringAsciiCase(component->Name(), name)) return component.get();
    return nullptr;
}

void Form::PlaceFirstTime() {
    if (placed_) return;
    placed_ = true;
    if (position_ == FormPosition::Default) return;
    RECT window;
    GetWindowRect(Handle(), &window);
    const SIZE size{window.right - window.left, window.bottom - window.top};
    // Centred in the work area of its monitor, or over the main form and
    // kept inside the work area of the main form's monitor.
    Form* main = g_host ? g_host->MainForm() : nullptr;
    const bool overMain = position_ == FormPosition::MainFormCenter && main && main != this;
    const RECT area = WorkAreaOf(overMain ? main->Handle() : Handle());
    RECT over = area;
    if (overMain) GetWindowRect(main->Handle(), &over);
    const RECT place = CenteredIn(area, over, size);
    SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::ShowForm() {
    const bool first = !placed_;
    PlaceFirstTime();
    // The system's own controls (check boxes) hide their access keys too.
    if (first && !accessKeysShown_)
        SendMessageT(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEACCEL), 0);
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    if (shown_) return;
    shown_ = true;
    RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PostMessageA(Handle(), kShownMessage, 0, 0);
}

// ---------------------------------------------------------------- dialog keys

// The order is kept in each parent's list of controls too, where a window
// made only when first shown takes its place from.
void Form::SetReadingOrder(const std::vector<Control*>& order) {
    std::vector<Control*> parents;
    for (Control* c : order)
        if (std::find(parents.begin(), parents.end(), c->parent_) == parents.end()) parents.push_back(c->parent_);
    for (Control* parent : parents) {
        std::vector<Control*> children;
        for (Control* c : order)
            if (c->parent_ == parent) children.push_back(c);
        for (Control* c : parent->children_)
            if (std::find(children.begin(), children.end(), c) == children.end()) children.push_back(c);
        // The windows made so far lie in the order of the list (each made at
        // the bottom, or where the list puts it): only those not already
        // below the one before them move, since each move is a few round
        // trips to the window server under Wine.
        std::vector<HWND> stacked;
        for (Control* c : parent->children_)
            if (c->Handle()) stacked.push_back(c->Handle());
        parent->children_ = children;
        HWND above = HWND_TOP;
        size_t at = 0;  // where the next window belongs in stacked
        for (Control* c : children) {
            if (!c->Handle()) continue;
            const auto it = std::find(stacked.begin(), stacked.end(), c->Handle());
            if (it != stacked.begin() + static_cast<std::ptrdiff_t>(at)) {
                SetWindowPos(c->Handle(), above, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER |
                                 (FormDrawn() ? 0 : SWP_NOREDRAW));
                if (it != stacked.end()) stacked.erase(it);
                stacked.insert(stacked.begin() + static_cast<std::ptrdiff_t>(at), c->Handle());
            }
            above = c->Handle();
            ++at;
        }
    }
}

void Form::SetLabelFor(Control* label, Control* field) { labels_.emplace_back(label, field); }

Control* Form::LabelOf(const Control& field) const {
    for (const auto& [label, named] : labels_)
        if (named == &field) return label;
    return nullptr;
}

char Form::AccessKeyOf(const Control& control) const {
    if (control.DrawsAccessKey())
        if (const char letter = AccessLetter(control.Caption().bytes)) return letter;
    if (const Control* label = LabelOf(control)) return AccessKeyOf(*label);
    return 0;
}

bool Form::AccessKeysShown() const { return accessKeysShown_; }

void Form::ShowAccessKeys() {
    if (accessKeysShown_) return;
    accessKeysShown_ = true;
    SendMessageT(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

namespace {
bool Down(int key) { return GetKeyState(key) < 0; }

// The focused control asks for this key message itself.
bool FocusWants(const MSG& msg, LRESULT wanted) {
    HWND focus = GetFocus();
    if (!focus) return false;
    MSG copy = msg;
    return (SendMessageT(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&copy)) & wanted) != 0;
}

bool Shown(const Control& control) {
    return IsWindowVisible(control.Handle()) && IsWindowEnabled(control.Handle());
}

// A button pressed by the keyboard: one that takes the focus gets it first,
// so that a field it leaves settles its text (the time field clamps).
void PressButton(Control& button) {
    if (GetWindowLongA(button.Handle(), GWL_STYLE) & WS_TABSTOP) SetFocus(button.Handle());
    if (Shown(button)) button.DoDefaultAction();
}
}  // namespace

bool Form::PressAccessKey(const MSG& msg) {
    const KeyLetters keys = LettersOfKey(msg.wParam);
    if (!keys.latin && !keys.own) return false;
    for (const auto& component : components_) {
        auto* control = dynamic_cast<Control*>(component.get());
        if (!control || !control->DrawsAccessKey() || !Shown(*control)) continue;
        const char letter = AccessLetter(control->Caption().bytes);
        if (!letter || (letter != keys.latin && letter != keys.own)) continue;
        ShowAccessKeys();
        switch (control->AccessibleRole()) {
        case Role::PushButton:
            PressButton(*control);
            break;
        case Role::CheckButton:
            SetFocus(control->Handle());
            SendMessageT(control->Handle(), BM_CLICK, 0, 0);
            break;
        default:
            // A label: the focus to the field it names.
            for (const auto& [label, field] : labels_)
                if (label == control && Shown(*field)) SetFocus(field->Handle());
            break;
        }
        return true;
    }
    return false;
}

bool Form::HandleDialogKey(const MSG& msg) {
    if (PreviewKey(msg)) return true;
    const bool repeat = (msg.lParam & (1L << 30)) != 0;
    switch (msg.message) {
    case WM_SYSKEYDOWN:
        if (msg.wParam == VK_MENU) {
            ShowAccessKeys();
            return false;
        }
        // Alt is down when the context bit says so (a posted key has no key state).
        if ((msg.lParam & (1L << 29)) && !Down(VK_CONTROL)) return PressAccessKey(msg);
        return false;
    case WM_KEYDOWN:
        if (Down(VK_MENU)) return false;
        if (msg.wParam == VK_RETURN) {
            if (FocusWants(msg, DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
            if (!repeat) {
                Control* focused = FromHandle(GetFocus());
                if (focused && &focused->Owner() == this && focused->AccessibleRole() == Role::PushButton)
                    PressButton(*focused);
                else if (defaultButton_ && Shown(*defaultButton_))
                    PressButton(*defaultButton_);
            }
            return true;
        }
        if (msg.wParam == VK_ESCAPE) {
            if (FocusWants(msg, DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
            if (!repeat && onCancel_) RunReported(onCancel_);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void Form::SetTabOrder(std::vector<Control*> order) {
    tabOrder_ = std::move(order);
    for (Control* control : tabOrder_) control->AddStyle(WS_TABSTOP);
}

// Shown (with every parent) and enabled, and still the form's.
bool Form::Usable(HWND control) const {
    return control && IsWindow(control) && IsChild(Handle(), control) && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

HWND Form::FirstTabStop() const {
    if (tabOrder_.empty()) return ui::FirstTabStop(Handle());
    for (Control* control : tabOrder_)
        if (Usable(control->Handle())) return control->Handle();
    return nullptr;
}

HWND Form::NextTabStop(HWND from, bool previous) const {
    if (tabOrder_.empty()) return GetNextDlgTabItem(Handle(), from, previous);
    const int count = static_cast<int>(tabOrder_.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (tabOrder_[i]->Handle() == from) at = i;
    // From outside the order, Tab starts at its beginning and Shift+Tab at its end.
    if (at < 0) at = previous ? count : -1;
    for (int step = 1; step <= count; ++step) {
        const int i = ((at + (previous ? -step : step)) % count + count) % count;
        if (Usable(tabOrder_[i]->Handle())) return tabOrder_[i]->Handle();
    }
    return nullptr;
}

bool Form::HandleTabKey(const MSG& msg) {
    if (tabOrder_.empty() || msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    HWND focus = GetFocus();
    if (focus && (SendMessageT(focus, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&msg)) &
                  (DLGC_WANTTAB | DLGC_WANTALLKEYS)))
        return false;
    if (HWND next = NextTabStop(focus, GetKeyState(VK_SHIFT) < 0)) SetFocus(next);
    return true;
}

// Activated again: the focus goes back to the control that had it, or to
// the first in tab order when that one is gone, hidden or disabled.
void Form::RestoreFocus() {
    HWND focus = GetFocus();
    if (focus && focus != Handle() && IsChild(Handle(), focus)) return;
    HWND target = Usable(lastFocus_) ? lastFocus_
                  : firstFocus_ && Usable(firstFocus_->Handle()) ? firstFocus_->Handle()
                                                                 : FirstTabStop();
    if (target) SetFocus(target);
}

// The colours to draw with changed: everything is drawn again with them.
void Form::SystemColorsChanged() {
    drawnInContrast_ = HighContrast();
    for (auto& component : components_)
        if (auto* control = dynamic_cast<Control*>(component.get())) control->OnSystemColorsChanged();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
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

HWND Form::Tooltips() {
    if (!tooltips_) {
        tooltips_ = CreateWindowT(WS_EX_TOPMOST, "tooltips_class32", Text{},
                                  WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, Handle(), nullptr, nullptr);
    }
    return tooltips_;
}

void Form::SetTip(HWND control, const std::string& programText) {
    HWND tips = Tooltips();
    if (!tips) return;
    if (IsNtFamily()) {
        std::wstring wide = Widen(programText, ProgramCodePage());
        ReplaceTool<TOOLINFOW>(tips, control, wide.data(), TTTOOLINFOW_V1_SIZE, TTM_DELTOOLW, TTM_ADDTOOLW,
                               SendMessageW);
    } else {
        std::string text = programText;
        ReplaceTool<TOOLINFOA>(tips, control, text.data(), TTTOOLINFOA_V1_SIZE, TTM_DELTOOLA, TTM_ADDTOOLA,
                               SendMessageA);
    }
}

void Form::Close() { PostMessageT(Handle(), WM_CLOSE, 0, 0); }

namespace {
BOOL CALLBACK CollectEnabledWindow(HWND hwnd, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<HWND>*>(data);
    if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) list->push_back(hwnd);
    return TRUE;
}
}  // namespace

int Form::ShowModal() {
    // Disable the program's other windows while this one is shown.
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabledWindow, reinterpret_cast<LPARAM>(&disabled));
    disabled.erase(std::remove(disabled.begin(), disabled.end(), Handle()), disabled.end());
    for (HWND hwnd : disabled) EnableWindow(hwnd, FALSE);
    modal_ = true;
    modalDone_ = false;
    modalResult_ = 0;
    ShowForm();
    while (!modalDone_ && g_host && g_host->HandleMessage()) {
    }
    for (HWND hwnd : disabled) EnableWindow(hwnd, TRUE);
    ShowWindow(Handle(), SW_HIDE);
    modal_ = false;
    return modalResult_;
}

void Form::OnClose() {
    if (modal_) {
        modalDone_ = true;
    } else if (IsMainForm(this)) {
        g_host->Terminate();
        ShowWindow(Handle(), SW_HIDE);
    } else {
        ShowWindow(Handle(), SW_HIDE);
    }
}

LRESULT Form::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
        OnClose();
        return 0;
    case kShownMessage:
        RunReported([this] { FormShown(); });
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
            const LRESULT result = Control::WndProc(msg, wp, lp);
            RestoreFocus();
            return result;
        }
        break;
    case WM_SETTINGCHANGE:
        // Any setting may have changed: draw again only when high contrast
        // switched since this form last drew.
        ReadHighContrast();
        if (HighContrast() != drawnInContrast_) SystemColorsChanged();
        break;
    case WM_SYSCOLORCHANGE:
        ReadHighContrast();
        SystemColorsChanged();
        break;
    case WM_SYSCOMMAND:
        // The main form goes down with the application's window, which
        // carries the taskbar button; on its own it would sink to the desktop.
        if ((wp & 0xFFF0) == SC_MINIMIZE && IsMainForm(this) && GetWindow(Handle(), GW_OWNER) == g_host->Handle()) {
            g_host->Minimize();
            return 0;
        }
        break;
    case WM_COMMAND:
        // IDOK/IDCANCEL from the dialog keys (Enter, Esc) mean nothing here.
        if (lp == 0) return 0;
        break;
    case WM_GETMINMAXINFO: {
        const LRESULT result = Control::WndProc(msg, wp, lp);
        AllowOwnSize(*reinterpret_cast<MINMAXINFO*>(lp));
        return result;
    }
    case WM_DPICHANGED:
        MoveToDpi(*reinterpret_cast<const RECT*>(lp), HIWORD(wp));
        return 0;
    default:
        break;
    }
    return Control::WndProc(msg, wp, lp);
}

// The form's own size is always allowed: at a high resolution it may be
// larger than the screen (or, moved to a monitor of a lower one, smaller
// than the system's minimum), and a clamped frame would cut its client area.
void Form::AllowOwnSize(MINMAXINFO& info) const {
    RECT window, client;
    GetWindowRect(Handle(), &window);
    GetClientRect(Handle(), &client);
    const LONG w = Scale(clientWidth_, dpi_) + (window.right - window.left) - client.right;
    const LONG h = Scale(clientHeight_, dpi_) + (window.bottom - window.top) - client.bottom;
    if (info.ptMaxTrackSize.x < w) info.ptMaxTrackSize.x = w;
    if (info.ptMaxTrackSize.y < h) info.ptMaxTrackSize.y = h;
    if (info.ptMinTrackSize.x > w) info.ptMinTrackSize.x = w;
    if (info.ptMinTrackSize.y > h) info.ptMinTrackSize.y = h;
}

// Moved to a monitor of another resolution: the system's suggested
// rectangle, then everything laid out again at the resolution the message
// brings (asking would give the old one on some systems).
void Form::MoveToDpi(const RECT& suggested, int dpi) {
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi(dpi);
}

}  // namespace quellix::ui
