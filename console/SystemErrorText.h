#pragma once
#include <string>

namespace quellix::console {

// What a system error means, in English words, with its number: "the disk
// is full (system error 112)"; "system error N" alone for the rare ones.
// English on every system: the system's own texts follow its language, and
// the console program speaks English.
std::string SystemErrorText(unsigned long code);

}  // namespace quellix::console
