#pragma once
// A key under HKEY_LOCAL_MACHINE in one registry view, as the value services
// and the watch open it.
#include <windows.h>

#include <string>

#include "HostProbe.h"

namespace quellix {

// The key at path under HKEY_LOCAL_MACHINE in view, for a KeyHandle to
// close; null when it cannot be opened.
HKEY OpenLocalMachineKey(RegistryView view, const std::string& path, REGSAM access);

}  // namespace quellix
