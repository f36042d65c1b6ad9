// A small automation tool for the end-to-end tests: finds the program's
// controls by their "Name" window property and reads or clicks them.
//   automate wait-window CLASS SECONDS       the top-level window appears and is visible
//   automate dump CLASS                      every named control: name visible enabled image text
//                                            (visible 0 too for a picture in its blank
//                                            phase, property "Blank")
//   automate click CLASS NAME                a left click as mouse messages to the control
//   automate click-at CLASS NAME X Y         the same at X,Y of the control's client area
//   automate wait-visible CLASS NAME SECONDS the control becomes visible
//   automate painted CLASS SECONDS           the window and every control in it are drawn:
//                                            none has a part left to paint, twice in a row
//   automate close CLASS                     WM_CLOSE to the window
//   automate close-shown CLASS               WM_CLOSE to the visible window of the class
//                                            (a refused second copy has a hidden one)
//   automate rect CLASS NAME                 the control's place on the screen:
//                                            left top width height
//   automate pointer X Y                     moves the mouse pointer there
//   automate box-text ENDING SECONDS         waits for a message box whose caption ends in
//                                            ENDING, prints its caption and its text
//   automate box-ok ENDING                   presses its OK button (box-yes, box-no: Yes, No)
//   automate placed CLASS                    the visible window's frame and its monitor's
//                                            work area: left top right bottom, each
//   automate focus CLASS                     the name of the control that has the focus
//   automate keys CLASS KEY...               brings the window to the front and types
//                                            through the system's input (SendInput):
//                                            tab, space, enter, esc, f10, up, down, a
//                                            letter or digit, each after any of
//                                            shift+ ctrl+ alt+ (shift+ctrl+f10, alt+j)
//   automate key-down CLASS KEY              presses one key and holds it (alt; the
//   automate key-up CLASS KEY                window to the front first), lets it go
//   automate taskbar CLASS                   the text of every window of the program
//                                            that gets a taskbar button (visible, no
//                                            owner, no tool window), one line each
//   automate minimize CLASS                  the window's minimise command (WM_SYSCOMMAND)
//   automate restore-owner CLASS             the restore command to the window's owner,
//                                            as a press on its taskbar button gives it
//   automate shown CLASS                     "window W owner O": whether each is visible
//                                            (1/0), and "iconic" for a minimised owner
//   automate caption CLASS                   the window's own text
//   automate windows CLASS                   the process id of each visible top-level
//                                            window of the class, one line each
//   automate hold PATH READY                 holds PATH open without delete sharing,
//                                            writes the file READY, sleeps
//   automate acp                             the ANSI code page Windows programs get here
//   automate main-rows COUNT                 where the main window's rule places what lies
//                                            under COUNT rows, at 96 dpi: the top of the
//                                            closing sentence and the button, the panels'
//                                            height
// Texts are printed as UTF-8, one line each; arguments are ASCII (Wine's
// command line follows the Unix locale). Exit code 0 on success, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Automation.h"
#include "MainRows.h"

