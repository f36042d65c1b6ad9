#pragma once
// The base of the widget layer: components and controls over plain Win32.
//
// Adding a control: derive from Control; the constructor takes (Form& owner,
// const CreateArgs& args[, const YourOptions& options]) and passes owner and
// args to Control. A control asks its form only what ControlHost offers. Leave args.systemClass empty for a window the layer paints
// itself (override OnPaint, the mouse hooks and WndProc as needed), or set it
// to a system class ("BUTTON", "EDIT") with args.style: the window is then
// subclassed, every message you do not handle goes to the system procedure,
// and the parent reflects WM_COMMAND and WM_CTLCOLOR* to OnCommand and
// OnControlColor. Put the handlers as std::function members of the options or
// of CreateArgs and call them through Fire(), which is the standard error
// report. A new .h/.cpp pair in ui/kit/ is picked up by the build by itself.
// The message procedure (ControlMessages.cpp) hands each message to one
// handler; fonts and the fitting of texts are in Fonts.h, colours in Color.h.
//
// (windowsx.h defines SubclassWindow as an ANSI macro: the layer uses SubclassWindowT.)
//
// Every control is a real child window carrying its component name as the
// window property "Name" (a global atom: GetPropA + GlobalGetAtomNameA work
// from another process); its window text is its caption (a rich-text label's
// plain text). Visible and enabled are the window's own styles.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Color.h"
#include "Dpi.h"
#include "Fonts.h"
#include "Text.h"

namespace quellix::ui {

enum class Cursor { Default, Hand };
// The pointing hand of links (the arrow where the system has none).
HCURSOR HandCursor();

// What a control is to a screen reader (its accessible object, Accessible.h).
// Standard: the system's own object answers for it.
enum class Role { Standard, PushButton, CheckButton, Link, StaticText, Graphic, EditableText, Grouping, SpinButton,
                  Separator };
// What the control's default action does, as a reader names it.
enum class Action { None, Press, Open, Check, Uncheck };

enum class MouseButton { Left, Right, Middle };

struct MouseEvent {
    MouseButton button = MouseButton::Left;
    int x = 0, y = 0;
    // The shift state at the moment; for a release the released button is no longer down.
    bool shift = false, ctrl = false, alt = false;
    bool left = false, right = false, middle = false;
    bool doubleClick = false;
};

class Control;
class Accessible;

// What a control asks of the form it lies on; the form implements it.
class ControlHost {
public:
    // The resolution the form is laid out at.
    virtual int LayoutDpi() const = 0;
    // Whether the form has been on screen: until then nothing needs repainting.
    virtual bool HasBeenDrawn() const = 0;
    // The form's tab stops: the first, and the one after (or before) from.
    virtual HWND FirstTabStop() const = 0;
    virtual HWND NextTabStop(HWND from, bool previous) const = 0;
    // A control got the focus: the form gives it back on its next activation.
    virtual void FocusArrived(HWND control) = 0;
    // The control's tooltip, replacing the one it had.
    virtual void SetTip(HWND control, const std::string& programText) = 0;
    // One memory DC for measuring texts before their windows exist.
    virtual HDC MeasuringDC() = 0;
    // The access key of a control (its own, or its label's for a field); 0 for none.
    virtual char AccessKeyOf(const Control& control) const = 0;

protected:
    ~ControlHost() = default;
};

// The first visible, enabled control that Tab would reach inside parent,
// depth first through containers (WS_EX_CONTROLPARENT); null when none.
HWND FirstTabStop(HWND parent);

// Anything a form owns and finds by name. The owner is the form, seen as
// the top-level control it is (a form owns itself).
class Component {
public:
    Component(Control& owner, std::string name);
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& Name() const { return name_; }
    Control& Owner() const { return owner_; }
    // Called once every component of the form exists, before FormCreate.
    virtual void Loaded() {}
    // The form's resolution changed: lay out, remake fonts and pictures.
    virtual void DpiChanged() {}

private:
    Control& owner_;
    std::string name_;
};

// A place and size within the parent, as the forms state them: at 96 dpi.
struct Place {
    int left = 0, top = 0, width = 0, height = 0;
};

// How every control is created. Fields a kind does not use are ignored.
struct CreateArgs {
    Control* parent = nullptr;  // null: the form itself
    std::string name;
    int left = 0, top = 0, width = 0, height = 0;  // at 96 dpi
    std::string text;  // program text
    bool visible = true;
    bool enabled = true;
    std::optional<Font> font;  // none: the parent's font
    COLORREF color = kParentColor;
    Cursor cursor = Cursor::Default;
    std::string hint;
    bool showHint = false;
    std::function<void()> onClick;
    std::function<void(const MouseEvent&)> onMouseDown;
    std::function<void(const MouseEvent&)> onMouseUp;
    // Controls over a system window class.
    const char* systemClass = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
};

// Args for a control that holds others: it clips them, and Tab and the
// dialog keys reach the controls inside (panels, group boxes).
CreateArgs ContainerArgs(CreateArgs args);

class Control : public Component {
public:
    // owner: the form (a kind's constructor takes it as Form&).
    Control(Control& owner, const CreateArgs& args);
    ~Control() override;

