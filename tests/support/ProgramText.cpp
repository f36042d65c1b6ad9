// Linked into every test program that makes the program's windows: their
// texts are code page 1251 with the Russian keyboard, which the entry sets
// before it makes a window (ui/Language.cpp is linked beside this).
#include "Texts.h"

namespace {
const bool programText = (quellix::texts::UseProgramLanguage(), true);
}  // namespace
