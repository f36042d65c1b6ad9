// Reads the import table of 32-bit Windows executables and fails on anything
// that would keep them from starting, or from working, on Windows 98 Second
// Edition with no extra runtime installed.
//
//   import_check --lists DIR [--allow FILE]... [--dlls FILE] [--run-time FILE] EXE...
//
// The rule, per imported function (static and delay-loaded imports alike):
//  1. Its DLL must have an export list DIR/<dll>.txt. A DLL without one is
//     either not shipped with Windows 98 SE (psapi.dll) or not to be bound at
//     load time (hhctrl.ocx): such DLLs are loaded with LoadLibrary at run
//     time, after a check of the platform.
//  2. It must be imported by name, and the name must be in that list.
//  3. It must not be a 9x stub: a function 98 exports but which only fails
//     there. Stubs are the names in DIR/stubs.txt, and every W function that
//     has an A twin in the same DLL, except those in DIR/wide-works.txt (the
//     few W functions 98 really implements).
//  4. A stub passes only when an allowlist FILE lists it with the reason it
//     is safe, normally "called only on the NT family, after a platform
//     check", or "the runtime falls back when it fails". An entry without a
//     reason is an error.
// With --dlls, only the DLLs that FILE lists (one a line) may be bound at load
// time at all; any other imported DLL is printed as "FAIL dll: ...". Those are
// the DLLs that Windows always takes from the system directory; a DLL outside
// them would be looked up in the program's folder first, where a planted copy
// runs before the program does.
// With --run-time, the functions that FILE declares must not be imported at
// all. FILE is the programs' list of run-time imports, one
// X(where, "dll", Function, result, (parameters)) a line: the program binds
// them by name at run time, because some Windows it runs on lacks them (NT 4
// has no Toolhelp32) or because their DLL must come from the system
// directory; an import would keep it from starting there, or let a planted
// copy run. Each is printed as "FAIL dll!Function: imported, ...".
// Besides, the image must be a PE32 for i386 whose subsystem version is at
// most 4.10: Windows 98 refuses to start anything asking for more.
//
// Every offending import is printed as "FAIL dll!Function: reason"; the exit
// status is 0 when an executable has none, 1 when it has some, 2 when a file
// cannot be read.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Under Wine a Unix path such as /work/x is only found while the current
// drive maps /; name the drive so the path does not depend on it.
std::string WinePath(const std::string& path) {
    return !path.empty() && path[0] == '/' ? "Z:" + path : path;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(WinePath(path), std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Lines without comments ('#' to the end) and surrounding blanks.
std::vector<std::string> ReadLines(const std::string& path, bool* ok) {
    std::vector<std::string> lines;
    std::ifstream in(WinePath(path));
    *ok = static_cast<bool>(in);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const auto last = line.find_last_not_of(" \t\r");
        lines.push_back(line.substr(first, last - first + 1));
    }
    return lines;
}

struct Import {
    std::string dll;       // lower case, as in the table ("kernel32.dll")
    std::string name;      // empty when imported by ordinal
    unsigned ordinal = 0;
    bool delayed = false;
};

struct Image {
    std::vector<Import> imports;
    unsigned subsystemMajor = 0;
    unsigned subsystemMinor = 0;
};

class PeReader {
public:
    explicit PeReader(const std::vector<uint8_t>& bytes) : b_(bytes) {}

    bool Read(Image* image, std::string* error) {
        if (U16(0) != 0x5A4D) return Fail(error, "not an MZ executable");
        const uint32_t pe = U32(0x3C);
        if (U32(pe) != 0x00004550) return Fail(error, "no PE signature");
        const uint32_t file = pe + 4;
        if (U16(file) != 0x014C) return Fail(error, "not built for i386");
        const unsigned sections = U16(file + 2);
        const uint32_t optional = file + 20;
        const uint32_t optionalSize = U16(file + 16);
        if (U16(optional) != 0x10B) return Fail(error, "not a PE32 image");
        image->subsystemMajor = U16(optional + 48);
        image->subsystemMinor = U16(optional + 50);
        const uint32_t directories = U32(optional + 92);
        uint32_t section = optional + optionalSize;
        for (unsigned i = 0; i < sections; ++i, section += 40)
            sections_.push_back({U32(section + 12), std::max(U32(section + 8), U32(section + 16)),
                                 U32(section + 20)});
        if (!ok_) return Fail(error, "truncated headers");
        if (directories > 1) ReadImports(U32(optional + 104), false, image);
        if (directories > 13) ReadDelayImports(U32(optional + 96 + 13 * 8), image);
        if (!ok_) return Fail(error, "import table points outside the file");
        return true;
    }

private:
    struct Section { uint32_t rva, size, raw; };

    static bool Fail(std::string* error, const char* what) { *error = what; return false; }

    uint32_t U8(uint32_t at) { if (at >= b_.size()) { ok_ = false; return 0; } return b_[at]; }
    uint32_t U16(uint32_t at) { return U8(at) | U8(at + 1) << 8; }
    uint32_t U32(uint32_t at) { return U16(at) | U16(at + 2) << 16; }

    uint32_t Offset(uint32_t rva) {
        for (const Section& s : sections_)
            if (rva >= s.rva && rva < s.rva + s.size) return rva - s.rva + s.raw;
        ok_ = false;
        return 0;
    }

    std::string String(uint32_t rva) {
        std::string s;
        for (uint32_t at = Offset(rva); ok_ && U8(at) != 0 && s.size() < 512; ++at)
            s += static_cast<char>(U8(at));
        return s;
    }

    // The thunks of one DLL: RVA of the array of 32-bit lookup entries.
    void ReadThunks(const std::string& dll, uint32_t thunks, bool delayed, Image* image) {
        for (uint32_t at = Offset(thunks); ok_; at += 4) {
            const uint32_t entry = U32(at);
            if (entry == 0) break;
            Import imp{dll, "", 0, delayed};
            if (entry & 0x80000000u) imp.ordinal = entry & 0xFFFF;
            else imp.name = String(entry + 2);  // skip the hint
            image->imports.push_back(imp);
        }
    }

    void ReadImports(uint32_t table, bool delayed, Image* image) {
        if (table == 0) return;
        for (uint32_t at = Offset(table); ok_; at += 20) {
            const uint32_t lookup = U32(at), nameRva = U32(at + 12), iat = U32(at + 16);
            if (lookup == 0 && nameRva == 0 && iat == 0) break;
            ReadThunks(Lower(String(nameRva)), lookup ? lookup : iat, delayed, image);
        }
    }

    // Delay-load descriptors: attributes, name, module handle, IAT, INT, ...
    // Attribute bit 0 clear means the old form holding addresses, not RVAs.
    void ReadDelayImports(uint32_t table, Image* image) {
        if (table == 0) return;
        for (uint32_t at = Offset(table); ok_; at += 32) {
            const uint32_t attributes = U32(at), nameRva = U32(at + 4), names = U32(at + 16);
            if (nameRva == 0) break;
            const uint32_t base = (attributes & 1) ? 0 : imageBaseFromHeaders();
            ReadThunks(Lower(String(nameRva - base)), names - base, true, image);
        }
    }

    uint32_t imageBaseFromHeaders() { return U32(U32(0x3C) + 24 + 28); }

    const std::vector<uint8_t>& b_;
    std::vector<Section> sections_;
    bool ok_ = true;
};

struct Rules {
    std::map<std::string, std::set<std::string>> exports;  // "kernel32.dll" -> names
    std::set<std::string> stubs;                           // "kernel32.dll!Name"
    std::set<std::string> wideWorks;
    std::map<std::string, std::string> allowed;            // key -> reason
    bool limitDlls = false;
    std::set<std::string> loadTimeDlls;                    // "kernel32.dll", with --dlls
    std::set<std::string> runTime;                         // keys, with --run-time

    static std::string Key(const std::string& dll, const std::string& name) {
        return dll + "!" + name;
    }

    // "kernel32!Name" as written in the lists -> "kernel32.dll!Name".
    static bool ParseKey(const std::string& text, std::string* key) {
        const auto bang = text.find('!');
        if (bang == std::string::npos || bang == 0 || bang + 1 == text.size()) return false;
        std::string dll = Lower(text.substr(0, bang));
        if (dll.find('.') == std::string::npos) dll += ".dll";
        *key = Key(dll, text.substr(bang + 1));
        return true;
    }

    bool IsStub(const std::string& dll, const std::string& name) const {
        const std::string key = Key(dll, name);
        if (stubs.count(key)) return true;
        if (wideWorks.count(key) || name.size() < 2 || name.back() != 'W') return false;
        const auto list = exports.find(dll);
        return list != exports.end() && list->second.count(name.substr(0, name.size() - 1) + "A");
    }
};

bool LoadKeyList(const std::string& path, std::set<std::string>* out, std::string* error) {
    bool ok = false;
    for (const std::string& line : ReadLines(path, &ok)) {
        std::string key;
        if (!Rules::ParseKey(line.substr(0, line.find_first_of(" \t")), &key)) {
            *error = path + ": not dll!Function: " + line;
            return false;
        }
        out->insert(key);
    }
    if (!ok) *error = "cannot read " + path;
    return ok;
}

// "dll!Function reason" lines into key -> reason.
bool LoadReasons(const std::string& path, const char* what, std::map<std::string, std::string>* out,
                 std::string* error) {
    bool ok = false;
    for (const std::string& line : ReadLines(path, &ok)) {
        const auto gap = line.find_first_of(" \t");
        std::string key;
        if (gap == std::string::npos || !Rules::ParseKey(line.substr(0, gap), &key)) {
            *error = path + ": each entry needs dll!Function and the reason " + what + ": " + line;
            return false;
        }
        (*out)[key] = line.substr(line.find_first_not_of(" \t", gap));
    }
    if (!ok) *error = "cannot read " + path;
    return ok;
}

// The entries X(where, "dll", Function, ...) of the list of run-time imports.
bool LoadRunTimeList(const std::string& path, Rules* rules, std::string* error) {
    std::ifstream in(WinePath(path));
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        const auto open = line.find_first_not_of(" \t");
        if (open == std::string::npos || line.compare(open, 2, "X(") != 0) continue;
        const auto quote = line.find('"', open);
        const auto endQuote = quote == std::string::npos ? quote : line.find('"', quote + 1);
        const auto comma = endQuote == std::string::npos ? endQuote : line.find(',', endQuote);
        const auto nameEnd = comma == std::string::npos ? comma : line.find(',', comma + 1);
        if (nameEnd == std::string::npos) {
            *error = path + ": not X(where, \"dll\", Function, ...): " + line;
            return false;
        }
        std::string name = line.substr(comma + 1, nameEnd - comma - 1);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        std::string key;
        if (!Rules::ParseKey(line.substr(quote + 1, endQuote - quote - 1) + "!" + name, &key)) {
            *error = path + ": not X(where, \"dll\", Function, ...): " + line;
            return false;
        }
        rules->runTime.insert(key);
    }
    if (rules->runTime.empty()) {
        *error = path + ": declares no function";
        return false;
    }
    return true;
}

