// The version information of the shipped Quellix.exe, read the way Windows
// and the about panel read it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "QuellixVersion.h"
#include "Service.h"

namespace {

// Built once before the tests run. QUELLIX_DIST must be a string literal, since it is joined to
// the file name at compile time; the loop then turns each slash into a backslash.
const std::string kExe = [] {
    std::string path = "Z:" + std::string(QUELLIX_DIST "/Quellix.exe");
    for (auto& c : path)
        if (c == '/') c = '\\';
    return path;
}();

// Asks for the size first, then fills a buffer of that size. Either call failing gives an empty
// vector, so callers need only test for empty. VerQueryValue hands back pointers into this buffer,
// so it must outlive them.
std::vector<char> VersionInfo() {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(kExe.c_str(), &handle);
    std::vector<char> info(size);
    if (size == 0 || !GetFileVersionInfoA(kExe.c_str(), handle, size, info.data())) info.clear();
    return info;
}

TEST(ReleaseVersion, OneVersionInTheFixedPartTheStringsAndTheManifest) {
    const std::vector<char> info = VersionInfo();
    ASSERT_FALSE(info.empty()) << kExe << " has no version resource";

    // The macro expands to a comma-separated list, and parts[3] is read below, so it must give at
    // least four numbers.
    const unsigned parts[] = {QUELLIX_VERSION_COMMAS};
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(parts[1], parts[0]));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(parts[3], parts[2]));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    char text[64];
    // Ties the two version macros together: the numbers joined by dots must equal the text form.
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
    EXPECT_STREQ(text, QUELLIX_VERSION_TEXT);

    // What the about panel shows: FileVersion under the first translation.
    EXPECT_EQ(quellix::GetFileVersionText(kExe), QUELLIX_VERSION_TEXT);

    // Mapped as data, the exe's resources can be read without running its entry point.
    HMODULE module = LoadLibraryExA(kExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_NE(found, nullptr) << "no manifest";
    const char* manifest = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // A resource has no terminating zero, so the length comes from SizeofResource. The copy must
    // precede FreeLibrary, which unmaps the bytes.
    const std::string body(manifest, SizeofResource(module, found));
    FreeLibrary(module);
    EXPECT_NE(body.find("name=\"Quellix\""), std::string::npos);
    // A plain text search: version must be the first attribute, one space after the element name.
    EXPECT_NE(body.find(std::string("assemblyIdentity version=\"") + QUELLIX_VERSION_TEXT + "\""), std::string::npos)
        << body;
}

TEST(ReleaseVersion, RussianStringsUnderTheOneTranslation) {
    const std::vector<char> info = VersionInfo();
    ASSERT_FALSE(info.empty());

    WORD* pairs = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs), &bytes));
    // The length is in bytes, so one language and code page pair gives 4.
    ASSERT_EQ(bytes, 2 * sizeof(WORD)) << "one translation only";
    EXPECT_EQ(pairs[0], 0x0419);
    EXPECT_EQ(pairs[1], 0x04E3);

    // The task manager and the file's properties show this one, through the
    // wide functions: a wrong code page in the resource script would show here.
    wchar_t* description = nullptr;
    UINT chars = 0;
    // The key is the pair checked above in hex, language first: 0419 then 04E3.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\StringFileInfo\\041904E3\\FileDescription",
                               reinterpret_cast<void**>(&description), &chars));
    EXPECT_EQ(std::wstring(description), L"Поиск и удаление следов червя csrcs.exe");
}

}  // namespace
