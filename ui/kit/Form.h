#pragma once
// Forms: top-level windows that own their components and find them by name.
//
// Adding a form: derive from Form, pass FormArgs to it, and create every
// component in the constructor with Add<Kind>(CreateArgs{...}, ...), one per
// row of the form's table. Override FormCreate for the creation handler. Make
// it with Form::New<T>(...) (or Application::CreateForm<T>), which runs the
// components' Loaded hooks and then FormCreate under the error report.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Control.h"

namespace quellix::ui {

enum class FormPosition { Default, DesktopCenter, MainFormCenter };

struct FormArgs {
    const char* className = "TKitForm";  // window class, e.g. "Tfrm_Main"
    std::string name;                        // component name, e.g. "frm_Main"
    std::string caption;
    int clientWidth = 300, clientHeight = 200;
    bool minimizeBox = false;
    bool maximizeBox = false;
    FormPosition position = FormPosition::Default;
    COLORREF color = SysColor(COLOR_BTNFACE);
    Font font = {};
};

class Form;

// What a form asks of the object that owns the program's forms: the
// application, which sets itself as the host when it is made.
class FormHost {
public:
    // The main form, while it exists.
    virtual Form* MainForm() const = 0;
    // The hidden window that owns the main form and carries the taskbar button.
    virtual HWND Handle() = 0;
    // A form going away.
    virtual void FormDestroyed(Form* form) = 0;
    // One message from the queue (waits for it); false once the loop should end.
    virtual bool HandleMessage() = 0;
    // Ends the message loop.
    virtual void Terminate() = 0;
    // Minimises the program to its taskbar button.
    virtual void Minimize() = 0;

protected:
    ~FormHost() = default;
};

// A caption with its access key as drawn now, and the DrawText flag for it:
// the key underlined (the "&" a prefix), or, while the form hides access
// keys, the caption without its marks drawn plain (DT_NOPREFIX).
Text AccessKeyCaption(const Control& control);
UINT AccessKeyFormat(const Control& control);
// The key that gives a letter (program code page) as an access key: its
// Latin letter's, or the one it sits on in the program's keyboard; 0 for none.
WPARAM KeyOfLetter(char letter);
// Where a window of size goes: centred over `over`, then moved inside area
// (never past its right or bottom edge, never before its left or top one).
RECT CenteredIn(const RECT& area, const RECT& over, SIZE size);

class Form : public Control, public ControlHost {
public:
    // The host of every form; without one a form has no owner window, never
    // is the main form, and a modal showing returns at once.
    static void SetHost(FormHost* host);

    explicit Form(const FormArgs& args);
    ~Form() override;

    // Makes a form and completes its creation (Loaded hooks, FormCreate).
    template <class T, class... A>
    static std::unique_ptr<T> New(A&&... args) {
        auto form = std::make_unique<T>(std::forward<A>(args)...);
        form->AfterConstruction();
        return form;
    }
    void AfterConstruction();

    // Owned components, in creation order, found by name.
    template <class T, class... A>
    T* Add(A&&... args) {
        auto component = std::make_unique<T>(*this, std::forward<A>(args)...);
        T* raw = component.get();
        components_.push_back(std::move(component));
        return raw;
    }
    Component* FindComponent(const std::string& name) const;
    template <class T>
    T* Find(const std::string& name) const { return dynamic_cast<T*>(FindComponent(name)); }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Shows the window (placing it by its position rule the first time). The
    // first showing paints the form and its controls at once, then posts the
    // message that runs FormShown.
    void ShowForm();
    void Close();
    // Modal showing: the program's other windows are disabled until the form closes.
    int ShowModal();
    void SetModalResult(int result) { modalResult_ = result; }
    bool IsModal() const { return modal_; }

    int LayoutDpi() const override { return dpi_; }
    // The work area of the form's monitor (the screen without the taskbar),
    // and the most client height a window of the form's frame has in it.
    RECT WorkArea() const;
    int ClientRoom() const;
    bool HasBeenDrawn() const override;

    // Lays the form out again at dpi: places, fonts and pictures of every
    // component, and the client area at its stated size. WM_DPICHANGED
    // does this with the resolution the message brings.
    void ApplyDpi(int dpi);

