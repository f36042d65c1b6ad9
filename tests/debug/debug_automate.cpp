// Drives the opening gesture and reads the registry editor from outside the
// program, for the end-to-end test of the manual removal window.
//   debug_automate release BUTTON KEYS     a mouse release on img_Indicator of
//                                          Tfrm_Main: BUTTON left|right|middle,
//                                          KEYS none or a "+" list of shift, ctrl
//   debug_automate regedit-key KEY SECONDS waits until the registry editor's
//                                          status bar names KEY (case ignored);
//                                          prints what it names last
// Exit code 0 on success, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Automation.h"

namespace {

HWND Named(HWND window, const std::string& name) { return quellix::testing::FindNamed(window, name); }

// The key the editor's status bar names, without the computer in front.
std::string EditorKey() {
    HWND editor = FindWindowA("RegEdit_RegEdit", nullptr);
    HWND bar = editor ? FindWindowExA(editor, nullptr, "msctls_statusbar32", nullptr) : nullptr;
    char text[1024] = "";
    if (bar) SendMessageTimeoutA(bar, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                 2000, nullptr);
    const std::string s = text;
    const size_t slash = s.find('\\');
    return slash == std::string::npos ? std::string() : s.substr(slash + 1);
}

int Fail(const char* what) {
    std::fprintf(stderr, "debug_automate: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Fail("usage: debug_automate release BUTTON KEYS | regedit-key KEY SECONDS");
    const std::string command = argv[1];
    if (command == "release") {
        HWND main = FindWindowA("Tfrm_Main", nullptr);
        HWND picture = main ? Named(main, "img_Indicator") : nullptr;
        if (!picture) return Fail("no img_Indicator");
        const std::string button = argv[2], keys = argv[3];
        WPARAM flags = 0;
        if (keys.find("shift") != std::string::npos) flags |= MK_SHIFT;
        if (keys.find("ctrl") != std::string::npos) flags |= MK_CONTROL;
        const UINT message = button == "left" ? WM_LBUTTONUP : button == "middle" ? WM_MBUTTONUP : WM_RBUTTONUP;
        PostMessageA(picture, message, flags, MAKELPARAM(16, 16));
        return 0;
    }
    if (command == "regedit-key") {
        const std::string want = argv[2];
        const DWORD limit = static_cast<DWORD>(std::atof(argv[3]) * 1000);
        const DWORD start = GetTickCount();
        std::string key;
        for (;;) {
            key = EditorKey();
            if (key.size() == want.size() && _stricmp(key.c_str(), want.c_str()) == 0) break;
            if (GetTickCount() - start > limit) {
                std::printf("%s\n", key.c_str());
                return Fail("the editor does not name the key");
            }
            Sleep(100);
        }
        std::printf("%s\n", key.c_str());
        return 0;
    }
    return Fail("unknown command");
}
