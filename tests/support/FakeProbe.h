#pragma once
// A scripted HostProbe: answers from a table, records every call in order.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Error.h"
#include "HostProbe.h"

namespace quellix::testing {

class FakeProbe : public HostProbe {
public:
    // Answers. Registry answers are keyed by value name + "@" + key.
    bool processRunning = false;
    int killResult = 0;
    std::string windowsDir = "C:\\windows";
    std::string fileFlag = "0";
    int clearResult = 0;
    bool wipeResult = true;
    std::map<std::string, bool> regAnswers;   // equals / delete / replace result
    std::string throwAt;                      // the call that throws: its kind ("wipe") or the start of its log entry ("delete:cftm")
    std::string throwText = "boom";

    std::vector<std::string> calls;
    // Called with each call's log entry as it is made (to look at the windows mid-run).
    std::function<void(const std::string& call)> onCall;

    bool IsProcessRunning(const std::string& name, bool fullPath) override {
        Log("running:" + name + (fullPath ? ":full" : ":name"));
        return processRunning;
    }
    int KillProcessByName(const std::string& name) override {
        Log("kill:" + name);
        return killResult;
    }
    std::string GetWindowsDirectoryPath() override {
        Log("windir");
        return windowsDir;
    }
    std::string FileExistsFlag(const std::string& fileName, const std::string& directory) override {
        Log("exists:" + directory + fileName);
        return fileFlag;
    }
    int ClearFileAttributes(const std::string& path) override {
        Log("clear:" + path);
        return clearResult;
    }
    bool WipeAndDeleteFile(const std::string& path) override {
        Log("wipe:" + path);
        return wipeResult;
    }
    bool RegValueEquals(const std::string& key, const std::string& name, const std::string& expected) override {
        Log("equals:" + name + "@" + key + "=" + expected);
        return Reg(name, key);
    }
    bool RegDeleteValueIfEquals(const std::string& key, const std::string& name,
                                const std::string& expected) override {
        Log("delete:" + name + "@" + key + "=" + expected);
        return Reg(name, key);
    }
    bool RegReplaceValueIfEquals(const std::string& key, const std::string& name, const std::string& expected,
                                 const std::string& replacement) override {
        Log("replace:" + name + "@" + key + "=" + expected + "->" + replacement);
        return Reg(name, key);
    }

private:
    void Log(const std::string& call) {
        calls.push_back(call);
        if (onCall) onCall(call);
        const auto kind = call.substr(0, call.find(':'));
        if (!throwAt.empty() && (throwAt == kind || call.rfind(throwAt, 0) == 0)) throw AppError(throwText);
    }
    bool Reg(const std::string& name, const std::string& key) {
        const auto it = regAnswers.find(name + "@" + key);
        return it != regAnswers.end() && it->second;
    }
};

}  // namespace quellix::testing
