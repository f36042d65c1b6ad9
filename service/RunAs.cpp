// The start of the program again with the administrator's rights.
#include <windows.h>
#include <shellapi.h>  // the request's type only: the call comes from g_shellExecuteEx

#include "Elevation.h"
#include "SystemLibrary.h"

namespace quellix {

namespace {
// shell32 is loaded from the system directory when first needed.
using ShellExecuteExFn = BOOL(WINAPI*)(SHELLEXECUTEINFOA*);
const SystemFunction<ShellExecuteExFn> g_shellExecuteEx{"shell32.dll", "ShellExecuteExA"};
}  // namespace

// No SEE_MASK_FLAG_NO_UI: a start that fails for a reason other than the
// user's refusal is shown by the system, in its own words.
bool StartAsAdministrator(const std::string& path, void* ownerWindow) {
    if (path.empty()) return false;
    const ShellExecuteExFn shellExecuteEx = g_shellExecuteEx.get();
    if (!shellExecuteEx) return false;
    SHELLEXECUTEINFOA info;
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    info.hwnd = static_cast<HWND>(ownerWindow);
    info.lpVerb = "runas";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWNORMAL;
    return shellExecuteEx(&info) != FALSE;
}

}  // namespace quellix
