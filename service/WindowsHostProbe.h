#pragma once
// The HostProbe the program runs on: the Windows system services.
#include "HostProbe.h"
#include "Service.h"

namespace quellix {

class WindowsHostProbe : public HostProbe {
public:
    bool IsProcessRunning(const std::string& name, bool fullPath) override {
        return quellix::IsProcessRunning(name, fullPath);
    }
    int KillProcessByName(const std::string& name) override {
        return quellix::KillProcessByName(name);
    }
    std::string GetWindowsDirectoryPath() override {
        return quellix::GetWindowsDirectoryPath();
    }
    std::string FileExistsFlag(const std::string& fileName, const std::string& directory) override {
        return quellix::FileExistsFlag(fileName, directory);
    }
    int ClearFileAttributes(const std::string& path) override {
        return quellix::ClearFileAttributes(path);
    }
    bool WipeAndDeleteFile(const std::string& path) override {
        return quellix::WipeAndDeleteFile(path);
    }
    bool RegValueEquals(const std::string& key, const std::string& valueName,
                        const std::string& expected) override {
        return quellix::RegValueEquals(key, valueName, expected);
    }
    bool RegDeleteValueIfEquals(const std::string& key, const std::string& valueName,
                                const std::string& expected) override {
        return quellix::RegDeleteValueIfEquals(key, valueName, expected);
    }
    bool RegReplaceValueIfEquals(const std::string& key, const std::string& valueName,
                                 const std::string& expected, const std::string& replacement) override {
        return quellix::RegReplaceValueIfEquals(key, valueName, expected, replacement);
    }
};

}  // namespace quellix