bool LoadAllowlist(const std::string& allowFile, Rules* rules, std::string* error) {
    return LoadReasons(allowFile, "it is safe", &rules->allowed, error);
}

bool LoadDllList(const std::string& path, Rules* rules, std::string* error) {
    bool ok = false;
    for (const std::string& line : ReadLines(path, &ok)) {
        std::string dll = Lower(line);
        if (dll.find_first_of(" \t!") != std::string::npos) {
            *error = path + ": one DLL name a line: " + line;
            return false;
        }
        if (dll.find('.') == std::string::npos) dll += ".dll";
        rules->loadTimeDlls.insert(dll);
    }
    if (!ok) *error = "cannot read " + path;
    rules->limitDlls = true;
    return ok;
}

bool LoadRules(const std::string& dir, const std::vector<std::string>& allowFiles, const std::string& dllFile,
               const std::string& runTimeFile, Rules* rules, std::string* error) {
    WIN32_FIND_DATAA found;
    const std::string base = WinePath(dir) + "\\";
    HANDLE find = FindFirstFileA((base + "*.txt").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) { *error = "no lists in " + dir; return false; }
    do {
        const std::string file = Lower(found.cFileName);
        if (file == "stubs.txt" || file == "wide-works.txt") continue;
        bool ok = false;
        const auto names = ReadLines(base + found.cFileName, &ok);
        rules->exports[file.substr(0, file.size() - 4) + ".dll"].insert(names.begin(), names.end());
    } while (FindNextFileA(find, &found));
    FindClose(find);
    if (!LoadKeyList(dir + "/stubs.txt", &rules->stubs, error) ||
        !LoadKeyList(dir + "/wide-works.txt", &rules->wideWorks, error))
        return false;
    for (const std::string& file : allowFiles)
        if (!LoadAllowlist(file, rules, error)) return false;
    if (!runTimeFile.empty() && !LoadRunTimeList(runTimeFile, rules, error))
        return false;
    return dllFile.empty() || LoadDllList(dllFile, rules, error);
}

