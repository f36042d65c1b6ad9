#include "Wait.h"

#include <windows.h>

namespace quellix {

namespace {
void PeekAndDispatch() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave the quit request for the message loop that owns it.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

MessagePump g_pump = PeekAndDispatch;
}  // namespace

void SetMessagePump(MessagePump pump) {
    g_pump = pump ? pump : PeekAndDispatch;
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
