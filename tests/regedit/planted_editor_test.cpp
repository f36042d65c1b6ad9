// A regedit.exe planted beside the program and in its current directory (a
// downloads folder holds both) never runs: the editor is the system's, from
// the Windows directory. Runs in a prefix of its own (see regedit-prefix).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// A path of the Linux side as Wine's Z: drive shows it.
std::string ZDrive(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return "Z:" + path;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

struct Folders {
    std::string program, current;
};

// A program folder holding the starter and a current directory, each with
// a planted regedit.exe when asked.
Folders Plant(const std::string& name, bool besideProgram, bool inCurrent) {
    const Folders f{"C:\\" + name + "-program", "C:\\" + name + "-current"};
    for (const std::string& dir : {f.program, f.current}) {
        CreateDirectoryA(dir.c_str(), nullptr);
        if (dir == f.program ? !besideProgram : !inCurrent) continue;
        EXPECT_TRUE(CopyFileA(ZDrive(QUELLIX_PLANTED_REGEDIT).c_str(), (dir + "\\regedit.exe").c_str(), FALSE)) << dir;
    }
    EXPECT_TRUE(CopyFileA(ZDrive(QUELLIX_START_EDITOR).c_str(), (f.program + "\\start_editor.exe").c_str(), FALSE));
    return f;
}

// The starter's exit code, run from the program folder in the current one.
DWORD Start(const Folders& f, const char* mode) {
    const std::string exe = f.program + "\\start_editor.exe";
    std::string line = "\"" + exe + "\" " + mode;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, f.current.c_str(), &startup,
                        &info)) {
        ADD_FAILURE() << "cannot start " << exe;
        return 99;
    }
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return code;
}

TEST(PlantedEditor, NeverRunsAndTheSystemsEditorOpens) {
    const Folders f = Plant("walk", true, true);
    EXPECT_EQ(Start(f, "walk"), 0u) << "the system's editor did not open";
    EXPECT_FALSE(Exists(f.program + "\\planted-regedit-ran")) << "the copy beside the program ran";
    EXPECT_FALSE(Exists(f.current + "\\planted-regedit-ran")) << "the copy in the current directory ran";
    EXPECT_NE(FindWindowA("RegEdit_RegEdit", nullptr), nullptr);
}

// With no editor in the Windows directory a search by bare name goes on to
// the program's folder and the current directory, also under Wine, whose
// shell otherwise looks in the system's folders first. The program's start
// must still run neither copy.
TEST(PlantedEditor, NeverRunsWhenTheWindowsDirectoryHasNoEditor) {
    char windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
    const std::string editor = std::string(windows) + "\\regedit.exe", away = editor + ".away";
    ASSERT_TRUE(MoveFileA(editor.c_str(), away.c_str())) << "this prefix has no " << editor;
    struct Case {
        const char* where;
        bool besideProgram, inCurrent;
    };
    for (const Case c : {Case{"beside the program", true, false}, Case{"in the current directory", false, true},
                         Case{"in both", true, true}}) {
        SCOPED_TRACE(c.where);
        const std::string tag = std::string("missing") + (c.besideProgram ? "-p" : "") + (c.inCurrent ? "-c" : "");
        const Folders control = Plant(tag + "-bare", c.besideProgram, c.inCurrent);
        Start(control, "bare");
        EXPECT_TRUE(Exists((c.besideProgram ? control.program : control.current) + "\\planted-regedit-ran"))
            << "a start by bare name does not reach the planted copy here, so this case shows nothing";
        const Folders f = Plant(tag + "-walk", c.besideProgram, c.inCurrent);
        EXPECT_EQ(Start(f, "walk"), 1u);
        EXPECT_FALSE(Exists(f.program + "\\planted-regedit-ran")) << "the copy beside the program ran";
        EXPECT_FALSE(Exists(f.current + "\\planted-regedit-ran")) << "the copy in the current directory ran";
    }
    EXPECT_TRUE(MoveFileA(away.c_str(), editor.c_str()));
}

}  // namespace
