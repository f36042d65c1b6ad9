#include "ShellStart.h"

#include "SystemLibrary.h"

namespace quellix {

namespace {
// In shell32 of Windows 95 on and of NT 4.
using ShellExecuteExFn = BOOL(WINAPI*)(SHELLEXECUTEINFOA*);
const SystemFunction<ShellExecuteExFn> g_shellExecuteEx{"shell32.dll", "ShellExecuteExA"};
}  // namespace

bool ShellStart(SHELLEXECUTEINFOA& request) {
    const ShellExecuteExFn shellExecuteEx = g_shellExecuteEx.get();
    if (!shellExecuteEx) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return false;
    }
    return shellExecuteEx(&request) != FALSE;
}

}  // namespace quellix
