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
    std::string FileFlagIn(RegistryView view, const std::string& fileName, const std::string& directory) override {
        return quellix::FileExistsFlag(fileName, directory, view);
    }
    int ClearAttributesIn(RegistryView view, const std::string& path) override {
        return quellix::ClearFileAttributes(path, view);
    }
    FileWipe WipeFileIn(RegistryView view, const std::string& path) override {
        return quellix::WipeFile(path, view);
    }
    bool DeleteAtRestartIn(RegistryView view, const std::string& path) override {
        return quellix::DeleteFileAtRestart(path, view);
    }
    std::string GetSystemDirectoryPath() override {
        return quellix::GetSystemDirectoryPath();
    }
    bool HasNativeRegistryView() override {
        return quellix::HasNativeRegistryView();
    }
    bool RegValueMatches(RegistryView view, const std::string& key, const std::string& valueName,
                         const ValueTest& test) override {
        return quellix::RegValueMatches(view, key, valueName, test);
    }
    bool RegDeleteValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                                 const ValueTest& test) override {
        return quellix::RegDeleteValueIfMatches(view, key, valueName, test);
    }
    bool RegReplaceValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                                  const ValueTest& test, const std::string& replacement) override {
        return quellix::RegReplaceValueIfMatches(view, key, valueName, test, replacement);
    }
    void WatchForReturn(const std::vector<WatchedKey>& keys, int32_t milliseconds,
                        const std::function<void(int32_t)>& wait,
                        const std::function<bool(bool keysChanged)>& back) override {
        quellix::WatchForReturn(keys, milliseconds, wait, back);
    }
};

}  // namespace quellix
