// The settings file and the autostart value, against Wine's real profile
// functions and registry.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <string>
#include <vector>

#include "Error.h"
#include "ScratchFiles.h"
#include "ModuleFile.h"
#include "Settings.h"

using namespace quellix;
using quellix::testing::ScratchFiles;

namespace {

// A Run key under HKEY_CURRENT_USER that no one has.
constexpr const char* kMissingRunKey = "Software\\QuellixTests\\NoSuchKey\\Run";
constexpr const char* kProgramFilesExe = "C:\\Program Files\\Quellix\\Quellix.exe";

std::string Printable(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c < 0x20 || c >= 0x7F) { char hex[8]; snprintf(hex, sizeof hex, "\\x%02X", c); out += hex; }
        else out += static_cast<char>(c);
    }
    return out;
}

// What the real Run key holds under the value name: type and raw bytes.
struct RegData {
    bool exists = false;
    DWORD type = 0;
    std::string bytes;
};

RegData ReadRunValue(const char* subKey = kRunKey) {
    RegData data;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return data;
    DWORD size = 0;
    if (RegQueryValueExA(key, kAutostartValueName, nullptr, &data.type, nullptr, &size) == ERROR_SUCCESS) {
        data.exists = true;
        data.bytes.resize(size);
        RegQueryValueExA(key, kAutostartValueName, nullptr, &data.type,
                         reinterpret_cast<BYTE*>(&data.bytes[0]), &size);
        data.bytes.resize(size);
    }
    RegCloseKey(key);
    return data;
}

bool KeyExists(const char* subKey) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// Keeps whatever the prefix's Run key held under "Quellix" and puts it back.
class RunValueGuard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(KeyExists(kRunKey)) << "the prefix has no HKCU Run key";
        saved_ = ReadRunValue();
        Delete();
    }
    void TearDown() override {
        Delete();
        if (!saved_.exists) return;
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegSetValueExA(key, kAutostartValueName, 0, saved_.type,
                           reinterpret_cast<const BYTE*>(saved_.bytes.data()),
                           static_cast<DWORD>(saved_.bytes.size()));
            RegCloseKey(key);
        }
    }
    static void Delete() {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, kAutostartValueName);
            RegCloseKey(key);
        }
    }
    static std::string Quoted(const std::string& path) { return "\"" + path + "\"" + std::string(1, '\0'); }

    ScratchFiles files_;

private:
    RegData saved_;
};

using AutostartValue = RunValueGuard;
using SaveSettingsErrors = RunValueGuard;

}  // namespace