    // A control of the layer's own class made hidden has no window until it
    // is first shown (or asked for one): until then no handle, and the
    // reader and automation outside the program do not see it; the form's
    // table (FindComponent) has it from the start.
    HWND Handle() const { return hwnd_; }
    // Makes the window of such a control now (nothing when it has one).
    void MakeWindow();
    // Adds style bits, to the window or to what it will be made with.
    void AddStyle(DWORD bits);
    Control* Parent() const { return parent_; }
    const std::vector<Control*>& Controls() const { return children_; }

    // Place and size within the parent's client area, in the window's pixels.
    RECT Bounds() const;
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // The place as stated at 96 dpi; setting it moves the window to it at
    // the form's resolution (a control that sizes itself to its content
    // keeps that size).
    const Place& StatedPlace() const { return place_; }
    void SetBounds(int left, int top, int width, int height);
    void SetTop(int top);
    // A place in pixels at the current resolution, for the parts a control
    // lays out inside itself; a change of resolution does not move it.
    void SetPixelBounds(int left, int top, int width, int height);
    // The form the control lies on (a form is its own).
    ControlHost& Host() const { return *host_; }
    // The form's resolution, and a value stated at 96 dpi at it.
    int Dpi() const;
    int Scaled(int value) const { return Scale(value, Dpi()); }
    void DpiChanged() override;

    bool Visible() const;
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // The caption: program text or system text (ANSI).
    const Text& Caption() const { return text_; }
    void SetText(const std::string& programText) { SetCaption({programText, ProgramCodePage()}); }
    void SetSystemText(const std::string& ansiText) { SetCaption({ansiText, kSystemCodePage}); }
    void SetCaption(const Text& text);

    // The control's own font, or its parent's when it has none.
    const Font& GetFont() const;
    bool ParentFont() const { return !font_.has_value(); }
    void SetFont(const Font& font);
    // The GDI font for GetFont() at the form's resolution (Fonts.h), made
    // smaller where the text would not fit its box otherwise.
    HFONT FontHandle() const;
    // Fonts the control draws with besides its own (a header bar's caption
    // and comment), so that a walk over the form's fonts reaches them too:
    // change may edit each one and returns true when it did; the control
    // then draws with the edited font. Returns how many changed.
    virtual int ChangeOtherFonts(const std::function<bool(Font&)>& /*change*/) { return 0; }
    // Colour of the control's face; kParentColor paints the parent's.
    COLORREF BackgroundColor() const;
    void SetColor(COLORREF color);

    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return showHint_; }

    void Invalidate();

    std::function<void()> onClick;
    std::function<void(const MouseEvent&)> onMouseDown;
    std::function<void(const MouseEvent&)> onMouseUp;

    // The control a window belongs to (null for foreign windows).
    static Control* FromHandle(HWND hwnd);

