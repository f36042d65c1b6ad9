#include "Json.h"

#include <cstdio>

#include "Utf8.h"

namespace quellix::console {

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (const wchar_t unit : Utf16Of(utf8)) {
        if (unit == L'"' || unit == L'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            // Each UTF-16 unit on its own: a pair above U+FFFF comes out as
            // the two escapes JSON wants.
            char text[8];
            std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(static_cast<unsigned short>(unit)));
            out += text;
        }
    }
    return out + "\"";
}

}  // namespace quellix::console
