// Processes against Wine's real process table. The same cases run in three
// programs: the NT family and Windows 98 mode (both list with Toolhelp32,
// which Wine's kernel32 has; the NT family's PSAPI listing, NT 4's, is
// looked at on its own) and Windows 3.1 mode (a platform with no listing),
// chosen by QUELLIX_PLATFORM and the Wine version setting of each program's
// file name.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ProcessListing.h"
#include "Service.h"
#include "ServiceTestSupport.h"

using namespace quellix;
using namespace quellix::testing;

namespace {

constexpr DWORD kPlatform = QUELLIX_PLATFORM;  // 0 Win32s (3.1), 1 the 9x family, 2 the NT family
const bool kHasListing = kPlatform == VER_PLATFORM_WIN32_WINDOWS || kPlatform == VER_PLATFORM_WIN32_NT;

// "Вирус.exe" and "вирус.exe" in code page 1251: they differ only in the case
// of the first (Cyrillic) letter.
const std::string kCyrillicName = "\xC2\xE8\xF0\xF3\xF1.exe";
const std::string kCyrillicLower = "\xE2\xE8\xF0\xF3\xF1.exe";

std::string Upper(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

// The test's own look at the process table, apart from the code under test.
std::vector<PROCESSENTRY32> Snapshot() {
    std::vector<PROCESSENTRY32> entries;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return entries;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32First(snapshot, &entry); ok; ok = Process32Next(snapshot, &entry)) entries.push_back(entry);
    CloseHandle(snapshot);
    return entries;
}

// Waits until the loader has run in the child, so PSAPI can read its module.
void WaitUntilLoaded(const Child& child) {
    for (int i = 0; i < 800; ++i) {
        HMODULE module = nullptr;
        DWORD needed = 0;
        if (EnumProcessModules(child.process(), &module, sizeof module, &needed)) return;
        Sleep(25);
    }
}

// A stand-in started with an empty DACL: no one else may open it, so a
// PROCESS_TERMINATE open of it is refused as for a worm copy of another,
// stronger user. Only the handle of its start can end it.
class GuardedChild {
public:
    explicit GuardedChild(const std::string& exe) {
        SECURITY_DESCRIPTOR descriptor;
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
        ACL acl;
        InitializeAcl(&acl, sizeof acl, ACL_REVISION);
        SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE);
        SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
        std::string line = Quoted(exe);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessA(exe.c_str(), line.data(), &attributes, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &info_))
            ADD_FAILURE() << "CreateProcessA " << exe;
    }
    ~GuardedChild() {
        if (!info_.hProcess) return;
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 10000);
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    GuardedChild(const GuardedChild&) = delete;
    GuardedChild& operator=(const GuardedChild&) = delete;
    DWORD id() const { return info_.dwProcessId; }
    bool Running() const { return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

private:
    PROCESS_INFORMATION info_{};
};

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(GetACP(), 1251u) << "the service tests run with LC_ALL=ru_RU.UTF-8";
        // A stand-in left by an earlier failed run would answer for ours.
        const std::vector<std::string> ours = {"CSRCS.EXE", "CSRCS.EXE.BAK", "XCSRCS.EXE", Upper(kCyrillicName)};
        for (const auto& entry : Snapshot()) {
            if (std::find(ours.begin(), ours.end(), Upper(entry.szExeFile)) == ours.end()) continue;
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
                TerminateProcess(process, 1);
                WaitForSingleObject(process, 10000);
                CloseHandle(process);
            }
        }
    }

    // The stand-in worm copied to scratch\folder\name and started from there.
    Child& Start(const std::string& folder, const std::string& name, DWORD flags = 0) {
        children_.emplace_back(StandInAt(folder, name), "", flags);
        if (!(flags & CREATE_SUSPENDED)) WaitUntilLoaded(children_.back());
        return children_.back();
    }

    // The stand-in as scratch\folder\name, started with GuardedChild.
    std::string StandInAt(const std::string& folder, const std::string& name) {
        const std::string directory = scratch_ / folder;
        CreateDirectoryA(directory.c_str(), nullptr);
        const std::string exe = directory + "\\" + name;
        if (!PathExists(exe)) CopyFileOrDie(ZDrivePath(QUELLIX_STANDIN), exe);
        return exe;
    }

    std::string PathOf(const std::string& folder, const std::string& name) const {
        return scratch_ / folder + "\\" + name;
    }

    ScratchDir scratch_{"processes"};
    std::list<Child> children_;
};

