#pragma once
// A picture control: sizes itself to its image, paints on its parent's colour
// (transparent), gives a canvas to draw on, and may show its hint as a tooltip.
//
// What it shows is also kept as the window property "Image", so tests and
// automation can tell pictures apart without reading pixels: 0 no graphic,
// 1 a blank canvas, 2 + k picture k of an image list (or the same artwork
// loaded as its own graphic, see SetImageTag). A picture in its blank phase
// (SetBlank: shown, named, answering the mouse, but drawn empty, as a
// blinking picture is half of the time) carries the property "Blank" = 1.
#include <cstdint>
#include <functional>
#include <vector>

#include "Bitmaps.h"
#include "Control.h"

namespace quellix::ui {

class Form;

struct PictureOptions {
    bool autoSize = true;
};

class Picture : public Control {
public:
    Picture(Form& owner, const CreateArgs& args, const PictureOptions& options = {});
    ~Picture() override;

    // Removes the graphic.
    void Clear();
    // Draws nothing while blank, keeping the graphic and every other state.
    void SetBlank(bool blank);
    bool Blank() const { return blank_; }
    bool Empty() const { return !bitmap_; }
    // A device context for the graphic; an empty picture first gets a blank
    // bitmap of its own size.
    HDC Canvas();
    // A 32-bit bitmap with straight alpha, laid on the picture's colour.
    void SetPixels(int width, int height, const std::vector<uint32_t>& argb);
    // A 32-bit bitmap resource in its drawing for the form's resolution.
    bool LoadBitmapResource(int id);
    // An icon resource, size stated at 96 dpi, in the image nearest at or
    // above that size at the form's resolution.
    bool LoadIconResource(const char* name, int size);
    // What makes the graphic again after a change of resolution (set by
    // the loads above and by an image list's draw).
    void SetSource(std::function<void(Picture&)> redraw) { redraw_ = std::move(redraw); }

    // -2 no graphic, -1 blank, k picture k.
    int ImageTag() const { return tag_; }
    void SetImageTag(int tag);

    void DpiChanged() override;

    // Named by what it shows: the form sets the name (SetAccessibleName).
    Role AccessibleRole() const override { return Role::Graphic; }

protected:
    void WindowMade() override { SetImageTag(tag_); }
    void OnPaint(HDC dc, const RECT& client) override;
    bool OwnSize(SIZE& size) const override;
    // A bitmap or icon of its own is laid on the new background again; on
    // what was drawn on the canvas the old background gives way to the new.
    void OnSystemColorsChanged() override;

private:
    void MakeBitmap(int width, int height);
    void Fill(int width, int height, const std::vector<uint32_t>& argb);

    PictureOptions options_;
    HDC canvas_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
    int bitmapWidth_ = 0, bitmapHeight_ = 0;
    COLORREF background_ = 0;  // what the bitmap was laid on
    // What SetPixels or LoadIconResource was given, to lay it again.
    std::vector<uint32_t> argb_;
    std::string iconName_;
    int iconSize_ = 0;  // stated, at 96 dpi
    int tag_ = -2;
    INT_PTR imageProp_ = 0;  // what the window's "Image" property reads (0 when not set)
    bool blank_ = false;
    std::function<void(Picture&)> redraw_;
};

}  // namespace quellix::ui
