#pragma once
// The keyboard of a push button that the layer paints itself, as Windows'
// own buttons have it: the dialog code says whether it is its form's
// default, Space down draws it pressed and Space up clicks, and losing the
// focus lets go without a click.
#include <windows.h>

#include <optional>

namespace quellix::ui {

class Control;

class PushKeys {
public:
    // What the window procedure returns for msg, or nothing when the message
    // goes on to the control's own handling (a focus change lets go first).
    template <typename Click>
    std::optional<LRESULT> Handle(Control& button, UINT msg, WPARAM wp, Click&& click) {
        switch (msg) {
        case WM_GETDLGCODE:
            return DialogCode(button);
        case WM_KILLFOCUS:
            LetGo(button);
            return std::nullopt;
        case WM_KEYDOWN:
            if (wp == VK_SPACE && !down_) Press(button);
            return 0;
        case WM_KEYUP:
            if (wp == VK_SPACE && down_) {
                LetGo(button);
                click();
            }
            return 0;
        default:
            return std::nullopt;
        }
    }
    // Space is held on the button: draw it pressed.
    bool Down() const { return down_; }
    void LetGo(Control& button);

private:
    static LRESULT DialogCode(const Control& button);
    void Press(Control& button);
    bool down_ = false;
};

}  // namespace quellix::ui
