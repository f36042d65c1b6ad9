#pragma once
// The console program's command line: options begin with '/' or '-', in any
// letter case. The arguments are UTF-8 here, whatever the system's code page:
// the entry reads them as UTF-16 on the NT family.
#include <string>
#include <vector>

namespace quellix::console {

struct CommandLine {
    bool remove = false;   // /remove: remove what the scan found
    bool quiet = false;    // /quiet: nothing on standard output
    bool json = false;     // /json: one JSON document instead of the text lines
    bool usage = false;    // /?: the usage and the exit statuses, nothing else
    bool version = false;  // /version: the version line, nothing else
    bool log = false;      // /log FILE
    std::string logFile;
    bool summary = false;  // /summary PATH: the fleet's logs, nothing scanned
    std::string summaryPath;
};

// The arguments after the program's name. False on a bad command line, with
// error saying what is wrong in one line; out is then not to be used.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// Whether path names a device rather than a file: NUL, CON, PRN, AUX, COM1-9,
// LPT1-9, COM and LPT with a superscript 1, 2 or 3 (and CONIN$, CONOUT$),
// with or without an extension or a folder; any \\.\ path; a path after
// \\?\ or \??\ that is not a drive's, a share's or a volume GUID's path to a file
// (a pipe, GLOBALROOT, a physical drive, a volume, a device); and a pipe or
// mailslot on any machine (\\SERVER\pipe\...). Windows opens these without
// complaint, and then the line goes nowhere, a write fails, or a pipe's
// server acts in the caller's name.
bool IsDeviceName(const std::string& path);

// An argument as an error may echo it: control characters (C0, DEL and the
// C1 controls) as \xNN, so that one error stays one line and no argument
// can print a line of its own.
std::string Echoed(const std::string& arg);

// Splits a command line as the C runtime of Windows does: blanks separate
// arguments outside double quotes, "" inside quotes is one quote that ends
// the quotes (msvcrt.dll's rule), and
// backslashes are literal unless they stand before a quote (2n of them give
// n and open or close the quotes, 2n+1 give n and a quote). The first
// argument, the program's name, ends at its first blank or closing quote
// with no backslash rule. Returns every argument, the name included.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line);


}  // namespace quellix::console
