#pragma once
// A plain container: its colour, optionally the raised outer bevel. Given a
// column taller than itself, it scrolls it with a vertical scroll bar (its
// arrows, page, thumb and the mouse wheel).
#include "Control.h"

namespace quellix::ui {

class Form;

struct PanelOptions {
    bool bevel = true;  // standard raised outer bevel, one pixel
};

class Panel : public Control {
public:
    Panel(Form& owner, const CreateArgs& args, const PanelOptions& options = {});
    Role AccessibleRole() const override { return Role::Grouping; }
    // The height of what it holds, at 96 dpi; 0: its own (no scrolling).
    void SetContentHeight(int height);
    int ContentHeight() const { return contentHeight_; }
    int ScrolledBy() const override { return scrolled_; }
    // Scrolls the column to pixels from its top (kept within its range).
    void ScrollTo(int pixels);
    void DpiChanged() override;
    // Scrolls so that the child holding the focus is seen whole.
    void DescendantFocused(const Control& child, const Control& focused) override;

protected:
    void OnPaint(HDC dc, const RECT& client) override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // The scroll bar for the column's height at the current size and resolution.
    void UpdateScroll();
    int Overflow() const;

    bool bevel_;
    int contentHeight_ = 0;
    int scrolled_ = 0;
    int wheel_ = 0;  // wheel turns short of a notch
};

}  // namespace quellix::ui
