#pragma once
// The status signature: one TraceState per trace, in trace order.
#include <string>

#include "Traces.h"

namespace quellix {

// Pending: removed at the next restart of Windows (a file Windows deletes
// then, or a process whose file it deletes).
enum class TraceState : char { Absent = '0', Found = '1', Removed = '2', Pending = '3' };

namespace detail {
// kTraceCount absent marks and a NUL.
struct CleanSignatureText {
    char text[kTraceCount + 1] = {};
    constexpr CleanSignatureText() {
        for (int i = 0; i < kTraceCount; ++i) text[i] = static_cast<char>(TraceState::Absent);
    }
};
inline constexpr CleanSignatureText kCleanSignatureText{};
}  // namespace detail

// Every trace absent; as long as the trace table.
inline constexpr const char* kCleanSignature = detail::kCleanSignatureText.text;

// A copy of signature with position (1..kTraceCount) replaced by ch;
// characters past the last position are dropped; any other position gives
// the empty text.
std::string SetSignatureChar(const std::string& signature, const std::string& ch, int position);

// Position (1..) of signature holds the found mark; false past its end.
bool IsFoundAt(const std::string& signature, int position);

// Some position holds the found mark: a trace is left to remove.
bool AnyFound(const std::string& signature);

// Some position holds the pending mark: a restart finishes the removal.
bool AnyPending(const std::string& signature);

// SetSignatureChar with the removed mark.
std::string MarkRemoved(const std::string& signature, int position);

}  // namespace quellix
