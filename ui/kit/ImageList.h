#pragma once
// An image list of same-sized pictures with alpha. With comctl32 6 the list
// keeps the alpha channel; older versions (the 9x family) get colour laid on
// white plus a mask built from the alpha. Its size is stated at 100 %; the
// pictures come in their drawing for the form's resolution, and are made
// again in the new one when it changes.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "Control.h"
#include "Picture.h"

namespace quellix::ui {

class Form;

struct ImageListOptions {
    int width = 16, height = 16;  // at 100 %
};

class ImageList : public Component {
public:
    ImageList(Form& owner, const std::string& name, const ImageListOptions& options);
    ~ImageList() override;

    HIMAGELIST Handle() const { return list_; }
    int Count() const;
    // The size of its pictures in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Adds one picture of the list's size in pixels (top row first,
    // 0xAARRGGBB straight alpha); its index or -1. At another resolution it
    // stays as it is where the size still matches, else it is left blank.
    int Add(const std::vector<uint32_t>& argb);
    // Adds a 32-bit bitmap resource in its drawing for the resolution; its index or -1.
    int AddBitmapResource(int id);
    // Makes picture image the one drawn as overlay number overlay (1 to 4).
    void SetOverlayImage(int image, int overlay);

    // Draws picture index with the given overlay (0: none) on the picture's
    // canvas, enabled style. False, drawing nothing, for an index outside the list.
    bool Draw(Picture& target, int x, int y, int index, int overlay);

    void DpiChanged() override;

    static bool KeepsAlpha();

private:
    int AddPixels(const std::vector<uint32_t>& argb);
    int AddDrawing(int id);

    HIMAGELIST list_ = nullptr;
    int statedWidth_, statedHeight_;
    int width_, height_;
    // What each picture was made from: a resource, or pixels given as such.
    struct Entry {
        int resource;  // 0: pixels
        std::vector<uint32_t> argb;
        int width, height;
    };
    std::vector<Entry> entries_;
    int overlays_[5] = {-1, -1, -1, -1, -1};
};

}  // namespace quellix::ui
