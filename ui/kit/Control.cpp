#include "Control.h"

#include <algorithm>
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
    // The map has no lock, so windows must be made, looked up and destroyed on one thread.
    static std::unordered_map<HWND, Control*> controls;
    return controls;
}
constexpr const char* kNameProp = "Name";
constexpr const char* kControlClass = "TKitControl";

}  // namespace

// Clipping keeps the container's painting off its children; WS_EX_CONTROLPARENT lets FirstTabStop
// and the system's dialog navigation descend into it.
CreateArgs ContainerArgs(CreateArgs args) {
    args.style |= WS_CLIPCHILDREN;
    args.exStyle |= WS_EX_CONTROLPARENT;
    return args;
}

HCURSOR HandCursor() {
    // IDC_HAND is missing before Windows 98/2000: fall back to the arrow.
    HCURSOR hand = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
    return hand ? hand : LoadCursorA(nullptr, IDC_ARROW);
}

// Walks the children depth first in z-order. A hidden or disabled child is skipped with everything
// inside it, and a container that is itself a tab stop is returned before its children are looked
// at. Null when nothing qualifies.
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
      text_{args.text, ProgramCodePage()},
      font_(args.font),
      color_(args.color),
      cursor_(args.cursor),
      hint_(args.hint),
      showHint_(args.showHint) {
    host_ = owner.host_;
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
    pixels_ = ScalePlace(args.left, args.top, args.width, args.height, Dpi());
    // Hidden at the start, a window of the layer's own class waits until it
    // is shown: most of them never are, and each one costs a start its making.
    if (!args.visible && !args.systemClass)
        unmade_ = Unmade{style, args.exStyle};
    else
        CreateItsWindow(className, style, args.exStyle);
    if (args.systemClass && hwnd_) {
        systemProc_ = SubclassWindowT(hwnd_, SubclassProc);
    }
    parent_->children_.push_back(this);
    if (args.systemClass) SendMessageT(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
    if (showHint_) SetHint(hint_);
}

void Control::CreateItsWindow(const char* className, DWORD style, DWORD exStyle) {
    // A child needs its parent's handle, so waiting ancestors are made first; for a parent that
    // has its window this returns at once.
    parent_->MakeWindow();
    HWND hwnd = CreateWindowT(exStyle, className, text_, style, pixels_.left, pixels_.top,
                              pixels_.right - pixels_.left, pixels_.bottom - pixels_.top, parent_->Handle(), nullptr,
                              this);
    // A system class's window is attached here (its WM_NCCREATE is not ours).
    if (hwnd && !hwnd_) Attach(hwnd);
}

void Control::MakeWindow() {
    if (hwnd_ || !unmade_) return;
    const Unmade unmade = *unmade_;
    // Cleared before the creation, so a call that comes back in while the window is being made
    // finds nothing to do. A failed creation is therefore not tried again.
    unmade_.reset();
    CreateItsWindow(kControlClass, unmade.style, unmade.exStyle);
    if (!hwnd_) return;
    // Among its siblings where it would have been made: below the last one
    // made before it (the first made is on top).
    HWND above = HWND_TOP;
    // With siblings A, B and C of which A and C have windows, B stops the search at A and goes
    // just below it, above C.
    for (Control* sibling : parent_->children_) {
        if (sibling == this) break;
        if (sibling->hwnd_) above = sibling->hwnd_;
    }
    SetWindowPos(hwnd_, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (showHint_) SetHint(hint_);
    // Comes last, when the handle, the z-order and the tip are in place.
    WindowMade();
}

// Bits added before the window exists join the stored style, so the window is created with them.
void Control::AddStyle(DWORD bits) {
    if (unmade_)
        unmade_->style |= bits;
    else if (hwnd_)
        SetWindowLongA(hwnd_, GWL_STYLE, GetWindowLongA(hwnd_, GWL_STYLE) | static_cast<LONG>(bits));
}

// A top-level control is its own owner, which PassFocusOn and OwnerForm rely on.
Control::Control(const CreateArgs& args, TopLevel, const char* className, DWORD style, DWORD exStyle,
                 HWND ownerWindow)
    : Component(*this, args.name),
      text_{args.text, ProgramCodePage()},
      font_(args.font),
      color_(args.color) {
    RegisterWindowClass(className, StaticProc, CS_DBLCLKS, LoadIconA(GetModuleHandleA(nullptr), "MAINICON"),
                        nullptr);
    // The returned handle is not kept: hwnd_ has to be set by Attach while the creation runs, by
    // way of the pointer passed last.
    CreateWindowT(exStyle, className, text_, style, CW_USEDEFAULT, CW_USEDEFAULT, args.width, args.height,
                  ownerWindow, nullptr, this);
}

// Derived parts are gone by now, so virtual calls made from messages during DestroyWindow resolve
// to Control's versions. The parent must still be alive, because its list of children is edited
// here.
Control::~Control() {
    if (hwnd_) {
        // A copy, because Detach clears hwnd_ in the middle of DestroyWindow.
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
        // The property holds a global atom rather than a pointer. Such atoms outlive the process,
        // so Detach has to delete it.
        nameAtom_ = GlobalAddAtomA(Name().c_str());
        SetPropA(hwnd, kNameProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(nameAtom_)));
    }
}

void Control::Detach() {
    if (!hwnd_) return;
    // Readers are cut off while the control still has its handle; hwnd_ is cleared last because
    // the steps between use it.
    DisconnectAccessible(*this, accessible_);
    WindowControls().erase(hwnd_);
    if (nameAtom_) {
        RemovePropA(hwnd_, kNameProp);
        GlobalDeleteAtom(nameAtom_);
        nameAtom_ = 0;
    }
    hwnd_ = nullptr;
}

// Null for a null handle and for a window that is not a control's. It uses find, since indexing
// would add an empty entry for each foreign window asked about.
Control* Control::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    const auto it = WindowControls().find(hwnd);
    return it == WindowControls().end() ? nullptr : it->second;
}

