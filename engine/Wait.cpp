#include "Wait.h"

#include <windows.h>

#include "Messages.h"

namespace quellix {

namespace {
// The plain pump of the thread, with no keyboard handling of a form.
void PlainPump() { PumpPendingMessages(); }

MessagePump g_pump = PlainPump;
}  // namespace

void SetMessagePump(MessagePump pump) {
    g_pump = pump ? pump : PlainPump;
}

void WaitWithMessagesOn(int32_t milliseconds, const std::function<uint32_t()>& tickCount,
                        const std::function<void()>& pump) {
    const int32_t start = static_cast<int32_t>(tickCount());
    for (;;) {
        pump();
        const int32_t now = static_cast<int32_t>(tickCount());
        // Signed 32-bit, as the tick count wraps: the difference wraps too, and
        // a tick below the start also ends the wait.
        const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(start));
        if (elapsed >= milliseconds || now < start) return;
    }
}

void WaitWithMessages(int32_t milliseconds) {
    WaitWithMessagesOn(milliseconds, [] { return static_cast<uint32_t>(GetTickCount()); }, [] { g_pump(); });
}

}  // namespace quellix