TEST_F(ProcessTest, RunsInItsPlatformMode) {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExA(&version));
    EXPECT_EQ(version.dwPlatformId, kPlatform) << "the Wine version setting of this program's file name";
}

#if QUELLIX_PLATFORM != 0  // the cases that need a process listing
TEST_F(ProcessTest, FindsAndKillsTheStandInUnderEitherLaunchName) {
    struct Case {
        const char* folder;
        const char* name;
    };
    for (const Case c : {Case{"system32", "csrcs.exe"}, Case{"other", "CSRCS.EXE"}}) {
        SCOPED_TRACE(std::string(c.folder) + "\\" + c.name);
        Child& worm = Start(c.folder, c.name);
        EXPECT_TRUE(IsProcessRunning("csrcs.exe", false));
        EXPECT_TRUE(IsProcessRunning("CsRcS.ExE", false));
        EXPECT_NE(KillProcessByName("csrcs.exe"), 0);
        // Exit code 0 is the kill's; the test's own clean-up would leave 1.
        EXPECT_EQ(worm.Wait(), 0u);
        EXPECT_FALSE(IsProcessRunning("csrcs.exe", false));
    }
}

TEST_F(ProcessTest, KillsEveryCopy) {
    Child& first = Start("system32", "csrcs.exe");
    Child& second = Start("system32", "csrcs.exe");
    Child& third = Start("other", "CSRCS.EXE");
    if (kHasListing) {
        EXPECT_TRUE(IsProcessRunning("csrcs.exe", false));
    }
    EXPECT_NE(KillProcessByName("csrcs.exe"), 0);
    EXPECT_EQ(first.Wait(), 0u);
    EXPECT_EQ(second.Wait(), 0u);
    EXPECT_EQ(third.Wait(), 0u);
    EXPECT_FALSE(IsProcessRunning("csrcs.exe", false));
    EXPECT_EQ(KillProcessByName("csrcs.exe"), 0) << "nothing left to kill";
}

// The file step follows the kill at once: by the time the kill reports
// success the process must be gone and its file free.
TEST_F(ProcessTest, AKillReportsSuccessOnlyOnceTheProcessHasEnded) {
    // A name of its own, so that no other case's kill meets it.
    const std::string name = "ended" + std::to_string(GetCurrentProcessId()) + ".exe";
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string folder = "ended" + std::to_string(round);
        Child& worm = Start(folder, name);
        ASSERT_NE(KillProcessByName(name), 0);
        EXPECT_EQ(WaitForSingleObject(worm.process(), 0), static_cast<DWORD>(WAIT_OBJECT_0))
            << "the kill came back while the process still ran";
        EXPECT_TRUE(DeleteFileA(PathOf(folder, name).c_str())) << "its file is still in use: " << GetLastError();
    }
}

