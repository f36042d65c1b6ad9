// The program entry: the application object, the main window over the
// Windows services, the message loop. No command line is read; the one
// variable of the environment looked at is the benchmark's, below.
#include <windows.h>

#include <functional>
#include <string>

#include "Accessible.h"
#include "Application.h"
#include "conHTMLHelp.h"
#include "Elevation.h"
#include "EventLog.h"
#include "HelpRequest.h"
#include "Main.h"
#include "Restart.h"
#include "Service.h"
#include "Settings.h"
#include "Texts.h"
#include "Wait.h"
#include "WindowsHostProbe.h"

namespace {
// For ./quellix bench only: QUELLIX_BENCH_READY names an event the bench
// made, set once the window shows its rows, so the bench waits for what a
// user waits for without looking into the process. A normal start has no
// such variable, and nothing is opened or made.
std::function<void()> BenchReadySignal() {
    char name[64];
    const DWORD length = GetEnvironmentVariableA("QUELLIX_BENCH_READY", name, sizeof name);
    if (length == 0 || length >= sizeof name) return {};
    std::string event(name, length);
    return [event] {
        if (HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, event.c_str())) {
            SetEvent(ready);
            CloseHandle(ready);
        }
    };
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace quellix;
    // The program's texts, before any window is made.
    texts::UseProgramLanguage();
    // The help bridge takes the application's help event before anything
    // else runs, and gives it back after the loop.
    auto* help = new TconHTMLHelp([] { return ui::App().MainFormHandle(); },
                                  [] { return ui::App().HelpFile(); });
    ui::App().SetOnHelp([help](uint16_t command, int32_t data) { return help->HandleHelp(command, data); });
    ui::App().Initialize();
    // What a screen reader calls the controls' default actions.
    ui::SetActionNames({.press = texts::kActionPress, .open = texts::kActionOpen, .check = texts::kActionCheck,
                        .uncheck = texts::kActionUncheck});
    // The removal's pause runs the application's own loop step, with its
    // keyboard handling, rather than a bare peek-and-dispatch.
    SetMessagePump([] { ui::App().ProcessMessages(); });

    WindowsHostProbe probe;
    MainServices services{
        .computerName = GetComputerNameText,
        .userName = GetUserNameText,
        .localAddress = GetLocalIPAddress,
        .fileVersion = GetFileVersionText,
        .loadAutoExitSettings = [] { return LoadAutoExitSettings(); },
        // The second copy says so and ends before any window shows. The
        // caption names the program file (the guard's name) as it reads.
        .onSecondCopy =
            [](const std::string&) {
                ui::App().MessageBox(
                    ui::Text{texts::kSecondCopyText},
                    ui::Joined(ui::Text{texts::kSecondCopyCaption}, ui::App().FileNameText(true)),
                    MB_ICONERROR | MB_OK);
                ExitProcess(0);
            },
        .runsWithoutAdministratorRights = RunsWithoutAdministratorRights,
        .startAsAdministrator = [](const std::string& path,
                                   HWND owner) { return StartAsAdministrator(path, owner); },
        .onShown = BenchReadySignal(),
        .openHelp = RequestHelpTopic,
        .removalDone = [](const std::string& before,
                          const std::string& after) { ReportWindowRemovalEvent(before, after); },
        .startOnceAtNextLogon = [] { WriteRunOnceValue(ui::App().ExeName()); },
        .restartWindows = RestartWindows,
    };
    ui::App().CreateForm<Tfrm_Main>(probe, services);
    ui::App().Run();
    ui::App().SetOnHelp(nullptr);
    delete help;
    return 0;
}
