// The log file and the removal lock against Wine's real files, share modes
// and mutexes.
#include <gtest/gtest.h>
#include <windows.h>
#include <winternl.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "LogFile.h"
#include "RemovalLock.h"
#include "SystemErrorText.h"

using quellix::console::AppendToLogFile;
using quellix::console::LogErrorText;
using quellix::console::LogResult;
using quellix::console::RemovalLock;

namespace {

// A scratch folder of this test's own under the prefix's temp folder.
class ConsoleLogFile : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir_ = std::string(temp) + "quellix-log-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        CreateDirectoryA(dir_.c_str(), nullptr);
        path_ = dir_ + "\\pc.log";
        DeleteFileA(path_.c_str());
    }
    void TearDown() override {
        DeleteFileA(path_.c_str());
        RemoveDirectoryA(dir_.c_str());
    }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Opened by another program, as a spreadsheet or a second writer would.
    HANDLE Hold(DWORD access, DWORD share) const {
        return CreateFileA(path_.c_str(), access, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    std::string dir_;
    std::string path_;
};

TEST_F(ConsoleLogFile, CreatedWhenMissingAndAppendedInOrder) {
    EXPECT_TRUE(AppendToLogFile(path_, "first\r\n").ok);
    EXPECT_TRUE(AppendToLogFile(path_, "second\r\n").ok);
    EXPECT_EQ(Read(), "first\r\nsecond\r\n");
}

// The path comes as UTF-8 and is opened by its wide name: a Cyrillic folder
// works whatever the ANSI code page.
TEST_F(ConsoleLogFile, AWideNameIsTheFileItNames) {
    const std::wstring wideDir = std::wstring(dir_.begin(), dir_.end()) + L"\\\x0436\x0443\x0440\x043d\x0430\x043b";
    ASSERT_TRUE(CreateDirectoryW(wideDir.c_str(), nullptr));
    const std::string utf8 = dir_ + "\\\xd0\xb6\xd1\x83\xd1\x80\xd0\xbd\xd0\xb0\xd0\xbb\\pc.log";
    EXPECT_TRUE(AppendToLogFile(utf8, "line\r\n").ok);
    const std::wstring file = wideDir + L"\\pc.log";
    EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(file.c_str());
    RemoveDirectoryW(wideDir.c_str());
}

// Why a line could not be written, in words, with no retry where waiting
// cannot help.
TEST_F(ConsoleLogFile, WhyALineWasNotWritten) {
    CreateDirectoryA((dir_ + "\\folder.log").c_str(), nullptr);
    // A drive letter no prefix maps.
    char drive = 0;
    for (char d = 'Q'; d <= 'Y' && !drive; ++d)
        if (GetDriveTypeA((std::string(1, d) + ":\\").c_str()) == DRIVE_NO_ROOT_DIR) drive = d;
    ASSERT_TRUE(drive);
    struct Case {
        std::string path, why;
    } cases[] = {
        {dir_ + "\\no such folder\\pc.log", "the folder was not found (system error 3)"},
        {dir_ + "\\folder.log", "it is a folder"},
        {std::string(1, drive) + ":\\logs\\pc.log", "there is no drive " + std::string(1, drive) + ":"},
        {dir_ + "\\*.log", "the name is not valid (system error 123)"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const LogResult result = AppendToLogFile(c.path, "line\r\n");
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_FALSE(result.busy) << c.path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.path;
        EXPECT_EQ(LogErrorText(c.path, result), "the log line was not written to " + c.path + ": " + c.why);
    }
    RemoveDirectoryA((dir_ + "\\folder.log").c_str());
    // What Wine here cannot make: a full disk (the end-to-end cases mount
    // one), a path Windows finds too long.
    EXPECT_EQ(quellix::console::SystemErrorText(112), "the disk is full (system error 112)");
    EXPECT_EQ(quellix::console::SystemErrorText(206), "the path is too long (system error 206)");
    EXPECT_EQ(quellix::console::SystemErrorText(1234567), "system error 1234567");
}

// Readers that let others write do not stand in the way; a program that
// shuts writing out does, until it lets go or the time is up.
TEST_F(ConsoleLogFile, WaitsForAnotherWriterAndGivesUpInTime) {
    ASSERT_TRUE(AppendToLogFile(path_, "before\r\n").ok);
    HANDLE reader = Hold(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(AppendToLogFile(path_, "beside a reader\r\n", 0).ok);
    CloseHandle(reader);

    HANDLE writer = Hold(GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    const LogResult refused = AppendToLogFile(path_, "refused\r\n", 300);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.busy);
    EXPECT_EQ(LogErrorText(path_, refused, 3000),
              "the log line was not written to " + path_ + ": another program has the file open, still after 3 seconds");

    // A spreadsheet that reads the fleet's log and lets nobody write.
    CloseHandle(writer);
    writer = Hold(GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(AppendToLogFile(path_, "refused\r\n", 300).busy);

    std::thread release([writer] {
        Sleep(400);
        CloseHandle(writer);
    });
    const LogResult waited = AppendToLogFile(path_, "after the wait\r\n", 5000);
    release.join();
    EXPECT_TRUE(waited.ok);
    EXPECT_EQ(Read(), "before\r\nbeside a reader\r\nafter the wait\r\n");
}

// Another name of another file is never the log: the line would land in
// the file behind it. The victim keeps its bytes.
TEST_F(ConsoleLogFile, AHardLinkIsRefused) {
    const std::string victim = dir_ + "\\report.doc";
    {
        std::ofstream out(victim, std::ios::binary);
        out << "the document";
    }
    ASSERT_TRUE(CreateHardLinkA(path_.c_str(), victim.c_str(), nullptr));
    const LogResult result = AppendToLogFile(path_, "line\r\n");
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.moreNames);
    EXPECT_FALSE(result.busy);
    EXPECT_EQ(LogErrorText(path_, result), "the log line was not written to " + path_ +
                                               ": it has more than one name (a hard link), which the log never "
                                               "writes through");
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "the document");
    in.close();
    DeleteFileA(victim.c_str());
}

// Other writers that share writing, as every run does, are not waited for:
// each line is appended whole beside them.
TEST_F(ConsoleLogFile, WritersThatShareWritingAreNotWaitedFor) {
    HANDLE other = Hold(FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(other, "other\r\n", 7, &written, nullptr));
    EXPECT_TRUE(AppendToLogFile(path_, "mine\r\n", 0).ok);
    ASSERT_TRUE(WriteFile(other, "other\r\n", 7, &written, nullptr));
    CloseHandle(other);
    EXPECT_EQ(Read(), "other\r\nmine\r\nother\r\n");
}

// Many writers at once: every line arrives whole, none is lost.
TEST_F(ConsoleLogFile, ConcurrentWritersNeverInterleave) {
    constexpr int kWriters = 8, kLines = 25;
    const std::string body(300, 'x');
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kLines; ++i)
                EXPECT_TRUE(AppendToLogFile(path_, std::to_string(w) + "\t" + body + "\r\n").ok);
        });
    for (auto& t : writers) t.join();
    const std::string text = Read();
    int lines = 0;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2, ++lines) {
        const std::string line = text.substr(at, end - at);
        ASSERT_EQ(line.size(), 2 + body.size()) << "line " << lines;
        EXPECT_EQ(line.substr(1), "\t" + body);
    }
    EXPECT_EQ(at, text.size());
    EXPECT_EQ(lines, kWriters * kLines);
}

