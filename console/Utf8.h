#pragma once
// UTF-8, the console program's text for what came from its command line,
// and UTF-16, the NT family's. Written out here: the 9x family's conversions
// know no UTF-8.
#include <string>

namespace quellix::console {

// UTF-16 to UTF-8, with an unpaired surrogate taken as U+FFFD.
std::string Utf8Of(const std::wstring& text);
// UTF-8 to UTF-16, with a broken sequence taken as U+FFFD.
std::wstring Utf16Of(const std::string& utf8);

}  // namespace quellix::console