TEST(ParseSettingsInteger, FollowsTheReadingRules) {
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    const Case cases[] = {
        // decimal, signs, leading blanks
        {"60", true, 60}, {"0", true, 0}, {"-0", true, 0}, {"+7", true, 7}, {"-5", true, -5},
        {" 12", true, 12}, {"   -12", true, -12}, {"00000000000000000012", true, 12},
        {"12 ", false, 0}, {" ", false, 0}, {"", false, 0}, {"-", false, 0}, {"+", false, 0},
        {"--5", false, 0}, {"+-5", false, 0}, {"- 5", false, 0}, {"\t5", false, 0}, {"5\t", false, 0},
        {"12abc", false, 0}, {"abc", false, 0}, {"yes", false, 0}, {"1e3", false, 0}, {"1.5", false, 0},
        {"1,5", false, 0}, {"\xB3", false, 0}, {"\xEF\xBC\x91", false, 0},
        // the 32-bit signed range in decimal
        {"2147483647", true, INT32_MAX}, {"+2147483647", true, INT32_MAX}, {"2147483648", false, 0},
        {"-2147483648", true, INT32_MIN}, {"-2147483649", false, 0}, {"4294967295", false, 0},
        {"4294967296", false, 0}, {"4294967297", false, 0}, {"99999999999999999999", false, 0},
        {"-00000000002147483648", true, INT32_MIN},
        // hexadecimal with "$", "x", "X", and "0x"/"0X" at the very start
        {"$3C", true, 60}, {"x3C", true, 60}, {"X3c", true, 60}, {"0x3C", true, 60}, {"0X3c", true, 60},
        {"0x0", true, 0}, {"$0", true, 0}, {"-$10", true, -16}, {"-x10", true, -16}, {"+$10", true, 16},
        {" $10", true, 16}, {"$", false, 0}, {"x", false, 0}, {"X", false, 0}, {"-$", false, 0},
        {"+x", false, 0}, {"$G", false, 0}, {"$1G", false, 0}, {"$ 1", false, 0}, {"$-1", false, 0},
        {"$$10", false, 0}, {"0x$10", false, 0}, {"0x-10", false, 0}, {"0x 10", false, 0},
        // "0x" is only recognised as the first two characters of a longer text
        {"0x", false, 0}, {"0X", false, 0}, {"-0x10", false, 0}, {" 0x10", false, 0},
        {"+0x10", false, 0}, {"00x10", false, 0},
        // up to eight significant hex digits as a 32-bit pattern; the sign negates it
        {"$7FFFFFFF", true, INT32_MAX}, {"$80000000", true, INT32_MIN}, {"$FFFFFFFF", true, -1},
        {"0xFFFFFFFF", true, -1}, {"$fffffffe", true, -2}, {"-$FFFFFFFF", true, 1},
        {"-$80000000", true, INT32_MIN}, {"-$7FFFFFFF", true, -INT32_MAX}, {"$000000000FF", true, 255},
        {"$0FFFFFFFF", true, -1}, {"$100000000", false, 0}, {"$FFFFFFFF0", false, 0},
        {"0x123456789", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = 4242;
        const bool ok = ParseSettingsInteger(c.text, &value);
        EXPECT_EQ(ok, c.ok) << "text \"" << Printable(c.text) << "\"";
        EXPECT_EQ(value, c.ok ? c.value : 4242) << "text \"" << Printable(c.text) << "\"";
    }
    // An embedded NUL is no digit.
    int32_t value = 4242;
    EXPECT_FALSE(ParseSettingsInteger(std::string("12\0", 3), &value));
    EXPECT_EQ(value, 4242);
}

TEST(SettingsFilePath, IsTheExecutablesFolderAndQuellixIni) {
    struct Case {
        const char* exe;
        const char* ini;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Quellix\\Quellix.exe", "C:\\Program Files\\Quellix\\Quellix.ini"},
        {"C:\\Quellix.exe", "C:\\Quellix.ini"},
        {"C:\\tools.d\\q", "C:\\tools.d\\Quellix.ini"},
        {"\\\\server\\share\\Q.EXE", "\\\\server\\share\\Quellix.ini"},
        {"C:\\dir\\", "C:\\dir\\Quellix.ini"},
        {"Quellix.exe", "Quellix.ini"},
        {"", "Quellix.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsFilePathFor(c.exe), c.ini) << c.exe;
}

TEST(SettingsFilePath, FollowsTheRunningProgramNotTheWorkingFolder) {
    const std::string exe = quellix::ModuleFilePath();
    ASSERT_GT(exe.size(), 20u);
    std::string upper = exe;
    CharUpperBuffA(&upper[0], static_cast<DWORD>(upper.size()));
    EXPECT_EQ(upper.substr(upper.size() - 19), "\\SETTINGS_TESTS.EXE");

    char oldDir[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, oldDir);
    const std::string before = SettingsFilePath();
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    const std::string after = SettingsFilePath();
    SetCurrentDirectoryA(oldDir);

    EXPECT_EQ(before, exe.substr(0, exe.rfind('\\') + 1) + "Quellix.ini");
    EXPECT_EQ(after, before);
    const SettingsPlace place = CurrentSettingsPlace();
    EXPECT_EQ(place.exePath, exe);
    EXPECT_EQ(place.iniPath, before);
    EXPECT_EQ(place.runKey, kRunKey);
}

// File texts through the real profile functions into both readers.
TEST(SettingsReaders, ReadWhatTheFileSays) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        AutoExitSettings autoExit;
        SettingsValues dialog;  // LoadSettings from the dialog's start state
    };
    const Case cases[] = {
        {"no file", nullptr, {false, 60}, {false, false, 60}},
        {"written by the dialog", "[Load]\r\nWindows=1\r\n[Exit]\r\nEnabled=1\r\nTime=3\r\n", {true, 3}, {true, true, 3}},
        {"Time=0x3C", "[Exit]\r\nTime=0x3C\r\n", {false, 60}, {false, false, 60}},
        {"Time=0x3D", "[Exit]\r\nTime=0x3D\r\n", {false, 61}, {false, false, 61}},
        {"Time=$3C", "[Exit]\r\nTime=$3C\r\n", {false, 60}, {false, false, 60}},
        {"Time=x1F", "[Exit]\r\nTime=x1F\r\n", {false, 31}, {false, false, 31}},
        {"Time=1000", "[Exit]\r\nTime=1000\r\n", {false, 1000}, {false, false, 1000}},
        {"Time=abc", "[Exit]\r\nTime=abc\r\n", {false, 60}, {false, false, 60}},
        {"Time= (empty)", "[Exit]\r\nTime=\r\n", {false, 60}, {false, false, 60}},
        {"Time missing", "[Exit]\r\nEnabled=1\r\n", {true, 60}, {false, true, 60}},
        {"Time=+7", "[Exit]\r\nTime=+7\r\n", {false, 7}, {false, false, 7}},
        {"Time=-5", "[Exit]\r\nTime=-5\r\n", {false, -5}, {false, false, -5}},
        {"Time=0", "[Exit]\r\nTime=0\r\n", {false, 0}, {false, false, 0}},
        // The profile functions trim blanks around a value; quotes keep them.
        {"Time= 12", "[Exit]\r\nTime= 12 \r\n", {false, 12}, {false, false, 12}},
        {"Time=\" 12\"", "[Exit]\r\nTime=\" 12\"\r\n", {false, 12}, {false, false, 12}},
        {"Time=\"12 \"", "[Exit]\r\nTime=\"12 \"\r\n", {false, 60}, {false, false, 60}},
        {"Time=2147483647", "[Exit]\r\nTime=2147483647\r\n", {false, INT32_MAX}, {false, false, INT32_MAX}},
        {"Time=2147483648", "[Exit]\r\nTime=2147483648\r\n", {false, 60}, {false, false, 60}},
        {"Time=-2147483648", "[Exit]\r\nTime=-2147483648\r\n", {false, INT32_MIN}, {false, false, INT32_MIN}},
        {"Time=$FFFFFFFF", "[Exit]\r\nTime=$FFFFFFFF\r\n", {false, -1}, {false, false, -1}},
        {"Enabled=2", "[Exit]\r\nEnabled=2\r\n", {true, 60}, {false, true, 60}},
        {"Enabled=-1", "[Exit]\r\nEnabled=-1\r\n", {true, 60}, {false, true, 60}},
        {"Enabled=$10", "[Exit]\r\nEnabled=$10\r\n", {true, 60}, {false, true, 60}},
        {"Enabled=yes", "[Exit]\r\nEnabled=yes\r\n", {false, 60}, {false, false, 60}},
        {"Enabled=true", "[Exit]\r\nEnabled=true\r\n", {false, 60}, {false, false, 60}},
        {"Enabled=0", "[Exit]\r\nEnabled=0\r\n", {false, 60}, {false, false, 60}},
        {"Windows=7", "[Load]\r\nWindows=7\r\n", {false, 60}, {true, false, 60}},
        {"Windows=no", "[Load]\r\nWindows=no\r\n", {false, 60}, {false, false, 60}},
        {"names ignore case", "[eXIT]\r\nenabled=1\r\nTIME=9\r\n[LOAD]\r\nwindows=1\r\n", {true, 9}, {true, true, 9}},
        {"keys in another section", "[Other]\r\nEnabled=1\r\nTime=9\r\nWindows=1\r\n", {false, 60}, {false, false, 60}},
        {"no section at all", "Enabled=1\r\nTime=9\r\n", {false, 60}, {false, false, 60}},
        {"LF line ends, no final newline", "[Exit]\nEnabled=1\nTime=45", {true, 45}, {false, true, 45}},
    };
    ScratchFiles files;
    for (const auto& c : cases) {
        const std::string path = files.Next();
        if (c.text) ScratchFiles::Write(path, c.text);
        const AutoExitSettings a = LoadAutoExitSettings(path);
        EXPECT_EQ(a.enabled, c.autoExit.enabled) << c.name;
        EXPECT_EQ(a.time, c.autoExit.time) << c.name;
        const SettingsValues d = LoadSettings(SettingsValues{false, false, 60}, path);
        EXPECT_EQ(d.loadWindows, c.dialog.loadWindows) << c.name;
        EXPECT_EQ(d.autoExit.enabled, c.dialog.autoExit.enabled) << c.name;
        EXPECT_EQ(d.autoExit.time, c.dialog.autoExit.time) << c.name;
    }
}

TEST(SettingsReaders, LoadSettingsFallsBackOnTheCurrentValues) {
    ScratchFiles files;
    const SettingsValues current{true, true, 42};
    const std::string unreadable = files.Next();
    ScratchFiles::Write(unreadable, "[Load]\r\nWindows=on\r\n[Exit]\r\nEnabled=\r\nTime=4x\r\n");
    for (const std::string& path : {files.Next(), unreadable}) {
        const SettingsValues v = LoadSettings(current, path);
        EXPECT_TRUE(v.loadWindows) << path;
        EXPECT_TRUE(v.autoExit.enabled) << path;
        EXPECT_EQ(v.autoExit.time, 42) << path;
    }
    // Values the file does hold win over the current ones, 0 included.
    const std::string zero = files.Next();
    ScratchFiles::Write(zero, "[Load]\r\nWindows=0\r\n[Exit]\r\nEnabled=0\r\nTime=0\r\n");
    const SettingsValues v = LoadSettings(current, zero);
    EXPECT_FALSE(v.loadWindows);
    EXPECT_FALSE(v.autoExit.enabled);
    EXPECT_EQ(v.autoExit.time, 0);
}

// The reader gets the whole value, however long, quoted or not.
TEST(SettingsReaders, LongValuesComeBackWhole) {
    ScratchFiles files;
    const IniFile none(files.Next());
    for (size_t length : {2044u, 2045u, 2046u, 2047u, 2048u, 2049u, 8190u, 8192u, 100000u}) {
        for (bool quoted : {false, true}) {
            const std::string value = std::string(length - 1, '0') + "7";
            const std::string path = files.Next();
            ScratchFiles::Write(path, "[Exit]\r\nTime=" + (quoted ? "\"" + value + "\"" : value) + "\r\n");
            const IniFile ini(path);
            EXPECT_EQ(ini.ReadString("Exit", "Time", "").size(), length) << length << (quoted ? " quoted" : "");
            // All those leading zeros still make 7; a cut text would make 0.
            EXPECT_EQ(ini.ReadInteger("Exit", "Time", 60), 7) << length << (quoted ? " quoted" : "");
        }
    }
    EXPECT_EQ(none.ReadString("Exit", "Time", "fallback"), "fallback");
}

TEST(SaveSettings, FromNothingWritesTheThreeKeysInOrder) {
    struct Case {
        SettingsValues values;
        const char* bytes;
    };
    const Case cases[] = {
        {{false, false, 60}, "[Load]\r\nWindows=0\r\n[Exit]\r\nEnabled=0\r\nTime=60\r\n"},
        {{true, true, 600}, "[Load]\r\nWindows=1\r\n[Exit]\r\nEnabled=1\r\nTime=600\r\n"},
        {{false, true, -5}, "[Load]\r\nWindows=0\r\n[Exit]\r\nEnabled=1\r\nTime=-5\r\n"},
        {{false, true, INT32_MIN}, "[Load]\r\nWindows=0\r\n[Exit]\r\nEnabled=1\r\nTime=-2147483648\r\n"},
    };
    ScratchFiles files;
    for (const auto& c : cases) {
        SettingsPlace place;
        place.iniPath = files.Next();
        place.exePath = kProgramFilesExe;
        place.runKey = kMissingRunKey;  // leaves the registry alone
        SaveSettings(c.values, place);
        EXPECT_EQ(Printable(ScratchFiles::Read(place.iniPath)), Printable(c.bytes));
        // What was written reads back the same.
        const SettingsValues back = LoadSettings(SettingsValues{!c.values.loadWindows, !c.values.autoExit.enabled, 1}, place.iniPath);
        EXPECT_EQ(back.loadWindows, c.values.loadWindows);
        EXPECT_EQ(back.autoExit.enabled, c.values.autoExit.enabled);
        EXPECT_EQ(back.autoExit.time, c.values.autoExit.time);
    }
}

// Other sections, keys and comments stay as they were; only the three keys
// change, in place, and a missing one joins the end of its section. (The
// profile functions write key=value without blanks and drop empty lines, so
// the file here is in that form.)
TEST(SaveSettings, KeepsTheRestOfTheFileByteForByte) {
    const std::string before =
        "; Quellix settings\r\n"
        "[Other]\r\n"
        "Key=Value with  spaces and \xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n"
        "NoEquals\r\n"
        "[Exit]\r\n"
        "; seconds\r\n"
        "Time=5\r\n"
        "Extra=keep\r\n"
        "[Load]\r\n"
        "Windows=1\r\n"
        "Note=x\r\n"
        "[Tail]\r\n"
        "Time=t\r\n";
    const std::string after =
        "; Quellix settings\r\n"
        "[Other]\r\n"
        "Key=Value with  spaces and \xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n"
        "NoEquals\r\n"
        "[Exit]\r\n"
        "; seconds\r\n"
        "Time=90\r\n"
        "Extra=keep\r\n"
        "Enabled=1\r\n"
        "[Load]\r\n"
        "Windows=0\r\n"
        "Note=x\r\n"
        "[Tail]\r\n"
        "Time=t\r\n";
    ScratchFiles files;
    SettingsPlace place;
    place.iniPath = files.Next();
    place.exePath = kProgramFilesExe;
    place.runKey = kMissingRunKey;
    ScratchFiles::Write(place.iniPath, before);
    SaveSettings(SettingsValues{false, true, 90}, place);
    EXPECT_EQ(Printable(ScratchFiles::Read(place.iniPath)), Printable(after));
}

TEST_F(AutostartValue, IsSetQuotedAndDeleted) {
    // Set: REG_SZ, the path in double quotes, the length counting the NUL.
    WriteAutostartValue(true, kProgramFilesExe);
    RegData data = ReadRunValue();
    ASSERT_TRUE(data.exists);
    EXPECT_EQ(data.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(Printable(data.bytes), Printable(Quoted(kProgramFilesExe)));
    EXPECT_EQ(data.bytes.size(), std::string(kProgramFilesExe).size() + 3);

    // Set again from another place: the new path replaces the old.
    const std::string moved = "D:\\\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB\\Q.exe";
    WriteAutostartValue(true, moved);
    data = ReadRunValue();
    EXPECT_EQ(data.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(Printable(data.bytes), Printable(Quoted(moved)));

    // Deleted, and deleting a missing value is silent.
    WriteAutostartValue(false, moved);
    EXPECT_FALSE(ReadRunValue().exists);
    EXPECT_NO_THROW(WriteAutostartValue(false, moved));
    EXPECT_FALSE(ReadRunValue().exists);
}

TEST_F(AutostartValue, SaveSettingsSetsOrDeletesItAndWritesTheFile) {
    SettingsPlace place;
    place.iniPath = files_.Next();
    place.exePath = kProgramFilesExe;

    SaveSettings(SettingsValues{true, false, 60}, place);
    EXPECT_EQ(Printable(ReadRunValue().bytes), Printable(Quoted(kProgramFilesExe)));
    EXPECT_TRUE(LoadSettings(SettingsValues{false, false, 60}, place.iniPath).loadWindows);

    SaveSettings(SettingsValues{false, false, 60}, place);
    EXPECT_FALSE(ReadRunValue().exists);
    EXPECT_FALSE(LoadSettings(SettingsValues{true, false, 60}, place.iniPath).loadWindows);
    EXPECT_NO_THROW(SaveSettings(SettingsValues{false, false, 60}, place));
}

TEST_F(AutostartValue, AMissingRunKeyIsSkippedAndNotCreated) {
    ASSERT_FALSE(KeyExists("Software\\QuellixTests"));
    SettingsPlace place;
    place.iniPath = files_.Next();
    place.exePath = kProgramFilesExe;
    place.runKey = kMissingRunKey;
    EXPECT_NO_THROW(SaveSettings(SettingsValues{true, true, 30}, place));
    EXPECT_NO_THROW(SaveSettings(SettingsValues{false, true, 30}, place));
    EXPECT_FALSE(KeyExists("Software\\QuellixTests"));
    EXPECT_FALSE(ReadRunValue().exists);  // and nothing went to the real key
    // The settings file is still written.
    EXPECT_EQ(LoadAutoExitSettings(place.iniPath).time, 30);
}

// A settings file that cannot be written: the error names the full path,
// the autostart value has already changed, the remaining keys are skipped.
TEST_F(SaveSettingsErrors, AnUnwritableFileRaisesUnableToWrite) {
    enum class Block { OpenElsewhere, Folder, NoFolder };
    struct Case {
        const char* name;
        Block block;
    };
    const Case cases[] = {
        {"held open without write sharing", Block::OpenElsewhere},
        {"a folder of that name", Block::Folder},
        {"its folder missing", Block::NoFolder},
    };
    for (const auto& c : cases) {
        SettingsPlace place;
        place.iniPath = files_.Next();
        place.exePath = kProgramFilesExe;
        HANDLE held = INVALID_HANDLE_VALUE;
        const std::string before = "[Exit]\r\nTime=5\r\n";
        switch (c.block) {
            case Block::OpenElsewhere:
                ScratchFiles::Write(place.iniPath, before);
                held = CreateFileA(place.iniPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
                ASSERT_NE(held, INVALID_HANDLE_VALUE);
                break;
            case Block::Folder:
                ASSERT_TRUE(CreateDirectoryA(place.iniPath.c_str(), nullptr));
                break;
            case Block::NoFolder:
                place.iniPath = files_.Dir() + "missing\\Quellix.ini";
                break;
        }
        try {
            SaveSettings(SettingsValues{true, true, 120}, place);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + place.iniPath) << c.name;
        }
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ(Printable(ReadRunValue().bytes), Printable(Quoted(kProgramFilesExe))) << c.name;
        if (c.block == Block::OpenElsewhere) {
            EXPECT_EQ(ScratchFiles::Read(place.iniPath), before) << c.name;
        }
        Delete();
    }
}

TEST_F(SaveSettingsErrors, AReadOnlyFileRaisesUnableToWrite) {
    SettingsPlace place;
    place.iniPath = files_.Next();
    place.exePath = kProgramFilesExe;
    const std::string before = "[Load]\r\nWindows=0\r\n";
    ScratchFiles::Write(place.iniPath, before);
    ASSERT_TRUE(SetFileAttributesA(place.iniPath.c_str(), FILE_ATTRIBUTE_READONLY));
    // Wine keeps the read-only flag in the Unix permissions, which do not
    // bind root: there the file stays writable and this case cannot be made.
    HANDLE probe = CreateFileA(place.iniPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        GTEST_SKIP() << "a read-only file is writable here (Wine run as root)";
    }
    try {
        SaveSettings(SettingsValues{true, false, 60}, place);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + place.iniPath);
    }
    EXPECT_EQ(Printable(ReadRunValue().bytes), Printable(Quoted(kProgramFilesExe)));
    EXPECT_EQ(ScratchFiles::Read(place.iniPath), before);
}

// The start once at the next logon: the same quoted REG_SZ as the autostart
// value, under a key that is made when the profile has none yet.
TEST(RunOnceValue, IsSetQuotedAndItsKeyMadeWhenMissing) {
    constexpr const char* kParent = "Software\\QuellixRunOnceTests";
    constexpr const char* kScratchRunOnce = "Software\\QuellixRunOnceTests\\RunOnce";
    ASSERT_FALSE(KeyExists(kParent));
    EXPECT_TRUE(WriteRunOnceValue(kProgramFilesExe, kScratchRunOnce));
    RegData data = ReadRunValue(kScratchRunOnce);
    ASSERT_TRUE(data.exists);
    EXPECT_EQ(data.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(Printable(data.bytes), Printable("\"" + std::string(kProgramFilesExe) + "\"" + std::string(1, '\0')));
    // Again from another place: one value, the new path.
    EXPECT_TRUE(WriteRunOnceValue("D:\\Q.exe", kScratchRunOnce));
    EXPECT_EQ(Printable(ReadRunValue(kScratchRunOnce).bytes), Printable(std::string("\"D:\\Q.exe\"") + '\0'));
    RegDeleteKeyA(HKEY_CURRENT_USER, kScratchRunOnce);
    RegDeleteKeyA(HKEY_CURRENT_USER, kParent);
    EXPECT_FALSE(KeyExists(kParent));
}
