/*
 * Shows a bitmap that it owns, selected into a memory device context from which OnPaint() copies.
 * Loads, pixel data and the canvas all go through MakeBitmap(), which first calls Clear() and so
 * forgets the old source, its redraw function and the image tag. Callers therefore record these
 * after the bitmap is made. When the resolution or the system colours change, the saved source or
 * redraw function makes the image again, and the tag is put back.
 */
#include "Picture.h"

#include "Form.h"

namespace quellix::ui {

namespace {
constexpr const char* kImageProp = "Image";
constexpr const char* kBlankProp = "Blank";
}

Picture::Picture(Form& owner, const CreateArgs& args, const PictureOptions& options)
    : Control(owner, args), options_(options) {}

Picture::~Picture() { Clear(); }

void Picture::SetImageTag(int tag) {
    // The tag is kept even without a window; WindowMade() sets it again once there is one.
    tag_ = tag;
    // Each setting is a round trip to the window server under Wine: only a change.
    const INT_PTR value = tag + 2;
    // The offset of 2 makes "no graphic" (-2) read 0, the same as a property that was never set,
    // so an empty new picture needs no call.
    if (!Handle() || value == imageProp_) return;
    SetPropA(Handle(), kImageProp, reinterpret_cast<HANDLE>(value));
    imageProp_ = value;
}

void Picture::SetBlank(bool blank) {
    if (blank == blank_) return;
    blank_ = blank;
    if (blank)
        SetPropA(Handle(), kBlankProp, reinterpret_cast<HANDLE>(1));
    else
        RemovePropA(Handle(), kBlankProp);
    Invalidate();
}

void Picture::Clear() {
    if (canvas_) {
        // GDI does not delete a bitmap that is still selected into a device context, so the
        // original one goes back in first.
        SelectObject(canvas_, oldBitmap_);
        DeleteDC(canvas_);
        canvas_ = nullptr;
    }
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = nullptr;
    bits_ = nullptr;
    argb_.clear();
    iconName_.clear();
    redraw_ = nullptr;
    SetImageTag(-2);
    Invalidate();
}

void Picture::MakeBitmap(int width, int height) {
    Clear();
    void* bits = nullptr;
    bitmap_ = MakeDib(width, height, 32, &bits);
    if (!bitmap_) return;
    bits_ = static_cast<uint32_t*>(bits);
    bitmapWidth_ = width;
    bitmapHeight_ = height;
    canvas_ = CreateCompatibleDC(nullptr);
    oldBitmap_ = SelectObject(canvas_, bitmap_);
    RECT all{0, 0, width, height};
    // Remembered so that OnSystemColorsChanged() can find the pixels still in this colour.
    background_ = BackgroundColor();
    FillBackground(canvas_, all);
    SetImageTag(-1);
    if (options_.autoSize) ApplyPlace();
}

bool Picture::OwnSize(SIZE& size) const {
    if (!options_.autoSize) return false;
    // Empty, it takes the size its drawings come in at this resolution.
    size = bitmap_ ? SIZE{bitmapWidth_, bitmapHeight_}
                   : SIZE{DrawnSize(StatedPlace().width, Dpi()), DrawnSize(StatedPlace().height, Dpi())};
    return true;
}

HDC Picture::Canvas() {
    if (!bitmap_) {
        MakeBitmap(Width(), Height());
        // Only the blank canvas is made again by this; whoever draws on it gives SetSource() a
        // function to repeat the drawing.
        redraw_ = [](Picture& p) { p.Canvas(); };
    }
    Invalidate();
    return canvas_;
}

void Picture::SetPixels(int width, int height, const std::vector<uint32_t>& argb) {
    Fill(width, height, argb);
    // Kept as given at any resolution.
    redraw_ = [width, height, argb](Picture& p) { p.Fill(width, height, argb); };
}

void Picture::Fill(int width, int height, const std::vector<uint32_t>& argb) {
    MakeBitmap(width, height);
    if (!bits_) return;
    // Must follow MakeBitmap(), whose Clear() empties argb_. For the same reason argb must not
    // refer to argb_ itself.
    argb_ = argb;
    // GDI may still hold the background fill in its batch; it has to be finished before the pixels
    // are written directly.
    GdiFlush();
    const COLORREF background = BackgroundColor();
    // Bounded by both sizes: three values for a 2 by 2 bitmap leave the fourth pixel in the
    // background colour.
    for (size_t i = 0; i < argb.size() && i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i)
        bits_[i] = Composite(argb[i], background);
    Invalidate();
}

bool Picture::LoadBitmapResource(int id) {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    // Tries the drawing for this resolution first, then the resource under its plain id. If
    // neither can be read, the current image stays.
    if (!ReadBitmapResource(DrawnResourceId(id, Dpi()), w, h, argb) && !ReadBitmapResource(id, w, h, argb))
        return false;
    Fill(w, h, argb);
    // Keeps the id, not the pixels, so that a new resolution picks its own drawing.
    redraw_ = [id](Picture& p) { p.LoadBitmapResource(id); };
    return true;
}

bool Picture::LoadIconResource(const char* name, int size) {
    const int pixels = DrawnSize(size, Dpi());
    HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_ICON, pixels, pixels, 0));
    if (!icon) return false;
    MakeBitmap(pixels, pixels);
    DrawIconEx(canvas_, 0, 0, icon, pixels, pixels, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
    // An integer resource name is not a pointer to characters and must not be read as a string.
    iconName_ = IS_INTRESOURCE(name) ? std::string() : std::string(name);
    iconSize_ = size;
    SetImageTag(-1);
    if (!iconName_.empty()) {
        const std::string resource = iconName_;
        redraw_ = [resource, size](Picture& p) { p.LoadIconResource(resource.c_str(), size); };
    }
    Invalidate();
    return true;
}

