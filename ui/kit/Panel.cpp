/*
 * Paints a container and scrolls a column of children taller than its client area. The column's
 * height is kept at 96 dpi and scaled at each use, while the scroll offset is in device pixels.
 * Scroll bar, wheel and focus changes all go through ScrollTo, which clamps the offset and places
 * the children again only when it changed.
 */
#include "Panel.h"

#include <algorithm>

#include "Form.h"

namespace quellix::ui {

Panel::Panel(Form& owner, const CreateArgs& args, const PanelOptions& options)
    : Control(owner, ContainerArgs(args)), bevel_(options.bevel) {}

void Panel::SetContentHeight(int height) {
    contentHeight_ = height;
    UpdateScroll();
}

void Panel::DpiChanged() {
    Control::DpiChanged();
    UpdateScroll();
}

// Pixels of the column below the panel's client area.
int Panel::Overflow() const {
    if (!contentHeight_ || !Handle()) return 0;
    RECT client;
    GetClientRect(Handle(), &client);
    return std::max(0, Scaled(contentHeight_) - static_cast<int>(client.bottom));
}

void Panel::UpdateScroll() {
    if (!Handle()) return;
    const bool scrolls = contentHeight_ && Scaled(contentHeight_) > Height();
    ShowScrollBar(Handle(), SB_VERT, scrolls);
    RECT client;
    GetClientRect(Handle(), &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    // The range is inclusive: a 500 pixel column in a 300 pixel client gives 0 to 499 with a page
    // of 300, so the thumb stops at 200, the same limit as Overflow().
    info.nMax = scrolls ? Scaled(contentHeight_) - 1 : 0;
    info.nPage = static_cast<UINT>(client.bottom);
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
    // Clamps the old offset again, since a taller panel or shorter column may have lowered the
    // limit.
    ScrollTo(scrolled_);
}

void Panel::ScrollTo(int pixels) {
    const int to = std::clamp(pixels, 0, Overflow());
    if (Handle()) SetScrollPos(Handle(), SB_VERT, to, TRUE);
    if (to == scrolled_) return;
    scrolled_ = to;
    PlaceChildrenAgain();
    Invalidate();
}

void Panel::DescendantFocused(const Control& child, const Control& /*focused*/) {
    if (!Overflow()) return;
    RECT client;
    GetClientRect(Handle(), &client);
    // The stated place is relative to the column's top, so it compares directly with the offset
    // once scaled.
    const Place& place = child.StatedPlace();
    const int top = Scaled(place.top), bottom = Scaled(place.top + place.height);
    if (top < scrolled_)
        ScrollTo(top);
    else if (bottom > scrolled_ + client.bottom)
        ScrollTo(bottom - client.bottom);
}

LRESULT Panel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    const int line = Scaled(16);
    switch (msg) {
    case WM_VSCROLL: {
        RECT client;
        GetClientRect(Handle(), &client);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        // The message itself carries only 16 bits of the thumb position; this reads all 32.
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(Handle(), SB_VERT, &info);
        switch (LOWORD(wp)) {
        case SB_LINEUP: ScrollTo(scrolled_ - line); break;
        case SB_LINEDOWN: ScrollTo(scrolled_ + line); break;
        case SB_PAGEUP: ScrollTo(scrolled_ - client.bottom); break;
        case SB_PAGEDOWN: ScrollTo(scrolled_ + client.bottom); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(info.nTrackPos); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(Overflow()); break;
        default: break;
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (!Overflow()) break;
        // Small turns add up until a notch of 120: 50 three times makes 150, which scrolls three
        // lines up and leaves 30.
        wheel_ += GET_WHEEL_DELTA_WPARAM(wp);
        ScrollTo(scrolled_ - wheel_ / WHEEL_DELTA * 3 * line);
        wheel_ %= WHEEL_DELTA;
        return 0;
    case WM_SIZE:
        UpdateScroll();
        break;
    default:
        break;
    }
    return Control::WndProc(msg, wp, lp);
}

void Panel::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    if (bevel_) {
        RECT r = client;
        DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
    }
}

}  // namespace quellix::ui
