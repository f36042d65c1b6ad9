#include "Accessible.h"

#include <oleacc.h>

#include <map>

#include "RunTimeImports.h"

namespace quellix::ui {

namespace {

// oleacc for the objects, ole32 for the apartment the reader's calls arrive
// in, oleaut32 for the strings handed out. All of them come with oleacc
// wherever it is installed (Windows 98, NT 4.0 SP6 and later).
struct Oleacc {
    decltype(DynCreateStdAccessibleObject)::Function createStandard = nullptr;
    decltype(DynLresultFromObject)::Function lresultFromObject = nullptr;
    decltype(DynCoDisconnectObject)::Function disconnect = nullptr;
    decltype(DynSysAllocStringLen)::Function allocString = nullptr;
    bool usable = false;
};

const Oleacc& Library() {
    static const Oleacc library = [] {
        Oleacc l;
        l.createStandard = DynCreateStdAccessibleObject.get();
        l.lresultFromObject = DynLresultFromObject.get();
        l.disconnect = DynCoDisconnectObject.get();
        l.allocString = DynSysAllocStringLen.get();
        const auto coInitialize = DynCoInitialize.get();
        l.usable = l.createStandard && l.lresultFromObject && l.disconnect && l.allocString && coInitialize;
        // Marshalling the object to the reader needs COM on this (the user
        // interface) thread; it stays for the rest of the run.
        if (l.usable) l.usable = SUCCEEDED(coInitialize(nullptr));
        return l;
    }();
    return library;
}

ActionNames& Names() {
    static ActionNames names;
    return names;
}

long SystemRole(Role role) {
    switch (role) {
    case Role::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case Role::CheckButton:
        return ROLE_SYSTEM_CHECKBUTTON;
    case Role::Link:
        return ROLE_SYSTEM_LINK;
    case Role::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case Role::Graphic:
        return ROLE_SYSTEM_GRAPHIC;
    case Role::EditableText:
        return ROLE_SYSTEM_TEXT;
    case Role::Grouping:
        return ROLE_SYSTEM_GROUPING;
    case Role::SpinButton:
        return ROLE_SYSTEM_SPINBUTTON;
    case Role::Separator:
        return ROLE_SYSTEM_SEPARATOR;
    case Role::Standard:
        break;
    }
    return ROLE_SYSTEM_CLIENT;
}

long StateOf(const Control& control) {
    HWND hwnd = control.Handle();
    long state = 0;
    const bool enabled = IsWindowEnabled(hwnd) != 0;
    if (!enabled) state |= STATE_SYSTEM_UNAVAILABLE;
    const bool visible = IsWindowVisible(hwnd) != 0;
    if (!visible) state |= STATE_SYSTEM_INVISIBLE;
    // Only a shown, enabled control can take the focus now.
    if (enabled && visible && (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP)) state |= STATE_SYSTEM_FOCUSABLE;
    if (GetFocus() == hwnd) state |= STATE_SYSTEM_FOCUSED;
    if (control.AccessibleChecked()) state |= STATE_SYSTEM_CHECKED;
    if (control.AccessibleRole() == Role::Link) state |= STATE_SYSTEM_LINKED;
    return state;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// "Alt+" and the letter in upper case.
std::string ShortcutOf(const Control& control) {
    const char letter = control.Host().AccessKeyOf(control);
    if (!letter) return {};
    return std::string("Alt+") + UpperLetter(letter);
}

}  // namespace

void SetActionNames(const ActionNames& names) { Names() = names; }

const std::string& ActionName(Action action) {
    static const std::string none;
    switch (action) {
    case Action::Press:
        return Names().press;
    case Action::Open:
        return Names().open;
    case Action::Check:
        return Names().check;
    case Action::Uncheck:
        return Names().uncheck;
    case Action::None:
        break;
    }
    return none;
}

UINT DefaultActionMessage() {
    static const UINT message = RegisterWindowMessageA("KitDefaultAction");
    return message;
}

// The object a reader gets for a control. Its calls arrive on the user
// interface thread (the apartment's messages), so it reads the control
// directly. Once the control's window is gone it answers nothing.
class Accessible final : public IAccessible {
public:
    // alert: the control's alert object rather than its own.
    Accessible(const Control& control, IAccessible* standard, bool alert = false)
        : control_(&control), standard_(standard), alert_(alert) {}

