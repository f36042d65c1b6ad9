#pragma once
// What the scan, the removal and the manual removal window need from the
// system. The Windows implementation lives in service/; tests pass fakes.
// Texts are 8-bit bytes (code page 1251 on a Russian system).
#include <string>

namespace quellix {

class HostProbe {
public:
    virtual ~HostProbe() = default;

    // True when a running process's executable file-name part (or, with
    // fullPath, the whole entry) equals name, ignoring ASCII case.
    virtual bool IsProcessRunning(const std::string& name, bool fullPath) = 0;
    // Asks every matching process to end and waits (a few seconds at most)
    // until it has; non-zero when at least one matched and every one of them
    // has ended, 0 when none matched or one was not seen to end.
    virtual int KillProcessByName(const std::string& name) = 0;
    // The Windows directory as the system reports it; empty when unreadable.
    virtual std::string GetWindowsDirectoryPath() = 0;
    // Exactly "1" when a file (not a directory) exists at directory + fileName, else "0".
    virtual std::string FileExistsFlag(const std::string& fileName, const std::string& directory) = 0;
    // 0 when read-only, hidden, system and archive were cleared, else the system error code.
    virtual int ClearFileAttributes(const std::string& path) = 0;
    // Overwrites the file three times, then deletes it; true when deleted.
    // Throws AppError "Cannot open file %s" when it cannot be opened.
    virtual bool WipeAndDeleteFile(const std::string& path) = 0;
    // Registry values under HKEY_LOCAL_MACHINE, compared byte for byte.
    // Throw AppError for non-string data or a failed read (and write).
    virtual bool RegValueEquals(const std::string& key, const std::string& valueName,
                                const std::string& expected) = 0;
    virtual bool RegDeleteValueIfEquals(const std::string& key, const std::string& valueName,
                                        const std::string& expected) = 0;
    virtual bool RegReplaceValueIfEquals(const std::string& key, const std::string& valueName,
                                         const std::string& expected, const std::string& replacement) = 0;
};

}  // namespace quellix
