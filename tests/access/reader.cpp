// What a screen reader reads of the program, from another process: the
// accessible object of each named control (AccessibleObjectFromWindow, the
// object the control gives for its client area).
//   reader table CLASS            one line per named control of the top-level
//                                 window: name|role|accName|state|action|value
//   reader do CLASS NAME          the control's accDoDefaultAction; prints its result
//   reader watch CLASS SECONDS    the program's accessibility events for that
//                                 long: event|name|accName, one line each
//                                 ("ready" first, once the hook is in place);
//                                 an alert as alert|name|accName|role, read
//                                 from the event's own object (OBJID_ALERT)
//   reader keys CLASS             each named control's keyboard shortcut:
//                                 name|shortcut, for those that have one
//   reader describe CLASS NAME    the control's description
//   reader children CLASS         the window's client object's children in
//                                 their order, depth first, one line each,
//                                 indented by depth: name|role|accName
// Roles and states are printed as words; a state bit without a word as hex.
// Texts are UTF-8. Exit code 0 on success, 1 otherwise.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Automation.h"
#include "ReaderObjects.h"

namespace {

using quellix::testing::Descendants;
using quellix::testing::NameOf;
using quellix::testing::ObjectOf;
using quellix::testing::Self;
using quellix::testing::Utf8;
using quellix::testing::Wide;

std::string RoleWord(long role) {
    switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON: return "pushbutton";
    case ROLE_SYSTEM_CHECKBUTTON: return "checkbutton";
    case ROLE_SYSTEM_LINK: return "link";
    case ROLE_SYSTEM_STATICTEXT: return "statictext";
    case ROLE_SYSTEM_GRAPHIC: return "graphic";
    case ROLE_SYSTEM_TEXT: return "editabletext";
    case ROLE_SYSTEM_GROUPING: return "grouping";
    case ROLE_SYSTEM_SPINBUTTON: return "spinbutton";
    case ROLE_SYSTEM_SEPARATOR: return "separator";
    case ROLE_SYSTEM_CLIENT: return "client";
    case ROLE_SYSTEM_WINDOW: return "window";
    case ROLE_SYSTEM_ALERT: return "alert";
    default: return "role" + std::to_string(role);
    }
}

std::string StateWords(long state) {
    static const struct {
        long bit;
        const char* word;
    } words[] = {{STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_FOCUSABLE, "focusable"},
                 {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_CHECKED, "checked"},
                 {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_LINKED, "linked"}};
    std::string text;
    for (const auto& w : words) {
        if (!(state & w.bit)) continue;
        if (!text.empty()) text += ' ';
        text += w.word;
        state &= ~w.bit;
    }
    if (state) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "%s0x%lx", text.empty() ? "" : " ", state);
        text += rest;
    }
    return text;
}

// A string property; empty when there is none.
template <class Get>
std::string Read(Get get) {
    BSTR text = nullptr;
    if (FAILED(get(&text)) || !text) return {};
    std::string result = Utf8(std::wstring(text, SysStringLen(text)));
    SysFreeString(text);
    return result;
}

std::string Line(HWND hwnd) {
    IAccessible* object = ObjectOf(hwnd);
    if (!object) return NameOf(hwnd) + "|none||||";
    const VARIANT self = Self();
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    const std::string roleText =
        SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4 ? RoleWord(role.lVal) : "?";
    const std::string stateText =
        SUCCEEDED(object->get_accState(self, &state)) && state.vt == VT_I4 ? StateWords(state.lVal) : "?";
    const std::string name = Read([&](BSTR* t) { return object->get_accName(self, t); });
    const std::string action = Read([&](BSTR* t) { return object->get_accDefaultAction(self, t); });
    const std::string value = Read([&](BSTR* t) { return object->get_accValue(self, t); });
    object->Release();
    return NameOf(hwnd) + "|" + roleText + "|" + name + "|" + stateText + "|" + action + "|" + value;
}

// ---------------------------------------------------------------- watch

HWND g_window = nullptr;

const char* EventWord(DWORD event) {
    switch (event) {
    case EVENT_OBJECT_NAMECHANGE: return "name";
    case EVENT_OBJECT_STATECHANGE: return "state";
    case EVENT_OBJECT_SHOW: return "show";
    case EVENT_OBJECT_HIDE: return "hide";
    case EVENT_OBJECT_FOCUS: return "focus";
    case EVENT_OBJECT_VALUECHANGE: return "value";
    default: return nullptr;
    }
}

