// Looks at the help viewer and at the program's top-level windows from
// outside, for the help end-to-end tests. Handles are printed as 8 hex
// digits, the way Wine's traces print them; texts as UTF-8.
//   helpview viewers SECONDS   waits until a visible help viewer ("HH Parent") exists, then
//                              prints one line per viewer: HANDLE OWNER OWNER-CLASS PROCESS
//   helpview close SECONDS     WM_CLOSE to every viewer, waits until none is left
//   helpview handle CLASS      the top-level window of CLASS: HANDLE PROCESS
//   helpview windows CLASS     every visible top-level window of the process that owns
//                              CLASS's window: CLASS|TITLE
//   helpview responds CLASS    the window answers a message within 2 s
// Exit code 0 on success, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Automation.h"

namespace {

constexpr wchar_t kViewerClass[] = L"HH Parent";

using quellix::testing::Utf8;
using quellix::testing::Wide;

std::string ClassOf(HWND hwnd) {
    wchar_t cls[128] = {};
    GetClassNameW(hwnd, cls, 128);
    return Utf8(cls);
}

DWORD ProcessOf(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

std::vector<HWND> TopWindows() {
    std::vector<HWND> list;
    EnumWindows(quellix::testing::CollectWindow, reinterpret_cast<LPARAM>(&list));
    return list;
}

std::vector<HWND> Viewers() {
    std::vector<HWND> found;
    for (HWND hwnd : TopWindows())
        if (ClassOf(hwnd) == Utf8(kViewerClass)) found.push_back(hwnd);
    return found;
}

unsigned long Hex(HWND hwnd) { return static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)); }

using quellix::testing::WaitFor;

int Fail(const char* what) {
    std::fprintf(stderr, "helpview: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage: helpview COMMAND ARG");
    const std::string command = argv[1];
    if (command == "viewers") {
        const bool shown = WaitFor(std::atof(argv[2]), [] {
            for (HWND hwnd : Viewers())
                if (IsWindowVisible(hwnd)) return true;
            return false;
        });
        if (!shown) return Fail("no visible viewer");
        for (HWND hwnd : Viewers()) {
            HWND owner = GetWindow(hwnd, GW_OWNER);
            std::printf("%08lX %08lX %s %lu\n", Hex(hwnd), Hex(owner), owner ? ClassOf(owner).c_str() : "-",
                        ProcessOf(hwnd));
        }
        return 0;
    }
    if (command == "close") {
        for (HWND hwnd : Viewers()) PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return WaitFor(std::atof(argv[2]), [] { return Viewers().empty(); }) ? 0 : Fail("a viewer stays open");
    }

    const std::wstring cls = Wide(argv[2]);
    HWND window = FindWindowW(cls.c_str(), nullptr);
    if (!window) return Fail("no window");
    if (command == "handle") {
        std::printf("%08lX %lu\n", Hex(window), ProcessOf(window));
        return 0;
    }
    if (command == "windows") {
        const DWORD pid = ProcessOf(window);
        for (HWND hwnd : TopWindows()) {
            if (ProcessOf(hwnd) != pid || !IsWindowVisible(hwnd)) continue;
            wchar_t title[512] = {};
            GetWindowTextW(hwnd, title, 512);
            std::printf("%s|%s\n", ClassOf(hwnd).c_str(), Utf8(title).c_str());
        }
        return 0;
    }
    if (command == "responds") {
        DWORD_PTR result = 0;
        return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result) ? 0
                                                                                           : Fail("no answer");
    }
    return Fail("unknown command");
}
