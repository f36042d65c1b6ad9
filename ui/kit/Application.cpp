#include "Application.h"

#include <commctrl.h>

#include "ModuleFile.h"

namespace quellix::ui {

Application& Application::Instance() {
    static Application app;
    return app;
}

void Application::Initialize() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    // InitCommonControlsEx is missing from the oldest comctl32: fall back.
    using InitEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    HMODULE comctl = GetModuleHandleA("comctl32.dll");
    auto initEx = comctl ? reinterpret_cast<InitEx>(reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")))
                         : nullptr;
    if (!initEx || !initEx(&icc)) InitCommonControls();
}

void Application::FormDestroyed(Form* form) {
    if (mainForm_ == form) mainForm_ = nullptr;
}

int Application::Run() {
    if (mainForm_) mainForm_->ShowForm();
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
    if (!active || !Control::FromHandle(active)) return false;
    return IsDialogMessageT(active, &msg) != 0;
}
}  // namespace

bool Application::HandleMessage() {
    if (terminated_) return false;
    MSG msg;
    const BOOL got = GetMessageT(&msg);
    if (got == 0 || got == -1) {
        terminated_ = true;
        return false;
    }
    if (!DialogKeys(msg)) {
        TranslateMessage(&msg);
        DispatchMessageT(&msg);
    }
    return !terminated_;
}

void Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageT(&msg, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            // Leave it for the loop that owns it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!DialogKeys(msg)) {
            TranslateMessage(&msg);
            DispatchMessageT(&msg);
        }
    }
}

std::string Application::ExeName() const { return ModuleFilePath(); }

std::string Application::Title() const {
    std::string name = ExeName();
    const size_t slash = name.find_last_of("\\:/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

int Application::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    if (messageBox_) return messageBox_(text, caption, flags);
    HWND owner = GetActiveWindow();
    if (!owner && mainForm_ && IsWindowVisible(mainForm_->Handle())) owner = mainForm_->Handle();
    return MessageBoxT(owner, Text{text, kProgramCodePage}, Text{caption, kProgramCodePage}, flags);
}

void Application::ShowException(const std::string& text) {
    std::string message = text;
    if (message.empty() || message.back() != '.') message += '.';
    MessageBox(message, Title(), MB_ICONSTOP | MB_OK);
}

void Application::ShowException(const std::exception& error) { ShowException(std::string(error.what())); }

bool Application::Guarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ShowException(error);
    }
    return false;
}

bool Application::HelpContext(int32_t context) {
    bool callHelp = true;
    bool result = false;
    if (onHelp_) result = onHelp_(HELP_CONTEXT, context, callHelp);
    if (callHelp) {
        result = WinHelpA(MainFormHandle(), helpFile_.c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(context)) != 0;
    }
    return result;
}

}  // namespace quellix::ui
