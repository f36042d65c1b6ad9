#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "Wait.h"

using quellix::WaitWithMessagesOn;

namespace {
// A clock that returns the given ticks one after another, the last one forever.
struct ScriptedClock {
    std::vector<uint32_t> ticks;
    size_t next = 0;
    uint32_t operator()() { return ticks[next < ticks.size() ? next++ : ticks.size() - 1]; }
};
}  // namespace

TEST(WaitWithMessages, PumpsUntilTheTimeIsUpOrTheClockGoesBack) {
    struct Case {
        const char* name;
        int32_t ms;
        std::vector<uint32_t> ticks;  // start first
        int pumps;
    };
    const Case cases[] = {
        {"plain", 500, {1000, 1100, 1499, 1500, 9999}, 3},
        {"zero still pumps once", 0, {1000, 1000}, 1},
        {"negative still pumps once", -5, {1000, 1000}, 1},
        // Across 2^32 the unsigned tick wraps; the difference wraps with it.
        {"wrap of the tick count", 500, {0xFFFFFF00u, 0xFFFFFFF0u, 0x00000010u, 0x000000F3u, 0x000000F4u}, 4},
        // Across 2^31 the signed tick turns negative: lower than the start, so the wait ends.
        {"signed wrap ends early", 500, {0x7FFFFFF0u, 0x7FFFFFF8u, 0x80000004u}, 2},
        {"clock going back", 500, {5000, 4000}, 1},
    };
    for (const auto& c : cases) {
        ScriptedClock clock{c.ticks};
        int pumps = 0;
        WaitWithMessagesOn(c.ms, std::ref(clock), [&] { ++pumps; });
        EXPECT_EQ(pumps, c.pumps) << c.name;
    }
}

// The real routine on the system's tick count: at least the asked time
// passes, and a quit request posted meanwhile is left for the loop that owns it.
TEST(WaitWithMessages, RealClockWaitsAtLeastTheTime) {
    PostQuitMessage(3);
    const DWORD before = GetTickCount();
    quellix::WaitWithMessages(50);
    const DWORD elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 50u);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}
