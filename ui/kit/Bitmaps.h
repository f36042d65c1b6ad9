#pragma once
// Bitmaps as the pictures and image lists make them: top-down device
// independent bitmaps, 32-bit pixels with straight alpha (0xAARRGGBB).
#include <windows.h>

#include <cstdint>
#include <vector>

namespace quellix::ui {

// A top-down DIB section of bpp bits per pixel (32, or 1 for a mask whose
// set bits are white); bits receives its pixels. Null when GDI has no room.
HBITMAP MakeDib(int width, int height, int bpp, void** bits);

// The pixels of a 32-bit bitmap resource (a BITMAP or a drawing of the
// larger scales, DrawnResources.h), top row first (0xAARRGGBB). Resource ids
// are taken as they are: DrawnResourceId picks a drawing.
bool ReadBitmapResource(int id, int& width, int& height, std::vector<uint32_t>& argb);
// Straight alpha laid over a solid colour.
uint32_t Composite(uint32_t argb, COLORREF background);

}  // namespace quellix::ui