// The lock is per name: a second holder waits, and a holder that ended
// without letting go does not block the next run.
TEST(ConsoleRemovalLock, SecondRunWaitsAndAnAbandonedLockIsFree) {
    RemovalLock first;
    ASSERT_EQ(first.Acquire(0), RemovalLock::Result::Held);
    RemovalLock::Result second = RemovalLock::Result::Failed;
    std::thread other([&] {
        RemovalLock lock;
        second = lock.Acquire(200);
    });
    other.join();
    EXPECT_EQ(second, RemovalLock::Result::TimedOut);

    // Released while the other waits: it gets the lock, and its thread
    // ends holding it, as a run that crashed would.
    std::thread waiter([&] {
        auto* lock = new RemovalLock;  // never released
        second = lock->Acquire(5000);
    });
    Sleep(200);
    first.Release();
    waiter.join();
    EXPECT_EQ(second, RemovalLock::Result::Held);

    RemovalLock next;
    EXPECT_EQ(next.Acquire(1000), RemovalLock::Result::Held);
}

namespace lock {

using quellix::console::NamespaceCalls;

// A program of the same machine holds a mutex of the lock's name, made as
// any program makes one, before the removal comes.
class Squatter {
public:
    enum class How { Plain, OrdinaryUser, ShutOut, AnotherKind };

