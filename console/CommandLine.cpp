#include "CommandLine.h"

#include "Ascii.h"

namespace quellix::console {
namespace {

bool IsOptionText(const std::string& arg) { return arg.size() > 1 && (arg[0] == '/' || arg[0] == '-'); }

// The option's name in small ASCII letters, without its '/' or '-': a
// fullwidth or other look-alike letter is not folded and so never names an
// option.
std::string OptionName(const std::string& arg) {
    return AsciiLowered(arg.substr(1));
}

bool IsKnownOption(const std::string& arg) {
    if (!IsOptionText(arg)) return false;
    const std::string name = OptionName(arg);
    return name == "remove" || name == "quiet" || name == "log" || name == "json" || name == "version" ||
           name == "summary" || name == "?";
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

bool IsDeviceName(const std::string& path) {
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) return true;
    // The last part of the path, up to its first dot; Windows also drops
    // blanks before it ("nul .log" is NUL).
    std::string name = path;
    if (!name.empty() && name.back() == ':') name.pop_back();  // "NUL:" is NUL
    const size_t slash = name.find_last_of("\\/:");
    std::string base = name.substr(slash == std::string::npos ? 0 : slash + 1);
    base = base.substr(0, base.find('.'));
    const size_t end = base.find_last_not_of(' ');
    base = AsciiLowered(end == std::string::npos ? std::string() : base.substr(0, end + 1));
    if (base == "nul" || base == "con" || base == "prn" || base == "aux" || base == "conin$" || base == "conout$")
        return true;
    return base.size() == 4 && (base.rfind("com", 0) == 0 || base.rfind("lpt", 0) == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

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
        } else if (name == "json") {
            out.json = true;
        } else if (name == "?") {
            out.usage = true;
        } else if (name == "version") {
            out.version = true;
        } else if (name == "summary") {
            if (out.summary) {
                error = arg + " given twice";
                return false;
            }
            if (i + 1 >= args.size() || IsBlank(args[i + 1]) || IsKnownOption(args[i + 1])) {
                error = arg + " needs a log file or folder";
                return false;
            }
            const std::string& path = args[++i];
            if (IsDeviceName(path)) {
                error = arg + " " + path + " names a device, not a file or folder";
                return false;
            }
            out.summary = true;
            out.summaryPath = path;
        } else if (name == "log") {
            if (out.log) {
                error = arg + " given twice";
                return false;
            }
            // "/log /quiet" forgot the file: an option of ours is never taken
            // as the file's name.
            if (i + 1 >= args.size() || IsBlank(args[i + 1]) || IsKnownOption(args[i + 1])) {
                error = arg + " needs a file name";
                return false;
            }
            const std::string& file = args[++i];
            if (IsDeviceName(file)) {
                error = arg + " " + file + " names a device, not a file";
                return false;
            }
            out.log = true;
            out.logFile = file;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // A summary only reads: nothing to remove, log or give as a run's document.
    if (out.summary && (out.remove || out.log || out.json)) {
        error = "/summary goes with no /remove, /log or /json";
        return false;
    }
    return true;
}

std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
    std::vector<std::wstring> args;
    size_t i = 0;
    const size_t n = line.size();
    const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };

    // The program's name: quotes only group, backslashes are plain.
    std::wstring name;
    bool quoted = false;
    for (; i < n; ++i) {
        const wchar_t c = line[i];
        if (c == L'"') {
            quoted = !quoted;
        } else if (!quoted && blank(c)) {
            break;
        } else {
            name += c;
        }
    }
    args.push_back(name);

    for (;;) {
        while (i < n && blank(line[i])) ++i;
        if (i >= n) break;
        std::wstring arg;
        quoted = false;
        while (i < n && (quoted || !blank(line[i]))) {
            size_t slashes = 0;
            while (i < n && line[i] == L'\\') {
                ++slashes;
                ++i;
            }
            if (i < n && line[i] == L'"') {
                arg.append(slashes / 2, L'\\');
                if (slashes % 2) {
                    arg += L'"';
                    ++i;
                } else if (quoted && i + 1 < n && line[i + 1] == L'"') {
                    // "" inside quotes: a quote, and the quotes end (as
                    // msvcrt.dll has it, the runtime the program used).
                    arg += L'"';
                    quoted = false;
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg.append(slashes, L'\\');
                if (i < n && (quoted || !blank(line[i]))) arg += line[i++];
            }
        }
        args.push_back(arg);
    }
    return args;
}

}  // namespace quellix::console
