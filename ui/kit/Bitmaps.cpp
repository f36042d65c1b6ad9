/*
 * Makes DIB sections, reads 32-bit pixels out of the program's resources into top-down arrays, and
 * blends such a pixel over a solid colour. The functions share no state and report failure through
 * their result.
 */
#include "Bitmaps.h"

#include <cstring>

#include "DrawnResources.h"

namespace quellix::ui {

HBITMAP MakeDib(int width, int height, int bpp, void** bits) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } bi{};
    bi.header.biSize = sizeof bi.header;
    bi.header.biWidth = width;
    // A negative height makes the section top-down, so bits points at the top row.
    bi.header.biHeight = -height;
    bi.header.biPlanes = 1;
    bi.header.biBitCount = static_cast<WORD>(bpp);
    bi.header.biCompression = BI_RGB;
    // Entry 0 stays black from the zero initialisation.
    if (bpp == 1) bi.colors[1] = RGBQUAD{255, 255, 255, 0};
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, bits, nullptr, 0);
}

uint32_t Composite(uint32_t argb, COLORREF background) {
    const uint32_t a = argb >> 24;
    // Adding 127 rounds to the nearest value: 3 over 0 at alpha 128 gives (384 + 127) / 255 = 2,
    // where plain division would give 1.
    auto mix = [a](uint32_t fg, uint32_t bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
    const uint32_t r = mix((argb >> 16) & 0xFF, GetRValue(background));
    const uint32_t g = mix((argb >> 8) & 0xFF, GetGValue(background));
    const uint32_t b = mix(argb & 0xFF, GetBValue(background));
    // The result is 0x00RRGGBB, the order of the DIB pixels, not a COLORREF, which keeps red in
    // the low byte.
    return (r << 16) | (g << 8) | b;
}

// Straight from the resource, a packed DIB whatever its type: no GDI object,
// and only the pages of this one drawing are read.
bool ReadBitmapResource(int id, int& width, int& height, std::vector<uint32_t>& argb) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (!info) info = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(KIT_DRAWN_TYPE));
    if (!info) return false;
    const DWORD size = SizeofResource(module, info);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, info)));
    BITMAPINFOHEADER header{};
    if (!data || size < sizeof header) return false;
    std::memcpy(&header, data, sizeof header);
    // The lower bound on the height also keeps the negation below from overflowing.
    if (header.biSize < sizeof header || header.biBitCount != 32 || header.biCompression != BI_RGB ||
        header.biWidth <= 0 || header.biHeight == 0 || header.biHeight < -0x7FFF || header.biWidth > 0x7FFF ||
        header.biHeight > 0x7FFF)
        return false;
    const bool bottomUp = header.biHeight > 0;
    const int w = header.biWidth;
    const int h = bottomUp ? header.biHeight : -header.biHeight;
    // The sums are made in 64 bits, so a large colour count in the header cannot wrap round and
    // pass the size check.
    const uint64_t offset = uint64_t{header.biSize} + uint64_t{header.biClrUsed} * 4;
    const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    if (offset + pixels * 4 > size) return false;
    // The outputs are written after the last check, so a false result leaves them as they were.
    width = w;
    height = h;
    argb.resize(static_cast<size_t>(pixels));
    // Rows are whole DWORDs at 32 bpp; the data need not be aligned.
    const BYTE* bits = data + offset;
    // Bottom-up data is turned over on the way: with h = 3, output row 0 comes from stored row 2.
    for (int y = 0; y < h; ++y) {
        const BYTE* row = bits + static_cast<size_t>(bottomUp ? h - 1 - y : y) * static_cast<size_t>(w) * 4;
        std::memcpy(argb.data() + static_cast<size_t>(y) * static_cast<size_t>(w), row, static_cast<size_t>(w) * 4);
    }
    return true;
}

}  // namespace quellix::ui