    explicit Squatter(How how) {
        thread_ = std::thread([this, how] {
            if (how == How::OrdinaryUser) {
                // The Administrators group deny-only: an ordinary user's token.
                HANDLE token = nullptr, restricted = nullptr, impersonation = nullptr;
                BYTE admins[SECURITY_MAX_SID_SIZE];
                DWORD size = sizeof admins;
                BOOL member = TRUE;
                SID_AND_ATTRIBUTES denyOnly{admins, 0};
                ok_ = OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &token) &&
                      CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, admins, &size) &&
                      CreateRestrictedToken(token, 0, 1, &denyOnly, 0, nullptr, 0, nullptr, &restricted) &&
                      DuplicateTokenEx(restricted, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation,
                                       TokenImpersonation, &impersonation) &&
                      CheckTokenMembership(impersonation, admins, &member) && !member &&
                      SetThreadToken(nullptr, impersonation);
            }
            SECURITY_DESCRIPTOR shut;
            ACL empty;
            InitializeSecurityDescriptor(&shut, SECURITY_DESCRIPTOR_REVISION);
            InitializeAcl(&empty, sizeof empty, ACL_REVISION);
            SetSecurityDescriptorDacl(&shut, TRUE, &empty, FALSE);
            SECURITY_ATTRIBUTES attributes{sizeof attributes, &shut, FALSE};
            const std::string name = quellix::console::RemovalLockName();
            object_ = how == How::AnotherKind ? CreateEventA(nullptr, TRUE, FALSE, name.c_str())
                                              : CreateMutexA(how == How::ShutOut ? &attributes : nullptr, TRUE,
                                                             name.c_str());
            ok_ = ok_ && object_ && GetLastError() != ERROR_ALREADY_EXISTS;
            SetEvent(ready_);
            WaitForSingleObject(stop_, INFINITE);
            if (object_) CloseHandle(object_);
        });
        WaitForSingleObject(ready_, INFINITE);
    }
    ~Squatter() {
        SetEvent(stop_);
        thread_.join();
        CloseHandle(ready_);
        CloseHandle(stop_);
    }
    bool Ok() const { return ok_; }

private:
    HANDLE ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE object_ = nullptr;
    bool ok_ = true;
    std::thread thread_;
};

// A second run's try, from a thread of its own: a mutex lets its owner in
// again.
RemovalLock::Result AcquireElsewhere(uint32_t ms, NamespaceCalls calls = quellix::console::SystemNamespaceCalls()) {
    RemovalLock::Result result = RemovalLock::Result::Failed;
    std::thread([&] { result = RemovalLock(calls).Acquire(ms); }).join();
    return result;
}

