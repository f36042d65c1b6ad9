// Files: the existence check, the attribute change and the wipe.
#include <windows.h>

#include <cstdint>

#include "Error.h"
#include "ScopedHandle.h"
#include "Service.h"

namespace quellix {
namespace {

// Read-only, hidden, system and archive: the bits the worm sets on its file.
constexpr DWORD kPlainFileBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD kNotAFile = FILE_ATTRIBUTE_DIRECTORY | 0x08;  // directory, volume label

// The program-wide pseudo-random generator: a 32-bit linear congruential
// generator from seed 0, never seeded from the clock, so a run's first wipe
// always writes the same bytes. A byte is the top 8 bits of the new seed.
uint32_t g_randomSeed = 0;

unsigned char NextRandomByte() {
    g_randomSeed = g_randomSeed * 134775813u + 1u;
    return static_cast<unsigned char>(g_randomSeed >> 24);
}

constexpr DWORD kWipeBlockSize = 4096;
constexpr int kWipePasses = 3;

// The file's size by seeking to its end and back to where the position was.
uint64_t FileSizeBySeeking(HANDLE file) {
    LONG high = 0;
    SetLastError(NO_ERROR);
    const DWORD low = SetFilePointer(file, 0, &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 0;
    LONG endHigh = 0;
    const DWORD endLow = SetFilePointer(file, 0, &endHigh, FILE_END);
    if (endLow == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return 0;
    SetFilePointer(file, static_cast<LONG>(low), &high, FILE_BEGIN);
    return (static_cast<uint64_t>(static_cast<DWORD>(endHigh)) << 32) | endLow;
}

}  // namespace

std::string FileExistsFlag(const std::string& fileName, const std::string& directory) {
    const std::string path = directory + fileName;
    WIN32_FIND_DATAA found;
    const SearchHandle search(FindFirstFileA(path.c_str(), &found));
    if (!search.ok()) return "0";
    do {
        if ((found.dwFileAttributes & kNotAFile) == 0) return "1";
    } while (FindNextFileA(search.get(), &found));
    return "0";
}

// Only the four plain-file bits are taken off; the others the file has stay.
// (Writing the complement of the four would also set every other settable
// attribute, such as temporary and offline, on a file that may then survive.)
int ClearFileAttributes(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return static_cast<int>(GetLastError());
    DWORD cleared = attributes & ~kPlainFileBits;
    if (cleared == 0) cleared = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileAttributesA(path.c_str(), cleared)) return static_cast<int>(GetLastError());
    return 0;
}

bool WipeAndDeleteFile(const std::string& path) {
    {
        const KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.ok()) Raise(errors::kCannotOpenFile, path);
        unsigned char block[kWipeBlockSize];
        for (int pass = 0; pass < kWipePasses; ++pass) {
            for (auto& byte : block) byte = NextRandomByte();
            uint64_t remaining = FileSizeBySeeking(file.get());
            SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
            while (remaining > 0) {
                const DWORD count = remaining < kWipeBlockSize ? static_cast<DWORD>(remaining) : kWipeBlockSize;
                DWORD written = 0;
                // A short or failed write is not retried; the pass goes on.
                WriteFile(file.get(), block, count, &written, nullptr);
                remaining -= count;
            }
            FlushFileBuffers(file.get());
        }
    }
    return DeleteFileA(path.c_str()) != 0;
}

}  // namespace quellix
