#include "SystemErrorText.h"

#include <windows.h>

namespace quellix::console {

std::string SystemErrorText(unsigned long code) {
    const char* gloss = nullptr;
    switch (code) {
    case ERROR_FILE_NOT_FOUND: gloss = "the file was not found"; break;
    case ERROR_PATH_NOT_FOUND: gloss = "the folder was not found"; break;
    case ERROR_ACCESS_DENIED: gloss = "access is denied"; break;
    case ERROR_SHARING_VIOLATION: gloss = "another program has the file open"; break;
    case ERROR_LOCK_VIOLATION: gloss = "another program has locked the file"; break;
    case ERROR_WRITE_PROTECT: gloss = "the medium is write-protected"; break;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: gloss = "the disk is full"; break;
    case ERROR_BAD_NETPATH: gloss = "the network path was not found"; break;
    case ERROR_BAD_NET_NAME: gloss = "the network name was not found"; break;
    case ERROR_INVALID_NAME: gloss = "the name is not valid"; break;
    case ERROR_LOGON_FAILURE: gloss = "the logon to the share failed"; break;
    default: break;
    }
    std::string text = "system error " + std::to_string(code);
    if (gloss) text += std::string(" (") + gloss + ")";
    return text;
}

}  // namespace quellix::console