TEST_F(ProcessTest, NamesThatDifferDoNotMatch) {
    std::vector<Child*> bystanders = {&Start("a", "csrcs.exe.bak"), &Start("a", "xcsrcs.exe"),
                                      &Start("a", kCyrillicName)};
    Child& worm = Start("b", "csrcs.exe");
    struct Case {
        std::string name;
        bool running;
    };
    const Case cases[] = {
        {"csrcs.exe.bak", true},
        {"XCSRCS.EXE", true},
        {kCyrillicName, true},
        {Upper(kCyrillicName), true},  // only the ASCII letters fold
        {kCyrillicLower, false},
        {"csrcs.ex", false},
        {"csrcs.exe ", false},
        {"srcs.exe", false},
        {"csrcs", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsProcessRunning(c.name, false), c.running) << "[" << c.name << "]";

    for (const char* name : {"csrcs.ex", "csrcs.exe ", "srcs.exe"}) EXPECT_EQ(KillProcessByName(name), 0) << name;
    EXPECT_EQ(KillProcessByName(kCyrillicLower), 0);
    EXPECT_TRUE(worm.Running());
    EXPECT_NE(KillProcessByName("csrcs.exe"), 0);
    EXPECT_EQ(worm.Wait(), 0u);
    for (const Child* other : bystanders) EXPECT_TRUE(other->Running()) << "a bystander was killed";
}

// One copy that cannot be opened keeps the worm running: the kill fails
// whether that copy comes before or after the one that ends, and the one that
// can end still does.
TEST_F(ProcessTest, ACopyThatSurvivesFailsTheKill) {
    for (const bool guardedFirst : {true, false}) {
        SCOPED_TRACE(guardedFirst ? "guarded copy started first" : "guarded copy started last");
        std::unique_ptr<GuardedChild> guarded;
        if (guardedFirst) guarded = std::make_unique<GuardedChild>(StandInAt("guarded", "csrcs.exe"));
        Child& plain = Start("system32", "csrcs.exe");
        if (!guardedFirst) guarded = std::make_unique<GuardedChild>(StandInAt("guarded", "csrcs.exe"));
        ASSERT_TRUE(guarded->Running());
        ASSERT_EQ(OpenProcess(PROCESS_TERMINATE, FALSE, guarded->id()), nullptr) << "this system opens the guarded copy";

        EXPECT_EQ(KillProcessByName("csrcs.exe"), 0);
        EXPECT_EQ(plain.Wait(), 0u) << "the copy that can end is still asked to";
        EXPECT_TRUE(guarded->Running());
        EXPECT_EQ(KillProcessByName("csrcs.exe"), 0) << "only the guarded copy is left";
        EXPECT_TRUE(guarded->Running());
    }
}

TEST_F(ProcessTest, NoMatchKillsNothing) {
    Child& other = Start("a", "xcsrcs.exe");
    EXPECT_FALSE(IsProcessRunning("csrcs.exe", false));
    EXPECT_EQ(KillProcessByName("csrcs.exe"), 0);
    EXPECT_TRUE(other.Running());
}

#else
// The kill finds its processes through the same listing: none here.
TEST_F(ProcessTest, WithoutAListingTheKillFindsNothing) {
    Child& worm = Start("system32", "csrcs.exe");
    EXPECT_EQ(KillProcessByName("csrcs.exe"), 0);
    EXPECT_TRUE(worm.Running());
}
#endif

TEST_F(ProcessTest, ListingAppendsAfterWhatTheListHolds) {
    Start("system32", "csrcs.exe");
    std::vector<std::string> list = {"kept", "kept"};
    ListProcesses(&list);
    ListProcesses(nullptr);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], "kept");
    EXPECT_EQ(list[1], "kept");
    // Toolhelp32 gives the name as launched.
    const std::string ours = "csrcs.exe";
    const bool listed = std::find(list.begin() + 2, list.end(), ours) != list.end();
    if (kHasListing) {
        EXPECT_TRUE(listed) << ours;
        EXPECT_EQ(std::count(list.begin(), list.end(), std::string()), 0) << "no empty entries";
    } else {
        EXPECT_EQ(list.size(), 2u) << "this platform lists nothing";
        EXPECT_FALSE(IsProcessRunning("csrcs.exe", false));
    }
}

TEST_F(ProcessTest, EachPlatformListsWithToolhelpWhereKernel32HasIt) {
    const ProcessListing expected = kHasListing ? ProcessListing::Toolhelp : ProcessListing::None;
    EXPECT_EQ(ListingOfThisSystem(), expected);
}

#if QUELLIX_PLATFORM == 2  // the cases of the NT family's two listings
TEST_F(ProcessTest, FullPathModeComparesTheWholeEntry) {
    Start("system32", "csrcs.exe");
    const std::string path = PathOf("system32", "csrcs.exe");
    // Toolhelp32's entry is the name as launched, so the whole entry is the name.
    EXPECT_TRUE(IsProcessRunning("csrcs.exe", true));
    EXPECT_TRUE(IsProcessRunning("CSRCS.EXE", true));
    EXPECT_FALSE(IsProcessRunning(path, true));
    EXPECT_FALSE(IsProcessRunning("srcs.exe", true));
    EXPECT_FALSE(IsProcessRunning(path, false));
}

