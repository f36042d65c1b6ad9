#pragma once
// The one error type of the program: it carries the text the user sees in
// the standard error box. The English error patterns the services, the
// settings and the forms raise live here; the window program's Russian
// words live with its texts (ui/Texts), the console's with its report.
#include <stdexcept>
#include <string>

namespace quellix {

class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

namespace errors {
// Patterns with one %s, filled by Raise().
inline constexpr const char* kCannotOpenFile = "Cannot open file %s";
inline constexpr const char* kFailedToGetData = "Failed to get data for '%s'";
inline constexpr const char* kFailedToSetData = "Failed to set data for '%s'";
inline constexpr const char* kUnableToWrite = "Unable to write to %s";
inline constexpr const char* kNotValidInteger = "'%s' is not a valid integer value";
}  // namespace errors

// The pattern with its first %s replaced by arg (byte for byte, no other
// format directives are interpreted).
std::string FormatError(const char* pattern, const std::string& arg);

[[noreturn]] void Raise(const char* pattern, const std::string& arg);

}  // namespace quellix
