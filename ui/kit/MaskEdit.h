#pragma once
// A masked edit over the system's EDIT window. The mask "positions;save;blank"
// names one character per position: '9' an optional digit, '0' a digit,
// anything else a literal; save 1 keeps the literals in MaskedText(); blank is the
// character an empty position shows while editing. Typing overwrites the
// position under the cursor and moves on; anything but a digit is refused;
// Backspace and Delete empty positions. MaskedText() holds a blank for every empty
// position, so it always has one character per position.
#include <string>

#include "Control.h"

namespace quellix::ui {

class Form;

struct MaskEditOptions {
    std::string editMask;  // empty: no positions
};

class MaskEdit : public Control {
public:
    MaskEdit(Form& owner, const CreateArgs& args, const MaskEditOptions& options = {});

    // One character per position; a blank for an empty one.
    std::string MaskedText() const;
    // Fills the positions from text: a digit goes into a digit position, anything else leaves it empty.
    void SetMaskedText(const std::string& text);
    // What the window shows: the blank character for an empty position.
    const std::string& EditText() const { return edit_; }
    int MaxLength() const { return static_cast<int>(mask_.size()); }

    // The position of the cursor (0 before the first).
    int CursorPosition() const;

    // Its text is its value, what it shows; a name only when one is set.
    Role AccessibleRole() const override { return Role::EditableText; }
    ui::Text AccessibleName() const override { return AssignedName().value_or(ui::Text{}); }
    std::optional<ui::Text> AccessibleValue() const override { return Caption(); }

    // The text of a CF_TEXT memory block: up to its first NUL, and never past
    // the block's end when it has none.
    static std::string ClipboardText(HANDLE block);

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // A typed character and a key pressed; true when taken.
    bool OnChar(WPARAM ch);
    bool OnKeyDown(WPARAM key);
    bool IsSlot(int i) const { return mask_[i] == '9' || mask_[i] == '0'; }
    void Selection(int& start, int& end) const;
    void SetCursor(int position);
    void ClearRange(int start, int end);
    bool TypeDigit(char digit);
    void Backspace();
    void Delete();
    void Paste();
    void Update();

    std::string mask_;     // one character per position
    bool saveLiterals_ = true;
    char blank_ = '_';
    std::string edit_;     // the shown text
};

}  // namespace quellix::ui
