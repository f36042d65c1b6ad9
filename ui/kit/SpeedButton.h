#pragma once
// A flat speed button: no frame until the mouse is over it (raised) or it is
// held (sunken). By default it never takes the keyboard focus; one that
// does draws it and is pressed with the space bar (and Enter, Form.h). An optional 16 x 16 picture
// with alpha sits left of the caption, both centred together. Link style:
// bold, underlined, blue "MS Sans Serif" -11.
#include <cstdint>
#include <vector>

#include "Control.h"
#include "PushKeys.h"

namespace quellix::ui {

class Form;

struct SpeedButtonOptions {
    int glyph = 0;  // a 32-bit bitmap resource with alpha, 0 for none
    bool link = false;
    bool takesFocus = false;
};

// The font of a link-style button.
Font LinkFont();

class SpeedButton : public Control {
public:
    SpeedButton(Form& owner, const CreateArgs& args, const SpeedButtonOptions& options = {});

    // The click, as the user's press and release would give it.
    void Click() { OnClick(); }
    bool HasGlyph() const { return !glyph_.empty(); }
    int GlyphId() const { return glyphId_; }
    bool Link() const { return link_; }
    // The picture's size in pixels, and the room between it and the caption.
    SIZE GlyphSize() const { return HasGlyph() ? SIZE{glyphWidth_, glyphHeight_} : SIZE{0, 0}; }
    int Spacing() const { return Scaled(kSpacing); }
    void DpiChanged() override;

    static constexpr int kSpacing = 4;  // at 96 dpi

    Role AccessibleRole() const override { return Role::PushButton; }
    bool DrawsAccessKey() const override { return true; }
    Action DefaultAction() const override { return Action::Press; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnPaint(HDC dc, const RECT& client) override;
    void OnHotChanged() override { Invalidate(); }
    void OnPressedChanged() override { Invalidate(); }
    bool HasTextBox() const override { return true; }
    bool TextFits(HDC dc, const RECT& client) const override;

private:
    void LoadGlyph();

    int glyphId_ = 0;
    int glyphWidth_ = 0, glyphHeight_ = 0;
    std::vector<uint32_t> glyph_;  // 0xAARRGGBB, top row first
    bool link_ = false;
    bool takesFocus_ = false;
    PushKeys keys_;
};

}  // namespace quellix::ui
