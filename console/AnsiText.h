#pragma once
// Text in the system's ANSI code page, to and from UTF-16.
#include <string>

namespace quellix::console {

std::wstring WideOfAnsi(const std::string& ansi);
// A character the code page lacks becomes '?': no look-alike stands in for
// it ("／" is not shown as "/"), where the system can say so (the NT family).
std::string AnsiOfWide(const std::wstring& wide);

}  // namespace quellix::console