// Toolhelp32 and NT 4's PSAPI listing see the same processes under the
// same names: PSAPI's full paths end in Toolhelp32's names.
TEST_F(ProcessTest, ToolhelpAndPsapiGiveTheSameNames) {
    Start("system32", "csrcs.exe");
    Start("other", "CSRCS.EXE");
    Start("a", kCyrillicName);
    auto names = [](const std::vector<std::string>& entries) {
        std::vector<std::string> parts;
        for (const auto& e : entries) parts.push_back(Upper(e.substr(e.find_last_of("\\:") + 1)));
        std::sort(parts.begin(), parts.end());
        return parts;
    };
    // Wine starts helpers of its own (winemenubuilder) at any moment: compare
    // a PSAPI listing taken between two Toolhelp32 listings that agree.
    std::vector<std::string> toolhelp, psapi, after;
    for (int tries = 0; tries < 20; ++tries) {
        toolhelp.clear(), psapi.clear(), after.clear();
        ListProcessesBy(ProcessListing::Toolhelp, &toolhelp);
        ListProcessesBy(ProcessListing::Psapi, &psapi);
        ListProcessesBy(ProcessListing::Toolhelp, &after);
        if (names(toolhelp) == names(after)) break;
        Sleep(100);
    }
    EXPECT_EQ(names(psapi), names(toolhelp));
    EXPECT_NE(std::find(psapi.begin(), psapi.end(), PathOf("system32", "csrcs.exe")), psapi.end());
    EXPECT_NE(std::find(psapi.begin(), psapi.end(), PathOf("other", "CSRCS.EXE")), psapi.end());
    for (const std::string& name : {std::string("csrcs.exe"), std::string("CSRCS.EXE"), kCyrillicName})
        EXPECT_NE(std::find(toolhelp.begin(), toolhelp.end(), name), toolhelp.end()) << name;
}

// A process whose executable cannot be read yet (suspended before its loader
// ran) must not show up in PSAPI's listing under any name, in particular not
// under the name of the process listed before it. Toolhelp32 sees it by
// the name it was started under.
TEST_F(ProcessTest, AProcessWhoseModuleCannotBeReadIsLeftOut) {
    Start("system32", "csrcs.exe");
    Child& suspended = Start("a", "xcsrcs.exe", CREATE_SUSPENDED);
    {
        HMODULE module = nullptr;
        DWORD needed = 0;
        if (EnumProcessModules(suspended.process(), &module, sizeof module, &needed))
            GTEST_SKIP() << "this system reads a suspended process's module";
    }
    std::vector<std::string> list;
    ListProcessesBy(ProcessListing::Psapi, &list);
    const auto named = [&](const std::string& suffix) {
        return std::count_if(list.begin(), list.end(), [&](const std::string& e) {
            return e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0;
        });
    };
    EXPECT_EQ(named("\\csrcs.exe"), 1);
    EXPECT_EQ(named("xcsrcs.exe"), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), std::string()), 0);
    EXPECT_TRUE(IsProcessRunning("xcsrcs.exe", false));
    suspended.Resume();
    WaitUntilLoaded(suspended);
    EXPECT_TRUE(IsProcessRunning("xcsrcs.exe", false));
}

// PSAPI's EnumProcesses says nothing of the identifiers that did not fit:
// the listing grows its buffer until they all do.
namespace fake_table {
DWORD g_count = 0;
int g_calls = 0;
BOOL WINAPI EnumProcesses(DWORD* ids, DWORD bytes, DWORD* written) {
    ++g_calls;
    const DWORD fits = std::min<DWORD>(bytes / sizeof(DWORD), g_count);
    for (DWORD i = 0; i < fits; ++i) ids[i] = (i + 1) * 4;
    *written = fits * sizeof(DWORD);
    return TRUE;
}
BOOL WINAPI Fails(DWORD*, DWORD, DWORD*) { return FALSE; }
}  // namespace fake_table

TEST(ProcessIds, EveryIdentifierIsReadWhateverTheirNumber) {
    for (const DWORD count : {0u, 1u, 1023u, 1024u, 1025u, 5000u}) {
        SCOPED_TRACE(count);
        fake_table::g_count = count;
        std::vector<DWORD> ids;
        ASSERT_TRUE(ReadProcessIds(fake_table::EnumProcesses, ids));
        ASSERT_EQ(ids.size(), count);
        for (DWORD i = 0; i < count; ++i) ASSERT_EQ(ids[i], (i + 1) * 4) << i;
    }
    std::vector<DWORD> ids = {1, 2};
    EXPECT_FALSE(ReadProcessIds(fake_table::Fails, ids));
    EXPECT_TRUE(ids.empty());
}
#endif

}  // namespace
