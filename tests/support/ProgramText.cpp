// Linked into every test program that makes the program's windows: their
// texts are code page 1251, which the entry sets before it makes a window.
#include <windows.h>

#include "Text.h"

namespace {
const bool programText = (quellix::ui::SetProgramText(1251, RUSSIAN_CHARSET), true);
}  // namespace
