#pragma once
// What the window tests share: the application set up for windows in the
// test's own process with its message boxes recorded instead of shown, the
// window facts that automation sees from outside, input as the user gives
// it, and a script of steps run from inside a modal loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "Label.h"

namespace quellix::testing {

// A message box the application would have shown.
struct Box {
    std::string text, caption;
    UINT flags;
};

// The base of the window tests' fixtures. Each case starts with the
// application initialised and every box recorded in `boxes` (answered with
// OK), and ends with the application's hooks put back. A fixture that adds to
// SetUp or TearDown calls these first or last.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::App().Initialize();
        ui::App().SetMessageBoxFunction([this](const std::string& text, const std::string& caption, UINT flags) {
            boxes.push_back({text, caption, flags});
            return IDOK;
        });
    }
    void TearDown() override {
        ui::App().SetMessageBoxFunction(nullptr);
        ui::App().SetOnHelp(nullptr);
        ui::LinkLabel::SetOpener(nullptr);
    }

    std::vector<Box> boxes;
};

// The component name a window carries, as another process reads it.
inline std::string NameProperty(HWND hwnd) {
    const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, "Name")));
    char name[256] = {};
    if (atom) GlobalGetAtomNameA(atom, name, sizeof name);
    return name;
}

inline std::wstring WindowTextW(HWND hwnd) {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

// A press and release of the left button at (5, 5) of a window.
inline void Click(HWND hwnd) {
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// A key as the keyboard would queue it, for the focused window; the
// message loop (dialog keys included) handles it.
inline void PostKey(UINT vk) {
    HWND focus = GetFocus();
    const UINT scan = MapVirtualKeyA(vk, 0);
    PostMessageW(focus, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageW(focus, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
}

// A key pressed with Alt held, as the system posts it (WM_SYSKEYDOWN with
// the context bit), to the control that has the focus.
inline void PostAltKey(UINT vk) {
    HWND focus = GetFocus();
    const UINT scan = MapVirtualKeyA(vk, 0);
    PostMessageW(focus, WM_SYSKEYDOWN, vk, 1 | (scan << 16) | (1u << 29));
    PostMessageW(focus, WM_SYSKEYUP, vk, 1 | (scan << 16) | (1u << 29) | 0xC0000000u);
}

// Steps run one per tick of a thread timer, so they run inside whatever
// message loop is going (a modal showing). When the steps are done and the
// loop still runs after the grace period, the watchdog runs and the script
// counts as timed out.
class Script {
public:
    explicit Script(std::vector<std::function<void()>> steps, std::function<void()> watchdog = {})
        : steps_(std::move(steps)), watchdog_(std::move(watchdog)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, Tick);
    }
    ~Script() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    size_t StepsRun() const { return next_; }
    bool TimedOut() const { return timedOut_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        Script* self = current_;
        if (!self || self->busy_) return;
        self->busy_ = true;
        if (self->next_ < self->steps_.size()) {
            self->steps_[self->next_++]();
        } else if (++self->idleTicks_ == 150 && !self->timedOut_) {
            self->timedOut_ = true;
            if (self->watchdog_) self->watchdog_();
        }
        self->busy_ = false;
    }

    std::vector<std::function<void()>> steps_;
    std::function<void()> watchdog_;
    size_t next_ = 0;
    int idleTicks_ = 0;
    bool timedOut_ = false;
    bool busy_ = false;
    UINT_PTR timer_ = 0;
    static inline Script* current_ = nullptr;
};

}  // namespace quellix::testing
