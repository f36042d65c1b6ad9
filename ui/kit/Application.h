#pragma once
// The application object: initialisation, the forms it owns, the message
// loop, the standard error report and the help request.
#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Form.h"
#include "Text.h"

namespace quellix::ui {

// The host of every form and the error report of every handler: both set
// when the application is made (its first Instance()).
class Application : public FormHost {
public:
    static Application& Instance();

    // The common controls.
    void Initialize();

    // Creates a form the application owns; the first one becomes the main form
    // once its creation (FormCreate included) is complete.
    template <class T, class... A>
    T& CreateForm(A&&... args) {
        std::unique_ptr<T> form = Form::New<T>(std::forward<A>(args)...);
        T& ref = *form;
        forms_.push_back(std::move(form));
        if (!mainForm_) mainForm_ = &ref;
        return ref;
    }
    Form* MainForm() const override { return mainForm_; }
    // The application's own window, made on first use: hidden (no size), it
    // owns the main form, and its text is the title, so the taskbar button
    // and Alt+Tab show the program file's name whatever the forms' captions.
    // It passes activation on to the program's window and closing to the main form.
    HWND Handle() override;
    // Minimises to the taskbar button: the program's windows are hidden
    // until the application's window is restored.
    void Minimize() override;
    HWND MainFormHandle() const { return mainForm_ ? mainForm_->Handle() : nullptr; }
    // A form going away stops being the main form.
    void FormDestroyed(Form* form) override;
    // Destroys the owned forms, last created first (the end of Run; tests).
    void DestroyForms();

    // Shows the main form and runs the message loop until it closes; then the
    // owned forms are destroyed, last created first.
    int Run();
    // Ends the message loop.
    void Terminate() override;
    bool Terminated() const { return terminated_; }
    // Handles every pending message of the thread.
    void ProcessMessages();
    // One message from the queue (waits for it); false once the loop should end.
    bool HandleMessage() override;

    // The program file's name without its extension, in the ANSI code page.
    std::string Title() const;
    // The program file's name as it reads (without its extension unless
    // asked): on the NT family the system's wide name, so it shows right
    // whatever the ANSI code page; on the 9x family the ANSI name.
    Text FileNameText(bool withExtension) const;
    // The title as it reads: the taskbar button, the error report's caption.
    Text TitleText() const { return FileNameText(false); }
    // The full path of the program file.
    std::string ExeName() const;

    // A message box owned by the active window; texts are program text.
    int MessageBox(const std::string& text, const std::string& caption, UINT flags);
    // The same with texts in any code page (a caption with a file name).
    int MessageBox(const Text& text, const Text& caption, UINT flags);
    // Tests see the boxes instead of the user (the texts' bytes as given):
    // an empty function restores the real box.
    using MessageBoxFunction = std::function<int(const std::string& text, const std::string& caption, UINT flags)>;
    void SetMessageBoxFunction(MessageBoxFunction function) { messageBox_ = std::move(function); }

    // The standard error report: the error's text (a full stop added when it
    // does not end in one), the title as caption, stop icon, OK. Any
    // std::exception is reported this way; what() is program text.
    void ShowException(const std::exception& error);
    void ShowException(const std::string& text);
    // Runs a handler under the standard error report; false when it raised.
    bool Guarded(const std::function<void()>& handler);

    // Help requests, in WinHelp's commands, go to the event; without one
    // nothing opens.
    using HelpEvent = std::function<bool(uint16_t command, int32_t data)>;
    void SetOnHelp(HelpEvent handler) { onHelp_ = std::move(handler); }
    void SetHelpFile(const std::string& path) { helpFile_ = path; }
    const std::string& HelpFile() const { return helpFile_; }
    bool HelpContext(int32_t context);

private:
    Application();

    std::vector<std::unique_ptr<Form>> forms_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
    MessageBoxFunction messageBox_;
    HWND handle_ = nullptr;
    std::vector<HWND> hiddenByMinimize_;
    friend LRESULT CALLBACK ApplicationProc(HWND, UINT, WPARAM, LPARAM);
    void RestoreHidden();
    HelpEvent onHelp_;
    std::string helpFile_;
};

inline Application& App() { return Application::Instance(); }

}  // namespace quellix::ui
