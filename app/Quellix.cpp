// The program entry: the application object, the main window over the
// Windows services, the message loop. No command line is read.
#include <windows.h>

#include "Application.h"
#include "Main.h"
#include "Service.h"
#include "Settings.h"
#include "WindowsHostProbe.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace quellix;
    // The help bridge takes the application's help event here, before
    // anything else runs, and gives it back after the loop.
    ui::App().Initialize();

    WindowsHostProbe probe;
    MainServices services{
        .computerName = GetComputerNameText,
        .userName = GetUserNameText,
        .localAddress = GetLocalIPAddress,
        .fileVersion = GetFileVersionText,
        .loadAutoExitSettings =
            [](bool& enabled, int32_t& seconds) {
                const AutoExitSettings settings = LoadAutoExitSettings();
                enabled = settings.enabled;
                seconds = settings.time;
            },
    };
    ui::App().CreateForm<Tfrm_Main>(probe, services);
    ui::App().Run();
    return 0;
}
