#pragma once
// A timer component. Switching it on while it runs changes nothing; a new
// interval restarts a running timer; an interval of 0 never ticks.
#include <cstdint>
#include <functional>

#include "Control.h"

namespace quellix::ui {

class Form;

struct TimerOptions {
    uint32_t interval = 1000;
    bool enabled = true;
    std::function<void()> onTimer;
};

class Timer : public Component {
public:
    Timer(Form& owner, const std::string& name, const TimerOptions& options = {});
    ~Timer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t milliseconds);
    // Whether the system timer is actually set (enabled and interval above 0).
    bool Running() const { return id_ != 0; }

    std::function<void()> onTimer;

    // The window procedure of the hidden window that receives the ticks.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

private:
    void Update();

    uint32_t interval_;
    bool enabled_;
    UINT_PTR id_ = 0;
};

}  // namespace quellix::ui
