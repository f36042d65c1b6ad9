#pragma once
// A pause that keeps the user interface alive: pending window messages are
// processed until the time is up.
#include <cstdint>
#include <functional>

namespace quellix {

// Processes all pending window messages of the thread. The entry installs the
// application's own (the same pump, with the forms' keyboard handling);
// until then, and after SetMessagePump(nullptr), the plain pump of the
// thread is used.
using MessagePump = void (*)();
void SetMessagePump(MessagePump pump);

void WaitWithMessages(int32_t milliseconds);

// The loop itself, on any clock and pump (for tests).
void WaitWithMessagesOn(int32_t milliseconds, const std::function<uint32_t()>& tickCount,
                        const std::function<void()>& pump);

}  // namespace quellix
