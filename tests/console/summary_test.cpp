// /summary over real folders of logs in Wine's file system: one line per
// machine, its last run's, and the worst status of the fleet.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "ConsoleRun.h"
#include "FakeProbe.h"
#include "WindowsConsole.h"

using quellix::console::ExitStatus;
using quellix::console::RunConsole;

namespace {

// The program's system with its output kept instead of written.
class KeptConsole : public quellix::console::WindowsConsole {
public:
    std::vector<std::string> out, err;
    void Out(const std::string& line) override { out.push_back(line); }
    void Err(const std::string& line) override { err.push_back(line); }
    void Flush() override {}
};

std::string Scratch(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    return std::string(temp) + "quellix-summary-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

void Write(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

void Remove(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& file : files) {
        DeleteFileA((folder + "\\" + file.first).c_str());
        RemoveDirectoryA((folder + "\\" + file.first).c_str());
    }
    RemoveDirectoryA(folder.c_str());
}

// Lines as the program and the start-up script write them.
const std::string kPc1Found = "2026-12-24T08:00:00Z\tPC01\tSYSTEM\t1111111\t1111111\t1\r\n";
const std::string kPc1Removed = "2026-12-24T08:05:00Z\tPC01\tSYSTEM\t1111111\t2222222\t2\r\n";
const std::string kPc2Left = "2026-12-24T08:01:00Z\tPC02\tSYSTEM\t1111111\t2111111\t3\r\n";
const std::string kPc3Clean = "2026-12-24T08:02:00Z\tpc03\tSYSTEM\t0000000\t0000000\t0\r\n";
const std::string kPc4Pending = "2026-12-24T08:03:00Z\tPC04\tSYSTEM\t0100000\t0300000\t6\r\n";
const std::string kPc5NotStarted = "Thu 12/24/2026  9:00:00.12\tPC05\tSYSTEM\tcould not start\t\t9009\r\n";
const std::string kPc6Locked = "2026-12-24T08:04:00Z\tPC06\tSYSTEM\t\t\t5\r\n";

std::string Line(const std::string& logged) { return logged.substr(0, logged.size() - 2); }

TEST(ConsoleSummary, AFolderOfMachinesLogs) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // a name ending in '\\' is a folder
        ExitStatus status;
        std::vector<std::string> out;
        std::vector<std::string> err;  // after "QuellixCmd: ", with the folder as "DIR"
    } cases[] = {
        {"mixed statuses, each machine's last line",
         {{"PC01.log", kPc1Found + kPc1Removed}, {"PC02.log", kPc2Left}, {"pc03.LOG", kPc3Clean},
          {"PC04.log", kPc4Pending}},
         ExitStatus::StillFound,
         {Line(kPc1Removed), Line(kPc2Left), Line(kPc3Clean), Line(kPc4Pending)},
         {}},
        {"a restart still to come is worse than removed",
         {{"PC01.log", kPc1Removed}, {"PC04.log", kPc4Pending}},
         ExitStatus::RestartNeeded,
         {Line(kPc1Removed), Line(kPc4Pending)},
         {}},
        {"a machine whose program could not start",
         {{"PC01.log", kPc1Removed}, {"PC05.log", kPc1Found + kPc5NotStarted}, {"PC04.log", kPc4Pending}},
         ExitStatus::CouldNotRun,
         {Line(kPc1Removed), Line(kPc4Pending), Line(kPc5NotStarted)},
         {}},
        {"a run that could not be done",
         {{"PC06.log", kPc6Locked}, {"PC01.log", kPc1Found}},
         ExitStatus::CouldNotRun,
         {Line(kPc1Found), Line(kPc6Locked)},
         {}},
        {"a torn last line is left out, the line before it counts",
         {{"PC01.log", kPc1Found + "2026-12-24T08:09:00Z\tPC01\tSYS"}, {"PC03.log", kPc3Clean}},
         ExitStatus::Found,
         {Line(kPc1Found), Line(kPc3Clean)},
         {"DIR\\PC01.log: line 2 is no whole log line; left out"}},
        {"lines that are no log's",
         {{"PC01.log", "hello\r\n" + kPc1Removed + "a\tb\tc\td\te\tf\r\n\r\n"}},
         ExitStatus::Removed,
         {Line(kPc1Removed)},
         {"DIR\\PC01.log: 2 lines (the first: line 1) are no whole log lines; left out"}},
        {"one shared log and a machine's own: the later run wins",
         {{"fleet.log", kPc2Left + "2026-12-24T09:00:00Z\tPC01\tSYSTEM\t1111111\t2111111\t3\r\n"},
          {"PC01.log", kPc1Found + kPc1Removed}},
         ExitStatus::StillFound,
         {"2026-12-24T09:00:00Z\tPC01\tSYSTEM\t1111111\t2111111\t3", Line(kPc2Left)},
         {}},
        {"within a file the later line wins, whatever its clock said",
         {{"PC02.log", kPc2Left + "2026-12-24T07:00:00Z\tPC02\tSYSTEM\t1111111\t2222222\t2\r\n"}},
         ExitStatus::Removed,
         {"2026-12-24T07:00:00Z\tPC02\tSYSTEM\t1111111\t2222222\t2"},
         {}},
        {"only *.log files, no folders", {{"notes.txt", kPc2Left}, {"old.log\\", ""}, {"PC03.log", kPc3Clean}},
         ExitStatus::NoTrace, {Line(kPc3Clean)}, {}},
        {"an empty folder", {}, ExitStatus::CouldNotRun, {}, {"no machine's line in DIR"}},
        {"empty logs", {{"PC01.log", ""}, {"PC02.log", "\r\n"}}, ExitStatus::CouldNotRun, {},
         {"no machine's line in DIR"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = Scratch(std::to_string(++n));
        ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
        for (const auto& [name, text] : c.files) {
            if (name.back() == '\\')
                CreateDirectoryA((dir + "\\" + name).c_str(), nullptr);
            else
                Write(dir + "\\" + name, text);
        }
        quellix::testing::FakeProbe probe;
        KeptConsole system;
        EXPECT_EQ(RunConsole({"/summary", dir}, probe, system), c.status);
        EXPECT_TRUE(probe.calls.empty());
        EXPECT_EQ(system.out, c.out);
        std::vector<std::string> err;
        for (std::string text : c.err) {
            const size_t at = text.find("DIR");
            err.push_back("QuellixCmd: " + text.replace(at, 3, dir));
        }
        EXPECT_EQ(system.err, err);
        Remove(dir, c.files);
    }
}

// One file, shared by many machines; a path that is not there is a bad
// command line; a file another program holds for itself says so.
TEST(ConsoleSummary, OneFileAndPathsThatAreNot) {
    const std::string dir = Scratch("file");
    ASSERT_TRUE(CreateDirectoryA(dir.c_str(), nullptr));
    const std::string fleet = dir + "\\fleet.log";
    Write(fleet, kPc1Found + kPc2Left + kPc1Removed);
    quellix::testing::FakeProbe probe;
    KeptConsole one;
    EXPECT_EQ(RunConsole({"/summary", fleet, "/quiet"}, probe, one), ExitStatus::StillFound);
    EXPECT_TRUE(one.out.empty());
    KeptConsole shown;
    EXPECT_EQ(RunConsole({"/summary", fleet}, probe, shown), ExitStatus::StillFound);
    EXPECT_EQ(shown.out, (std::vector<std::string>{Line(kPc1Removed), Line(kPc2Left)}));

    for (const std::string missing : {dir + "\\no such folder", dir + "\\no such.log", std::string("Q:\\logs")}) {
        KeptConsole system;
        EXPECT_EQ(RunConsole({"/summary", missing}, probe, system), ExitStatus::BadCommandLine) << missing;
        ASSERT_FALSE(system.err.empty());
        EXPECT_EQ(system.err[0], "QuellixCmd: /summary " + missing + ": there is no such file or folder");
        EXPECT_TRUE(system.out.empty());
    }

    HANDLE held = CreateFileA(fleet.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Write(dir + "\\PC03.log", kPc3Clean);
    KeptConsole system;
    EXPECT_EQ(RunConsole({"/summary", dir}, probe, system), ExitStatus::CouldNotRun);
    EXPECT_EQ(system.out, std::vector<std::string>{Line(kPc3Clean)});
    EXPECT_EQ(system.err, std::vector<std::string>{"QuellixCmd: cannot read " + fleet +
                                                   ": another program has the file open (system error 32)"});
    CloseHandle(held);
    EXPECT_TRUE(probe.calls.empty());
    DeleteFileA(fleet.c_str());
    DeleteFileA((dir + "\\PC03.log").c_str());
    RemoveDirectoryA(dir.c_str());
}

}  // namespace
