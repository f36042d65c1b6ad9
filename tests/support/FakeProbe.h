#pragma once
// A scripted HostProbe over a small model of a machine: answers from a
// table, records every call in order, and a change that succeeds changes
// what the next look sees (a kill ends the process, a wipe takes the file (a file scheduled for the restart stays),
// a deletion the value), as on a real machine. What comes back after a
// change (a watchdog, a restarted worm) is scripted too.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Error.h"
#include "HostProbe.h"
#include "TraceFixture.h"

namespace quellix::testing {

class FakeProbe : public HostProbe {
public:
    // Answers. Registry answers are keyed by value name + "@" + key, and
    // "@native" after that for the native 64-bit view.
    bool processRunning = false;
    int killResult = 0;
    std::string windowsDir = "C:\\windows";
    std::string systemDir = "C:\\windows\\system32";
    bool nativeView = false;
    std::string fileFlag = "0";
    std::string nativeFileFlag = "0";     // the native system32 of 64-bit Windows
    int clearResult = 0;
    bool wipeResult = true;               // deleted; else overwritten and left
    std::optional<FileWipe> wipeOutcome;  // instead of wipeResult
    bool restartResult = false;           // the deletion at the restart could be scheduled
    std::map<std::string, bool> regAnswers;   // the value is the worm's: matches, and its delete / replace succeeds
    std::map<std::string, std::string> regTexts;  // without an answer: the value's text, which the caller's test judges
    std::map<std::string, RegistryValue> regValues;  // the same with its kind (REG_EXPAND_SZ, another type), before regTexts
    std::string throwAt;                      // the call that throws: its kind ("wipe") or the start of its log entry ("delete:cftm")
    std::string throwText = "boom";
    // After a change that succeeded: the process starts again, the value is written back.
    bool processComesBack = false;
    std::set<std::string> writtenBack;
    // Values whose deletion or write is refused: they stay as they are.
    std::set<std::string> refused;
    // During the watch after a removal: at afterMs into it, the value (its
    // probe key) is the worm's again, or with "process" the process runs
    // again; each one is a change the watch is told of.
    struct Return {
        int32_t afterMs;
        std::string what;
    };
    std::vector<Return> returns;
    std::vector<WatchedKey> watchedKeys;  // what the last watch was asked to watch

    // The machine holds the traces whose position in signature is '1' (as
    // tests/fixtures/traces.tsv writes them), and each removal action works.
    void Plant(const std::string& signature) {
        killResult = 1;
        for (const FixtureTrace& t : FixtureTraces()) {
            const size_t at = static_cast<size_t>(t.position - 1);
            const bool there = at < signature.size() && signature[at] == '1';
            if (t.kind == "process")
                processRunning = there;
            else if (t.kind == "file")
                fileFlag = there ? "1" : "0";
            else if (there)
                regAnswers[t.ProbeKey()] = true;
            else
                regAnswers.erase(t.ProbeKey());
        }
    }
    // Every trace there, every removal action succeeding.
    void Infect() { Plant(std::string(FixtureTraces().size(), '1')); }

    std::vector<std::string> calls;
    // Called with each call's log entry as it is made (to look at the windows mid-run).
    std::function<void(const std::string& call)> onCall;

