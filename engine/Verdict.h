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

// Clean when every one of the seven positions is absent or removed; else
// Infected or Remnants by what is still found. None (keep the earlier
// verdict) only for a text that is neither: other characters, another length.
std::optional<Verdict> VerdictOf(const std::string& signature);

}  // namespace quellix