// An alert: the event's own object, as a reader fetches it.
void OnAlert(HWND hwnd, LONG object, LONG child) {
    IAccessible* alert = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (FAILED(AccessibleObjectFromEvent(hwnd, static_cast<DWORD>(object), static_cast<DWORD>(child), &alert, &id)) ||
        !alert) {
        std::printf("alert|%s||none\n", NameOf(hwnd).c_str());
        std::fflush(stdout);
        return;
    }
    VARIANT role;
    VariantInit(&role);
    const std::string roleText = SUCCEEDED(alert->get_accRole(id, &role)) && role.vt == VT_I4 ? RoleWord(role.lVal) : "?";
    const std::string name = Read([&](BSTR* t) { return alert->get_accName(id, t); });
    alert->Release();
    std::printf("alert|%s|%s|%s\n", NameOf(hwnd).c_str(), name.c_str(), roleText.c_str());
    std::fflush(stdout);
}

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (event == EVENT_SYSTEM_ALERT) {
        if (hwnd && IsChild(g_window, hwnd)) OnAlert(hwnd, object, child);
        return;
    }
    const char* word = EventWord(event);
    if (!word || !hwnd || object != OBJID_CLIENT || child != CHILDID_SELF) return;
    if (!IsChild(g_window, hwnd)) return;
    const std::string name = NameOf(hwnd);
    if (name.empty()) return;
    std::string accName;
    if (IAccessible* o = ObjectOf(hwnd)) {
        const VARIANT self = Self();
        accName = Read([&](BSTR* t) { return o->get_accName(self, t); });
        o->Release();
    }
    std::printf("%s|%s|%s\n", word, name.c_str(), accName.c_str());
    std::fflush(stdout);
}

// The children of an object in the order it gives them (AccessibleChildren),
// each a window's client object or a simple element; depth first.
void Children(IAccessible* parent, int depth) {
    long count = 0;
    if (FAILED(parent->get_accChildCount(&count)) || count <= 0) return;
    std::vector<VARIANT> children(static_cast<size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(parent, 0, count, children.data(), &got))) return;
    for (long i = 0; i < got; ++i) {
        VARIANT& c = children[static_cast<size_t>(i)];
        IAccessible* child = nullptr;
        if (c.vt == VT_DISPATCH && c.pdispVal) {
            c.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&child));
            c.pdispVal->Release();
        }
        if (!child) continue;
        // A child window comes as its window object; its client object is
        // what the control itself answers.
        HWND hwnd = nullptr;
        WindowFromAccessibleObject(child, &hwnd);
        IAccessible* object = hwnd ? ObjectOf(hwnd) : nullptr;
        const std::string name = hwnd ? NameOf(hwnd) : std::string();
        if (object && !name.empty()) {
            const VARIANT self = Self();
            VARIANT role;
            VariantInit(&role);
            const std::string roleText =
                SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4 ? RoleWord(role.lVal) : "?";
            const std::string accName = Read([&](BSTR* t) { return object->get_accName(self, t); });
            std::printf("%*s%s|%s|%s\n", depth * 2, "", name.c_str(), roleText.c_str(), accName.c_str());
            Children(object, depth + 1);
        }
        if (object) object->Release();
        child->Release();
    }
}

int Fail(const char* what) {
    std::fprintf(stderr, "reader: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage: reader table|do|watch CLASS ...");
    CoInitialize(nullptr);
    const std::string command = argv[1];
    HWND window = FindWindowW(Wide(argv[2]).c_str(), nullptr);
    if (!window) return Fail("no window");
    if (command == "table") {
        for (HWND hwnd : Descendants(window))
            if (!NameOf(hwnd).empty()) std::printf("%s\n", Line(hwnd).c_str());
        return 0;
    }
    if (command == "keys") {
        for (HWND hwnd : Descendants(window)) {
            if (NameOf(hwnd).empty()) continue;
            IAccessible* object = ObjectOf(hwnd);
            if (!object) continue;
            const VARIANT self = Self();
            const std::string shortcut = Read([&](BSTR* t) { return object->get_accKeyboardShortcut(self, t); });
            object->Release();
            if (!shortcut.empty()) std::printf("%s|%s\n", NameOf(hwnd).c_str(), shortcut.c_str());
        }
        return 0;
    }
    if (command == "describe" && argc >= 4) {
        HWND control = quellix::testing::FindNamed(window, argv[3]);
        IAccessible* object = control ? ObjectOf(control) : nullptr;
        if (!object) return Fail("no such control");
        const VARIANT self = Self();
        std::printf("%s\n", Read([&](BSTR* t) { return object->get_accDescription(self, t); }).c_str());
        object->Release();
        return 0;
    }
    if (command == "children") {
        IAccessible* client = ObjectOf(window);
        if (!client) return Fail("no client object");
        Children(client, 0);
        client->Release();
        return 0;
    }
    if (command == "do" && argc >= 4) {
        HWND control = quellix::testing::FindNamed(window, argv[3]);
        if (!control) return Fail("no such control");
        IAccessible* object = ObjectOf(control);
        if (!object) return Fail("no accessible object");
        const HRESULT hr = object->accDoDefaultAction(Self());
        object->Release();
        std::printf("0x%08lx\n", static_cast<unsigned long>(hr));
        return SUCCEEDED(hr) ? 0 : 1;
    }
    if (command == "watch" && argc >= 4) {
        g_window = window;
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_VALUECHANGE, nullptr, OnEvent, process, 0,
                                             WINEVENT_OUTOFCONTEXT);
        HWINEVENTHOOK alerts = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, OnEvent, process, 0,
                                               WINEVENT_OUTOFCONTEXT);
        if (!hook || !alerts) return Fail("no event hook");
        std::printf("ready\n");
        std::fflush(stdout);
        const DWORD end = GetTickCount() + static_cast<DWORD>(std::atof(argv[3]) * 1000);
        while (GetTickCount() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        UnhookWinEvent(hook);
        UnhookWinEvent(alerts);
        return 0;
    }
    return Fail("unknown command");
}
