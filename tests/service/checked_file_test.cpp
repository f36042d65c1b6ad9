// The checked wipe and the deletion at the restart against Wine's real files
// and registry, in scratch folders of the prefix. The NT family
// (QUELLIX_PLATFORM 2) opens the file itself and lists it for MoveFileEx;
// the 9x family (1) keeps the path calls and writes WININIT.INI.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "Ascii.h"
#include "Service.h"
#include "ServiceTestSupport.h"

using namespace quellix;
using namespace quellix::testing;

namespace {

std::vector<unsigned char> Filler(size_t size, unsigned char seed) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 13);
    return bytes;
}

// Another program's hold on the file: an open handle with the given sharing.
HANDLE Hold(const std::string& path, DWORD access, DWORD share) {
    return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

#if QUELLIX_PLATFORM == 2

// MoveFileEx's list for the restart, its strings joined by '|'.
std::string PendingRenames() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key))
        return {};
    std::vector<char> data(65536);
    DWORD size = static_cast<DWORD>(data.size() - 2);
    const LONG read = RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(data.data()), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return {};
    std::string text(data.data(), size);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    for (char& c : text)
        if (c == '\0') c = '|';
    return text;
}

// A file with two names, by either name: every call that would change it
// refuses, and both names keep their bytes and attributes.
TEST(CheckedFile, AFileOfTwoNamesIsRefusedByEveryCall) {
    ScratchDir dir("checked");
    const std::string victim = dir / "report.doc";
    const std::string link = dir / "csrcs.exe";
    const auto bytes = Filler(4000, 1);
    WriteBytes(victim, bytes);
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), victim.c_str(), nullptr));
    ASSERT_TRUE(SetFileAttributesA(victim.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    const std::string before = PendingRenames();
    for (const std::string& path : {link, victim}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ClearFileAttributes(path), ERROR_CANT_ACCESS_FILE);
        EXPECT_EQ(GetFileAttributesA(victim.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
                  DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY});
        SetFileAttributesA(victim.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(WipeFile(path), FileWipe::Refused);
        EXPECT_FALSE(DeleteFileAtRestart(path));
        EXPECT_EQ(ReadBytes(victim), bytes);
        EXPECT_EQ(ReadBytes(link), bytes);
        SetFileAttributesA(victim.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    }
    EXPECT_EQ(PendingRenames(), before) << "a link was listed for the restart";
    SetFileAttributesA(victim.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The wipe opens the file once, without sharing: any other handle of it
// keeps the wipe out and the file as it was; alone, the file is gone.
TEST(WipeFile, DeletesThroughItsOwnHandleOrLeavesTheFileAsItWas) {
    struct Case {
        const char* what;
        DWORD access, share;  // another program's hold; no hold when access is 0
        FileWipe wipe;
    };
    const Case cases[] = {
        {"alone", 0, 0, FileWipe::Deleted},
        {"held for reading, nothing shared", GENERIC_READ, 0, FileWipe::NotOpened},
        {"held for reading, sharing all but deletion", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
         FileWipe::NotOpened},
        {"held, sharing everything", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
         FileWipe::NotOpened},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("wipefile");
        const std::string path = dir / "csrcs.exe";
        const auto bytes = Filler(10000, 7);
        WriteBytes(path, bytes);
        HANDLE holder = c.access ? Hold(path, c.access, c.share) : INVALID_HANDLE_VALUE;
        if (c.access) ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        EXPECT_EQ(WipeFile(path), c.wipe);
        if (c.access) {
            // Attribute rights pass any sharing: the attributes can be
            // cleared before the file is listed for the restart.
            EXPECT_EQ(ClearFileAttributes(path), 0);
            CloseHandle(holder);
        }
        EXPECT_EQ(PathExists(path), c.wipe != FileWipe::Deleted);
        if (c.wipe != FileWipe::Deleted) EXPECT_EQ(ReadBytes(path), bytes) << "the held file was touched";
    }
    ScratchDir dir("wipefile");
    EXPECT_EQ(WipeFile(dir / "csrcs.exe"), FileWipe::NotOpened) << "a missing file";
}

// A held file is checked all the same and listed under the name its
// handle has; another program's entry stays before it.
TEST(DeleteFileAtRestart, ListsTheHeldFileAfterTheEntriesThere) {
    ScratchDir dir("restart");
    const std::string other = dir / "other.tmp";
    const std::string path = dir / "csrcs.exe";
    WriteBytes(other, Filler(10, 3));
    WriteBytes(path, Filler(3000, 5));
    ASSERT_TRUE(MoveFileExA(other.c_str(), (dir / "other.new").c_str(), MOVEFILE_DELAY_UNTIL_REBOOT));
    const std::string before = PendingRenames();
    ASSERT_FALSE(before.empty());
    HANDLE holder = Hold(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeleteFileAtRestart(path));
    CloseHandle(holder);
    const std::string after = PendingRenames();
    // The empty target that means "delete" is lost with the list's end.
    EXPECT_EQ(AsciiLowered(after), AsciiLowered(before + "|\\??\\" + path)) << after;
    EXPECT_FALSE(DeleteFileAtRestart(dir / "missing.exe"));
}

// Without WOW64 (this 32-bit prefix) the redirection cannot be turned off:
// the native view must not show the program's system32 a second time.
TEST(NativeView, WithoutWow64TheFileCallsSeeNothing) {
    ScratchDir dir("native");
    const std::string path = dir / "csrcs.exe";
    WriteBytes(path, Filler(100, 4));
    EXPECT_EQ(FileExistsFlag("csrcs.exe", dir.path() + "\\"), "1");
    EXPECT_EQ(FileExistsFlag("csrcs.exe", dir.path() + "\\", RegistryView::Native), "0");
    EXPECT_NE(ClearFileAttributes(path, RegistryView::Native), 0);
    EXPECT_EQ(WipeFile(path, RegistryView::Native), FileWipe::NotOpened);
    EXPECT_FALSE(DeleteFileAtRestart(path, RegistryView::Native));
    EXPECT_EQ(ReadBytes(path), Filler(100, 4));
}

#elif QUELLIX_PLATFORM == 1

std::string WininitPath() {
    char windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows, length) + "\\WININIT.INI";
}

std::string ReadText(const std::string& path) {
    const auto bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The line goes at the end of [rename], which is made when there is none;
// every line already there stays, another program's NUL= line included.
TEST(DeleteFileAtRestart, AppendsToWininitsRenameSectionKeepingEveryLine) {
    ScratchDir dir("wininit");
    const std::string path = dir / "csrcs.exe";
    WriteBytes(path, Filler(100, 9));
    char shortPath[MAX_PATH];
    ASSERT_NE(GetShortPathNameA(path.c_str(), shortPath, MAX_PATH), 0u);
    const std::string line = std::string("NUL=") + shortPath + "\r\n";
    struct Case {
        const char* what;
        const char* before;  // null: no WININIT.INI
        std::string after;
    };
    const Case cases[] = {
        {"no file", nullptr, "[rename]\r\n" + line},
        {"no section", "[other]\r\nkeep=1\r\n", "[other]\r\nkeep=1\r\n[rename]\r\n" + line},
        {"no line end at the end", "[other]\r\nkeep=1", "[other]\r\nkeep=1\r\n[rename]\r\n" + line},
        {"the section between others",
         "[a]\r\nx=1\r\n[Rename]\r\nNUL=C:\\OLD.TMP\r\nC:\\NEW.DLL=C:\\NEW.TMP\r\n\r\n[b]\r\ny=2\r\n",
         "[a]\r\nx=1\r\n[Rename]\r\nNUL=C:\\OLD.TMP\r\nC:\\NEW.DLL=C:\\NEW.TMP\r\n" + line + "\r\n[b]\r\ny=2\r\n"},
        {"the section last", "[rename]\r\nNUL=C:\\OLD.TMP\r\n", "[rename]\r\nNUL=C:\\OLD.TMP\r\n" + line},
    };
    const std::string ini = WininitPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(ini.c_str());
        if (c.before) WriteBytes(ini, std::vector<unsigned char>(c.before, c.before + strlen(c.before)));
        EXPECT_TRUE(DeleteFileAtRestart(path));
        EXPECT_EQ(ReadText(ini), c.after);
    }
    // A WININIT.INI that cannot be written: nothing is scheduled.
    DeleteFileA(ini.c_str());
    ASSERT_TRUE(CreateDirectoryA(ini.c_str(), nullptr));
    EXPECT_FALSE(DeleteFileAtRestart(path));
    RemoveDirectoryA(ini.c_str());
}

// The 9x family has no links: the wipe takes the path calls, which share
// reading and writing, so a reader that shares writing does not keep it out.
TEST(WipeFile, TakesThePathCallsOnThe9xFamily) {
    ScratchDir dir("wipe9x");
    const std::string path = dir / "csrcs.exe";
    WriteBytes(path, Filler(5000, 2));
    HANDLE reader = Hold(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WipeFile(path), FileWipe::NotDeleted) << "overwritten, its deletion refused while it is open";
    const auto left = ReadAll(reader);
    CloseHandle(reader);
    EXPECT_EQ(left.size(), 5000u);
    EXPECT_NE(left, Filler(5000, 2)) << "not overwritten";
    EXPECT_EQ(WipeFile(path), FileWipe::Deleted);
    EXPECT_FALSE(PathExists(path));
    WriteBytes(dir / "held.exe", Filler(10, 1));
    HANDLE holder = Hold(dir / "held.exe", GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WipeFile(dir / "held.exe"), FileWipe::NotOpened);
    CloseHandle(holder);
}

#endif

}  // namespace