void Control::OnPaint(HDC dc, const RECT& client) { FillBackground(dc, client); }

void Control::OnMouseDown(const MouseEvent& e) { Fire(onMouseDown, e); }

void Control::OnMouseUp(const MouseEvent& e) { Fire(onMouseUp, e); }

void Control::OnClick() { Fire(onClick); }

void Control::Fire(const std::function<void()>& handler) {
    // Run under the error report, so that a handler's exception does not unwind through the
    // system's call to the window procedure.
    if (handler) RunReported(handler);
}

void Control::Fire(const std::function<void(const MouseEvent&)>& handler, const MouseEvent& e) {
    if (handler) RunReported([&] { handler(e); });
}

int Control::Left() const { return Bounds().left; }
int Control::Top() const { return Bounds().top; }
int Control::Width() const { return Bounds().right - Bounds().left; }
int Control::Height() const { return Bounds().bottom - Bounds().top; }

// Asks the window itself, in pixels: relative to the parent's client area for a child, to the
// screen for a top-level window. Without a window the result is empty, even though place_ holds a
// place.
RECT Control::Bounds() const {
    RECT r{0, 0, 0, 0};
    if (!hwnd_) return r;
    GetWindowRect(hwnd_, &r);
    // GetParent returns the owner for a popup, so the style is tested too before the coordinates
    // are mapped.
    if (HWND parent = GetParent(hwnd_); parent && (GetWindowLongA(hwnd_, GWL_STYLE) & WS_CHILD)) {
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

int Control::Dpi() const { return host_ ? host_->LayoutDpi() : kBaseDpi; }

void Control::SetBounds(int left, int top, int width, int height) {
    place_ = {left, top, width, height};
    ApplyPlace();
}
// Starts from place_, not from Left() or Width(): those are pixels and would be scaled a second
// time.
void Control::SetTop(int top) { SetBounds(place_.left, top, place_.width, place_.height); }

void Control::ApplyPlace() {
    const RECT r = ScalePlace(place_.left, place_.top, place_.width, place_.height, Dpi());
    SIZE size{r.right - r.left, r.bottom - r.top};
    OwnSize(size);
    const int scrolled = parent_ && parent_ != this ? parent_->ScrolledBy() : 0;
    SetPixelBounds(r.left, r.top - scrolled, size.cx, size.cy);
}

void Control::PlaceChildrenAgain() {
    for (Control* child : children_) child->ApplyPlace();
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
    // Recorded without a window too, so one made later appears at the latest place.
    pixels_ = wanted;
    if (hwnd_) MoveWindow(hwnd_, left, top, width, height, FormDrawn());
    // A plain move needs no new fit. The flag stops FitText, which may resize through ApplyPlace,
    // from starting itself again.
    if (resized && !fitting_) FitText();
}

// The form's dpi_ must already hold the new value. The old fit was measured at the old scale and
// is dropped first, and the font goes out before ApplyPlace because a size may follow it. FitText
// is called outright, as ApplyPlace refits just when the pixel size changes.
void Control::DpiChanged() {
    fontFit_ = 0;
    if (systemProc_) SendMessageT(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
    OnFontChanged();
    ApplyPlace();
    FitText();
    Invalidate();
}

// Looks for the font reduction at which the caption fits the client area. An empty caption goes
// back to the full size; if no reduction fits, the largest one is used.
void Control::FitText() {
    if (!hwnd_ || fitting_ || !HasTextBox()) return;
    fitting_ = true;
    const int before = fontFit_;
    fontFit_ = 0;
    if (!Caption().bytes.empty()) {
        HDC dc = GetDC(hwnd_);
        RECT client;
        GetClientRect(hwnd_, &client);
        const int height = Scale(GetFont().height, Dpi());
        fontFit_ = FitFont(height, [&](int fit) {
                       // FontHandle reads fontFit_, so the trial value is stored there before
                       // measuring; the outer assignment then replaces it with the final one.
                       fontFit_ = fit;
                       HGDIOBJ old = SelectObject(dc, FontHandle());
                       const bool fits = TextFits(dc, client);
                       SelectObject(dc, old);
                       return fits;
                   }).value_or(MostFit(height));
        ReleaseDC(hwnd_, dc);
    }
    if (fontFit_ != before) {
        if (systemProc_) SendMessageT(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
        ApplyPlace();  // a size that follows the font
        Invalidate();
    }
    // Cleared after ApplyPlace, whose resize would otherwise begin another fit.
    fitting_ = false;
}

// Tests the control's own style bit, so a control on a hidden form can still count as visible.
bool Control::Visible() const { return hwnd_ && (GetWindowLongA(hwnd_, GWL_STYLE) & WS_VISIBLE); }

void Control::SetVisible(bool visible) {
    // A waiting window was stored without WS_VISIBLE, so the comparison below sees a difference
    // and goes on to show it.
    if (visible) MakeWindow();
    if (visible == Visible()) return;
    if (!visible && GetFocus() == hwnd_) PassFocusOn();
    ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    NotifyAccessible(visible ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE);
}

bool Control::Enabled() const {
    // While the window waits, its stored style is the state; SetEnabled edits the same bits.
    if (unmade_) return !(unmade_->style & WS_DISABLED);
    return hwnd_ && !(GetWindowLongA(hwnd_, GWL_STYLE) & WS_DISABLED);
}

void Control::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    if (unmade_) {
        unmade_->style = enabled ? unmade_->style & ~WS_DISABLED : unmade_->style | WS_DISABLED;
        return;
    }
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
    HWND next = Host().NextTabStop(hwnd_, false);
    if (!usable(next)) next = Host().FirstTabStop();
    SetFocus(usable(next) ? next : Owner().Handle());
}

void Control::SetCaption(const Text& text) {
    // Stored first, because OnCaptionChanged, the fit and a window made later read the text from
    // here.
    text_ = text;
    if (hwnd_) SetWindowTextT(hwnd_, text_);
    OnCaptionChanged();
    FitText();
    // An edit's text is its value; anything else's is its name, unless one was set.
    if (AccessibleValue())
        NotifyAccessible(EVENT_OBJECT_VALUECHANGE);
    else if (!accessibleName_)
        NotifyAccessible(EVENT_OBJECT_NAMECHANGE);
}

// A name that was set wins, even an empty one; then the caption, without its access marks if the
// control draws them; then the hint if it is shown.
Text Control::AccessibleName() const {
    if (accessibleName_) return *accessibleName_;
    if (!text_.bytes.empty()) return DrawsAccessKey() ? Text{WithoutAccessMarks(text_.bytes), text_.codePage} : text_;
    return {showHint_ ? hint_ : std::string(), ProgramCodePage()};
}

Text Control::AccessibleDescription() const {
    // A hint that already serves as the name is left out, so a reader does not speak it twice.
    if (!showHint_ || hint_.empty() || hint_ == AccessibleName().bytes) return {std::string(), ProgramCodePage()};
    return {descriptionLead_ + hint_, ProgramCodePage()};
}

void Control::SetAccessibleName(const std::string& programText) {
    if (accessibleName_ && accessibleName_->bytes == programText) return;
    accessibleName_ = Text{programText, ProgramCodePage()};
    NotifyAccessible(EVENT_OBJECT_NAMECHANGE);
}

void Control::NotifyAccessible(DWORD event) const {
    if (hwnd_) NotifyWinEvent(event, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

// Climbs the parents until one has a font of its own. The reference points into that control, so
// it should not be kept across a later SetFont.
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

// The fit restarts from full size, then FitText sends the font again if it has to shrink. The
// descent stops at children that do not follow the parent's font.
void Control::FontChangedDeep() {
    fontFit_ = 0;
    if (systemProc_) SendMessageT(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
    OnFontChanged();
    FitText();
    for (Control* child : children_)
        if (child->ParentFont()) child->FontChangedDeep();
}

HFONT Control::FontHandle() const { return FontAt(GetFont(), Dpi(), fontFit_); }

COLORREF Control::TextColor() const {
    if (!Enabled()) return GetSysColor(COLOR_GRAYTEXT);
    const Font& font = GetFont();
    // Underlined text is a link's.
    return ContrastColor(ResolveColor(font.color), font.underline ? Paint::HotLight : Paint::WindowText);
}

COLORREF Control::BackgroundColor() const {
    // The parent mark is tested before resolving, as ResolveColor would return it unchanged as if
    // it were a real colour.
    if (color_ != kParentColor) return ContrastColor(ResolveColor(color_), Paint::Window);
    if (parent_ && parent_ != this) return parent_->BackgroundColor();
    return ContrastColor(GetSysColor(COLOR_BTNFACE), Paint::Window);
}

void Control::SetColor(COLORREF color) {
    color_ = color;
    Invalidate();
}

void Control::FillBackground(HDC dc, const RECT& rect) const { FillSolid(dc, rect, BackgroundColor()); }

// Before its form is first shown nothing has been painted, and the showing
// paints every window: asking for a repaint earlier is a round trip to the
// window server under Wine for nothing.
void Control::Invalidate() {
    if (hwnd_ && FormDrawn()) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Control::SetHint(const std::string& hint) {
    hint_ = hint;
    if (showHint_ && hwnd_) Host().SetTip(hwnd_, hint_);
}

}  // namespace quellix::ui
