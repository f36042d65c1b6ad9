#pragma once
// An image list of same-sized pictures with alpha. With comctl32 6 the list
// keeps the alpha channel; older versions (the 9x family) get colour laid on
// white plus a mask built from the alpha.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "Control.h"
#include "Picture.h"

namespace quellix::ui {

struct ImageListOptions {
    int width = 16, height = 16;
};

class ImageList : public Component {
public:
    ImageList(Form& owner, const std::string& name, const ImageListOptions& options);
    ~ImageList() override;

    HIMAGELIST Handle() const { return list_; }
    int Count() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Adds one picture (top row first, 0xAARRGGBB straight alpha); its index or -1.
    int Add(const std::vector<uint32_t>& argb);
    int AddBitmapResource(int id);

    // Draws picture index with the given overlay (0: none) on the picture's
    // canvas, enabled style. False, drawing nothing, for an index outside the list.
    bool Draw(Picture& target, int x, int y, int index, int overlay);

    static bool KeepsAlpha();

private:
    HIMAGELIST list_ = nullptr;
    int width_, height_;
};

}  // namespace quellix::ui
