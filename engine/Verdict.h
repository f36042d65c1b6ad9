#pragma once
// The overall verdict of a status signature.
#include <optional>
#include <string>

namespace quellix {

enum class Verdict {
    Infected,  // the worm itself is there (its process or its file)
    Remnants,  // only what it left behind (registry values) is found
    Clean,
};

// Clean when every position is absent or removed; else
// Infected or Remnants by what is still found; Remnants too when nothing is
// found but some position waits for the restart. None (keep the earlier
// verdict) only for a text that is neither: other characters, another length.
std::optional<Verdict> VerdictOf(const std::string& signature);

}  // namespace quellix
