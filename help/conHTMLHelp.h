// The bridge from the application's help requests to HTML Help.
//
// The widget layer raises a help event in WinHelp's commands (command,
// data); TconHTMLHelp answers it with one call of HtmlHelpA. It knows
// nothing of the widget layer: whoever
// installs it says where the owner window and the help file name come from.
//
// Installation (the entry does this, with the widget layer's application):
//   - one instance for the whole run, made before the application object is
//     initialised and before any window exists, and set as its help event:
//       auto* help = new quellix::TconHTMLHelp(
//           [] { return ui::App().MainFormHandle(); },  // the main window, also for dialogs
//           [] { return ui::App().HelpFile(); });       // the name the links set
//       ui::App().SetOnHelp([help](uint16_t c, int32_t d) { return help->HandleHelp(c, d); });
//       ui::App().Initialize();
//   - after the message loop has ended and before the application object
//     goes: clear the help event (so no handler remains), then free it:
//       ui::App().SetOnHelp(nullptr);
//       delete help;
// Each link calls what the entry handed its window (HelpTopics.h), which
// sets the help file name right before the request and asks for the topic:
//   ui::App().SetHelpFile(quellix::HelpFilePath());
//   ui::App().HelpContext(topic);
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace quellix {

// The shape of HtmlHelpA.
using HtmlHelpFunction = std::function<HWND(HWND owner, const char* file, UINT command, DWORD_PTR data)>;

// HtmlHelpA of hhctrl.ocx from the system directory, loaded at the first
// call and kept loaded. When it cannot be loaded the call does nothing and
// returns null.
HWND SystemHtmlHelp(HWND owner, const char* file, UINT command, DWORD_PTR data);

// The same, from a given file; for tests of the loading itself.
HWND HtmlHelpFrom(const std::string& libraryPath, HWND owner, const char* file, UINT command, DWORD_PTR data);

// The directory of the running executable (backslash kept) + "Quellix.chm",
// built afresh at each call.
std::string HelpFilePath();

class TconHTMLHelp {
public:
    TconHTMLHelp(std::function<HWND()> owner, std::function<std::string()> helpFile,
                 HtmlHelpFunction htmlHelp = SystemHtmlHelp);

    // The application's help event: always true.
    bool HandleHelp(uint16_t command, int32_t data);

private:
    std::function<HWND()> owner_;
    std::function<std::string()> helpFile_;
    HtmlHelpFunction htmlHelp_;
};

}  // namespace quellix
