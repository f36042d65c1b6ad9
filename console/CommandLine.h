#pragma once
// The console program's command line: options begin with '/' or '-', in any
// letter case.
#include <string>
#include <vector>

namespace quellix::console {

struct CommandLine {
    bool remove = false;  // /remove: remove what the scan found
    bool quiet = false;   // /quiet: nothing on standard output
    bool usage = false;   // /?: the usage and the exit statuses, nothing else
    bool log = false;     // /log FILE
    std::string logFile;
};

// The arguments after the program's name. False on a bad command line, with
// error saying what is wrong in one line; out is then not to be used.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

}  // namespace quellix::console
