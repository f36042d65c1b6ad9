// The watch after a removal against Wine's real registry: on the NT family
// a change of a watched key is told, and no call says "changed" before one;
// on the 9x family, which cannot tell, every call does.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "Service.h"

using namespace quellix;

namespace {

constexpr DWORD kPlatform = QUELLIX_PLATFORM;
const char kKey[] = "SOFTWARE\\QuellixWatchTest";

struct Calls {
    std::vector<bool> changed;  // what each call of back was told
    int waits = 0;
    int32_t longestWait = 0;
};

// Watches kKey for milliseconds; write (when given) runs on a thread of its own.
Calls Watch(int32_t milliseconds, bool (*stopWhen)(const Calls&), void (*write)() = nullptr) {
    HKEY key;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    Calls calls;
    std::thread writer;
    WatchForReturn(
        {{RegistryView::Program, kKey}}, milliseconds,
        [&](int32_t ms) {
            if (calls.waits++ == 0 && write) writer = std::thread(write);
            if (ms > calls.longestWait) calls.longestWait = ms;
            Sleep(static_cast<DWORD>(ms));
        },
        [&](bool keysChanged) {
            calls.changed.push_back(keysChanged);
            return stopWhen(calls);
        });
    if (writer.joinable()) writer.join();
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
    return calls;
}

void WriteAfter300Ms() {
    Sleep(300);
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    const char data[] = "C:\\WINDOWS\\system32\\cftm.exe";
    RegSetValueExA(key, "cftm", 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data);
    RegCloseKey(key);
}

bool Never(const Calls&) { return false; }
bool OnChange(const Calls& calls) { return calls.changed.back(); }

TEST(RemovalWatch, AKeysChangeIsToldWhereTheSystemCanTell) {
    const Calls quiet = Watch(600, Never);
    ASSERT_FALSE(quiet.changed.empty());
    for (const bool changed : quiet.changed) EXPECT_EQ(changed, kPlatform != VER_PLATFORM_WIN32_NT);
    // Short steps, so that what is back is seen soon, and a look after each.
    EXPECT_LE(quiet.longestWait, static_cast<int32_t>(kWatchStepMs));
    EXPECT_EQ(quiet.changed.size(), static_cast<size_t>(quiet.waits));

    // Ended by the caller once told; a watch that ran out would end untold.
    const Calls written = Watch(20000, OnChange, WriteAfter300Ms);
    ASSERT_FALSE(written.changed.empty());
    EXPECT_TRUE(written.changed.back()) << "the watch ran out without being told";
}

}  // namespace
