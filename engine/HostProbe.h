#pragma once
// What the scan, the removal and the manual removal window need from the
// system. The Windows implementation lives in service/; tests pass fakes.
// Texts are 8-bit bytes (code page 1251 on a Russian system).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quellix {

// The registry as the program sees it, and on 64-bit Windows the native
// view beside it (KEY_WOW64_64KEY), where 64-bit programs and the 64-bit
// Winlogon read their values. The file calls take the same views: Native is
// the native system32 (WOW64 file-system redirection off for the call).
enum class RegistryView { Program, Native };

// What a wipe did with the file.
enum class FileWipe {
    Deleted,     // overwritten and deleted
    Refused,     // not the file itself (a link, a file of several names, another
                 // file swapped in): left untouched
    NotOpened,   // could not be opened (held by another program, no rights): untouched
    NotDeleted,  // overwritten, but not deleted
};


// A registry value as a probe read it.
struct RegistryValue {
    enum class Kind {
        None,          // no such value, or no data
        String,        // REG_SZ
        ExpandString,  // REG_EXPAND_SZ
        Other,         // data of another type (a number, binary data...)
    };
    Kind kind = Kind::None;
    std::string text;      // String, ExpandString: the data up to its first NUL
    std::string expanded;  // ExpandString: text with the environment's variables expanded; empty when they could not be
};

// Whether a value is the one looked for.
using ValueTest = std::function<bool(const RegistryValue& value)>;

// A registry key under HKEY_LOCAL_MACHINE in one view, to watch for changes.
struct WatchedKey {
    RegistryView view;
    std::string key;
};

class HostProbe {
public:
    virtual ~HostProbe() = default;

    // True when a running process's executable file-name part (or, with
    // fullPath, the whole entry) equals name, ignoring ASCII case.
    virtual bool IsProcessRunning(const std::string& name, bool fullPath) = 0;
    // Asks every matching process to end and waits (a few seconds at most)
    // until it has, and again for any listed anew (a copy restarted by
    // another); non-zero when at least one matched and none is listed any
    // more, 0 when none matched or one was still there.
    virtual int KillProcessByName(const std::string& name) = 0;
    // The Windows directory as the system reports it; empty when unreadable.
    virtual std::string GetWindowsDirectoryPath() = 0;
    // The system directory (GetSystemDirectory) as the system reports it;
    // empty when unreadable.
    virtual std::string GetSystemDirectoryPath() = 0;
    // Exactly "1" when a file (not a directory) exists at directory + fileName
    // in view, else "0".
    virtual std::string FileFlagIn(RegistryView view, const std::string& fileName, const std::string& directory) = 0;
    // 0 when read-only, hidden, system and archive were cleared, else the
    // system error code (also for a link or a file of several names, whose
    // attributes are left alone).
    virtual int ClearAttributesIn(RegistryView view, const std::string& path) = 0;
    // Overwrites the file three times, then deletes it, through one handle
    // of the file checked to be the one at path.
    virtual FileWipe WipeFileIn(RegistryView view, const std::string& path) = 0;
    // Has Windows delete the file at the next restart; true when scheduled.
    // A link or a file of several names is refused (false).
    virtual bool DeleteAtRestartIn(RegistryView view, const std::string& path) = 0;
    // True on 64-bit Windows, where the registry and system32 have the native view.
    virtual bool HasNativeRegistryView() = 0;
    // Values under HKEY_LOCAL_MACHINE in one view: true when the key opens
    // and the value as read passes test (and, for the changes, the deletion
    // or the write succeeded). The value is read afresh right before a
    // change; data of any type is given to test, which judges it. Throw
    // AppError for a read (and a write) that fails.
    virtual bool RegValueMatches(RegistryView view, const std::string& key, const std::string& valueName,
                                 const ValueTest& test) = 0;
    virtual bool RegDeleteValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                                         const ValueTest& test) = 0;
    virtual bool RegReplaceValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                                          const ValueTest& test, const std::string& replacement) = 0;
    // Lets milliseconds pass through wait, in short steps, calling back after
    // each: keysChanged is true when one of keys may have changed since the
    // last call (always where the system cannot tell). Ends early once back
    // returns true. The plain one waits the whole time and calls back once.
    virtual void WatchForReturn(const std::vector<WatchedKey>& keys, int32_t milliseconds,
                                const std::function<void(int32_t)>& wait,
                                const std::function<bool(bool keysChanged)>& back) {
        (void)keys;
        if (wait) wait(milliseconds);
        back(true);
    }
};

}  // namespace quellix
