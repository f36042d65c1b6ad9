#include "conHTMLHelp.h"

#include <utility>

#include "ModuleFile.h"
#include "SystemLibrary.h"

namespace quellix {
namespace {

// WinHelp commands that reach the help event.
constexpr uint16_t kHelpContext = 0x0001;
constexpr uint16_t kHelpQuit = 0x0002;
constexpr uint16_t kHelpContents = 0x0003;
constexpr uint16_t kHelpContextPopup = 0x0008;
constexpr uint16_t kHelpFinder = 0x000B;
constexpr uint16_t kHelpKey = 0x0101;

// The HTML Help commands they become.
constexpr UINT kHhDisplayTopic = 0x0000;
constexpr UINT kHhDisplayToc = 0x0001;
constexpr UINT kHhDisplayIndex = 0x0002;
constexpr UINT kHhHelpContext = 0x000F;
constexpr UINT kHhCloseAll = 0x0012;

struct Request {
    UINT command;
    int32_t data;
};

Request Translate(uint16_t command, int32_t data) {
    switch (command) {
    case kHelpContext:
    case kHelpContextPopup:
        return {kHhHelpContext, data};
    case kHelpQuit:
        return {kHhCloseAll, 0};
    case kHelpContents:
        return {kHhDisplayToc, 0};
    case kHelpFinder:
        return {kHhDisplayTopic, data};
    case kHelpKey:
        return {kHhDisplayIndex, data};  // the keyword's address
    default:
        return {kHhDisplayTopic, 0};
    }
}

// Kept loaded: the help window lives on after the call returns. Never found
// through the executable's folder or the current directory, where a planted
// hhctrl.ocx would otherwise be taken.
using HtmlHelpAProc = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
const SystemFunction<HtmlHelpAProc> g_htmlHelp{"hhctrl.ocx", "HtmlHelpA"};

}  // namespace

HWND HtmlHelpFrom(const std::string& libraryPath, HWND owner, const char* file, UINT command, DWORD_PTR data) {
    const auto proc = EntryPoint<HtmlHelpAProc>(LoadLibraryAt(libraryPath), "HtmlHelpA");
    return proc ? proc(owner, file, command, data) : nullptr;
}

HWND SystemHtmlHelp(HWND owner, const char* file, UINT command, DWORD_PTR data) {
    const HtmlHelpAProc proc = g_htmlHelp.get();
    return proc ? proc(owner, file, command, data) : nullptr;
}

std::string HelpFilePath() {
    // No name at all rather than a bare one that the current directory would resolve.
    const std::string exe = ModuleFilePath();
    return exe.empty() ? std::string() : DirectoryOf(exe) + "Quellix.chm";
}

TconHTMLHelp::TconHTMLHelp(std::function<HWND()> owner, std::function<std::string()> helpFile,
                           HtmlHelpFunction htmlHelp)
    : owner_(std::move(owner)), helpFile_(std::move(helpFile)), htmlHelp_(std::move(htmlHelp)) {}

bool TconHTMLHelp::HandleHelp(uint16_t command, int32_t data, bool& callHelp) {
    callHelp = false;
    Request request = Translate(command, data);
    HWND owner = owner_ ? owner_() : nullptr;
    std::string file = helpFile_ ? helpFile_() : std::string();
    // The viewer runs on; its result is of no use here.
    if (htmlHelp_)
        htmlHelp_(owner, file.c_str(), request.command, static_cast<DWORD_PTR>(static_cast<uint32_t>(request.data)));
    return true;
}

}  // namespace quellix
