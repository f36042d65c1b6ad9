// The start of the program again with the administrator's rights.
#include "Elevation.h"
#include "ShellStart.h"

namespace quellix {

// No SEE_MASK_FLAG_NO_UI: a start that fails for a reason other than the
// user's refusal is shown by the system, in its own words.
bool StartAsAdministrator(const std::string& path, void* ownerWindow) {
    if (path.empty()) return false;
    SHELLEXECUTEINFOA info;
    ZeroMemory(&info, sizeof info);
    info.cbSize = sizeof info;
    info.hwnd = static_cast<HWND>(ownerWindow);
    info.lpVerb = "runas";
    info.lpFile = path.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellStart(info);
}

}  // namespace quellix
