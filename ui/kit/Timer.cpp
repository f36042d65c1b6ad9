#include "Timer.h"

#include <map>

#include "Form.h"
#include "ErrorReport.h"

namespace quellix::ui {

namespace {
// One hidden window receives the ticks of every timer of the thread.
HWND TimerWindow();

std::map<UINT_PTR, Timer*>& Timers() {
    static std::map<UINT_PTR, Timer*> timers;
    return timers;
}
UINT_PTR g_nextId = 1;
}  // namespace

LRESULT CALLBACK Timer::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        auto it = Timers().find(static_cast<UINT_PTR>(wp));
        if (it != Timers().end() && it->second->onTimer) {
            Timer* timer = it->second;
            RunReported([timer] { timer->onTimer(); });
        }
        return 0;
    }
    return DefWindowProcT(hwnd, msg, wp, lp);
}

namespace {
HWND TimerWindow() {
    static HWND window = [] {
        RegisterWindowClass("TKitTimer", Timer::Proc, 0, nullptr, nullptr);
        return CreateWindowT(0, "TKitTimer", Text{}, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr);
    }();
    return window;
}
}  // namespace

Timer::Timer(Form& owner, const std::string& name, const TimerOptions& options)
    : Component(owner, name), onTimer(options.onTimer), interval_(options.interval), enabled_(options.enabled) {
    Update();
}

Timer::~Timer() {
    enabled_ = false;
    Update();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Update();
}

void Timer::SetInterval(uint32_t milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    if (id_) {
        KillTimer(TimerWindow(), id_);
        Timers().erase(id_);
        id_ = 0;
    }
    Update();
}

void Timer::Update() {
    const bool want = enabled_ && interval_ > 0;
    if (want && !id_) {
        const UINT_PTR id = g_nextId++;
        if (SetTimer(TimerWindow(), id, interval_, nullptr)) {
            id_ = id;
            Timers()[id_] = this;
        }
    } else if (!want && id_) {
        KillTimer(TimerWindow(), id_);
        Timers().erase(id_);
        id_ = 0;
    }
}

}  // namespace quellix::ui
