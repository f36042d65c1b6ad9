// The PE header of the shipped Quellix.exe, read from the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadExe() {
    std::string path = "Z:" + std::string(QUELLIX_DIST "/Quellix.exe");
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return at + 1 < b.size() ? b[at] | b[at + 1] << 8 : 0; }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// Without the flag a terminal server hands the program a per-user copy of
// the Windows directory, where the worm's file is not.
TEST(ReleaseHeader, TerminalServerAware) {
    const std::vector<uint8_t> exe = ReadExe();
    ASSERT_GT(exe.size(), 0x40u) << "no " QUELLIX_DIST "/Quellix.exe";
    const size_t pe = U32(exe, 0x3C);
    ASSERT_EQ(U32(exe, pe), 0x00004550u) << "no PE signature";
    const size_t optional = pe + 24;
    ASSERT_EQ(U16(exe, optional), 0x10Bu) << "not a PE32 image";
    const uint32_t characteristics = U16(exe, optional + 70);
    EXPECT_NE(characteristics & 0x8000u, 0u) << "DllCharacteristics " << std::hex << characteristics;
}

}  // namespace
