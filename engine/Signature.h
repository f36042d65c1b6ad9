#pragma once
// The status signature: one TraceState per trace, in trace order.
#include <string>

namespace quellix {

enum class TraceState : char { Absent = '0', Found = '1', Removed = '2' };

inline constexpr const char* kCleanSignature = "0000000";
// The signature's length is the number of traces; the trace table follows it.
inline constexpr int kTraceCount = static_cast<int>(std::char_traits<char>::length(kCleanSignature));

// A copy of signature with position (1..kTraceCount) replaced by ch;
// characters past the last position are dropped; any other position gives
// the empty text.
std::string SetSignatureChar(const std::string& signature, const std::string& ch, int position);

// Position (1..) of signature holds the found mark; false past its end.
bool IsFoundAt(const std::string& signature, int position);

// Some position holds the found mark: a trace is left to remove.
bool AnyFound(const std::string& signature);

// SetSignatureChar with the removed mark.
std::string MarkRemoved(const std::string& signature, int position);

}  // namespace quellix
