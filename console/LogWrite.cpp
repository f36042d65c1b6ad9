/*
 * Makes a single WriteFile call with no retry; a short write shows only in the returned count.
 */
#include <windows.h>

#include "LogFile.h"

namespace quellix::console {

bool WriteLogBlock(void* file, const char* data, unsigned long size, unsigned long* written) {
    DWORD done = 0;
    const bool ok = WriteFile(static_cast<HANDLE>(file), data, size, &done, nullptr);
    *written = done;
    return ok;
}

}  // namespace quellix::console
