#pragma once
// Letter case as the programs ignore it in names (components, font faces,
// process names, options): only 'A'..'Z' and 'a'..'z' fold; every other
// byte, Cyrillic letters included, stays as it is in any code page.
#include <string>

namespace quellix {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLowered(std::string text) {
    for (char& c : text) c = AsciiLower(c);
    return text;
}

inline bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

}  // namespace quellix
