#include "Bitmaps.h"

#include <algorithm>

namespace quellix::ui {

HBITMAP MakeDib(int width, int height, int bpp, void** bits) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } bi{};
    bi.header.biSize = sizeof bi.header;
    bi.header.biWidth = width;
    bi.header.biHeight = -height;
    bi.header.biPlanes = 1;
    bi.header.biBitCount = static_cast<WORD>(bpp);
    bi.header.biCompression = BI_RGB;
    if (bpp == 1) bi.colors[1] = RGBQUAD{255, 255, 255, 0};
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, bits, nullptr, 0);
}

uint32_t Composite(uint32_t argb, COLORREF background) {
    const uint32_t a = argb >> 24;
    auto mix = [a](uint32_t fg, uint32_t bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
    const uint32_t r = mix((argb >> 16) & 0xFF, GetRValue(background));
    const uint32_t g = mix((argb >> 8) & 0xFF, GetGValue(background));
    const uint32_t b = mix(argb & 0xFF, GetBValue(background));
    return (r << 16) | (g << 8) | b;
}

bool ReadBitmapResource(int id, int& width, int& height, std::vector<uint32_t>& argb) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return false;
    DIBSECTION dib{};
    bool ok = GetObjectA(bitmap, sizeof dib, &dib) == sizeof dib && dib.dsBm.bmBitsPixel == 32 && dib.dsBm.bmBits;
    if (ok) {
        width = dib.dsBm.bmWidth;
        height = dib.dsBm.bmHeight;
        argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        const bool bottomUp = dib.dsBmih.biHeight > 0;
        const auto* src = static_cast<const uint32_t*>(dib.dsBm.bmBits);
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = src + static_cast<size_t>(bottomUp ? height - 1 - y : y) * static_cast<size_t>(width);
            std::copy(row, row + width, argb.begin() + static_cast<ptrdiff_t>(y) * width);
        }
    }
    DeleteObject(bitmap);
    return ok;
}

}  // namespace quellix::ui
