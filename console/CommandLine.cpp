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

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The part of a path after "\\.\", "\\?\" or "\??\" (either slash), or
// nothing when the path does not begin with one. found says whether it did,
// and dot whether it was "\\.\".
std::string AfterDevicePrefix(const std::string& path, bool& found, bool& dot) {
    found = path.size() >= 4 && IsSeparator(path[3]) &&
            ((IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '.' || path[2] == '?')) ||
             (IsSeparator(path[0]) && path[1] == '?' && path[2] == '?'));
    dot = found && path[2] == '.';
    return found ? path.substr(4) : std::string();
}

// The first part of rest, up to its first separator.
std::string FirstPart(const std::string& rest) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    return rest.substr(0, end);
}

// Whether rest, after a separator that ends first, still names something.
bool SomethingAfter(const std::string& rest, const std::string& first) {
    return rest.size() > first.size() + 1 && IsSeparator(rest[first.size()]);
}

// "\\SERVER\pipe\..." and "\\SERVER\mailslot\..." are a pipe or a
// mailslot on that machine (the local one as "localhost" or its address), not
// a file on a share. rest starts at SERVER.
bool NamesPipeOnServer(const std::string& rest) {
    const std::string server = FirstPart(rest);
    if (server.empty() || !SomethingAfter(rest, server)) return false;
    const std::string share = AsciiLowered(FirstPart(rest.substr(server.size() + 1)));
    return share == "pipe" || share == "mailslot";
}

// Behind "\\?\" or "\??\" only a drive's path, a share's path or a path on
// a volume named by its GUID is a file; the rest is the object namespace:
// pipes, GLOBALROOT, physical drives, volumes and drives themselves, devices.
bool NamesFileInObjectNamespace(const std::string& rest) {
    const std::string first = FirstPart(rest);
    const std::string lowered = AsciiLowered(first);
    if (first.size() == 2 && first[1] == ':' && ((first[0] | 0x20) >= 'a' && (first[0] | 0x20) <= 'z'))
        return SomethingAfter(rest, first);
    if (lowered == "unc") return SomethingAfter(rest, first) && !NamesPipeOnServer(rest.substr(4));
    if (lowered.rfind("volume{", 0) == 0 && lowered.back() == '}') return SomethingAfter(rest, first);
    return false;
}

// COM1..COM9 and LPT1..LPT9, and with the superscript digits (UTF-8 here)
// that Windows reads as 1, 2 and 3.
bool IsPortName(const std::string& base) {
    if (base.rfind("com", 0) != 0 && base.rfind("lpt", 0) != 0) return false;
    const std::string digit = base.substr(3);
    if (digit.size() == 1) return digit[0] >= '1' && digit[0] <= '9';
    // U+00B9, U+00B2, U+00B3
    return digit == "\xc2\xb9" || digit == "\xc2\xb2" || digit == "\xc2\xb3";
}

}  // namespace

bool IsDeviceName(const std::string& path) {
    bool prefixed = false, dot = false;
    const std::string rest = AfterDevicePrefix(path, prefixed, dot);
    if (prefixed && (dot || !NamesFileInObjectNamespace(rest))) return true;
    if (!prefixed && path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
        NamesPipeOnServer(path.substr(2)))
        return true;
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
    return IsPortName(base);
}

std::string Echoed(const std::string& arg) {
    static const char digits[] = "0123456789abcdef";
    std::string shown;
    for (size_t i = 0; i < arg.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(arg[i]);
        unsigned code = c;
        // U+0080..U+009F, the C1 controls, are two bytes in UTF-8.
        if (c == 0xc2 && i + 1 < arg.size() && (static_cast<unsigned char>(arg[i + 1]) & 0xe0) == 0x80)
            code = static_cast<unsigned char>(arg[++i]);
        else if (c >= 0x20 && c != 0x7f) {
            shown += arg[i];
            continue;
        }
        shown += "\\x";
        shown += digits[code >> 4];
        shown += digits[code & 15];
    }
    return shown;
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    out = CommandLine();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsOptionText(arg)) {
            error = arg.empty() ? "unexpected empty argument" : "unexpected argument " + Echoed(arg);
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
                error = arg + " " + Echoed(path) + " names a device, not a file or folder";
                return false;
            }
            out.summary = true;
            out.summaryPath = path;
        } else if (name == "log") {
            if (out.log) {
                error = Echoed(arg) + " given twice";
                return false;
            }
            // "/log /quiet" forgot the file: an option of ours is never taken
            // as the file's name.
            if (i + 1 >= args.size() || IsBlank(args[i + 1]) || IsKnownOption(args[i + 1])) {
                error = Echoed(arg) + " needs a file name";
                return false;
            }
            const std::string& file = args[++i];
            if (IsDeviceName(file)) {
                error = Echoed(arg) + " " + Echoed(file) + " names a device, not a file";
                return false;
            }
            out.log = true;
            out.logFile = file;
        } else {
            error = "unknown option " + Echoed(arg);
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
