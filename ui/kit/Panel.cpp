#include "Panel.h"

#include "Form.h"

namespace quellix::ui {

namespace {
CreateArgs PanelArgs(CreateArgs args) {
    args.style |= WS_CLIPCHILDREN;
    // Tab and the dialog keys reach the controls inside.
    args.exStyle |= WS_EX_CONTROLPARENT;
    return args;
}
}  // namespace

Panel::Panel(Form& owner, const CreateArgs& args, const PanelOptions& options)
    : Control(owner, PanelArgs(args)), bevel_(options.bevel) {}

void Panel::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    if (bevel_) {
        RECT r = client;
        DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
    }
}

}  // namespace quellix::ui