    void Disconnect() {
        control_ = nullptr;
        if (standard_) standard_->Release();
        standard_ = nullptr;
        // Readers' proxies are told the object is gone and drop their references.
        Library().disconnect(static_cast<IAccessible*>(this), 0);
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDispatch)) ||
            IsEqualIID(riid, __uuidof(IAccessible))) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The children in their order, as the standard object enumerates them
        // (AccessibleChildren asks for this first).
        if (IsEqualIID(riid, IID_IEnumVARIANT) && standard_ && !alert_) return standard_->QueryInterface(riid, out);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch: readers use the interface's methods; there is no type information.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // What the control says of itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!IsSelf(child)) return standard_ ? standard_->get_accName(child, name) : Gone(name);
        if (!control_) return Gone(name);
        return Answer(control_->AccessibleName(), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        if (!IsSelf(child)) return standard_ ? standard_->get_accValue(child, value) : Gone(value);
        if (!control_) return Gone(value);
        const std::optional<Text> text = control_->AccessibleValue();
        if (!text) {
            if (value) *value = nullptr;
            return DISP_E_MEMBERNOTFOUND;
        }
        return Answer(*text, value, true);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!IsSelf(child)) return standard_ ? standard_->get_accDescription(child, description) : Gone(description);
        if (!control_) return Gone(description);
        return Answer(alert_ ? Text{} : control_->AccessibleDescription(), description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child)) return standard_ ? standard_->get_accRole(child, role) : E_INVALIDARG;
        if (!role) return E_POINTER;
        if (!control_) return RPC_E_DISCONNECTED;
        role->vt = VT_I4;
        role->lVal = alert_ ? ROLE_SYSTEM_ALERT : SystemRole(control_->AccessibleRole());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!IsSelf(child)) return standard_ ? standard_->get_accState(child, state) : E_INVALIDARG;
        if (!state) return E_POINTER;
        if (!control_) return RPC_E_DISCONNECTED;
        state->vt = VT_I4;
        state->lVal = StateOf(*control_);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!IsSelf(child)) return standard_ ? standard_->get_accDefaultAction(child, action) : Gone(action);
        if (!control_) return Gone(action);
        if (alert_) return Answer({}, action);
        return Answer({ActionName(control_->DefaultAction()), ProgramCodePage()}, action);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!IsSelf(child)) return standard_ ? standard_->accDoDefaultAction(child) : E_INVALIDARG;
        if (!control_) return RPC_E_DISCONNECTED;
        if (alert_ || control_->DefaultAction() == Action::None) return DISP_E_MEMBERNOTFOUND;
        if (!IsWindowEnabled(control_->Handle()) || !IsWindowVisible(control_->Handle())) return E_FAIL;
        return PostMessageA(control_->Handle(), DefaultActionMessage(), 0, 0) ? S_OK : E_FAIL;
    }

    // The rest is the standard object's: place, parent, children, navigation.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_ ? standard_->get_accParent(parent) : Gone(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_ ? standard_->get_accChildCount(count) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_ ? standard_->get_accChild(child, object) : Gone(object);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_ ? standard_->get_accHelp(child, help) : Gone(help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_ ? standard_->get_accHelpTopic(file, child, topic) : Gone(file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (!IsSelf(child)) return standard_ ? standard_->get_accKeyboardShortcut(child, shortcut) : Gone(shortcut);
        if (!control_) return Gone(shortcut);
        return Answer({alert_ ? std::string() : ShortcutOf(*control_), ProgramCodePage()}, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return standard_ ? standard_->get_accFocus(focus) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return standard_ ? standard_->get_accSelection(selection) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_ ? standard_->accSelect(flags, child) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return standard_ ? standard_->accLocation(left, top, width, height, child) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_ ? standard_->accNavigate(direction, start, end) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return standard_ ? standard_->accHitTest(x, y, child) : RPC_E_DISCONNECTED;
    }
    // Setting a name or a value has been retired from the interface.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~Accessible() = default;

    template <class T>
    static HRESULT Gone(T** out) {
        if (out) *out = nullptr;
        return RPC_E_DISCONNECTED;
    }

    // A text as the reader's string; none when empty (unless it is a value,
    // where an empty field is an answer of its own).
    static HRESULT Answer(const Text& text, BSTR* out, bool keepEmpty = false) {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (text.bytes.empty() && !keepEmpty) return S_FALSE;
        const std::wstring wide = Widen(text.bytes, text.codePage);
        *out = Library().allocString(wide.data(), static_cast<UINT>(wide.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    LONG refs_ = 1;  // the control's
    const Control* control_;
    IAccessible* standard_;
    bool alert_;
};

namespace {
// The alert objects of the controls that raised an alert; null until a
// reader asks for it.
std::map<const Control*, Accessible*>& Alerts() {
    static std::map<const Control*, Accessible*> alerts;
    return alerts;
}
}  // namespace

LRESULT AnswerGetObject(Control& control, Accessible*& object, WPARAM wp, LPARAM lp) {
    if (!control.Handle()) return 0;
    if (static_cast<LONG>(lp) == OBJID_ALERT) {
        const auto alert = Alerts().find(&control);
        if (alert == Alerts().end() || !Library().usable) return 0;
        if (!alert->second) {
            IAccessible* standard = nullptr;
            if (FAILED(Library().createStandard(control.Handle(), OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&standard))))
                standard = nullptr;
            alert->second = new Accessible(control, standard, true);
        }
        const LRESULT result =
            Library().lresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(alert->second));
        return result > 0 ? result : 0;
    }
    if (static_cast<LONG>(lp) != OBJID_CLIENT) return 0;
    const Oleacc& library = Library();
    if (!library.usable) return 0;
    if (!object) {
        IAccessible* standard = nullptr;
        if (FAILED(library.createStandard(control.Handle(), OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&standard))))
            standard = nullptr;
        object = new Accessible(control, standard);
    }
    const LRESULT result = library.lresultFromObject(__uuidof(IAccessible), wp, static_cast<IAccessible*>(object));
    // A failure comes back as a negative error code: the default handling then.
    return result > 0 ? result : 0;
}

void RaiseAlert(const Control& control) {
    if (!control.Handle()) return;
    Alerts().emplace(&control, nullptr);
    NotifyWinEvent(EVENT_SYSTEM_ALERT, control.Handle(), OBJID_ALERT, CHILDID_SELF);
}

void DisconnectAccessible(const Control& control, Accessible*& object) {
    if (const auto alert = Alerts().find(&control); alert != Alerts().end()) {
        if (alert->second) {
            alert->second->Disconnect();
            alert->second->Release();
        }
        Alerts().erase(alert);
    }
    if (!object) return;
    object->Disconnect();
    object->Release();
    object = nullptr;
}

}  // namespace quellix::ui
