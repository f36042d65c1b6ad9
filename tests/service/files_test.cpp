// Files against Wine's real file system, in scratch folders of the prefix.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Error.h"
#include "Service.h"
#include "ServiceTestSupport.h"

using namespace quellix;
using namespace quellix::testing;

namespace {

constexpr DWORD kFourBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

std::vector<unsigned char> Filler(size_t size) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>('a' + i % 26);
    return bytes;
}

void SetAttributes(const std::string& path, DWORD attributes) {
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes)) << path;
}

TEST(FileExistsFlag, FindsFilesWhateverTheirAttributes) {
    ScratchDir dir("exists");
    const std::string file = dir / "csrcs.exe";
    WriteBytes(file, Filler(10));
    const DWORD combinations[] = {
        FILE_ATTRIBUTE_NORMAL,  FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN,
        FILE_ATTRIBUTE_SYSTEM,  FILE_ATTRIBUTE_ARCHIVE,  FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
        kFourBits,
    };
    for (const DWORD attributes : combinations) {
        SetAttributes(file, attributes);
        EXPECT_EQ(FileExistsFlag("csrcs.exe", dir.path() + "\\"), "1") << std::hex << attributes;
    }
    SetAttributes(file, FILE_ATTRIBUTE_NORMAL);
}

TEST(FileExistsFlag, IgnoresDirectoriesAndMissingFiles) {
    ScratchDir dir("exists");
    const std::string sub = dir.MakeSubdir("sub");
    const std::string asDirectory = dir.MakeSubdir("csrcs.exe");
    SetAttributes(asDirectory, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    WriteBytes(sub + "\\csrcs.exe", Filler(3));
    struct Case {
        const char* what;
        std::string directory;
        std::string fileName;
        const char* flag;
    };
    const Case cases[] = {
        {"a directory of that name", dir.path() + "\\", "csrcs.exe", "0"},
        {"a missing file", dir.path() + "\\", "cftm.exe", "0"},
        {"a missing folder", dir.path() + "\\none\\", "csrcs.exe", "0"},
        {"the file in a subfolder", sub + "\\", "csrcs.exe", "1"},
        // Without the trailing backslash the text names dir\subcsrcs.exe.
        {"no trailing backslash", sub, "csrcs.exe", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileExistsFlag(c.fileName, c.directory), c.flag) << c.what;

    WriteBytes(dir / "subcsrcs.exe", Filler(3));
    EXPECT_EQ(FileExistsFlag("csrcs.exe", sub), "1") << "dir\\sub + csrcs.exe is dir\\subcsrcs.exe";
}

TEST(ClearFileAttributes, TakesOffTheFourBits) {
    ScratchDir dir("clear");
    const std::string file = dir / "csrcs.exe";
    WriteBytes(file, Filler(10));
    SetAttributes(file, kFourBits);
    ASSERT_EQ(GetFileAttributesA(file.c_str()) & kFourBits, kFourBits);
    EXPECT_EQ(ClearFileAttributes(file), 0);
    // Wine reports archive for every plain file, so only three bits show.
    const DWORD after = GetFileAttributesA(file.c_str());
    EXPECT_EQ(after & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), 0u) << std::hex << after;
    EXPECT_EQ(after & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(ClearFileAttributes(file), 0) << "already clear";
    EXPECT_EQ(ReadBytes(file), Filler(10));
}

TEST(ClearFileAttributes, ReportsTheSystemErrorCode) {
    ScratchDir dir("clear");
    EXPECT_EQ(ClearFileAttributes(dir / "csrcs.exe"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ClearFileAttributes(dir / "none\\csrcs.exe"), ERROR_PATH_NOT_FOUND);
}

// The generator as the run-time library defines it, written apart from the
// code under test: seed 0, seed = seed * 134775813 + 1 modulo 2^32, and a
// byte drawn as Random(256) draws it, (seed * 256) div 2^32.
class Generator {
public:
    unsigned char Next() {
        seed_ = static_cast<uint32_t>(static_cast<uint64_t>(seed_) * 0x08088405u + 1u);
        return static_cast<unsigned char>((static_cast<uint64_t>(seed_) * 256u) >> 32);
    }
    std::vector<unsigned char> Block() {
        std::vector<unsigned char> block(4096);
        for (auto& b : block) b = Next();
        return block;
    }

private:
    uint32_t seed_ = 0;
};

// The block written floor(size / 4096) times from offset 0, then its first size % 4096 bytes.
std::vector<unsigned char> Tiled(const std::vector<unsigned char>& block, size_t size) {
    std::vector<unsigned char> bytes;
    while (bytes.size() < size) {
        const size_t n = std::min(block.size(), size - bytes.size());
        bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return bytes;
}

// The blocks of passes 1, 2, 3... of a fresh run.
std::vector<std::vector<unsigned char>> PassBlocks(int count) {
    Generator generator;
    std::vector<std::vector<unsigned char>> blocks;
    for (int i = 0; i < count; ++i) blocks.push_back(generator.Block());
    return blocks;
}

// Opens the file for reading beside the wipe, which shares reading and
// writing; with allowDelete the wipe's deletion goes ahead and the handle
// still reads what the last pass left.
HANDLE Watch(const std::string& path, bool allowDelete) {
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (allowDelete ? FILE_SHARE_DELETE : 0);
    return CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

// Runs the helper's wipes and returns its exit code. A wipe that writes past
// the end of its file would fill the disk: the helper is stopped as soon as
// a watched file grows.
DWORD RunWipes(const std::string& arguments, const std::vector<HANDLE>& watchers) {
    std::vector<DWORD> sizes;
    for (HANDLE w : watchers) sizes.push_back(GetFileSize(w, nullptr));
    Child wiper(ZDrivePath(QUELLIX_HELPER), arguments);
    for (int waited = 0; waited < 30000; waited += 10) {
        const DWORD code = wiper.Wait(10);
        if (code != STILL_ACTIVE) return code;
        for (size_t i = 0; i < watchers.size(); ++i) {
            if (GetFileSize(watchers[i], nullptr) > sizes[i]) {
                TerminateProcess(wiper.process(), 0xDEAD);
                ADD_FAILURE() << "the wipe made file " << i << " grow";
                return 0xDEAD;
            }
        }
    }
    ADD_FAILURE() << "the wipe did not end";
    return 0xDEAD;
}

// Each case runs the wipes in a new process: a program's first wipe always
// draws the same bytes, and its later wipes go on with the sequence.
TEST(WipeAndDeleteFile, WritesTheGeneratorsBytesThenDeletes) {
    const auto blocks = PassBlocks(9);
    struct File {
        size_t size;
        bool allowDelete;   // the watching handle lets the deletion through
        int lastPass;       // 1-based pass whose block the file must hold at the end
    };
    struct Case {
        const char* what;
        std::vector<File> files;
    };
    const Case cases[] = {
        {"10000 bytes: 4096, 4096, 1808 per pass", {{10000, true, 3}}},
        {"an exact block", {{4096, true, 3}}},
        {"a short file", {{7, true, 3}}},
        {"deletion refused: false, the wiped file stays", {{10000, false, 3}}},
        {"two wipes in one run draw on", {{10000, true, 3}, {5000, false, 6}}},
        {"an empty file still draws three blocks", {{0, true, 3}, {4097, true, 6}, {1, true, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("wipe");
        std::vector<std::string> paths;
        std::vector<HANDLE> watchers;
        std::string arguments = "wipe";
        for (size_t i = 0; i < c.files.size(); ++i) {
            paths.push_back(dir / ("victim" + std::to_string(i) + ".bin"));
            WriteBytes(paths.back(), Filler(c.files[i].size));
            watchers.push_back(Watch(paths.back(), c.files[i].allowDelete));
            ASSERT_NE(watchers.back(), INVALID_HANDLE_VALUE);
            arguments += " " + Quoted(paths.back());
        }
        const DWORD results = RunWipes(arguments, watchers);
        for (size_t i = 0; i < c.files.size(); ++i) {
            const auto& f = c.files[i];
            SCOPED_TRACE("file " + std::to_string(i));
            EXPECT_EQ((results >> i) & 1u, f.allowDelete ? 1u : 0u) << "exit code " << results;
            const auto left = ReadAll(watchers[i]);
            CloseHandle(watchers[i]);
            EXPECT_EQ(left.size(), f.size);
            EXPECT_TRUE(left == Tiled(blocks[f.lastPass - 1], f.size)) << "not the block of pass " << f.lastPass;
            EXPECT_EQ(PathExists(paths[i]), !f.allowDelete);
        }
    }
}

TEST(WipeAndDeleteFile, ClearedWormFileIsWipedAndGone) {
    ScratchDir dir("wipe");
    const std::string file = dir / "csrcs.exe";
    WriteBytes(file, Filler(10000));
    SetAttributes(file, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    ASSERT_EQ(ClearFileAttributes(file), 0);
    HANDLE watcher = Watch(file, true);
    ASSERT_NE(watcher, INVALID_HANDLE_VALUE);
    EXPECT_EQ(RunWipes("wipe " + Quoted(file), {watcher}), 1u);
    CloseHandle(watcher);
    EXPECT_FALSE(PathExists(file));
    EXPECT_EQ(FileExistsFlag("csrcs.exe", dir.path() + "\\"), "0");
}

TEST(WipeAndDeleteFile, RaisesWhenTheFileCannotBeOpened) {
    ScratchDir dir("wipe");
    const std::string held = dir / "held.bin";
    WriteBytes(held, Filler(5000));
    // Another process holds it open without sharing.
    Child holder = HoldWithoutSharing(ZDrivePath(QUELLIX_HELPER), held);
    ASSERT_TRUE(holder.started()) << "the holder did not open the file";

    struct Case {
        const char* what;
        std::string path;
    };
    for (const Case& c : {Case{"held without sharing", held}, Case{"missing", dir / "csrcs.exe"}}) {
        SCOPED_TRACE(c.what);
        try {
            WipeAndDeleteFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + c.path);
        }
    }
    TerminateProcess(holder.process(), 0);
    holder.Wait();
    EXPECT_EQ(ReadBytes(held), Filler(5000)) << "the held file was touched";
}

}  // namespace