// Wine has no private namespaces, so the lock takes the owner-checked
// mutex here, for real: no squatter makes a removal wait, and each is named
// on standard error.
TEST(ConsoleRemovalLock, NoSquatterMakesARemovalWait) {
    ASSERT_FALSE(quellix::console::SystemNamespaceCalls().Complete()) << "this Wine has private namespaces";
    const std::string name = quellix::console::RemovalLockName();
    struct Case {
        Squatter::How how;
        std::string why;
    } cases[] = {
        // Wine gives a mutex made without a descriptor no owner at all.
        {Squatter::How::Plain, "is held by a mutex of nobody (it has no owner), not of SYSTEM or the Administrators"},
        {Squatter::How::OrdinaryUser,
         "is held by a mutex of nobody (it has no owner), not of SYSTEM or the Administrators"},
        // Wine lets the same account in all the same, and then the owner is its group.
        {Squatter::How::ShutOut, "is held by a mutex "},
        {Squatter::How::AnotherKind, "is taken by an object of another kind"},
    };
    for (const Case& c : cases) {
        Squatter squatter(c.how);
        ASSERT_TRUE(squatter.Ok()) << c.why;
        RemovalLock lock;
        EXPECT_EQ(lock.Acquire(0), RemovalLock::Result::Held) << c.why;
        const std::string& warning = lock.Warning();
        EXPECT_EQ(warning.rfind("the removal lock's name " + name + " " + c.why, 0), 0u) << warning;
        EXPECT_EQ(warning.substr(warning.size() - std::min(warning.size(), size_t{19})), ": it counts as free")
            << warning;
    }
    // The lock's own mutex, owned by the Administrators, is honoured.
    RemovalLock first;
    ASSERT_EQ(first.Acquire(0), RemovalLock::Result::Held);
    EXPECT_EQ(first.Warning(), "");
    EXPECT_EQ(AcquireElsewhere(100), RemovalLock::Result::TimedOut);
}

// Private namespaces as Vista's kernel32 makes them, over the object
// directories Wine has: the namespace is a directory under this session's
// named objects, so the lock's real mutex lands in it. What the lock asks
// of the calls is recorded.
class FakeNamespaces {
public:
    std::vector<std::string> sids;  // the boundary's, as S-1-5-... text
    std::vector<std::string> aces;  // the namespace's DACL: "allow S-1-5-18" ...
    int creates = 0, opens = 0, closes = 0;
    bool inBoundary = true;

    NamespaceCalls Calls() {
        NamespaceCalls calls;
        calls.createBoundaryDescriptor = [](const wchar_t*) -> void* { return new int(0); };
        calls.addSidToBoundaryDescriptor = [this](void**, void* sid) {
            sids.push_back(SidText(sid));
            return true;
        };
        calls.createPrivateNamespace = [this](void* attributes, void*, const wchar_t* alias) -> void* {
            ++creates;
            RecordDacl(static_cast<SECURITY_ATTRIBUTES*>(attributes));
            if (!inBoundary) {
                SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            HANDLE directory = nullptr;
            const NTSTATUS status = Directory(alias, true, &directory);
            if (status == static_cast<NTSTATUS>(0xC0000035L)) {  // STATUS_OBJECT_NAME_COLLISION
                SetLastError(ERROR_ALREADY_EXISTS);
                return nullptr;
            }
            return status == 0 ? directory : nullptr;
        };
        calls.openPrivateNamespace = [this](void*, const wchar_t* alias) -> void* {
            ++opens;
            HANDLE directory = nullptr;
            return Directory(alias, false, &directory) == 0 ? directory : nullptr;
        };
        calls.closePrivateNamespace = [this](void* space) {
            ++closes;
            CloseHandle(space);
        };
        calls.deleteBoundaryDescriptor = [](void* boundary) { delete static_cast<int*>(boundary); };
        return calls;
    }

private:
    static std::string SidText(void* sid) {
        const BYTE* b = static_cast<const BYTE*>(sid);
        std::string text = "S-" + std::to_string(b[0]) + "-" + std::to_string(b[7]);
        for (int i = 0; i < b[1]; ++i)
            text += "-" + std::to_string(*reinterpret_cast<const DWORD*>(b + 8 + 4 * i));
        return text;
    }
    void RecordDacl(SECURITY_ATTRIBUTES* attributes) {
        aces.clear();
        BOOL present = FALSE, defaulted = FALSE;
        PACL dacl = nullptr;
        if (!attributes || !GetSecurityDescriptorDacl(attributes->lpSecurityDescriptor, &present, &dacl, &defaulted) ||
            !present || !dacl)
            return;
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            ACE_HEADER* ace = nullptr;
            GetAce(dacl, i, reinterpret_cast<void**>(&ace));
            const bool allowed = ace->AceType == ACCESS_ALLOWED_ACE_TYPE;
            aces.push_back(std::string(allowed ? "allow " : "other ") +
                           SidText(&reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart));
        }
    }
    // \Sessions\N\BaseNamedObjects\ALIAS, made or opened.
    static NTSTATUS Directory(const wchar_t* alias, bool create, HANDLE* out) {
        using Open = NTSTATUS(WINAPI*)(HANDLE*, ACCESS_MASK, OBJECT_ATTRIBUTES*);
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        auto openDirectory = reinterpret_cast<Open>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "NtOpenDirectoryObject")));
        auto createDirectory = reinterpret_cast<Open>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "NtCreateDirectoryObject")));
        DWORD session = 0;
        ProcessIdToSessionId(GetCurrentProcessId(), &session);
        std::wstring named = L"\\Sessions\\" + std::to_wstring(session) + L"\\BaseNamedObjects";
        UNICODE_STRING namedText{static_cast<USHORT>(named.size() * 2), static_cast<USHORT>(named.size() * 2),
                                 &named[0]};
        OBJECT_ATTRIBUTES attributes{sizeof attributes, nullptr, &namedText, 0, nullptr, nullptr};
        HANDLE root = nullptr;
        NTSTATUS status = openDirectory(&root, 0x000F000F, &attributes);  // DIRECTORY_ALL_ACCESS
        if (status != 0) return status;
        std::wstring name = alias;
        UNICODE_STRING nameText{static_cast<USHORT>(name.size() * 2), static_cast<USHORT>(name.size() * 2), &name[0]};
        OBJECT_ATTRIBUTES inRoot{sizeof inRoot, root, &nameText, OBJ_OPENIF * 0, nullptr, nullptr};
        status = (create ? createDirectory : openDirectory)(out, 0x000F000F, &inRoot);
        CloseHandle(root);
        return status;
    }
};

