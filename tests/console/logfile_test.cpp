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

using quellix::console::AppendToLogFile;
using quellix::console::CheckLogFile;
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
    EXPECT_TRUE(CheckLogFile(path_).ok);
    EXPECT_EQ(GetFileAttributesA(path_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u) << "the check creates the file";
    EXPECT_EQ(Read(), "");
    EXPECT_TRUE(AppendToLogFile(path_, "first\r\n").ok);
    EXPECT_TRUE(AppendToLogFile(path_, "second\r\n").ok);
    EXPECT_EQ(Read(), "first\r\nsecond\r\n");
}

TEST_F(ConsoleLogFile, AFolderThatIsNotThereIsNoRetry) {
    const std::string missing = dir_ + "\\no such folder\\pc.log";
    const auto start = std::chrono::steady_clock::now();
    const LogResult result = AppendToLogFile(missing, "line\r\n");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.busy);
    EXPECT_EQ(result.systemError, static_cast<unsigned long>(ERROR_PATH_NOT_FOUND));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(quellix::console::LogErrorText(missing, result),
              "cannot write the log " + missing + ": system error 3 (the folder was not found)");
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
    EXPECT_FALSE(CheckLogFile(path_, 300).ok);
    EXPECT_EQ(quellix::console::LogErrorText(path_, refused, 300),
              "the log " + path_ + " is in use by another program; gave up after 0 seconds");

    std::thread release([writer] {
        Sleep(400);
        CloseHandle(writer);
    });
    const LogResult waited = AppendToLogFile(path_, "after the wait\r\n", 5000);
    release.join();
    EXPECT_TRUE(waited.ok);
    EXPECT_EQ(Read(), "before\r\nbeside a reader\r\nafter the wait\r\n");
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
