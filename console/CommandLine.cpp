#include "CommandLine.h"

#include "Ascii.h"

namespace quellix::console {
namespace {

bool IsOptionText(const std::string& arg) { return arg.size() > 1 && (arg[0] == '/' || arg[0] == '-'); }

// The option's name in small ASCII letters, without its '/' or '-'.
std::string OptionName(const std::string& arg) {
    return AsciiLowered(arg.substr(1));
}

bool IsKnownOption(const std::string& arg) {
    if (!IsOptionText(arg)) return false;
    const std::string name = OptionName(arg);
    return name == "remove" || name == "quiet" || name == "log" || name == "?";
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    out = CommandLine();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsOptionText(arg)) {
            error = arg.empty() ? "unexpected empty argument" : "unexpected argument " + arg;
            return false;
        }
        const std::string name = OptionName(arg);
        if (name == "remove") {
            out.remove = true;
        } else if (name == "quiet") {
            out.quiet = true;
        } else if (name == "?") {
            out.usage = true;
        } else if (name == "log") {
            if (out.log) {
                error = arg + " given twice";
                return false;
            }
            // "/log /quiet" forgot the file: an option of ours is never taken
            // as the file's name.
            if (i + 1 >= args.size() || args[i + 1].empty() || IsKnownOption(args[i + 1])) {
                error = arg + " needs a file name";
                return false;
            }
            out.log = true;
            out.logFile = args[++i];
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace quellix::console
