#include "Error.h"

namespace quellix {

std::string FormatError(const char* pattern, const std::string& arg) {
    std::string text(pattern);
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, arg);
    return text;
}

void Raise(const char* pattern, const std::string& arg) {
    throw AppError(FormatError(pattern, arg));
}

}  // namespace quellix
