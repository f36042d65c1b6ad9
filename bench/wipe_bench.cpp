// The removal's wipe of an existing file, timed around the call alone: the
// checked one of this family (WipeFile: on the NT family one handle, checked,
// overwritten and deleted through it), or with --by-path the path calls of
// the 9x family (WipeAndDeleteFile).
//   wipe_bench [--by-path] PATH   prints "microseconds result"
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "Error.h"
#include "Service.h"

int main(int argc, char** argv) {
    const bool byPath = argc >= 3 && std::strcmp(argv[1], "--by-path") == 0;
    if (argc < (byPath ? 3 : 2)) return 2;
    const char* path = argv[byPath ? 2 : 1];
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    bool deleted = false;
    try {
        deleted = byPath ? quellix::WipeAndDeleteFile(path) : quellix::WipeFile(path) == quellix::FileWipe::Deleted;
    } catch (const quellix::AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QueryPerformanceCounter(&end);
    std::printf("%.0f %d\n", 1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart,
                deleted ? 1 : 0);
    return 0;
}