    // Keyboard focus. Without a tab order of its own, Tab follows the window
    // order (the dialog manager's rules); with one, Tab and Shift+Tab go
    // through these controls in this order, skipping those hidden or disabled,
    // and each of them takes the focus.
    void SetTabOrder(std::vector<Control*> order);
    HWND FirstTabStop() const override;
    HWND NextTabStop(HWND from, bool previous) const override;
    // The order a screen reader walks the controls in (the window order,
    // which the system's objects list children in): these controls, each
    // after the one before it that has the same parent. The order changes
    // no drawing where siblings do not overlap.
    void SetReadingOrder(const std::vector<Control*>& order);
    // Tab or Shift+Tab for a form with a tab order of its own; true when taken.
    bool HandleTabKey(const MSG& msg);
    // A control of the form got the focus: it gets it back when the form is
    // activated again.
    void FocusArrived(HWND control) override { lastFocus_ = control; }

    // The form's tooltip window (made on first use), and a control's tip in
    // it, replacing the one it had.
    HWND Tooltips();
    void SetTip(HWND control, const std::string& programText) override;
    // One memory DC for measuring the controls' texts (made on first use),
    // before their windows exist and without a window's DC for each.
    HDC MeasuringDC() override;

    // The control that takes the focus when the form is first shown
    // (default: the first in tab order).
    void SetFirstFocus(Control* control) { firstFocus_ = control; }

    // The dialog keys. Enter presses the focused button, else the default
    // button; Esc runs the cancel action. Neither set: the key does nothing.
    void SetDefaultButton(Control* button) { defaultButton_ = button; }
    Control* DefaultButton() const { return defaultButton_; }
    void SetCancelAction(std::function<void()> action) { onCancel_ = std::move(action); }
    // Access keys: the letter after "&" in the caption of a control that
    // draws it, pressed with Alt (or alone where the focused control takes
    // no characters), presses a button, toggles a check box, and for a label
    // moves the focus to the field it names.
    void SetLabelFor(Control* label, Control* field);
    Control* LabelOf(const Control& field) const;
    // The access key of a control (its own, or its label's for a field), a
    // letter in the program's code page; 0 when it has none.
    char AccessKeyOf(const Control& control) const override;
    // Whether the access keys are drawn now: hidden until Alt is pressed
    // where the system hides them (keyboard cues off), shown otherwise.
    bool AccessKeysShown() const;
    // Enter, Esc, Alt+letter and the Alt key itself; true when taken.
    bool HandleDialogKey(const MSG& msg);

protected:
    // Sees every key message for the form's controls before they do (a key
    // of the form's own); true when it took the message.
    virtual bool PreviewKey(const MSG& /*msg*/) { return false; }
    // Before the components follow a new resolution: the form may state
    // places anew for it (what fits the screen).
    virtual void LayOutForDpi(int /*dpi*/) {}
    // A new stated client size (at 96 dpi), applied.
    void SetClientSize(int width, int height);
    // The creation handler; runs last, under the standard error report.
    virtual void FormCreate() {}
    // What can wait until the form is seen: runs once, from a message posted
    // after the first showing painted it, under the standard error report.
    virtual void FormShown() {}
    // What closing does: the main form ends the program, a modal form ends its
    // showing, any other form is hidden.
    virtual void OnClose();
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void PlaceFirstTime();
    // The client area at its stated size at the form's resolution, the
    // window's top left corner kept.
    void FitClient();
    bool Usable(HWND control) const;
    void AllowOwnSize(MINMAXINFO& info) const;
    void MoveToDpi(const RECT& suggested, int dpi);
    void RestoreFocus();
    void SystemColorsChanged();

    std::vector<std::unique_ptr<Component>> components_;
    FormPosition position_;
    int clientWidth_, clientHeight_;  // stated, at 96 dpi
    bool placed_ = false;
    bool shown_ = false;
    bool modal_ = false;
    bool modalDone_ = false;
    int modalResult_ = 0;
    bool PressAccessKey(const MSG& msg);
    void ShowAccessKeys();

    std::vector<Control*> tabOrder_;
    HWND lastFocus_ = nullptr;
    Control* firstFocus_ = nullptr;
    Control* defaultButton_ = nullptr;
    std::function<void()> onCancel_;
    std::vector<std::pair<Control*, Control*>> labels_;  // label, field
    bool drawnInContrast_;
    bool accessKeysShown_;
    int dpi_ = kBaseDpi;  // the resolution it is laid out at
    HWND tooltips_ = nullptr;
    HDC measuring_ = nullptr;
};

}  // namespace quellix::ui
