// The wipe against files that fight it, through the real file services and
// the engine's removal: a 1 GiB file, a file another process holds without
// sharing, a file in a read-only directory, and a file that vanishes between
// the scan and the removal. The Windows directory is a scratch folder, so
// nothing under the prefix's system32 is touched.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Ascii.h"
#include "Error.h"
#include "Removal.h"
#include "Scan.h"
#include "ServiceTestSupport.h"
#include "TraceSignatures.h"
#include "Traces.h"
#include "WindowsHostProbe.h"

using namespace quellix;
using quellix::testing::Child;
using quellix::testing::HoldWithoutSharing;
using quellix::testing::PathExists;
using quellix::testing::ReadBytes;
using quellix::testing::ScratchDir;
using quellix::testing::WriteBytes;
using quellix::testing::ZDrivePath;

namespace {

// The real file services over a Windows directory of the test's choosing;
// no process and no registry trace.
class FolderProbe : public WindowsHostProbe {
public:
    explicit FolderProbe(std::string windows) : windows_(std::move(windows)) {}
    bool IsProcessRunning(const std::string&, bool) override { return false; }
    int KillProcessByName(const std::string&) override { return 0; }
    std::string GetWindowsDirectoryPath() override { return windows_; }
    bool RegValueMatches(quellix::RegistryView, const std::string&, const std::string&,
                         const quellix::ValueTest&) override {
        return false;
    }
    bool RegDeleteValueIfMatches(quellix::RegistryView, const std::string&, const std::string&,
                                 const quellix::ValueTest&) override {
        return false;
    }
    bool RegReplaceValueIfMatches(quellix::RegistryView, const std::string&, const std::string&,
                                  const quellix::ValueTest&, const std::string&) override {
        return false;
    }

private:
    std::string windows_;
};

std::vector<unsigned char> Filler(size_t size) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
    return bytes;
}

// Block n (from 0) of the program-wide generator in a fresh process: seed 0,
// seed = seed * 134775813 + 1, the byte the top 8 bits. Each case runs in a
// process of its own, so its first wipe writes blocks 0, 1 and 2.
std::vector<unsigned char> GeneratorBlock(int n) {
    uint32_t seed = 0;
    std::vector<unsigned char> block(4096);
    for (int b = 0; b <= n; ++b)
        for (auto& byte : block) {
            seed = seed * 134775813u + 1u;
            byte = static_cast<unsigned char>(seed >> 24);
        }
    return block;
}

// A worm file in <dir>\system32 with the worm's attributes.
std::string PlantWormFile(const ScratchDir& windows, const std::vector<unsigned char>& bytes) {
    CreateDirectoryA((windows / "system32").c_str(), nullptr);
    const std::string path = WormFilePath(windows.path());
    WriteBytes(path, bytes);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    return path;
}

HANDLE Watch(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

std::vector<unsigned char> ReadAt(HANDLE file, uint64_t offset, DWORD size) {
    LONG high = static_cast<LONG>(offset >> 32);
    SetFilePointer(file, static_cast<LONG>(offset & 0xffffffffu), &high, FILE_BEGIN);
    std::vector<unsigned char> bytes(size);
    DWORD read = 0;
    ReadFile(file, bytes.data(), size, &read, nullptr);
    bytes.resize(read);
    return bytes;
}

TEST(WipeStress, AOneGibibyteFileIsOverwrittenWholeAndDeleted) {
    ScratchDir dir("wipe-1g");
    const std::string path = dir / "big.bin";
    constexpr uint64_t kSize = 1ull << 30;
    {
        // Sparse: its holes read as zeros until the wipe fills them.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LONG high = static_cast<LONG>(kSize >> 32);
        SetFilePointer(file, static_cast<LONG>(kSize & 0xffffffffu), &high, FILE_BEGIN);
        ASSERT_TRUE(SetEndOfFile(file));
        CloseHandle(file);
    }
    HANDLE watcher = Watch(path);
    ASSERT_NE(watcher, INVALID_HANDLE_VALUE);
    const DWORD start = GetTickCount();
    EXPECT_TRUE(WipeAndDeleteFile(path));
    const DWORD took = GetTickCount() - start;

    DWORD high = 0;
    const DWORD low = GetFileSize(watcher, &high);
    EXPECT_EQ((static_cast<uint64_t>(high) << 32) | low, kSize) << "the wipe changed the size";
    // The last pass's block at the first, the last and 200 random places.
    const auto block = GeneratorBlock(2);
    std::mt19937_64 random(7);
    std::vector<uint64_t> offsets = {0, kSize - 4096, kSize / 2};
    for (int i = 0; i < 200; ++i) offsets.push_back((random() % (kSize / 4096)) * 4096);
    int wrong = 0;
    for (uint64_t at : offsets) wrong += ReadAt(watcher, at, 4096) != block;
    // Unaligned: the tile continues across block boundaries.
    const auto across = ReadAt(watcher, 4096 * 1000 + 4000, 200);
    std::vector<unsigned char> expected(block.begin() + 4000, block.end());
    expected.insert(expected.end(), block.begin(), block.begin() + 104);
    EXPECT_EQ(across, expected);
    CloseHandle(watcher);
    // Deleted: gone once the last handle is closed.
    EXPECT_FALSE(PathExists(path));
    EXPECT_EQ(wrong, 0) << "of " << offsets.size() << " sampled blocks";
    std::printf("1 GiB sparse file: wiped in %lu ms, size kept, %zu sampled blocks all the last pass's, deleted\n",
                static_cast<unsigned long>(took), offsets.size());
}

// What Windows is to delete at the next restart (MoveFileEx's list).
std::string PendingRenames() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key))
        return {};
    char data[16384] = {};
    DWORD size = sizeof data - 2;
    const LONG read = RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS) return {};
    std::string text(data, size);
    for (char& c : text)
        if (c == '\0') c = '|';
    return text;
}

