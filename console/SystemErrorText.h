#pragma once
#include <string>

namespace quellix::console {

// "system error N", with a short English gloss for the errors a script most
// often meets. English on every system: the system's own texts follow its
// language, and the console program speaks English.
std::string SystemErrorText(unsigned long code);

}  // namespace quellix::console