// Where the system has private namespaces: the boundary is the
// Administrators group, only SYSTEM and the Administrators may open the
// namespace, the mutex is in it, and a mutex of the everyone's name is no
// concern of it.
TEST(ConsoleRemovalLock, InAPrivateNamespaceOfTheAdministrators) {
    Squatter squatter(Squatter::How::Plain);
    FakeNamespaces spaces;
    {
        RemovalLock first(spaces.Calls());
        ASSERT_EQ(first.Acquire(0), RemovalLock::Result::Held) << first.SystemError();
        EXPECT_EQ(first.Warning(), "");
        EXPECT_EQ(first.MutexName(), "Quellix\\QuellixCmd.Removal");
        EXPECT_EQ(spaces.sids, std::vector<std::string>{"S-1-5-32-544"});
        EXPECT_EQ(spaces.aces, (std::vector<std::string>{"allow S-1-5-18", "allow S-1-5-32-544"}));
        // A second run finds the namespace made, opens it and waits.
        EXPECT_EQ(AcquireElsewhere(100, spaces.Calls()), RemovalLock::Result::TimedOut);
        EXPECT_EQ(spaces.creates, 2);
        EXPECT_EQ(spaces.opens, 1);
        EXPECT_EQ(spaces.closes, 1);
        first.Release();
        EXPECT_EQ(AcquireElsewhere(0, spaces.Calls()), RemovalLock::Result::Held);
    }
    EXPECT_EQ(spaces.closes, 3);

    // A run outside the boundary gets no lock, and no mutex of the
    // everyone's name either.
    FakeNamespaces outside;
    outside.inBoundary = false;
    RemovalLock refused(outside.Calls());
    EXPECT_EQ(refused.Acquire(0), RemovalLock::Result::Failed);
    EXPECT_EQ(refused.SystemError(), static_cast<unsigned long>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(refused.MutexName(), "");
}

}  // namespace lock

}  // namespace
