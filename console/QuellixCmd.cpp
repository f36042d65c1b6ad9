// The console program's entry: the command line over the engine and the
// Windows services, for scripts and fleet tools. No window, no box, no
// prompt; reads no settings and no environment.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ConsoleRun.h"
#include "WindowsConsole.h"
#include "WindowsHostProbe.h"

// The MinGW runtime would otherwise expand wildcards in the arguments: a log
// file named with a '*' must stay what the script wrote.
extern "C" {
int _dowildcard = 0;
}

int main(int argc, char** argv) {
    using namespace quellix;
    console::SuppressSystemBoxes();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    WindowsHostProbe probe;
    console::WindowsConsole system;
    const console::ExitStatus status = console::RunConsole(args, probe, system);
    std::fflush(stdout);
    return static_cast<int>(status);
}
