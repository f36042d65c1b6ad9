#include "Application.h"

#include <commctrl.h>

#include "Messages.h"
#include "ModuleFile.h"
#include "ErrorReport.h"
#include "RunTimeImports.h"

namespace quellix::ui {

Application& Application::Instance() {
    static Application app;
    return app;
}

Application::Application() {
    Form::SetHost(this);
    SetErrorReport([](const std::exception& error) { Instance().ShowException(error); });
}

void Application::Initialize() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    // InitCommonControlsEx is missing from the oldest comctl32: fall back.
    const auto initEx = DynInitCommonControlsEx.get();
    if (!initEx || !initEx(&icc)) InitCommonControls();
}

namespace {
constexpr const char* kApplicationClass = "TApplication";

BOOL CALLBACK CollectShownWindow(HWND hwnd, LPARAM data) {
    auto* list = reinterpret_cast<std::vector<HWND>*>(data);
    if (IsWindowVisible(hwnd)) list->push_back(hwnd);
    return TRUE;
}
}  // namespace

// A press on the taskbar button activates the application's window: pass
// it on to the window last active (a modal dialog, say), else to the main form.
static void PassActivation(HWND hwnd) {
    HWND target = GetLastActivePopup(hwnd);
    if (!target || target == hwnd || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = App().MainFormHandle();
    if (target && target != hwnd && IsWindowVisible(target) && IsWindowEnabled(target)) SetActiveWindow(target);
}

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Application& app = App();
    switch (msg) {
    case WM_SIZE:
        // Restored from the taskbar: the hidden windows come back, and the
        // activation that came while it was still minimised goes on now.
        if (wp != SIZE_MINIMIZED) {
            app.RestoreHidden();
            if (GetActiveWindow() == hwnd) PassActivation(hwnd);
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
            app.RestoreHidden();
            PassActivation(hwnd);
            return 0;
        }
        break;
    case WM_CLOSE:
        if (Form* main = app.MainForm()) main->Close();
        return 0;
    default:
        break;
    }
    return DefWindowProcT(hwnd, msg, wp, lp);
}

// Owned windows are not hidden with a minimised owner everywhere (Wine
// leaves them): hide the program's shown windows by hand and bring them back.
void Application::Minimize() {
    HWND app = Handle();
    if (IsIconic(app)) return;
    std::vector<HWND> shown;
    EnumThreadWindows(GetCurrentThreadId(), CollectShownWindow, reinterpret_cast<LPARAM>(&shown));
    for (HWND hwnd : shown) {
        if (hwnd == app) continue;
        HWND root = hwnd;
        while (HWND owner = GetWindow(root, GW_OWNER)) root = owner;
        if (root != app) continue;
        ShowWindow(hwnd, SW_HIDE);
        hiddenByMinimize_.push_back(hwnd);
    }
    ShowWindow(app, SW_MINIMIZE);
}

void Application::RestoreHidden() {
    if (hiddenByMinimize_.empty() || IsIconic(Handle())) return;
    const std::vector<HWND> hidden = std::move(hiddenByMinimize_);
    hiddenByMinimize_.clear();
    for (HWND hwnd : hidden)
        if (IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOWNA);
}

HWND Application::Handle() {
    if (!handle_) {
        RegisterWindowClass(kApplicationClass, ApplicationProc, 0, LoadIconA(GetModuleHandleA(nullptr), "MAINICON"),
                            nullptr);
        // No size, in the middle of the screen, as such frameworks make it.
        handle_ = CreateWindowT(0, kApplicationClass, TitleText(),
                                WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                nullptr, nullptr);
    }
    return handle_;
}

void Application::FormDestroyed(Form* form) {
    if (mainForm_ == form) mainForm_ = nullptr;
}

int Application::Run() {
    if (mainForm_) {
        // The taskbar button comes with the main form.
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        mainForm_->ShowForm();
    }
    while (HandleMessage()) {
    }
    DestroyForms();
    return 0;
}

// Owned forms go last created first; the main form with them.
void Application::DestroyForms() {
    while (!forms_.empty()) forms_.pop_back();
}

void Application::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);
}

namespace {
// Keyboard navigation between focusable controls of the active form.
bool DialogKeys(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    HWND active = GetActiveWindow();
    Control* form = active ? Control::FromHandle(active) : nullptr;
    if (!form) return false;
    if (auto* own = dynamic_cast<Form*>(form); own && (own->HandleDialogKey(msg) || own->HandleTabKey(msg))) return true;
    return IsDialogMessageT(active, &msg) != 0;
}
}  // namespace

bool Application::HandleMessage() {
    if (terminated_) return false;
    MSG msg;
    const BOOL got = GetNextMessage(msg);
    if (got == 0 || got == -1) {
        terminated_ = true;
        return false;
    }
    DeliverMessage(msg, DialogKeys);
    return !terminated_;
}

// The quit request is left for the loop that owns it.
void Application::ProcessMessages() {
    if (!PumpPendingMessages(DialogKeys)) terminated_ = true;
}

std::string Application::ExeName() const { return ModuleFilePath(); }

namespace {
// The file-name part of a path, without its extension unless asked.
std::string FileNameOf(const std::string& path, bool withExtension) {
    std::string name = quellix::FileNameOf(path);
    const size_t dot = name.rfind('.');
    if (!withExtension && dot != std::string::npos) name.erase(dot);
    return name;
}
}  // namespace

std::string Application::Title() const { return FileNameOf(ExeName(), false); }

// The ANSI name cannot hold what the code page lacks (a Cyrillic name under
// code page 1252 reads "???????"), and its bytes are in that code page, not
// in the program's code page.
Text Application::FileNameText(bool withExtension) const {
    if (!IsNtFamily()) return Text{FileNameOf(ExeName(), withExtension), kSystemCodePage};
    // UTF-8 keeps the separators and the dot as single bytes.
    Text name = WideText(WideModuleFilePath());
    name.bytes = FileNameOf(name.bytes, withExtension);
    return name;
}

int Application::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    return MessageBox(Text{text, ProgramCodePage()}, Text{caption, ProgramCodePage()}, flags);
}

int Application::MessageBox(const Text& text, const Text& caption, UINT flags) {
    if (messageBox_) return messageBox_(text.bytes, caption.bytes, flags);
    HWND owner = GetActiveWindow();
    if (!owner && mainForm_ && IsWindowVisible(mainForm_->Handle())) owner = mainForm_->Handle();
    return MessageBoxT(owner, text, caption, flags);
}

void Application::ShowException(const std::string& text) {
    std::string message = text;
    if (message.empty() || message.back() != '.') message += '.';
    MessageBox(Text{message, ProgramCodePage()}, TitleText(), MB_ICONSTOP | MB_OK);
}

void Application::ShowException(const std::exception& error) { ShowException(std::string(error.what())); }

bool Application::Guarded(const std::function<void()>& handler) { return RunReported(handler); }

bool Application::HelpContext(int32_t context) { return onHelp_ && onHelp_(HELP_CONTEXT, context); }

}  // namespace quellix::ui
