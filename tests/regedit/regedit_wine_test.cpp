// The walk in the system's real registry editor: it must end with the key
// selected, whether the editor was closed or already open elsewhere.
// Each case runs in a prefix of its own (tools/wine-run), with its editor.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <cctype>
#include <string>

#include "RegEdit.h"

namespace {
struct Key {
    const char* name;
    const char* path;
};
// The keys the manual removal window opens.
const Key kKeys[] = {
    {"PoliciesExplorerRun", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run"},
    {"Run", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"},
    {"RunServices", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices"},
    {"Winlogon", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon"},
};
// Where the editor stands before a walk: deep, away from the table's keys.
const char kElsewhere[] = "HKEY_CURRENT_USER\\Software\\QuellixWalk\\Deep\\Down\\Here";

void PrintTo(const Key& key, std::ostream* os) { *os << key.name; }

bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

HWND Editor() { return FindWindowA("RegEdit_RegEdit", nullptr); }

// The selected key as the editor's status bar names it, without the
// computer's name in front.
std::string SelectedKey() {
    HWND bar = FindWindowExA(Editor(), nullptr, "msctls_statusbar32", nullptr);
    char text[1024] = "";
    if (bar) SendMessageA(bar, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    const std::string s = text;
    const size_t slash = s.find('\\');
    return slash == std::string::npos ? "" : s.substr(slash + 1);
}

// Registry key names compare without regard to case.
bool SameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

template <typename Condition>
bool WaitFor(Condition done, DWORD ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > ms) return false;
        Sleep(50);
    }
    return true;
}

void CreateKey(HKEY root, const char* path) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS) << path;
    RegCloseKey(key);
}

// Ends the editor as a user would, so that it keeps its last key.
void CloseEditor() {
    HWND editor = Editor();
    if (!editor) return;
    DWORD pid = 0;
    GetWindowThreadProcessId(editor, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    PostMessageA(editor, WM_CLOSE, 0, 0);
    if (process) {
        if (WaitForSingleObject(process, 10000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
        CloseHandle(process);
    }
}

// Starts the editor at a key of our choosing (the key it remembers from its
// last run) and waits until it shows it.
void StartEditorAt(const char* path) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "LastKey", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), lstrlenA(path) + 1);
    RegCloseKey(key);
    ASSERT_TRUE(reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", "regedit.exe", nullptr, nullptr,
                                                        SW_SHOWNORMAL)) > 32);
    ASSERT_TRUE(WaitFor([] { return Editor() != nullptr; }, 20000)) << "the editor did not start";
    ASSERT_TRUE(WaitFor([path] { return SameKey(SelectedKey(), path); }, 10000))
        << "the editor shows " << SelectedKey();
}

class RegEditWalk : public ::testing::TestWithParam<Key> {
protected:
    void SetUp() override {
        CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run");
        CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
        CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices");
        CreateKey(HKEY_CURRENT_USER, "Software\\QuellixWalk\\Deep\\Down\\Here");
        CloseEditor();
        ASSERT_EQ(Editor(), nullptr);
        // Wine's tree view drops typed characters outside letters, digits and
        // some punctuation, the blank among them: "Windows NT" is out of reach.
        if (UnderWine() && std::string(GetParam().path).find(' ') != std::string::npos)
            GTEST_SKIP() << "this tree view ignores a typed blank";
    }
    void TearDown() override { CloseEditor(); }
};

TEST_P(RegEditWalk, FromAClosedEditor) {
    // It opens where it was left last time, here another key.
    StartEditorAt(kElsewhere);
    CloseEditor();
    ASSERT_EQ(Editor(), nullptr);

    quellix::OpenRegEditAt(GetParam().path);

    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(SameKey(SelectedKey(), GetParam().path)) << "selected: " << SelectedKey();
}

TEST_P(RegEditWalk, FromAnEditorOpenAtAnotherKeyAndMinimised) {
    StartEditorAt(kElsewhere);
    HWND editor = Editor();
    ShowWindow(editor, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(editor));

    quellix::OpenRegEditAt(GetParam().path);

    EXPECT_EQ(Editor(), editor) << "a second editor was started";
    EXPECT_FALSE(IsIconic(editor));
    EXPECT_TRUE(IsWindowVisible(editor));
    EXPECT_TRUE(SameKey(SelectedKey(), GetParam().path)) << "selected: " << SelectedKey();
}

INSTANTIATE_TEST_SUITE_P(TableKeys, RegEditWalk, ::testing::ValuesIn(kKeys),
                         [](const ::testing::TestParamInfo<Key>& info) { return std::string(info.param.name); });
}  // namespace