bool HasText(const std::string& text, const std::string& part) {
    return AsciiLowered(text).find(AsciiLowered(part)) != std::string::npos;
}

// A worm that cannot be ended: it keeps running, and every kill fails.
class UnendingProbe : public FolderProbe {
public:
    using FolderProbe::FolderProbe;
    bool IsProcessRunning(const std::string&, bool) override { return true; }
    int KillProcessByName(const std::string&) override { return 0; }
};

// Held by another program, the file cannot be opened to be wiped: it is left
// as it is, and Windows deletes it at the next restart; a worm process that
// could not be ended goes with it.
TEST(WipeStress, AFileHeldWithoutSharingIsLeftForTheRestart) {
    using quellix::kFileTrace;
    using quellix::kProcessTrace;
    using quellix::testing::With;
    for (const bool unending : {false, true}) {
        SCOPED_TRACE(unending ? "the worm not ended" : "no worm running");
        ScratchDir windows("wipe-held");
        const auto bytes = Filler(5000);
        const std::string path = PlantWormFile(windows, bytes);
        Child holder = HoldWithoutSharing(ZDrivePath(QUELLIX_HELPER), path);
        ASSERT_TRUE(holder.started()) << "the holder did not open the file";

        FolderProbe plain(windows.path());
        UnendingProbe running(windows.path());
        FolderProbe& probe = unending ? running : plain;
        const std::string found = unending ? With({{kProcessTrace, '1'}, {kFileTrace, '1'}}) : With({{kFileTrace, '1'}});
        std::string outcome;
        try {
            outcome = "signature " + RemoveFoundTraces(probe, found, [](int32_t) {});
        } catch (const AppError& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, "signature " + (unending ? With({{kProcessTrace, '3'}, {kFileTrace, '3'}})
                                                    : With({{kFileTrace, '3'}})));
        EXPECT_TRUE(HasText(PendingRenames(), "\\??\\" + path + "||")) << PendingRenames();
        TerminateProcess(holder.process(), 0);
        holder.Wait();
        EXPECT_EQ(ReadBytes(path), bytes) << "the held file was touched";
        EXPECT_EQ(GetFileAttributesA(path.c_str()) &
                      (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                  0u)
            << "the restart deletes no read-only, hidden or system file";
        std::printf("file held without sharing: %s; the file is as it was, listed for the restart\n",
                    outcome.c_str());
    }
}

// A probe whose kill succeeds and whose pause after it runs swap: the moment
// a worm would have to put a link in the file's place.
class SwappingProbe : public FolderProbe {
public:
    using FolderProbe::FolderProbe;
    int KillProcessByName(const std::string&) override { return 1; }
};

// A link named csrcs.exe, planted or swapped in during the pause after the
// kill: the removal leaves it, and its victim keeps its bytes and
// attributes; nothing is listed for the restart, whose deletion would follow
// the link. Hard links here (CreateHardLinkA); Wine makes no Windows symbolic
// links, and its Unix ones are tested from the Linux side (tests/console).
TEST(WipeStress, ALinkInTheFilesPlaceIsLeftAndItsVictimUntouched) {
    const struct {
        const char* what;
        bool swapped;  // in the pause, else before the scan
    } cases[] = {{"a hard link planted", false}, {"a hard link swapped in during the pause", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir windows("wipe-link");
        const std::string victim = windows / "report.doc";
        const auto bytes = Filler(4000);
        WriteBytes(victim, bytes);
        SetFileAttributesA(victim.c_str(), FILE_ATTRIBUTE_READONLY);
        const std::string path = PlantWormFile(windows, Filler(3000));
        const auto swap = [&] {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ASSERT_TRUE(DeleteFileA(path.c_str()));
            ASSERT_TRUE(CreateHardLinkA(path.c_str(), victim.c_str(), nullptr));
        };
        if (!c.swapped) swap();
        SwappingProbe probe(windows.path());
        const std::string before = PendingRenames();
        std::string outcome;
        // Only in the pause after the kill: the watch after the steps waits too.
        bool paused = false;
        try {
            outcome = RemoveFoundTraces(probe, quellix::testing::With({{quellix::kProcessTrace, '1'}, {quellix::kFileTrace, '1'}}),
                                        [&](int32_t) {
                if (c.swapped && !paused) swap();
                paused = true;
            });
        } catch (const AppError& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, quellix::testing::With({{quellix::kProcessTrace, '2'}, {quellix::kFileTrace, '1'}}));
        EXPECT_EQ(ReadBytes(victim), bytes) << "the victim was overwritten";
        EXPECT_EQ(GetFileAttributesA(victim.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY})
            << "the victim's attributes were changed";
        EXPECT_TRUE(PathExists(path));
        EXPECT_EQ(PendingRenames(), before) << "a link was listed for the restart";
        SetFileAttributesA(victim.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(WipeStress, AFileThatVanishesAfterTheScanCountsAsRemoved) {
    ScratchDir windows("wipe-vanish");
    const std::string path = PlantWormFile(windows, Filler(3000));
    FolderProbe probe(windows.path());
    const std::string scanned = ScanTraces(probe, kWormProcess);
    ASSERT_EQ(scanned, quellix::testing::With({{quellix::kFileTrace, '1'}}));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    std::string after;
    EXPECT_NO_THROW(after = RemoveFoundTraces(probe, scanned, [](int32_t) {}));
    EXPECT_EQ(after, quellix::testing::With({{quellix::kFileTrace, '2'}}));
    EXPECT_FALSE(PathExists(path));
}

// In a directory that may not be changed the deletion fails: the result is
// false and the file stays, overwritten. Windows ignores read-only on a
// directory and Unix permissions do not bind root, so the directory comes
// from the driver beside this file (as-ordinary-user), which runs this case
// as an ordinary user in a root-owned directory holding a file that user may
// write: QUELLIX_READONLY_WINDOWS names it. Without it the case skips.
TEST(WipeStress, InAReadOnlyDirectoryTheFileStaysOverwritten) {
    char windows[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("QUELLIX_READONLY_WINDOWS", windows, MAX_PATH))
        GTEST_SKIP() << "needs a directory this user may not change; as-ordinary-user makes one";
    const std::string path = WormFilePath(windows);
    const auto before = ReadBytes(path);
    ASSERT_EQ(before.size(), 10000u) << path;
    ASSERT_EQ(ClearFileAttributes(path), 0);
    bool deleted = true;
    EXPECT_NO_THROW(deleted = WipeAndDeleteFile(path));
    // Wine's DeleteFileA marks the file for deletion on close and reports
    // success before the unlink, which then fails unseen: here the result is
    // true though the file stays. On Windows the call itself fails (false).
    // What must hold either way: the file is still there, overwritten.
    ASSERT_TRUE(PathExists(path)) << "the file was removed from a directory this user may not change";
    const auto block = GeneratorBlock(2);
    std::vector<unsigned char> expected;
    while (expected.size() < 10000)
        expected.insert(expected.end(), block.begin(),
                        block.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(4096, 10000 - expected.size())));
    EXPECT_EQ(ReadBytes(path), expected) << "not the last pass's bytes";
    std::printf("read-only directory: WipeAndDeleteFile gave %s, the file stayed, overwritten by the last pass\n",
                deleted ? "true (Wine's DeleteFileA reported success)" : "false");
    // The removal's own wipe through one handle: the deletion it set fails
    // at the close, and the path tells it so (the file is then scheduled
    // for the restart), overwritten by its own last pass.
    EXPECT_EQ(WipeFile(path), quellix::FileWipe::NotDeleted);
    ASSERT_TRUE(PathExists(path));
    const auto again = GeneratorBlock(5);
    std::vector<unsigned char> expectedAgain;
    while (expectedAgain.size() < 10000)
        expectedAgain.insert(expectedAgain.end(), again.begin(),
                             again.begin() +
                                 static_cast<std::ptrdiff_t>(std::min<size_t>(4096, 10000 - expectedAgain.size())));
    EXPECT_EQ(ReadBytes(path), expectedAgain) << "not the checked wipe's last pass";
}

}  // namespace