void Picture::DpiChanged() {
    // Copied first because Clear() empties redraw_ and resets the tag. Running the copy also keeps
    // the function alive while the redraw replaces the member.
    const std::function<void(Picture&)> redraw = redraw_;
    const int tag = tag_;
    Clear();
    Control::DpiChanged();
    if (redraw) {
        redraw(*this);
        SetImageTag(tag);
    }
}

void Picture::OnSystemColorsChanged() {
    const int tag = tag_;
    const std::function<void(Picture&)> redraw = redraw_;
    if (!argb_.empty()) {
        // Copied because Fill() takes a reference and clears argb_ before reading it; the icon's
        // name below is copied for the same reason.
        const std::vector<uint32_t> argb = argb_;
        Fill(bitmapWidth_, bitmapHeight_, argb);
    } else if (!iconName_.empty()) {
        const std::string name = iconName_;
        LoadIconResource(name.c_str(), iconSize_);
    } else if (bits_) {
        const COLORREF now = BackgroundColor();
        // COLORREF has red in the low byte and the bitmap has blue there: RGB(1, 2, 3) is 0x030201
        // as a COLORREF but 0x010203 as a pixel.
        const uint32_t from = (GetRValue(background_) << 16) | (GetGValue(background_) << 8) | GetBValue(background_);
        const uint32_t to = (GetRValue(now) << 16) | (GetGValue(now) << 8) | GetBValue(now);
        GdiFlush();
        for (int i = 0; i < bitmapWidth_ * bitmapHeight_; ++i)
            if ((bits_[i] & 0xFFFFFF) == from) bits_[i] = to;
        background_ = now;
        Invalidate();
        // The bitmap was changed in place, so the tag and redraw_ still hold and need no
        // restoring.
        return;
    } else {
        return;
    }
    redraw_ = redraw;
    SetImageTag(tag);
}

void Picture::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    if (bitmap_ && !blank_) {
        GdiFlush();
        BitBlt(dc, 0, 0, bitmapWidth_, bitmapHeight_, canvas_, 0, 0, SRCCOPY);
    }
}

}  // namespace quellix::ui
