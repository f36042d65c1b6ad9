#include "SingleInstance.h"

#include "Form.h"
#include "ModuleFile.h"

namespace quellix::ui {

std::string SingleInstance::EventName() {
    return FileNameOf(ModuleFilePath());
}

SingleInstance::SingleInstance(Form& owner, const std::string& name, SingleInstanceOptions options)
    : Component(owner, name) {
    const std::string eventName = EventName();
    if (!Acquire(eventName) && options.onRefused) options.onRefused(eventName);
}

bool SingleInstance::Acquire(const std::string& eventName) {
    event_ = CreateEventA(nullptr, FALSE, TRUE, eventName.c_str());
    acquired_ = event_ && WaitForSingleObject(event_, 10) == WAIT_OBJECT_0;
    if (acquired_) return true;
    // A refused copy lets go of the event before onRefused, which may keep a
    // box open for long: holding it would keep the event alive and
    // unsignalled after the first copy ends, and refuse the next start too.
    if (event_) CloseHandle(event_);
    event_ = nullptr;
    return false;
}

// Closing the last handle destroys the event, so the next copy makes it
// afresh, signalled, whatever rights it runs with.
void SingleInstance::Release() {
    if (event_) CloseHandle(event_);
    event_ = nullptr;
    acquired_ = false;
}

bool SingleInstance::Reacquire() { return acquired_ || Acquire(EventName()); }

SingleInstance::~SingleInstance() {
    if (event_) CloseHandle(event_);
}

}  // namespace quellix::ui
