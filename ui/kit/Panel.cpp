/*
 * Fills a container with its background and, when the bevel option is set, draws a raised edge
 * over it.
 */
#include "Panel.h"

#include "Form.h"

namespace quellix::ui {

Panel::Panel(Form& owner, const CreateArgs& args, const PanelOptions& options)
    : Control(owner, ContainerArgs(args)), bevel_(options.bevel) {}

void Panel::OnPaint(HDC dc, const RECT& client) {
    FillBackground(dc, client);
    if (bevel_) {
        RECT r = client;
        DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
    }
}

}  // namespace quellix::ui