    // What a screen reader is told. The name is the one set for the
    // control, else its caption, else its hint.
    virtual Role AccessibleRole() const { return Role::Standard; }
    // The caption marks its access key with "&" and draws it underlined
    // (buttons, check boxes, labels of fields); its name then drops the mark.
    virtual bool DrawsAccessKey() const { return false; }
    virtual Text AccessibleName() const;
    void SetAccessibleName(const std::string& programText);
    virtual std::optional<Text> AccessibleValue() const { return std::nullopt; }
    // What describes the control: its shown tooltip after a lead of words
    // that say what the tooltip is (none by default), unless it only
    // repeats the name.
    void SetDescriptionLead(const std::string& programText) { descriptionLead_ = programText; }
    Text AccessibleDescription() const;
    virtual bool AccessibleChecked() const { return false; }
    virtual Action DefaultAction() const { return Action::None; }
    // What a click does; a reader's request for it runs from the message loop.
    virtual void DoDefaultAction() { OnClick(); }
    // Tells screen readers of a change (NotifyWinEvent, EVENT_OBJECT_*).
    void NotifyAccessible(DWORD event) const;

protected:
    // For Form: a top-level window, its own owner; it sets itself as the
    // host once it is whole (SetControlHost).
    struct TopLevel {};
    Control(const CreateArgs& args, TopLevel, const char* className, DWORD style, DWORD exStyle, HWND ownerWindow);
    void SetControlHost(ControlHost& host) { host_ = &host; }

    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);

    virtual void OnPaint(HDC dc, const RECT& client);
    virtual void OnMouseDown(const MouseEvent& e);
    virtual void OnMouseUp(const MouseEvent& e);
    virtual void OnMouseMove(int /*x*/, int /*y*/) {}
    virtual void OnMouseLeave() {}
    // The mouse came over the control or left it (hot_ tells which).
    virtual void OnHotChanged() {}
    // The left button went down on the control or was let go (pressed_).
    virtual void OnPressedChanged() {}
    virtual void OnCaptionChanged() { Invalidate(); }
    virtual void OnFontChanged() { Invalidate(); }
    virtual void OnClick();
    // WM_COMMAND / WM_CTLCOLOR* that this control's system window sent its parent.
    virtual bool OnCommand(WORD /*code*/) { return false; }
    virtual HBRUSH OnControlColor(HDC /*dc*/) { return nullptr; }
    // The system colours or the high-contrast mode changed (the form repaints).
    virtual void OnSystemColorsChanged() {}

    // A window made after the constructor ran (MakeWindow): what the kind's
    // constructor does with its window.
    virtual void WindowMade() {}

    // The name set by SetAccessibleName, if any.
    const std::optional<Text>& AssignedName() const { return accessibleName_; }

    // The size a control takes from its content rather than its stated
    // place (auto-size), in pixels; false: the stated size scaled.
    virtual bool OwnSize(SIZE& /*size*/) const { return false; }
    // Moves the window to its stated place at the form's resolution, less
    // what its parent has scrolled its content by.
    void ApplyPlace();
    // Pixels this control's content is scrolled up by (a scrolling panel's).
    virtual int ScrolledBy() const { return 0; }
    // Every child at its place again, after the scroll changed.
    void PlaceChildrenAgain();
    // A control inside this one (child is the one of its own children that
    // holds it) took the focus: a scrolling container brings it into view.
    virtual void DescendantFocused(const Control& /*child*/, const Control& /*focused*/) {}
    // A new stated size (at 96 dpi), applied.
    void SetStatedSize(int width, int height);
    // A control whose text has a box to fit in says so, and whether its
    // caption fits the client area when drawn in dc, the control's own with
    // FontHandle() selected (an empty caption always fits). FitText then
    // takes the font down as far as needed.
    virtual bool HasTextBox() const { return false; }
    virtual bool TextFits(HDC /*dc*/, const RECT& /*client*/) const { return true; }
    void FitText();
    COLORREF TextColor() const;
    void FillBackground(HDC dc, const RECT& rect) const;
    // Runs a handler under the error report (ErrorReport.h).
    static void Fire(const std::function<void()>& handler);
    static void Fire(const std::function<void(const MouseEvent&)>& handler, const MouseEvent& e);

    bool pressed_ = false;  // left button went down here and is held
    bool hot_ = false;      // the mouse is over the control

private:
    friend class Form;
    static LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void Attach(HWND hwnd);
    void Detach();
    void FontChangedDeep();
    void PassFocusOn();
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    // The message procedure's handlers (ControlMessages.cpp).
    struct Messages;

    void CreateItsWindow(const char* className, DWORD style, DWORD exStyle);
    bool FormDrawn() const { return host_ && host_->HasBeenDrawn(); }

    ControlHost* host_ = nullptr;  // the form's; null while a form is being made
    HWND hwnd_ = nullptr;
    // The styles a control made hidden is to be made with, until it is.
    struct Unmade {
        DWORD style, exStyle;
    };
    std::optional<Unmade> unmade_;
    Control* parent_ = nullptr;
    Place place_;
    RECT pixels_{0, 0, 0, 0};  // where the window was last put
    std::vector<Control*> children_;
    WNDPROC systemProc_ = nullptr;
    ATOM nameAtom_ = 0;
    Text text_;
    std::optional<Font> font_;
    COLORREF color_ = kParentColor;
    Cursor cursor_ = Cursor::Default;
    std::string hint_;
    bool showHint_ = false;
    bool tracking_ = false;
    int fontFit_ = 0;  // pixels taken off the font for its text to fit
    bool fitting_ = false;
    std::string descriptionLead_;
    std::optional<Text> accessibleName_;
    Accessible* accessible_ = nullptr;  // made at a reader's first request
};

}  // namespace quellix::ui
