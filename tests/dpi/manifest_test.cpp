// The manifest inside the shipped Quellix.exe, read from the file: it asks
// to be drawn at each monitor's own resolution, and the system takes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kExe = [] {
    std::string path = "Z:" + std::string(QUELLIX_DIST "/Quellix.exe");
    for (auto& c : path)
        if (c == '/') c = '\\';
    return path;
}();

std::string Manifest() {
    HMODULE module = LoadLibraryExA(kExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return {};
    std::string body;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)))
        body.assign(static_cast<const char*>(LockResource(LoadResource(module, found))),
                    SizeofResource(module, found));
    FreeLibrary(module);
    return body;
}

// The text between <tag ...> and </tag> after from, checking the element's
// namespace; npos when it is missing.
std::string Element(const std::string& xml, const std::string& tag, const std::string& xmlns, size_t& from) {
    const std::string open = "<" + tag + " xmlns=\"" + xmlns + "\">";
    const size_t at = xml.find(open, from);
    if (at == std::string::npos) return "<missing>";
    const size_t start = at + open.size();
    const size_t end = xml.find("</" + tag + ">", start);
    if (end == std::string::npos) return "<unclosed>";
    from = end;
    return xml.substr(start, end - start);
}

TEST(Manifest, DeclaresPerMonitorAwarenessInTheApplicationBlock) {
    const std::string xml = Manifest();
    ASSERT_FALSE(xml.empty()) << kExe << " has no manifest";
    // The one namespace Windows XP and Server 2003 accept for this block.
    size_t at = 0;
    const std::string application = Element(xml, "application", "urn:schemas-microsoft-com:asm.v3", at);
    ASSERT_NE(application.find("<windowsSettings>"), std::string::npos) << xml;
    size_t in = application.find("<windowsSettings>");
    EXPECT_EQ(Element(application, "dpiAware", "http://schemas.microsoft.com/SMI/2005/WindowsSettings", in), "true/pm");
    EXPECT_EQ(Element(application, "dpiAwareness", "http://schemas.microsoft.com/SMI/2016/WindowsSettings", in),
              "PerMonitorV2, PerMonitor");
    EXPECT_NE(application.find("</windowsSettings>", in), std::string::npos);
}

// The system's own reader takes the whole manifest: an activation context
// made from the file's resource.
TEST(Manifest, TheSystemMakesAnActivationContextOfIt) {
    ACTCTXA context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = kExe.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE made = CreateActCtxA(&context);
    ASSERT_NE(made, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    ReleaseActCtx(made);
}

}  // namespace
