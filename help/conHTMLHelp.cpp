#include "conHTMLHelp.h"

#include <htmlhelp.h>
#include <utility>

#include "ModuleFile.h"
#include "RunTimeImports.h"

namespace quellix {
namespace {

struct Request {
    UINT command;
    int32_t data;
};

// A WinHelp command that reaches the help event as the HTML Help command it becomes.
Request Translate(uint16_t command, int32_t data) {
    switch (command) {
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
        return {HH_HELP_CONTEXT, data};
    case HELP_QUIT:
        return {HH_CLOSE_ALL, 0};
    case HELP_CONTENTS:
        return {HH_DISPLAY_TOC, 0};
    case HELP_FINDER:
        return {HH_DISPLAY_TOPIC, data};
    case HELP_KEY:
        return {HH_DISPLAY_INDEX, data};  // the keyword's address
    default:
        return {HH_DISPLAY_TOPIC, 0};
    }
}

}  // namespace

HWND HtmlHelpFrom(const std::string& libraryPath, HWND owner, const char* file, UINT command, DWORD_PTR data) {
    const auto proc = DynHtmlHelpA.In(LoadLibraryAt(libraryPath));
    return proc ? proc(owner, file, command, data) : nullptr;
}

HWND SystemHtmlHelp(HWND owner, const char* file, UINT command, DWORD_PTR data) {
    // Kept loaded: the help window lives on after the call returns. Never
    // found through the program's folder or the current directory, where a
    // planted hhctrl.ocx would otherwise be taken.
    const auto proc = DynHtmlHelpA.get();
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

bool TconHTMLHelp::HandleHelp(uint16_t command, int32_t data) {
    Request request = Translate(command, data);
    HWND owner = owner_ ? owner_() : nullptr;
    std::string file = helpFile_ ? helpFile_() : std::string();
    // The viewer runs on; its result is of no use here.
    if (htmlHelp_)
        htmlHelp_(owner, file.c_str(), request.command, static_cast<DWORD_PTR>(static_cast<uint32_t>(request.data)));
    return true;
}

}  // namespace quellix
