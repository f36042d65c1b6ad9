#pragma once
// An integer field with two small spin buttons inside its right edge.
//
// Typing is free within the field: digits, "+", "-", the decimal separator
// and control keys pass; any other character is refused with a beep. The
// Enter key is the form's (its default button). The up and down arrow keys
// and the spin buttons step the value; every value set is clamped to min..max first. Leaving the field
// clamps an integer text that lies outside the range; any other text stays.
// Value() is the text as an integer, or the minimum when the text is none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Control.h"

namespace quellix::ui {

class Form;

struct SpinEditOptions {
    int32_t minValue = 0;
    int32_t maxValue = 100;
    int32_t value = 0;
    int32_t increment = 1;
    COLORREF border = RGB(0, 0, 0);
    COLORREF fieldColor = RGB(255, 255, 255);
};

class SpinButtons;

class SpinEdit : public Control {
public:
    SpinEdit(Form& owner, const CreateArgs& args, const SpinEditOptions& options = {});
    ~SpinEdit() override;

    int32_t Value() const;
    void SetValue(int32_t value);
    // The text in the field as it stands (program text).
    std::string FieldText() const;
    int32_t MinValue() const { return options_.minValue; }
    int32_t MaxValue() const { return options_.maxValue; }
    int32_t Increment() const { return options_.increment; }
    // One step up (+1) or down (-1), as an arrow key or a spin button does.
    void Step(int direction);
    // The window of the spin buttons (a child of the field).
    HWND ButtonsHandle() const;

    // Its text is its value; a name only when one is set.
    Role AccessibleRole() const override { return Role::EditableText; }
    ui::Text AccessibleName() const override { return AssignedName().value_or(ui::Text{}); }
    std::optional<ui::Text> AccessibleValue() const override { return ui::Text{FieldText(), ProgramCodePage()}; }

    // Replaceable for tests; by default MessageBeep(0).
    static void SetBeeper(std::function<void()> beeper);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    HBRUSH OnControlColor(HDC dc) override;

private:
    bool AcceptsChar(WPARAM ch) const;
    void PlaceButtons();
    COLORREF BorderColor() const;
    void FrameBorder(bool nonClient);

    SpinEditOptions options_;
    wchar_t decimalSeparator_ = L'.';
    std::unique_ptr<SpinButtons> buttons_;
    SolidBrush fieldBrush_;
};

}  // namespace quellix::ui
