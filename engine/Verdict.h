#pragma once
// The overall verdict of a status signature.
#include <optional>
#include <string>

namespace quellix {

enum class Verdict {
    Infected,  // the process or the file is there
    Remnants,  // only registry traces are left
    Clean,
};

// The verdict by the first rule that holds; none: keep the earlier one.
std::optional<Verdict> VerdictOf(const std::string& signature);

}  // namespace quellix
