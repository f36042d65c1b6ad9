// A stand-in for the worm's watchdog: it writes Run\cftm back the moment it
// is deleted, as the worm's helpers do. It arms a change notification on the
// key, writes READY once armed, and on every change that left the value
// missing writes it back and appends the milliseconds from the wake-up to
// the write to LOG. It ends when STOP exists. Given POLL_MS, it looks every
// POLL_MS milliseconds instead, as a watchdog that is not told of changes.
//   watchdog READY LOG STOP [POLL_MS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
const char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kName[] = "cftm";
const char kData[] = "C:\\WINDOWS\\system32\\cftm.exe";

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

void Touch(const char* path, const char* text) {
    if (FILE* f = std::fopen(path, "a")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return 2;
    const DWORD poll = argc == 5 ? static_cast<DWORD>(std::atoi(argv[4])) : 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_NOTIFY | KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return 3;
    HANDLE changed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    bool announced = false;
    while (!Exists(argv[3])) {
        if (!poll && RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE) != ERROR_SUCCESS)
            return 4;
        if (!announced) {
            Touch(argv[1], "armed\n");
            announced = true;
        }
        // A change between a wait that timed out and the next arming is never
        // signalled: after a timeout the value is looked at all the same.
        if (poll)
            Sleep(poll);
        else
            WaitForSingleObject(changed, 200);
        const DWORD woke = GetTickCount();
        if (RegQueryValueExA(key, kName, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) continue;
        RegSetValueExA(key, kName, 0, REG_SZ, reinterpret_cast<const BYTE*>(kData), sizeof kData);
        char line[32];
        std::snprintf(line, sizeof line, "%lu\n", static_cast<unsigned long>(GetTickCount() - woke));
        Touch(argv[2], line);
    }
    RegCloseKey(key);
    return 0;
}
