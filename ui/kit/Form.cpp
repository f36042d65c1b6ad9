#include "Form.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "Contrast.h"
#include "ErrorReport.h"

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

void Form::SetHost(FormHost* host) { g_host = host; }

Form::Form(const FormArgs& args)
    : Control(FormCreateArgs(args), TopLevel{}, args.className, FormStyle(args), 0, OwnerWindowOfNewForm()),
      position_(args.position),
      clientWidth_(args.clientWidth),
      clientHeight_(args.clientHeight),
      drawnInContrast_(HighContrast()) {
    dpi_ = WindowDpi(Handle());
    // A form's frame does not report its client size before it is shown: fix it now.
    FitClient();
}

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
    RECT window;
    GetWindowRect(Handle(), &window);
    const int w = window.right - window.left, h = window.bottom - window.top;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    Form* main = g_host ? g_host->MainForm() : nullptr;
    if (position_ == FormPosition::MainFormCenter && main && main != this)
        GetWindowRect(main->Handle(), &area);
    else if (position_ == FormPosition::Default)
        return;
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    SetWindowPos(Handle(), nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::ShowForm() {
    PlaceFirstTime();
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    if (shown_) return;
    shown_ = true;
    RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PostMessageA(Handle(), kShownMessage, 0, 0);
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
    HWND target = Usable(lastFocus_) ? lastFocus_ : FirstTabStop();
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
