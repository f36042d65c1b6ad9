#include "Messages.h"

#include "Platform.h"

namespace quellix {

BOOL GetNextMessage(MSG& msg) {
    return IsNtFamily() ? GetMessageW(&msg, nullptr, 0, 0) : GetMessageA(&msg, nullptr, 0, 0);
}

void DeliverMessage(MSG& msg, MessageFilter filter) {
    if (filter && filter(msg)) return;
    TranslateMessage(&msg);
    if (IsNtFamily())
        DispatchMessageW(&msg);
    else
        DispatchMessageA(&msg);
}

bool PumpPendingMessages(MessageFilter filter) {
    const bool nt = IsNtFamily();
    MSG msg;
    while (nt ? PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) : PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        DeliverMessage(msg, filter);
    }
    return true;
}

}  // namespace quellix
