#pragma once
// The parts of a path, as text: no file is asked.
#include <string>

namespace quellix {

// The folder of path with its last backslash; empty when it has none.
inline std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// What follows the last '\', '/' or ':' of path: all of it when it has none.
inline std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace quellix
