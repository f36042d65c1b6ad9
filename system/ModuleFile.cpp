#include "ModuleFile.h"

#include <windows.h>

#include <vector>

namespace quellix {

namespace {
// MAX_PATH is not a hard limit on NT: grow until the name fits. A
// truncated name comes back filling the whole buffer.
template <class Char, class Get>
std::basic_string<Char> GrownModulePath(Get get) {
    std::vector<Char> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD n = get(nullptr, buffer.data(), size);
        if (n == 0) return {};
        if (n < size - 1) return std::basic_string<Char>(buffer.data(), n);
        if (buffer.size() >= 65536) return {};
        buffer.resize(buffer.size() * 2);
    }
}
}  // namespace

std::string ModuleFilePath() { return GrownModulePath<char>(GetModuleFileNameA); }

std::wstring WideModuleFilePath() { return GrownModulePath<wchar_t>(GetModuleFileNameW); }

}  // namespace quellix
