#include "Utf8.h"

#include <cstdint>

namespace quellix::console {

std::string Utf8Of(const std::wstring& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = static_cast<uint16_t>(text[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && static_cast<uint16_t>(text[i + 1]) >= 0xDC00 &&
            static_cast<uint16_t>(text[i + 1]) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint16_t>(text[++i]) - 0xDC00);
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring Utf16Of(const std::string& utf8) {
    std::wstring out;
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(utf8[k]); };
    for (size_t i = 0; i < utf8.size();) {
        const uint8_t lead = byte(i++);
        uint32_t c = lead;
        size_t more = 0;
        uint32_t least = 0;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                more = 1, c = lead & 0x1F, least = 0x80;
            } else if ((lead & 0xF0) == 0xE0) {
                more = 2, c = lead & 0x0F, least = 0x800;
            } else if ((lead & 0xF8) == 0xF0) {
                more = 3, c = lead & 0x07, least = 0x10000;
            } else {
                more = 0, c = 0xFFFD;
            }
            for (size_t k = 0; k < more; ++k) {
                if (i >= utf8.size() || (byte(i) & 0xC0) != 0x80) {
                    c = 0xFFFD;
                    break;
                }
                c = (c << 6) | (byte(i++) & 0x3F);
            }
            if (c != 0xFFFD && (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))) c = 0xFFFD;
        }
        if (c >= 0x10000) {
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
    }
    return out;
}

}  // namespace quellix::console
