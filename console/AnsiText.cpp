#include "AnsiText.h"

#include <windows.h>

#include "Platform.h"

namespace quellix::console {

std::wstring WideOfAnsi(const std::string& ansi) {
    if (ansi.empty()) return {};
    const int length = static_cast<int>(ansi.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, &wide[0], size);
    return wide;
}

std::string AnsiOfWide(const std::wstring& wide) {
    if (wide.empty()) return {};
    // The 9x family knows no such flag and refuses it.
    const DWORD flags = IsNtFamily() ? WC_NO_BEST_FIT_CHARS : 0;
    const int length = static_cast<int>(wide.size());
    const int size = WideCharToMultiByte(CP_ACP, flags, wide.c_str(), length, nullptr, 0, "?", nullptr);
    std::string ansi(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, flags, wide.c_str(), length, &ansi[0], size, "?", nullptr);
    return ansi;
}

}  // namespace quellix::console
