#pragma once
// The program's look, defined once for its three windows: colours, the form
// font, the link font and the kind of flat button that takes the focus.
#include "Control.h"
#include "FlatButton.h"

namespace quellix::look {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kGreen = RGB(0, 128, 0);
inline constexpr COLORREF kAzure = RGB(0, 128, 255);
inline constexpr COLORREF kNavy = RGB(0, 0, 128);
inline constexpr COLORREF kTitleBlue = RGB(0, 64, 128);

inline const ui::Font kFormFont{"MS Sans Serif", -11};
inline const ui::Font kBoldFont = ui::Bold(kFormFont);
inline const ui::Font kLinkFont{"MS Sans Serif", -11, false, false, true, kBlue};

// The dialog buttons: black border, and they take the focus.
inline const ui::FlatButtonOptions kDialogButton{.takesFocus = true, .border = kBlack};

}  // namespace quellix::look
