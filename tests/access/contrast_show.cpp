// Shows the program's three windows side by side over a scripted infection,
// with the high-contrast mode on or off through its seam, for the
// screenshots of contrast.sh: contrast_show on|off. Runs until the main
// window is closed.
#include <windows.h>

#include <cstring>

#include "Application.h"
#include "Contrast.h"
#include "Debug.h"
#include "FakeProbe.h"
#include "Main.h"
#include "Options.h"
#include "TraceSignatures.h"
#include "Traces.h"

namespace ui = quellix::ui;

int main(int argc, char** argv) {
    const bool on = argc > 1 && std::strcmp(argv[1], "on") == 0;
    ui::App().Initialize();
    ui::SetHighContrastQuery([on] { return on; });
    quellix::testing::FakeProbe probe;
    probe.Infect();
    quellix::MainServices services{.computerName = [] { return std::string("HOST"); },
                                   .userName = [] { return std::string("user"); },
                                   .localAddress = [] { return std::string("10.0.0.1"); },
                                   .fileVersion = [](const std::string&) { return std::string("0.4.2.11"); }};
    auto& main = ui::App().CreateForm<quellix::Tfrm_Main>(probe, services);
    // A removed row and a found one side by side, and the dialogs' other states.
    main.ShowSignature(quellix::testing::With(quellix::testing::AllFound(), {{quellix::kPolicyRunCsrcsTrace, '2'}}));
    // The manual removal window, by its gesture on the verdict picture.
    main.img_IndicatorMouseUp(ui::MouseEvent{.button = ui::MouseButton::Right, .shift = true, .ctrl = true});
    ui::Form& debug = *quellix::frm_Debug;
    auto options = ui::Form::New<quellix::Tfrm_Options>(quellix::SettingsPlace{"C:\\nowhere\\Quellix.ini", ""});
    options->chk_LoadWindows->SetChecked(true);
    options->ShowForm();
    SetWindowPos(options->Handle(), nullptr, 0, 470, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(debug.Handle(), nullptr, 690, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Shown last, the main window is the active one: its first link has the focus.
    main.ShowForm();
    SetWindowPos(main.Handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ui::App().Run();
    return 0;
}
