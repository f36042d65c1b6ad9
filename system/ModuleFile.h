#pragma once
// The running program's own file, read in one place for everything that
// lives beside it (title, guard name, settings file, help file).
#include <string>

#include "FileName.h"

namespace quellix {

// The full path of the program file as the system reports it, or the empty
// text when the system gives none or only a cut-off one: a truncated path
// would name another file.
std::string ModuleFilePath();
// The same as wide text, which holds what the ANSI code page cannot. The NT
// family only.
std::wstring WideModuleFilePath();

}  // namespace quellix
