// The bridge against Wine's real hhctrl.ocx and the compiled Quellix.chm.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HelpTopics.h"
#include "TraceFixture.h"
#include "conHTMLHelp.h"

using quellix::TconHTMLHelp;

namespace {

constexpr uint16_t kHelpContext = 1;
constexpr uint16_t kHelpQuit = 2;

std::string WindowsPath(std::string unixPath) {
  std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
  return "Z:" + unixPath;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
  return s;
}

std::string ChmPath() { return WindowsPath(QUELLIX_DIST "/Quellix.chm"); }

// Messages handled until done() holds or ms have passed; whether it held.
template <typename Done>
bool PumpUntil(Done done, DWORD ms) {
  DWORD start = GetTickCount();
  MSG msg;
  for (;;) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (done()) return true;
    if (GetTickCount() - start >= ms) return false;
    Sleep(10);
  }
}

// Messages handled for ms: the time anything would take to show itself.
void Pump(DWORD ms) { PumpUntil([] { return false; }, ms); }

struct TopWindow {
  HWND hwnd;
  std::string cls;
  bool visible;
};

BOOL CALLBACK CollectOwnWindow(HWND h, LPARAM p) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid == GetCurrentProcessId()) {
    char cls[64] = "";
    GetClassNameA(h, cls, sizeof cls);
    reinterpret_cast<std::vector<TopWindow>*>(p)->push_back({h, cls, IsWindowVisible(h) != FALSE});
  }
  return TRUE;
}

std::vector<TopWindow> OwnTopWindows() {
  std::vector<TopWindow> found;
  EnumWindows(CollectOwnWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND FindHelpWindow() {
  for (const auto& w : OwnTopWindows())
    if (w.cls == "HH Parent") return w.hwnd;
  return nullptr;
}

std::vector<std::string> LoadedModulePaths(const std::string& baseName) {
  std::vector<std::string> paths;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  if (snap == INVALID_HANDLE_VALUE) return paths;
  MODULEENTRY32 entry;
  entry.dwSize = sizeof entry;
  for (BOOL ok = Module32First(snap, &entry); ok; ok = Module32Next(snap, &entry))
    if (Lower(entry.szModule) == Lower(baseName)) paths.push_back(entry.szExePath);
  CloseHandle(snap);
  return paths;
}

std::string SystemDirectory() {
  char dir[MAX_PATH];
  GetSystemDirectoryA(dir, MAX_PATH);
  return dir;
}

// The main window stand-in that owns the help viewer.
struct OwnerWindow {
  HWND hwnd = CreateWindowExA(0, "STATIC", "Quellix", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ~OwnerWindow() { DestroyWindow(hwnd); }
};

}  // namespace

TEST(HelpFilePath, IsBesideTheRunningExecutable) {
  std::string expected = WindowsPath(QUELLIX_TEST_BINARY_DIR "/Quellix.chm");
  EXPECT_EQ(Lower(quellix::HelpFilePath()), Lower(expected));
}

TEST(SystemHtmlHelp, TakesTheSystemCopyNotOnePlantedBesideTheProgram) {
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string planted = exe;
  planted.erase(planted.rfind('\\') + 1);
  planted += "hhctrl.ocx";
  ASSERT_NE(GetFileAttributesA(planted.c_str()), INVALID_FILE_ATTRIBUTES) << "fixture missing: " << planted;
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  ASSERT_EQ(Lower(std::string(cwd) + "\\hhctrl.ocx"), Lower(planted)) << "the current directory holds the plant too";

  quellix::SystemHtmlHelp(nullptr, nullptr, 0x12 /* HH_CLOSE_ALL */, 0);

  char mark[16] = "";
  EXPECT_EQ(GetEnvironmentVariableA("QUELLIX_DECOY_HHCTRL", mark, sizeof mark), 0u) << mark;
  std::vector<std::string> loaded = LoadedModulePaths("hhctrl.ocx");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(Lower(loaded[0]), Lower(SystemDirectory() + "\\hhctrl.ocx"));
}

TEST(HtmlHelpFrom, UnusableLibraryDoesNothing) {
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"missing file", SystemDirectory() + "\\no-such-hhctrl.ocx"},
      {"library without HtmlHelpA", SystemDirectory() + "\\version.dll"},
  };
  OwnerWindow owner;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t before = OwnTopWindows().size();
    EXPECT_EQ(quellix::HtmlHelpFrom(c.path, owner.hwnd, ChmPath().c_str(), 0x0F, 8), nullptr);
    Pump(200);
    EXPECT_EQ(OwnTopWindows().size(), before);
  }
}

// Each link's topic number opens the viewer owned by the main window. Which
// page it navigates to is read from hhctrl's trace by check-topics, which
// runs this case again with the trace on.
TEST(HelpViewer, EveryLinkTopicOpensTheViewerOwnedByTheMainWindow) {
  ASSERT_NE(GetFileAttributesA(ChmPath().c_str()), INVALID_FILE_ATTRIBUTES) << "no " << ChmPath();
  OwnerWindow owner;
  ASSERT_NE(owner.hwnd, nullptr);
  std::string file = ChmPath();
  TconHTMLHelp bridge([&] { return owner.hwnd; }, [&] { return file; });
  // The named topics and each trace's, in the order of their numbers.
  std::vector<int> topics{quellix::kTopicVerdict, quellix::kTopicSettings};
  for (const auto& trace : quellix::testing::FixtureTraces()) topics.push_back(trace.topic);
  std::sort(topics.begin(), topics.end());
  for (int topic : topics) {
    SCOPED_TRACE(topic);
      EXPECT_TRUE(bridge.HandleHelp(kHelpContext, topic));
      HWND viewer = nullptr;
    PumpUntil([&] { return (viewer = FindHelpWindow()) && IsWindowVisible(viewer); }, 10000);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_EQ(GetWindow(viewer, GW_OWNER), owner.hwnd);
    bridge.HandleHelp(kHelpQuit, 0);
    EXPECT_TRUE(PumpUntil([] { return FindHelpWindow() == nullptr; }, 10000)) << "HELP_QUIT leaves the viewer open";
  }
}

TEST(HelpViewer, MissingHelpFileShowsNothingFromTheProgram) {
  OwnerWindow owner;
  std::string file = WindowsPath(QUELLIX_TEST_BINARY_DIR "/no-such-folder/Quellix.chm");
  TconHTMLHelp bridge([&] { return owner.hwnd; }, [&] { return file; });
  std::vector<TopWindow> before = OwnTopWindows();
  EXPECT_TRUE(bridge.HandleHelp(kHelpContext, 8));
  Pump(300);
  for (const auto& w : OwnTopWindows()) {
    bool known = std::any_of(before.begin(), before.end(), [&](const TopWindow& b) { return b.hwnd == w.hwnd; });
    if (!known) {
      EXPECT_FALSE(w.visible) << "a new window of class " << w.cls;
    }
    EXPECT_NE(w.cls, "#32770") << "a message box";
  }
}