// The reason an import keeps the program from running on 98, or "" if none.
std::string Problem(const Rules& rules, const Import& imp) {
    const auto list = rules.exports.find(imp.dll);
    if (list == rules.exports.end())
        return "Windows 98 SE has no " + imp.dll +
               " to bind at load time; load it with LoadLibrary after a platform check";
    if (imp.name.empty())
        return "imported by ordinal " + std::to_string(imp.ordinal) + ", which cannot be checked";
    if (!list->second.count(imp.name)) return "Windows 98 SE does not export it";
    if (rules.runTime.count(Rules::Key(imp.dll, imp.name)))
        return "imported, but the program binds it by name at run time (its list of run-time imports)";
    if (rules.IsStub(imp.dll, imp.name) && !rules.allowed.count(Rules::Key(imp.dll, imp.name)))
        return "exported by Windows 98 SE only as a stub that fails; list it in the allowlist "
               "with the reason it is never called there, or use another function";
    return "";
}

int CheckImage(const Rules& rules, const std::string& path, std::set<std::string>* usedAllowed) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, &bytes)) {
        std::printf("ERROR %s: cannot read\n", path.c_str());
        return 2;
    }
    Image image;
    std::string error;
    if (!PeReader(bytes).Read(&image, &error)) {
        std::printf("ERROR %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    std::set<std::string> dlls;
    int failures = 0;
    if (image.subsystemMajor > 4 || (image.subsystemMajor == 4 && image.subsystemMinor > 10)) {
        std::printf("FAIL %s: subsystem version %u.%u; Windows 98 starts nothing above 4.10\n",
                    path.c_str(), image.subsystemMajor, image.subsystemMinor);
        ++failures;
    }
    for (const Import& imp : image.imports) {
        dlls.insert(imp.dll);
        const std::string label =
            imp.dll + "!" + (imp.name.empty() ? "#" + std::to_string(imp.ordinal) : imp.name);
        const std::string problem = Problem(rules, imp);
        if (!problem.empty()) {
            std::printf("FAIL %s%s: %s\n", label.c_str(), imp.delayed ? " (delay-loaded)" : "",
                        problem.c_str());
            ++failures;
        } else if (rules.IsStub(imp.dll, imp.name)) {
            usedAllowed->insert(Rules::Key(imp.dll, imp.name));
            std::printf("allowed stub %s: %s\n", label.c_str(),
                        rules.allowed.at(Rules::Key(imp.dll, imp.name)).c_str());
        }
    }
    if (rules.limitDlls)
        for (const std::string& dll : dlls)
            if (!rules.loadTimeDlls.count(dll)) {
                std::printf("FAIL %s: imported, so Windows may take it from the program's folder; "
                            "load it by full path from the system directory when first needed\n",
                            dll.c_str());
                ++failures;
            }
    std::printf("%s: %zu imports from %zu DLLs, %d faults\n", path.c_str(),
                image.imports.size(), dlls.size(), failures);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string lists;
    std::vector<std::string> allow;
    std::string dlls, runTime;
    std::vector<std::string> images;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lists" && i + 1 < argc) lists = argv[++i];
        else if (arg == "--allow" && i + 1 < argc) allow.push_back(argv[++i]);
        else if (arg == "--dlls" && i + 1 < argc) dlls = argv[++i];
        else if (arg == "--run-time" && i + 1 < argc) runTime = argv[++i];
        else images.push_back(arg);
    }
    if (lists.empty() || images.empty()) {
        std::fprintf(stderr, "usage: import_check --lists DIR [--allow FILE]... [--dlls FILE] [--run-time FILE] EXE...\n");
        return 2;
    }
    Rules rules;
    std::string error;
    if (!LoadRules(lists, allow, dlls, runTime, &rules, &error)) {
        std::printf("ERROR %s\n", error.c_str());
        return 2;
    }
    int status = 0;
    std::set<std::string> usedAllowed;
    for (const std::string& image : images) status = std::max(status, CheckImage(rules, image, &usedAllowed));
    for (const auto& entry : rules.allowed)
        if (!usedAllowed.count(entry.first))
            std::printf("note: allowlist entry %s is not an imported stub\n", entry.first.c_str());
    return status;
}
