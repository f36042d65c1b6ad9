/*
 * Edits and queries signatures by 1-based position, as the trace table numbers them.
 */
#include "Signature.h"

namespace quellix {

// Joins the text before position, ch and the text after: "0100000" with "2" at 2 gives "0" + "2" +
// "00000". The length stays the same only if ch is one character.
std::string SetSignatureChar(const std::string& signature, const std::string& ch, int position) {
    if (position < 1 || position > kTraceCount) return std::string();
    // substr throws std::out_of_range if signature has fewer than position - 1 characters.
    const auto head = signature.substr(0, static_cast<size_t>(position - 1));
    const auto tailStart = static_cast<size_t>(position);
    const auto tail = tailStart < signature.size()
                          ? signature.substr(tailStart, static_cast<size_t>(kTraceCount) - tailStart)
                          : std::string();
    return head + ch + tail;
}

bool IsFoundAt(const std::string& signature, int position) {
    // The size test guards the index, so an empty signature reads as not found.
    return position >= 1 && static_cast<size_t>(position) <= signature.size() &&
           signature[static_cast<size_t>(position - 1)] == static_cast<char>(TraceState::Found);
}

bool AnyFound(const std::string& signature) {
    for (int position = 1; position <= kTraceCount; ++position)
        if (IsFoundAt(signature, position)) return true;
    return false;
}

bool AnyPending(const std::string& signature) {
    // Searches the whole text, not just the first kTraceCount positions.
    return signature.find(static_cast<char>(TraceState::Pending)) != std::string::npos;
}

std::string MarkRemoved(const std::string& signature, int position) {
    return SetSignatureChar(signature, std::string(1, static_cast<char>(TraceState::Removed)), position);
}

}  // namespace quellix
