#include "GroupBox.h"

#include "Form.h"

namespace quellix::ui {

GroupBox::GroupBox(Form& owner, const CreateArgs& args) : Control(owner, ContainerArgs(args)) {}

void GroupBox::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    HGDIOBJ old = SelectObject(dc, FontHandle());
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    // The frame runs through the middle of the caption's line.
    RECT frame = client;
    frame.top = tm.tmHeight / 2 - 1;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!Caption().bytes.empty()) {
        const SIZE size = TextExtent(dc, Caption());
        // The caption's gap in the frame: from 8 pixels in, 2 either side of the text.
        RECT text{Scaled(8), 0, Scaled(8) + size.cx + Scaled(4), size.cy};
        FillBackground(dc, text);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, TextColor());
        text.left += Scaled(2);
        DrawTextT(dc, Caption(), &text, DT_NOPREFIX | DT_SINGLELINE);
    }
    SelectObject(dc, old);
}

}  // namespace quellix::ui
