/*
 * Forwards a start request to ShellExecuteExA, found at run time, and sets the last error itself
 * when that is missing.
 */
#include "ShellStart.h"

#include "RunTimeImports.h"

namespace quellix {

bool ShellStart(SHELLEXECUTEINFOA& request) {
    const auto shellExecuteEx = DynShellExecuteExA.get();
    if (!shellExecuteEx) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return false;
    }
    return shellExecuteEx(&request) != FALSE;
}

}  // namespace quellix