    bool IsProcessRunning(const std::string& name, bool fullPath) override {
        Log("running:" + name + (fullPath ? ":full" : ":name"));
        return processRunning;
    }
    int KillProcessByName(const std::string& name) override {
        Log("kill:" + name);
        if (killResult != 0) processRunning = processComesBack;
        return killResult;
    }
    std::string GetWindowsDirectoryPath() override {
        Log("windir");
        return windowsDir;
    }
    std::string GetSystemDirectoryPath() override {
        Log("sysdir");
        return systemDir;
    }
    bool HasNativeRegistryView() override {
        Log("views");
        return nativeView;
    }
    // The program's view answers with fileFlag, the native one with
    // nativeFileFlag; calls in the native view are logged with "@native".
    std::string FileFlagIn(RegistryView view, const std::string& fileName, const std::string& directory) override {
        Log("exists:" + directory + fileName + ViewSuffix(view));
        return FileFlag(view);
    }
    // A native view without the file clears nothing: the error of a missing file.
    int ClearAttributesIn(RegistryView view, const std::string& path) override {
        Log("clear:" + path + ViewSuffix(view));
        if (view == RegistryView::Native && nativeFileFlag != "1") return 2;
        return clearResult;
    }
    FileWipe WipeFileIn(RegistryView view, const std::string& path) override {
        Log("wipe:" + path + ViewSuffix(view));
        const FileWipe outcome = wipeOutcome ? *wipeOutcome : wipeResult ? FileWipe::Deleted : FileWipe::NotDeleted;
        if (outcome == FileWipe::Deleted) FileFlag(view) = "0";
        return outcome;
    }
    // Scheduled, the file stays until the restart.
    bool DeleteAtRestartIn(RegistryView view, const std::string& path) override {
        Log("restart:" + path + ViewSuffix(view));
        return restartResult;
    }
    bool RegValueMatches(RegistryView view, const std::string& key, const std::string& name,
                         const ValueTest& test) override {
        Log("equals:" + Where(view, name, key));
        return Matches(Where(view, name, key), test);
    }
    bool RegDeleteValueIfMatches(RegistryView view, const std::string& key, const std::string& name,
                                 const ValueTest& test) override {
        const std::string at = Where(view, name, key);
        Log("delete:" + at);
        if (!Matches(at, test) || refused.count(at)) return false;
        Change(at, nullptr);
        return true;
    }
    bool RegReplaceValueIfMatches(RegistryView view, const std::string& key, const std::string& name,
                                  const ValueTest& test, const std::string& replacement) override {
        const std::string at = Where(view, name, key);
        Log("replace:" + at + "->" + replacement);
        if (!Matches(at, test) || refused.count(at)) return false;
        Change(at, &replacement);
        return true;
    }

    // Logs "watch:MS", lets the time pass through wait up to each return
    // within it and calls back; "watch ended:MS" when back ends it early.
    void WatchForReturn(const std::vector<WatchedKey>& keys, int32_t milliseconds,
                        const std::function<void(int32_t)>& wait,
                        const std::function<bool(bool keysChanged)>& back) override {
        Log("watch:" + std::to_string(milliseconds));
        watchedKeys = keys;
        int32_t now = 0;
        for (const Return& r : returns) {
            if (r.afterMs >= milliseconds) break;
            wait(r.afterMs - now);
            now = r.afterMs;
            if (r.what == "process")
                processRunning = true;
            else
                regAnswers[r.what] = true;
            if (back(true)) {
                Log("watch ended:" + std::to_string(now));
                return;
            }
        }
        wait(milliseconds - now);
    }

private:
    static const char* ViewSuffix(RegistryView view) { return view == RegistryView::Native ? "@native" : ""; }
    std::string& FileFlag(RegistryView view) { return view == RegistryView::Native ? nativeFileFlag : fileFlag; }
    static std::string Where(RegistryView view, const std::string& name, const std::string& key) {
        return name + "@" + key + (view == RegistryView::Native ? "@native" : "");
    }
    void Log(const std::string& call) {
        calls.push_back(call);
        if (onCall) onCall(call);
        const auto kind = call.substr(0, call.find(':'));
        if (!throwAt.empty() && (throwAt == kind || call.rfind(throwAt, 0) == 0)) throw AppError(throwText);
    }
    // A scripted answer first; else the text, judged by the caller's test.
    bool Matches(const std::string& at, const ValueTest& test) const {
        const auto it = regAnswers.find(at);
        if (it != regAnswers.end()) return it->second;
        const auto value = regValues.find(at);
        if (value != regValues.end()) return test(value->second);
        const auto text = regTexts.find(at);
        if (text == regTexts.end()) return test(RegistryValue{});
        RegistryValue read;
        read.kind = RegistryValue::Kind::String;
        read.text = text->second;
        return test(read);
    }
    // The value deleted (replacement null) or replaced, unless written back.
    void Change(const std::string& at, const std::string* replacement) {
        if (writtenBack.count(at)) return;
        regAnswers.erase(at);
        regValues.erase(at);
        if (replacement)
            regTexts[at] = *replacement;
        else
            regTexts.erase(at);
    }
};

}  // namespace quellix::testing