namespace {

using quellix::testing::Utf8;
using quellix::testing::Wide;

std::string TextOf(HWND hwnd) {
    wchar_t buffer[4096] = {};
    // WM_GETTEXT works across processes; GetWindowText would not ask the control.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, nullptr);
    return Utf8(buffer);
}

using quellix::testing::Descendants;
using quellix::testing::NameOf;

HWND Control(HWND window, const std::string& name) { return quellix::testing::FindNamed(window, name); }

bool OwnVisible(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

using quellix::testing::WaitFor;

struct BoxSearch {
    std::wstring ending;
    HWND found = nullptr;
};

BOOL CALLBACK MatchBox(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<BoxSearch*>(data);
    wchar_t cls[64] = {}, title[512] = {};
    GetClassNameW(hwnd, cls, 64);
    GetWindowTextW(hwnd, title, 512);
    const std::wstring t = title;
    if (wcscmp(cls, L"#32770") == 0 && t.size() >= search->ending.size() &&
        t.compare(t.size() - search->ending.size(), search->ending.size(), search->ending) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND Box(const char* ending) {
    BoxSearch search{Wide(ending)};
    EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct ShownSearch {
    std::wstring cls;
    HWND found = nullptr;
    bool all = false;          // every one into `every`, not the first
    std::vector<HWND> every;
};

BOOL CALLBACK MatchShown(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<ShownSearch*>(data);
    wchar_t cls[256] = {};
    GetClassNameW(hwnd, cls, 256);
    if (search->cls != cls || !IsWindowVisible(hwnd)) return TRUE;
    if (search->all) {
        search->every.push_back(hwnd);
        return TRUE;
    }
    search->found = hwnd;
    return FALSE;
}

// The visible top-level window of a class.
HWND ShownWindow(const std::wstring& cls) {
    ShownSearch search;
    search.cls = cls;
    EnumWindows(MatchShown, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The program's windows that Windows gives a taskbar button.
struct TaskbarSearch {
    DWORD process;
    std::vector<HWND> found;
};

BOOL CALLBACK MatchTaskbar(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<TaskbarSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != search->process || !IsWindowVisible(hwnd)) return TRUE;
    const LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
    if ((ex & WS_EX_APPWINDOW) || (!GetWindow(hwnd, GW_OWNER) && !(ex & WS_EX_TOOLWINDOW))) search->found.push_back(hwnd);
    return TRUE;
}

// One key stroke through the system's input queue, as the keyboard gives it.
void Key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, 0));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
    Sleep(30);
}

// A key by its name: tab, space, enter, esc, f10, alt, a letter or a digit.
WORD KeyCode(const std::string& name) {
    if (name == "tab") return VK_TAB;
    if (name == "space") return VK_SPACE;
    if (name == "enter") return VK_RETURN;
    if (name == "esc") return VK_ESCAPE;
    if (name == "f10") return VK_F10;
    if (name == "alt") return VK_MENU;
    if (name == "up") return VK_UP;
    if (name == "down") return VK_DOWN;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<WORD>(name[0] - 'a' + 'A');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<WORD>(name[0]);
    return 0;
}

int Fail(const char* what) {
    std::fprintf(stderr, "automate: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "acp") == 0) {
        std::printf("%u\n", GetACP());
        return 0;
    }
    if (argc < 3) return Fail("usage: automate COMMAND ARGS...");
    const std::string command = argv[1];
    if (command == "box-text" && argc >= 4) {
        HWND box = nullptr;
        if (!WaitFor(std::atof(argv[3]), [&] { return (box = Box(argv[2])) != nullptr; })) return Fail("no box");
        std::printf("%s\n", TextOf(box).c_str());
        for (HWND hwnd : Descendants(box)) {
            wchar_t cls[64] = {};
            GetClassNameW(hwnd, cls, 64);
            const std::string text = TextOf(hwnd);
            if (_wcsicmp(cls, L"Static") == 0 && !text.empty()) std::printf("%s\n", text.c_str());
        }
        return 0;
    }
    if (command == "box-ok" || command == "box-yes" || command == "box-no") {
        HWND box = Box(argv[2]);
        if (!box) return Fail("no box");
        const int id = command == "box-ok" ? IDOK : command == "box-yes" ? IDYES : IDNO;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
        return 0;
    }

    if (command == "main-rows") {
        const int rows = std::atoi(argv[2]);
        std::printf("%d %d\n", quellix::main_rows::BottomTop(rows), quellix::main_rows::PanelHeight(rows));
        return 0;
    }
    if (command == "hold" && argc >= 4) {
        HANDLE file = CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return Fail("cannot open the file to hold");
        HANDLE ready = CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (ready == INVALID_HANDLE_VALUE) return Fail("cannot write the ready file");
        CloseHandle(ready);
        Sleep(INFINITE);
        return 0;
    }
    if (command == "pointer" && argc >= 4) return SetCursorPos(std::atoi(argv[2]), std::atoi(argv[3])) ? 0 : Fail("no pointer");

    const std::wstring cls = Wide(argv[2]);
    if (command == "windows") {
        ShownSearch search;
        search.cls = cls;
        search.all = true;
        EnumWindows(MatchShown, reinterpret_cast<LPARAM>(&search));
        for (HWND hwnd : search.every) {
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            std::printf("%lu\n", process);
        }
        return 0;
    }
    if (command == "close-shown") {
        HWND shown = ShownWindow(cls);
        if (!shown) return Fail("no visible window");
        PostMessageW(shown, WM_CLOSE, 0, 0);
        return 0;
    }
    HWND window = FindWindowW(cls.c_str(), nullptr);
    if (command == "wait-window" && argc >= 4) {
        if (!WaitFor(std::atof(argv[3]), [&] {
                window = FindWindowW(cls.c_str(), nullptr);
                return window && IsWindowVisible(window);
            }))
            return Fail("no window");
        return 0;
    }
    if (!window) return Fail("no window");
    if (command == "dump") {
        for (HWND hwnd : Descendants(window)) {
            const std::string name = NameOf(hwnd);
            if (name.empty()) continue;
            const int image = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(hwnd, "Image"))) - 2;
            // A picture in its blank phase (a blink) is shown but drawn empty: 0.
            const bool seen = OwnVisible(hwnd) && !GetPropA(hwnd, "Blank");
            std::printf("%s %d %d %d %s\n", name.c_str(), seen ? 1 : 0, IsWindowEnabled(hwnd) ? 1 : 0,
                        image, TextOf(hwnd).c_str());
        }
        return 0;
    }
    if (command == "painted" && argc >= 4) {
        auto drawn = [&] {
            if (GetUpdateRect(window, nullptr, FALSE)) return false;
            for (HWND hwnd : Descendants(window))
                if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE)) return false;
            return true;
        };
        int inARow = 0;
        return WaitFor(std::atof(argv[3]), [&] { return drawn() ? ++inARow == 2 : (inARow = 0, false); })
                   ? 0
                   : Fail("not drawn");
    }
    if (command == "placed") {
        RECT r;
        GetWindowRect(window, &r);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) return Fail("no monitor");
        std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom, info.rcWork.left,
                    info.rcWork.top, info.rcWork.right, info.rcWork.bottom);
        return 0;
    }
    if (command == "focus") {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return Fail("no thread information");
        std::printf("%s\n", info.hwndFocus ? NameOf(info.hwndFocus).c_str() : "(none)");
        return 0;
    }
    if (command == "keys") {
        SetForegroundWindow(window);
        WaitFor(2, [&] { return GetForegroundWindow() == window; });
        for (int i = 3; i < argc; ++i) {
            // Modifiers first, each "NAME+", then the key: shift+ctrl+f10, alt+j.
            std::string key = argv[i];
            std::vector<WORD> held;
            for (const auto& [prefix, vk] : {std::pair<const char*, WORD>{"shift+", VK_SHIFT}, {"ctrl+", VK_CONTROL},
                                             {"alt+", VK_MENU}}) {
                const std::string p = prefix;
                if (key.rfind(p, 0) == 0) {
                    held.push_back(vk);
                    key = key.substr(p.size());
                }
            }
            const WORD vk = KeyCode(key);
            if (!vk) return Fail("unknown key");
            for (WORD m : held) Key(m, false);
            Key(vk, false);
            Key(vk, true);
            for (auto m = held.rbegin(); m != held.rend(); ++m) Key(*m, true);
        }
        Sleep(200);
        return 0;
    }
    if ((command == "key-down" || command == "key-up") && argc >= 4) {
        const WORD vk = KeyCode(argv[3]);
        if (!vk) return Fail("unknown key");
        if (command == "key-down") {
            SetForegroundWindow(window);
            WaitFor(2, [&] { return GetForegroundWindow() == window; });
        }
        Key(vk, command == "key-up");
        Sleep(200);
        return 0;
    }
    if (command == "minimize") {
        PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return 0;
    }
    if (command == "restore-owner") {
        HWND owner = GetWindow(window, GW_OWNER);
        if (!owner) return Fail("no owner");
        PostMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
        return 0;
    }
    if (command == "shown") {
        HWND owner = GetWindow(window, GW_OWNER);
        std::printf("window %d owner %d%s\n", IsWindowVisible(window) ? 1 : 0, owner && IsWindowVisible(owner) ? 1 : 0,
                    owner && IsIconic(owner) ? " iconic" : "");
        return 0;
    }
    if (command == "caption") {
        std::printf("%s\n", TextOf(window).c_str());
        return 0;
    }
    if (command == "taskbar") {
        TaskbarSearch search{};
        GetWindowThreadProcessId(window, &search.process);
        EnumWindows(MatchTaskbar, reinterpret_cast<LPARAM>(&search));
        for (HWND hwnd : search.found) std::printf("%s\n", TextOf(hwnd).c_str());
        return 0;
    }
    if (command == "close") {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }
    if (argc < 4) return Fail("missing control name");
    // A control made hidden has its window only once first shown: looked for until then.
    if (command == "wait-visible" && argc >= 5) {
        const std::string name = argv[3];
        return WaitFor(std::atof(argv[4]), [&] {
                   HWND control = Control(window, name);
                   // A picture in its blank phase is not yet seen.
                   return control && OwnVisible(control) && !GetPropA(control, "Blank");
               })
                   ? 0
                   : Fail("not visible");
    }
    HWND control = Control(window, argv[3]);
    if (!control) return Fail("no such control");
    if (command == "click" || (command == "click-at" && argc >= 6)) {
        RECT r;
        GetClientRect(control, &r);
        const LPARAM at = command == "click" ? MAKELPARAM(r.right / 2, r.bottom / 2)
                                             : MAKELPARAM(std::atoi(argv[4]), std::atoi(argv[5]));
        PostMessageW(control, WM_MOUSEMOVE, 0, at);
        PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(control, WM_LBUTTONUP, 0, at);
        return 0;
    }
    if (command == "rect") {
        RECT r;
        GetWindowRect(control, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    return Fail("unknown command");
}
