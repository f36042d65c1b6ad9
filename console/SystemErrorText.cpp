#include "SystemErrorText.h"

#include <windows.h>

namespace quellix::console {

std::string SystemErrorText(unsigned long code) {
    const char* words = nullptr;
    switch (code) {
    case ERROR_FILE_NOT_FOUND: words = "the file was not found"; break;
    case ERROR_PATH_NOT_FOUND: words = "the folder was not found"; break;
    case ERROR_ACCESS_DENIED: words = "access is denied"; break;
    case ERROR_INVALID_DRIVE: words = "the drive does not exist"; break;
    case ERROR_WRITE_PROTECT: words = "the medium is write-protected"; break;
    case ERROR_NOT_READY: words = "the drive is not ready"; break;
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: words = "the device could not write"; break;
    case ERROR_SHARING_VIOLATION: words = "another program has the file open"; break;
    case ERROR_LOCK_VIOLATION: words = "another program has locked the file"; break;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: words = "the disk is full"; break;
    case ERROR_NOT_SUPPORTED: words = "the operation is not supported there"; break;
    case ERROR_BAD_NETPATH: words = "the network path was not found"; break;
    case ERROR_NETNAME_DELETED: words = "the network connection was lost"; break;
    case ERROR_NETWORK_ACCESS_DENIED: words = "network access is denied"; break;
    case ERROR_BAD_NET_NAME: words = "the network name was not found"; break;
    case ERROR_INVALID_NAME: words = "the name is not valid"; break;
    case ERROR_FILENAME_EXCED_RANGE: words = "the path is too long"; break;
    case ERROR_DIRECTORY: words = "the folder name is not valid"; break;
    case ERROR_LOGON_FAILURE: words = "the logon to the share failed"; break;
    case ERROR_USER_MAPPED_FILE: words = "the file is mapped by another program"; break;
    default: break;
    }
    const std::string number = "system error " + std::to_string(code);
    return words ? std::string(words) + " (" + number + ")" : number;
}

}  // namespace quellix::console
