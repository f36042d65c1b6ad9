// The pictures as the program gets them: resources linked into this exe,
// read back raw, through the widget layer's reader and, at 100 %, LoadImage.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "ArtIds.h"
#include "Bitmaps.h"
#include "Dpi.h"

namespace {

struct Picture {
  int id;
  int size;
  int type = 2;  // RT_BITMAP
};

void PrintTo(const Picture& p, std::ostream* os) { *os << "resource " << p.id << ", " << p.size << " px"; }

// At 100 %.
const Picture kBasePictures[] = {
    {IDB_STATUS0, 32},    {IDB_STATUS1, 32},     {IDB_STATUS2, 32},      {IDB_STATUS3, 32},
    {IDB_STATUS4, 32},    {IDB_STATUS5, 32},     {IDB_LEGEND_RED, 16},   {IDB_LEGEND_BLUE, 16},
    {IDB_LEGEND_GREEN, 16}, {IDB_BTN_REFRESH, 16}, {IDB_BTN_RUN, 16},
};
constexpr int kScales[] = {100, 125, 150, 200};

// A picture's drawings for 100, 125, 150 and 200 %.
std::vector<Picture> DrawingsOf(const Picture& p) {
  std::vector<Picture> all;
  for (int k = 0; k < 4; ++k)
    all.push_back({KIT_DRAWN_ID(p.id, k), p.size * kScales[k] / 100, k ? KIT_DRAWN_TYPE : 2 /* RT_BITMAP */});
  return all;
}

const BYTE* Resource(LPCSTR name, LPCSTR type, DWORD* size) {
  HRSRC info = FindResourceA(GetModuleHandleA(nullptr), name, type);
  if (!info) return nullptr;
  *size = SizeofResource(GetModuleHandleA(nullptr), info);
  return static_cast<const BYTE*>(LockResource(LoadResource(GetModuleHandleA(nullptr), info)));
}

// Alpha of pixel (x, y), y counted from the top, of bottom-up 32-bpp rows.
BYTE Alpha(const BYTE* bits, int w, int h, int x, int y) { return bits[((h - 1 - y) * w + x) * 4 + 3]; }

void ExpectClearCornersOpaqueCentre(const BYTE* bits, int w, int h) {
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
    EXPECT_EQ(Alpha(bits, w, h, x, y), 0) << "corner " << x << "," << y;
  EXPECT_EQ(Alpha(bits, w, h, w / 2, h / 2), 255) << "centre";
}

class Bitmaps : public testing::TestWithParam<Picture> {};

// The resource itself, a packed DIB of either type: 32 bpp BI_RGB,
// bottom-up, straight alpha in byte 4.
TEST_P(Bitmaps, ResourceIs32BppWithStraightAlpha) {
  for (const Picture& p : DrawingsOf(GetParam())) {
    SCOPED_TRACE(testing::Message() << "resource " << p.id << " of type " << p.type);
    DWORD size = 0;
    const BYTE* data = Resource(MAKEINTRESOURCEA(p.id), MAKEINTRESOURCEA(p.type), &size);
    ASSERT_NE(data, nullptr);
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    ASSERT_EQ(h->biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(h->biWidth, p.size);
    EXPECT_EQ(h->biHeight, p.size);  // positive: bottom-up
    EXPECT_EQ(h->biBitCount, 32);
    EXPECT_EQ(h->biCompression, static_cast<DWORD>(BI_RGB));
    ASSERT_EQ(size, sizeof(BITMAPINFOHEADER) + p.size * p.size * 4u);
    const BYTE* bits = data + sizeof(BITMAPINFOHEADER);
    ExpectClearCornersOpaqueCentre(bits, p.size, p.size);
    // Straight alpha: some antialiased edge pixel has a colour brighter than
    // its alpha, which a premultiplied picture cannot have.
    bool straight = false;
    for (int i = 0; i < p.size * p.size; ++i) {
      const BYTE* px = bits + i * 4;
      if (px[3] > 0 && px[3] < 255 && std::max({px[0], px[1], px[2]}) > px[3]) straight = true;
      if (px[3] == 0) {
        EXPECT_EQ(px[0] | px[1] | px[2], 0) << "clear pixel " << i << " is not black";
      }
    }
    EXPECT_TRUE(straight);
  }
}

// What the widget layer gets: the pixels top row first, alpha kept, the
// same as the resource's rows.
TEST_P(Bitmaps, TheReaderKeepsSizeRowsAndAlpha) {
  for (const Picture& p : DrawingsOf(GetParam())) {
    SCOPED_TRACE(testing::Message() << "resource " << p.id);
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    ASSERT_TRUE(quellix::ui::ReadBitmapResource(p.id, w, h, argb));
    EXPECT_EQ(w, p.size);
    EXPECT_EQ(h, p.size);
    ASSERT_EQ(argb.size(), static_cast<size_t>(p.size * p.size));
    EXPECT_EQ(argb.front() >> 24, 0u) << "top left corner";
    EXPECT_EQ(argb[(p.size / 2) * p.size + p.size / 2] >> 24, 255u) << "centre";
    DWORD size = 0;
    const BYTE* bits = Resource(MAKEINTRESOURCEA(p.id), MAKEINTRESOURCEA(p.type), &size) + sizeof(BITMAPINFOHEADER);
    for (int y : {0, p.size / 3, p.size - 1})
      EXPECT_EQ(std::memcmp(&argb[static_cast<size_t>(y * p.size)], bits + (p.size - 1 - y) * p.size * 4, p.size * 4), 0)
          << "row " << y;
  }
}

// A 100 % picture also loads as a DIB section that keeps the alpha, as a
// program outside the widget layer loads it.
TEST_P(Bitmaps, LoadImageKeepsSizeDepthAndAlpha) {
  const Picture& p = GetParam();
  HBITMAP bmp = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(p.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(bmp, nullptr);
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectA(bmp, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmWidth, p.size);
  EXPECT_EQ(ds.dsBm.bmHeight, p.size);
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 32);
  ASSERT_NE(ds.dsBm.bmBits, nullptr);
  ExpectClearCornersOpaqueCentre(static_cast<const BYTE*>(ds.dsBm.bmBits), p.size, p.size);
  DeleteObject(bmp);
}

INSTANTIATE_TEST_SUITE_P(Art, Bitmaps, testing::ValuesIn(kBasePictures),
                         [](const testing::TestParamInfo<Picture>& i) { return "Id" + std::to_string(i.param.id); });

// The widget layer asks for a drawing by its own rule: at any resolution it
// finds one, at or above the scale (the largest beyond 200 %), of the size it
// lays the picture out at.
TEST(Drawings, TheWidgetLayerFindsTheDrawingForEachResolution) {
  const struct {
    int dpi, scale;
  } cases[] = {{72, 100}, {96, 100}, {100, 125}, {120, 125}, {121, 150}, {144, 150},
               {168, 200}, {192, 200}, {240, 200}};
  for (const auto& c : cases) {
    for (const Picture& p : kBasePictures) {
      SCOPED_TRACE(testing::Message() << c.dpi << " dpi, resource " << p.id);
      const int id = quellix::ui::DrawnResourceId(p.id, c.dpi);
      const int size = quellix::ui::DrawnSize(p.size, c.dpi);
      EXPECT_EQ(size, p.size * c.scale / 100);
      int w = 0, h = 0;
      std::vector<uint32_t> argb;
      ASSERT_TRUE(quellix::ui::ReadBitmapResource(id, w, h, argb));
      EXPECT_EQ(w, size);
      EXPECT_EQ(h, size);
    }
  }
}

#pragma pack(push, 2)
struct GroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// MAINICON: 64, 48, 40, 32, 24, 20 and 16 px at 32 bpp, 32 and 16 px at 8
// bpp; every image carries its AND mask, the 32-bpp ones also their alpha.
TEST(Icon, MainIconHasEveryImage) {
  DWORD size = 0;
  const BYTE* group = Resource("MAINICON", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, &size);
  ASSERT_NE(group, nullptr);
  const WORD count = reinterpret_cast<const WORD*>(group)[2];
  ASSERT_EQ(size, 6u + count * sizeof(GroupEntry));
  std::set<std::pair<int, int>> found;
  for (WORD i = 0; i < count; ++i) {
    const auto* e = reinterpret_cast<const GroupEntry*>(group + 6) + i;
    const int w = e->width ? e->width : 256;
    SCOPED_TRACE(testing::Message() << w << " px, " << e->bitCount << " bpp");
    found.insert({w, e->bitCount});
    DWORD imageSize = 0;
    const BYTE* image = Resource(MAKEINTRESOURCEA(e->id), MAKEINTRESOURCEA(3) /* RT_ICON */, &imageSize);
    ASSERT_NE(image, nullptr);
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(image);
    EXPECT_EQ(h->biWidth, w);
    EXPECT_EQ(h->biHeight, 2 * w);
    EXPECT_EQ(h->biBitCount, e->bitCount);
    const DWORD colours = h->biBitCount <= 8 ? (h->biClrUsed ? h->biClrUsed : 1u << h->biBitCount) : 0;
    const DWORD xorBytes = ((w * h->biBitCount + 31) / 32) * 4 * w;
    const DWORD andBytes = ((w + 31) / 32) * 4 * w;
    ASSERT_EQ(imageSize, h->biSize + colours * 4 + xorBytes + andBytes);
    const BYTE* xorBits = image + h->biSize + colours * 4;
    const BYTE* andBits = xorBits + xorBytes;
    const DWORD stride = ((w + 31) / 32) * 4;
    auto masked = [&](int x, int y) { return (andBits[(w - 1 - y) * stride + x / 8] >> (7 - x % 8)) & 1; };
    EXPECT_EQ(masked(0, 0), 1);
    EXPECT_EQ(masked(w / 2, w / 2), 0);
    if (h->biBitCount == 32) ExpectClearCornersOpaqueCentre(xorBits, w, w);
    HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(image), imageSize, TRUE, 0x00030000, w, w, 0);
    EXPECT_NE(icon, nullptr);
    if (icon) DestroyIcon(icon);
  }
  const std::set<std::pair<int, int>> expected = {{64, 32}, {48, 32}, {40, 32}, {32, 32}, {24, 32},
                                                  {20, 32}, {16, 32}, {32, 8},  {16, 8}};
  EXPECT_EQ(found, expected);
}

// The title bar's and the taskbar's icon at 100, 125, 150 and 200 %, and the
// tool bar's picture: each an image of its own, none stretched.
TEST(Icon, LoadsAtTheSizesTheWindowUses) {
  EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), "MAINICON"), nullptr);
  for (int w : {16, 20, 24, 32, 40, 48, 64}) {
    HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, w, w, 0));
    ASSERT_NE(icon, nullptr) << w;
    ICONINFO ii{};
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    BITMAP bm{};
    GetObjectA(ii.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, w);
    EXPECT_EQ(bm.bmHeight, w);
    DeleteObject(ii.hbmColor);
    DeleteObject(ii.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
