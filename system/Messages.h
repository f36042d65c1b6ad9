#pragma once
// The thread's window messages: one way to take them from the queue and
// hand them on, for the message loop, the modal loop and the pause that
// keeps the windows alive. The W functions are used on the NT family and
// the A functions on the 9x family, the family the windows are made in.
#include <windows.h>

namespace quellix {

// Sees a message before it is translated and dispatched, and may handle it
// itself (a form's keyboard navigation): true when it did.
using MessageFilter = bool (*)(MSG& msg);

// Waits for the next message of the thread: 0 for the quit request, -1 on
// an error, as GetMessage.
BOOL GetNextMessage(MSG& msg);

// Translates and dispatches msg, unless filter takes it.
void DeliverMessage(MSG& msg, MessageFilter filter = nullptr);

// Delivers every pending message of the thread. Returns false when it met
// the quit request: it stops there and posts it again, so the loop that
// owns it still ends.
bool PumpPendingMessages(MessageFilter filter = nullptr);

}  // namespace quellix
