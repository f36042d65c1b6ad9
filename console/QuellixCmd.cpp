// The console program's entry: the command line over the engine and the
// Windows services, for scripts and fleet tools. No window, no box, no
// prompt; reads no settings and no environment.
#include "ConsoleRun.h"
#include "WindowsConsole.h"
#include "WindowsHostProbe.h"

// The arguments are read from the command line itself; the runtime's own
// split would otherwise look up every argument with a '*' as a wildcard.
extern "C" {
int _dowildcard = 0;
}

int main() {
    using namespace quellix;
    console::SuppressSystemBoxes();
    WindowsHostProbe probe;
    console::WindowsConsole system;
    return static_cast<int>(console::RunConsole(console::CommandLineArguments(), probe, system));
}
