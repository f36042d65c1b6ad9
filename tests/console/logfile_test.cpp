// The log file and the removal lock against Wine's real files, share modes
// and mutexes.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

}  // namespace
