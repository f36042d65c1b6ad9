/*
 * Keeps a system image list together with a record of what each picture was made from, so the list
 * can be emptied and refilled when the resolution changes its size. Both public ways of adding go
 * through AddPixels and record an entry only on success, which keeps entry numbers equal to
 * picture numbers. Refilling uses the inner steps that record nothing. Drawing onto a picture also
 * leaves it a function that repeats the drawing later.
 */
#include "ImageList.h"

#include "Form.h"

#include "RunTimeImports.h"

namespace quellix::ui {

bool ImageList::KeepsAlpha() {
    // Asked once and kept for the whole run, so the list's format and the pixels AddPixels makes
    // for it agree. Without the version function the answer is false and the mask is used.
    static const bool v6 = [] {
        // The comctl32 the program imports: version 6 through the manifest.
        const auto get = DynDllGetVersion.get();
        DLLVERSIONINFO info{};
        info.cbSize = sizeof info;
        return get && SUCCEEDED(get(&info)) && info.dwMajorVersion >= 6;
    }();
    return v6;
}

ImageList::ImageList(Form& owner, const std::string& name, const ImageListOptions& options)
    : Component(owner, name), statedWidth_(options.width), statedHeight_(options.height) {
    const int dpi = owner.Dpi();
    width_ = DrawnSize(statedWidth_, dpi);
    height_ = DrawnSize(statedHeight_, dpi);
    list_ = ImageList_Create(width_, height_, KeepsAlpha() ? ILC_COLOR32 : (ILC_COLOR24 | ILC_MASK), 6, 4);
}

void ImageList::DpiChanged() {
    const int dpi = Owner().Dpi();
    const int width = DrawnSize(statedWidth_, dpi), height = DrawnSize(statedHeight_, dpi);
    if (!list_ || (width == width_ && height == height_)) return;
    // Emptied at the new size, then filled again in the new drawings.
    width_ = width;
    height_ = height;
    // Setting the size removes every picture, so all of them have to be added again in their old
    // order.
    ImageList_SetIconSize(list_, width_, height_);
    for (const Entry& entry : entries_) {
        int index = -1;
        // Pixels given at 16 by 16 are left blank while the list is 32 by 32, but return when it
        // is 16 by 16 again, because the entry still holds them.
        if (entry.resource)
            index = AddDrawing(entry.resource);
        else if (entry.width == width_ && entry.height == height_)
            index = AddPixels(entry.argb);
        // A blank keeps the numbers of the pictures after it.
        if (index < 0) AddPixels(std::vector<uint32_t>(static_cast<size_t>(width_) * height_, 0));
    }
    for (int overlay = 1; overlay <= 4; ++overlay)
        if (overlays_[overlay] >= 0) ImageList_SetOverlayImage(list_, overlays_[overlay], overlay);
}

void ImageList::SetOverlayImage(int image, int overlay) {
    if (overlay < 1 || overlay > 4) return;
    overlays_[overlay] = image;
    ImageList_SetOverlayImage(list_, image, overlay);
}

ImageList::~ImageList() {
    if (list_) ImageList_Destroy(list_);
}

int ImageList::Count() const { return list_ ? ImageList_GetImageCount(list_) : 0; }

int ImageList::Add(const std::vector<uint32_t>& argb) {
    const int index = AddPixels(argb);
    if (index >= 0) entries_.push_back({0, argb, width_, height_});
    return index;
}

int ImageList::AddPixels(const std::vector<uint32_t>& argb) {
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // Too few pixels are refused, as the copying below reads count of them; extra ones are
    // ignored.
    if (!list_ || argb.size() < count) return -1;
    void* bits = nullptr;
    HBITMAP color = MakeDib(width_, height_, 32, &bits);
    if (!color || !bits) {
        if (color) DeleteObject(color);
        return -1;
    }
    auto* px = static_cast<uint32_t*>(bits);
    int index;
    if (KeepsAlpha()) {
        std::copy(argb.begin(), argb.begin() + static_cast<ptrdiff_t>(count), px);
        index = ImageList_Add(list_, color, nullptr);
    } else {
        // Mask rows are 32-bit aligned; a set bit is transparent.
        void* maskBits = nullptr;
        HBITMAP mask = MakeDib(width_, height_, 1, &maskBits);
        // Out of GDI resources: no picture rather than a write through null.
        if (!mask || !maskBits) {
            if (mask) DeleteObject(mask);
            DeleteObject(color);
            return -1;
        }
        // Bytes per mask row: 16 pixels take 4, 33 take 8. The leftmost pixel is the high bit, so
        // x = 10 sets 0x20 in byte 1.
        const int stride = ((width_ + 31) / 32) * 4;
        auto* m = static_cast<uint8_t*>(maskBits);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
                // The mask has no partial transparency: alpha 128 and up is blended onto white and
                // drawn solid, 127 and below vanishes.
                const bool opaque = (p >> 24) >= 128;
                px[y * width_ + x] = opaque ? Composite(p, RGB(255, 255, 255)) : 0;
                if (!opaque) m[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        index = ImageList_Add(list_, color, mask);
        DeleteObject(mask);
    }
    // The list has copied the bitmap by now, so it is freed whether or not the adding worked.
    DeleteObject(color);
    return index;
}

int ImageList::AddDrawing(int id) {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    // A drawing of any other size is refused, since all pictures in the list share one size.
    if (!ReadBitmapResource(DrawnResourceId(id, Owner().Dpi()), w, h, argb) || w != width_ || h != height_)
        return -1;
    return AddPixels(argb);
}

int ImageList::AddBitmapResource(int id) {
    const int index = AddDrawing(id);
    // Keeps the id as given, not the one chosen for this resolution, so that DpiChanged can look
    // up the drawing for the new one.
    if (index >= 0) entries_.push_back({id, {}, 0, 0});
    return index;
}

bool ImageList::Draw(Picture& target, int x, int y, int index, int overlay) {
    HDC canvas = target.Canvas();
    // Drawn again, overlay included, when the resolution changes.
    const int overlayImage = overlay >= 1 && overlay <= 4 ? overlays_[overlay] : -1;
    // The function holds this list by pointer, so the list must still exist whenever the picture
    // runs it. It puts back the overlay picture in use now: if number 1 meant picture 3 here and
    // was later given to picture 5, the redrawing still shows 3, and number 1 means 3 again
    // afterwards.
    target.SetSource([this, x, y, index, overlay, overlayImage](Picture& p) {
        if (overlayImage >= 0) SetOverlayImage(overlayImage, overlay);
        Draw(p, x, y, index, overlay);
    });
    if (!list_ || !canvas) return false;
    const UINT style = ILD_NORMAL | (overlay > 0 ? INDEXTOOVERLAYMASK(overlay) : 0);
    if (!ImageList_Draw(list_, index, canvas, x, y, style)) return false;
    target.SetImageTag(index);
    target.Invalidate();
    return true;
}

}  // namespace quellix::ui
