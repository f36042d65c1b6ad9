// The keystrokes and pauses of the walk, recorded on a scripted window system.
#include <gtest/gtest.h>

#include <windows.h>

#include <numeric>
#include <string>
#include <vector>

#include "RegEdit.h"

using quellix::OpenRegEditAtOn;
using quellix::RegEditWindowSystem;

namespace {
using Handle = RegEditWindowSystem::Handle;
Handle const kMain = reinterpret_cast<Handle>(0x100);
Handle const kTree = reinterpret_cast<Handle>(0x200);
Handle const kProcess = reinterpret_cast<Handle>(0x300);

const char* Name(Handle h) {
    if (h == kMain) return "main";
    if (h == kTree) return "tree";
    if (h == kProcess) return "process";
    return h ? "?" : "none";
}

// Answers the walk's questions from a script and writes down every call.
struct Recorder {
    std::vector<Handle> mainWindowAnswers;  // one per look-up, the last one forever
    Handle process = kProcess;
    Handle tree = kTree;
    std::vector<std::string> calls;
    std::vector<uint32_t> sleeps;
    size_t lookups = 0;

    RegEditWindowSystem System() {
        RegEditWindowSystem w;
        w.findMainWindow = [this] {
            calls.push_back("find main");
            const size_t i = lookups < mainWindowAnswers.size() ? lookups : mainWindowAnswers.size() - 1;
            ++lookups;
            return mainWindowAnswers[i];
        };
        w.startEditor = [this] {
            calls.push_back("start");
            return process;
        };
        w.waitForInputIdle = [this](Handle p, uint32_t ms) {
            calls.push_back(std::string("wait idle ") + Name(p) + " " + std::to_string(ms));
        };
        w.closeHandle = [this](Handle p) { calls.push_back(std::string("close ") + Name(p)); };
        w.show = [this](Handle h) { calls.push_back(std::string("show ") + Name(h)); };
        w.findTree = [this](Handle h) {
            calls.push_back(std::string("find tree in ") + Name(h));
            return tree;
        };
        w.setForeground = [this](Handle h) { calls.push_back(std::string("foreground ") + Name(h)); };
        w.send = [this](Handle h, uint32_t message, uintptr_t wParam, intptr_t lParam) {
            std::string m = message == WM_KEYDOWN ? "keydown" : message == WM_CHAR ? "char" : std::to_string(message);
            calls.push_back(m + " " + Name(h) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
        };
        w.sleep = [this](uint32_t ms) {
            calls.push_back("sleep " + std::to_string(ms));
            sleeps.push_back(ms);
        };
        return w;
    }
};

using Calls = std::vector<std::string>;

Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string kLeft = "keydown tree 37 0";
const std::string kRight = "keydown tree 39 0";
const std::string kPause = "sleep 500";

// From showing the editor to the top of its tree, opened.
Calls ToTheTop(const char* tree = "tree") {
    Calls c = {"show main", "find tree in main", std::string("foreground ") + tree};
    const std::string prefix = std::string("keydown ") + tree + " ";
    for (int i = 0; i < 30; ++i) c.push_back(prefix + "37 0");
    c.push_back(kPause);
    c.push_back(prefix + "39 0");
    c.push_back(kPause);
    return c;
}

// Typing a key's name: one character message per byte, repeat count 1.
Calls Typed(const std::string& name, const char* tree = "tree") {
    Calls c;
    for (unsigned char ch : name) c.push_back(std::string("char ") + tree + " " + std::to_string(ch) + " 1");
    return c;
}

const Calls kOpen = {kRight, kPause};
const Calls kFoundRunning = {"find main"};
}  // namespace

TEST(OpenRegEditAt, SendsTheKeystrokesAndPausesOfThePath) {
    struct Case {
        const char* name;
        std::string path;
        Calls afterTop;
    };
    const Case cases[] = {
        {"empty path: to the top and no further", "", {}},
        {"one character", "H", Typed("H")},
        {"two keys", "HKEY_CURRENT_USER\\Software", Typed("HKEY_CURRENT_USER") + kOpen + Typed("Software")},
        {"ending in a backslash opens the last key too", "HKEY_USERS\\", Typed("HKEY_USERS") + kOpen},
        {"a lone backslash", "\\", kOpen},
        {"seven backslashes, the last key typed and left closed",
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run",
         Typed("HKEY_LOCAL_MACHINE") + kOpen + Typed("SOFTWARE") + kOpen + Typed("Microsoft") + kOpen +
             Typed("Windows") + kOpen + Typed("CurrentVersion") + kOpen + Typed("Policies") + kOpen +
             Typed("Explorer") + kOpen + Calls{"char tree 82 1", "char tree 117 1", "char tree 110 1"}},
        {"the blank is typed as 0x20", "Windows NT",
         Calls{"char tree 87 1", "char tree 105 1", "char tree 110 1", "char tree 100 1", "char tree 111 1",
               "char tree 119 1", "char tree 115 1", "char tree 32 1", "char tree 78 1", "char tree 84 1"}},
        {"bytes from 0x80 go as 0 to 255", "\x80\xC0\\\xFF",
         Calls{"char tree 128 1", "char tree 192 1"} + kOpen + Calls{"char tree 255 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.mainWindowAnswers = {kMain};
        OpenRegEditAtOn(c.path, r.System());
        EXPECT_EQ(r.calls, kFoundRunning + ToTheTop() + c.afterTop);
    }
}

TEST(OpenRegEditAt, TakesOneSecondPlusHalfASecondPerBackslash) {
    const struct {
        const char* path;
        uint32_t ms;
    } cases[] = {
        {"", 1000},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run", 4500},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 3500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Recorder r;
        r.mainWindowAnswers = {kMain};
        OpenRegEditAtOn(c.path, r.System());
        EXPECT_EQ(std::accumulate(r.sleeps.begin(), r.sleeps.end(), 0u), c.ms);
    }
}

TEST(OpenRegEditAt, StartsTheEditorOnlyWhenItIsNotRunning) {
    const Calls started = {"find main", "start", "wait idle process 200", "close process", "find main"};
    struct Case {
        const char* name;
        std::vector<Handle> lookups;
        Calls before;
    };
    const Case cases[] = {
        {"running, also minimised: used as it is", {kMain}, {"find main"}},
        {"started, its window there after the wait", {nullptr, kMain}, started},
        {"started, its window a little later", {nullptr, nullptr, nullptr, kMain},
         started + Calls{"sleep 100", "find main", "sleep 100", "find main"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder r;
        r.mainWindowAnswers = c.lookups;
        OpenRegEditAtOn("A\\b", r.System());
        EXPECT_EQ(r.calls, c.before + ToTheTop() + Typed("A") + kOpen + Typed("b"));
    }
}

TEST(OpenRegEditAt, StopsWithoutKeystrokesWhenTheEditorNeverAppears) {
    Recorder r;
    r.mainWindowAnswers = {nullptr};
    OpenRegEditAtOn("HKEY_LOCAL_MACHINE\\SOFTWARE", r.System());

    const Calls head = {"find main", "start", "wait idle process 200", "close process", "find main"};
    ASSERT_GE(r.calls.size(), head.size());
    EXPECT_EQ(Calls(r.calls.begin(), r.calls.begin() + head.size()), head);
    for (size_t i = head.size(); i < r.calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(r.calls[i] == "find main" || r.calls[i].rfind("sleep ", 0) == 0) << r.calls[i];
    }
    EXPECT_EQ(r.calls.back(), "find main");
    // It kept looking for a while, a few seconds at most.
    const uint32_t waited = std::accumulate(r.sleeps.begin(), r.sleeps.end(), 0u);
    EXPECT_GE(waited, 1000u);
    EXPECT_LE(waited, 5000u);
}

TEST(OpenRegEditAt, DoesNotWaitForAnEditorThatFailedToStart) {
    Recorder r;
    r.mainWindowAnswers = {nullptr};
    r.process = nullptr;
    OpenRegEditAtOn("HKEY_LOCAL_MACHINE", r.System());
    EXPECT_EQ(r.calls, (Calls{"find main", "start", "wait idle none 200", "close none", "find main"}));
}

TEST(OpenRegEditAt, KeepsItsPausesWhenTheEditorHasNoTree) {
    Recorder r;
    r.mainWindowAnswers = {kMain};
    r.tree = nullptr;
    OpenRegEditAtOn("A\\b", r.System());
    const Calls typed = {"char none 65 1", "keydown none 39 0", kPause, "char none 98 1"};
    EXPECT_EQ(r.calls, kFoundRunning + ToTheTop("none") + typed);
}
