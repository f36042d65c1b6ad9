// WipeAndDeleteFile of an existing file, timed around the call alone.
//   wipe_bench PATH   prints "microseconds result"
#include <windows.h>

#include <cstdio>

#include "Error.h"
#include "Service.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    bool deleted = false;
    try {
        deleted = quellix::WipeAndDeleteFile(argv[1]);
    } catch (const quellix::AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QueryPerformanceCounter(&end);
    std::printf("%.0f %d\n", 1e6 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart,
                deleted ? 1 : 0);
    return 0;
}
