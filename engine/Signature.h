#pragma once
// The status signature: seven characters, one TraceState per trace.
#include <string>

namespace quellix {

enum class TraceState : char { Absent = '0', Found = '1', Removed = '2' };

inline constexpr int kTraceCount = 7;
inline constexpr const char* kCleanSignature = "0000000";
// Clean after a removal: the two signatures a full removal leaves.
inline constexpr const char* kRemovedTypical = "2220002";
inline constexpr const char* kRemovedAll = "2222222";

// A copy of signature with position (1..7) replaced by ch; characters past
// the seventh are dropped; any other position gives the empty text.
std::string SetSignatureChar(const std::string& signature, const std::string& ch, int position);

}  // namespace quellix
