#pragma once
// The single-instance guard: a named event called after the program file,
// auto-reset and signalled when made. The first copy's short wait takes the
// signal; a later copy of the same file times out and reports it through
// onRefused, which decides what the program does then (the entry shows its
// box and ends before any window shows). A refused guard holds no handle:
// it closes the event before onRefused runs. A copy that hands over to a new
// copy of itself releases the guard first and takes it back if the new copy
// did not start.
#include <functional>
#include <string>

#include "Control.h"

namespace quellix::ui {

class Form;

struct SingleInstanceOptions {
    // Called with the event's name when another copy holds the event.
    std::function<void(const std::string& eventName)> onRefused;
};

class SingleInstance : public Component {
public:
    SingleInstance(Form& owner, const std::string& name, SingleInstanceOptions options = {});
    ~SingleInstance() override;

    // The event's name: the program file's name with extension, no directory.
    static std::string EventName();
    bool Acquired() const { return acquired_; }
    // Only an acquired guard holds the event.
    bool HoldsEvent() const { return event_ != nullptr; }

    // Lets go of the event: a copy started now runs as if this one had ended.
    void Release();
    // Takes the event again after Release; true when held. A copy that took
    // it meanwhile keeps it, and onRefused is not called.
    bool Reacquire();

private:
    bool Acquire(const std::string& eventName);

    HANDLE event_ = nullptr;
    bool acquired_ = false;
};

}  // namespace quellix::ui
