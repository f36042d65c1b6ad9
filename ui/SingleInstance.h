#pragma once
// The single-instance guard: a named event called after the program file,
// auto-reset and signalled when made. The first copy's short wait takes the
// signal; a later copy of the same file times out, shows the error box and
// ends with exit code 0 before any window shows.
#include <functional>

#include "Form.h"

namespace quellix::ui {

class SingleInstance : public Component {
public:
    SingleInstance(Form& owner, const std::string& name);
    ~SingleInstance() override;

    // The event's name: the program file's name with extension, no directory.
    static std::string EventName();
    bool Acquired() const { return acquired_; }

private:
    HANDLE event_ = nullptr;
    bool acquired_ = false;
};

}  // namespace quellix::ui
