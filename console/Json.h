#pragma once
// The little JSON the console program writes, by hand: ASCII only, so that
// it reads the same in any code page (Windows PowerShell 5.1's ConvertFrom-Json
// included).
#include <string>

namespace quellix::console {

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped, everything beyond ASCII as \u escapes (surrogate pairs above
// U+FFFF); a byte that is not UTF-8 becomes U+FFFD.
std::string JsonString(const std::string& utf8);

}  // namespace quellix::console
