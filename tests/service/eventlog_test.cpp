// The run's event: the type each status takes, and the source's key in
// Wine's real registry, written only when the caller may and left alone
// when it already says the right thing. (What the event calls themselves
// receive is checked on the real programs, tests/console.)
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "EventLog.h"

using namespace quellix;

namespace {

TEST(EventLog, TheTypeFollowsTheStatus) {
    struct Case {
        ExitStatus status;
        EventType type;
    } cases[] = {
        {ExitStatus::NoTrace, EventType::Information},   {ExitStatus::Found, EventType::Warning},
        {ExitStatus::Removed, EventType::Information},   {ExitStatus::StillFound, EventType::Error},
        {ExitStatus::CouldNotRun, EventType::Error},     {ExitStatus::RestartNeeded, EventType::Warning},
    };
    for (const Case& c : cases) EXPECT_EQ(EventTypeOf(c.status), c.type) << static_cast<int>(c.status);
    // The values ReportEvent takes.
    EXPECT_EQ(static_cast<WORD>(EventType::Error), EVENTLOG_ERROR_TYPE);
    EXPECT_EQ(static_cast<WORD>(EventType::Warning), EVENTLOG_WARNING_TYPE);
    EXPECT_EQ(static_cast<WORD>(EventType::Information), EVENTLOG_INFORMATION_TYPE);
}

struct Value {
    bool present = false;
    DWORD type = 0;
    std::string data;
};

Value Read(const char* name) {
    HKEY key = nullptr;
    Value value;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEventSourceKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return value;
    char data[1024];
    DWORD size = sizeof data;
    value.present = RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(data), &size) ==
                    ERROR_SUCCESS;
    if (value.present) value.data.assign(data, size);
    RegCloseKey(key);
    return value;
}

bool KeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEventSourceKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

FILETIME LastWritten() {
    FILETIME time{};
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEventSourceKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return time;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &time);
    RegCloseKey(key);
    return time;
}

void DeleteKey() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kEventSourceKey); }

void ExpectRegistered() {
    const Value file = Read("EventMessageFile");
    ASSERT_TRUE(file.present);
    EXPECT_EQ(file.type, static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_EQ(file.data, std::string(kEventMessageFiles, sizeof kEventMessageFiles));
    const Value types = Read("TypesSupported");
    ASSERT_TRUE(types.present);
    EXPECT_EQ(types.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(types.data, std::string("\x07\0\0\0", 4));
}

// Where the process may not register, the event is still written and the
// registry is not touched; where it may, the key names the message files.
TEST(EventLog, TheSourceIsRegisteredOnlyWhereAllowed) {
    DeleteKey();
    EXPECT_TRUE(ReportRunEventOn(false, ExitStatus::Found, "not allowed"));
    EXPECT_FALSE(KeyExists());
    EXPECT_TRUE(ReportRunEventOn(true, ExitStatus::Removed, "allowed"));
    ExpectRegistered();
    DeleteKey();
}

// A key left by an older or broken set-up is put right; one that is right
// is not written again (its values keep their place and data).
TEST(EventLog, AWrongKeyIsPutRight) {
    DeleteKey();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kEventSourceKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const char wrong[] = "C:\\gone\\messages.dll";
    RegSetValueExA(key, "EventMessageFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(wrong), sizeof wrong);
    const DWORD one = 1;
    RegSetValueExA(key, "TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(key);
    EXPECT_TRUE(RegisterEventSourceKey());
    ExpectRegistered();
    const FILETIME written = LastWritten();
    Sleep(50);
    EXPECT_TRUE(RegisterEventSourceKey());
    ExpectRegistered();
    const FILETIME again = LastWritten();
    EXPECT_EQ(CompareFileTime(&written, &again), 0);
    DeleteKey();
}

}  // namespace
