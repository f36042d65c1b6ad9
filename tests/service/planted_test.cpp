// DLLs planted beside a program and in its current directory, under the
// names of the DLLs the service loads when first needed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Service.h"
#include "ServiceTestSupport.h"

using namespace quellix;
using namespace quellix::testing;

namespace {

// ws2_32 is no DLL of the service's own, but wsock32 loads it: it must come
// from the system directory too, not from the program's folder.
const char* const kPlanted[] = {"psapi.dll", "version.dll", "wsock32.dll", "ws2_32.dll"};

std::string Upper(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

std::string SystemDirectory() {
    char system[MAX_PATH];
    const UINT length = GetSystemDirectoryA(system, sizeof system);
    return std::string(system, length);
}

// "name=value" lines, names in capitals.
std::map<std::string, std::string> ReadResult(const std::string& path) {
    const auto bytes = ReadBytes(path);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::map<std::string, std::string> result;
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) result[Upper(line.substr(0, equals))] = line.substr(equals + 1);
    }
    return result;
}

// Wine's settings for one program file name: the version it reports, and
// native DLLs before its own for the planted names. (WINEDLLOVERRIDES in a
// child's environment block does not reach Wine's loader; the registry does.)
void SetWineAppDefaults(const std::string& exeName, const char* version) {
    const std::string key = "Software\\Wine\\AppDefaults\\" + exeName;
    const auto set = [](const std::string& path, const char* name, const char* value) {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(std::strlen(value) + 1));
        RegCloseKey(handle);
    };
    if (version) set(key, "Version", version);
    for (const char* dll : kPlanted) {
        const std::string name(dll, std::strlen(dll) - 4);  // without ".dll"
        set(key + "\\DllOverrides", name.c_str(), "native,builtin");
    }
}

// One run of the helper from a folder with the planted copies, started in
// another folder that holds them too, with Wine preferring a DLL it finds
// there over its own.
struct PlantedRun {
    ScratchDir program;
    ScratchDir current;
    std::map<std::string, std::string> answers;
    DWORD exitCode = 0;

    PlantedRun(const std::string& exeName, const std::string& mode, const std::string& arguments = "")
        : program("planted-" + mode + "-program"), current("planted-" + mode + "-current") {
        for (const ScratchDir* dir : {&program, &current})
            for (const char* dll : kPlanted)
                CopyFileOrDie(ZDrivePath(std::string(QUELLIX_PLANTED_DIR) + "/" + dll), *dir / dll);
        const std::string helper = program / exeName;
        CopyFileOrDie(ZDrivePath(QUELLIX_HELPER), helper);
        const std::string result = program / "result.txt";
        Child child(helper, mode + " " + Quoted(result) + arguments, 0, current.path().c_str());
        exitCode = child.Wait();
        answers = ReadResult(result);
    }

    // Where the copies of a DLL this process holds came from: "system",
    // "program", "current" or the path, sorted.
    std::set<std::string> Origins(const char* dll) const {
        std::set<std::string> origins;
        const auto found = answers.find(Upper(dll));
        std::istringstream paths(found == answers.end() ? std::string() : found->second);
        for (std::string path; std::getline(paths, path, ';');) {
            const std::string folder = Upper(path.substr(0, path.find_last_of('\\')));
            origins.insert(folder == Upper(SystemDirectory()) ? "system"
                           : folder == Upper(program.path()) ? "program"
                           : folder == Upper(current.path()) ? "current"
                                                             : path);
        }
        return origins;
    }
    // Whose marker the planted copy left: "program", "current".
    std::set<std::string> Ran(const char* dll) const {
        std::set<std::string> ran;
        const std::string marker = std::string("planted-") + dll + "-ran";
        if (PathExists(program / marker)) ran.insert("program");
        if (PathExists(current / marker)) ran.insert("current");
        return ran;
    }
};

// The DLLs the service loads when first needed come from the system
// directory even where a copy of the same name lies beside the program and
// in its current directory. A run that calls nothing tells what Wine itself
// takes from there (its user32 imports version.dll by name, which Windows's
// does not); the service's calls must add no planted copy to that, and give
// the real answers, which a planted copy would not.
TEST(PlantedLibraries, NoneIsTakenAndTheServiceStillAnswers) {
    struct Case {
        const char* family;
        const char* exeName;
        const char* wineVersion;  // null: Wine's default, the NT family
    };
    const Case cases[] = {
        {"NT family", "planted_helper.exe", nullptr},
        {"9x family", "planted_helper_98.exe", "win98"},
    };
    const std::string address = GetLocalIPAddress();
    ASSERT_FALSE(address.empty()) << "this host has no address to compare with";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        SetWineAppDefaults(c.exeName, c.wineVersion);
        // The planting works: a load by bare name takes the copy beside the program.
        const PlantedRun bare(c.exeName, "modules", " psapi.dll version.dll wsock32.dll ws2_32.dll");
        for (const char* dll : kPlanted) {
            EXPECT_EQ(bare.Origins(dll).count("program"), 1u) << dll;
            EXPECT_EQ(bare.Ran(dll).count("program"), 1u) << dll;
        }
        const PlantedRun idle(c.exeName, "modules");
        PlantedRun run(c.exeName, "planted", " " + Quoted(ZDrivePath(QUELLIX_VERSION_RU)));
        ASSERT_EQ(idle.exitCode, 0u);
        ASSERT_EQ(run.exitCode, 0u) << "a planted DLL bound at load time keeps the program from starting";
        EXPECT_EQ(run.answers["LISTED"], "1") << "the process listing found the helper itself";
        EXPECT_EQ(run.answers["VERSION"], "0.4.2.11");
        EXPECT_EQ(run.answers["ADDRESS"], address);
        for (const char* dll : kPlanted) {
            SCOPED_TRACE(dll);
            std::set<std::string> expected = idle.Origins(dll);
            // Both families list with Toolhelp32 here, so PSAPI is not needed.
            if (Upper(dll) != "PSAPI.DLL") expected.insert("system");
            EXPECT_EQ(run.Origins(dll), expected) << run.answers[Upper(dll)];
            EXPECT_EQ(run.Ran(dll), idle.Ran(dll));
            EXPECT_EQ(idle.Ran(dll).count("current"), 0u);
        }
    }
}

}  // namespace
