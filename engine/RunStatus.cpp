/*
 * Reduces a run's two signatures to one exit status and writes the run as one log line.
 */
#include "RunStatus.h"

#include "Signature.h"

namespace quellix {
namespace {

std::string Field(std::string text) {
    // Tabs are replaced too, so a field cannot add a column. The cast keeps bytes from 0x80 up,
    // which are negative where char is signed.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') c = '?';
    return text;
}

}  // namespace

ExitStatus StatusOf(const std::string& before, const std::string& after, bool removeAsked) {
    if (!AnyFound(before)) return ExitStatus::NoTrace;
    if (!removeAsked) return ExitStatus::Found;
    // Found outranks pending: "0130000" gives StillFound, not RestartNeeded.
    if (AnyFound(after)) return ExitStatus::StillFound;
    return AnyPending(after) ? ExitStatus::RestartNeeded : ExitStatus::Removed;
}

std::string RunRecordLine(const std::string& utcTime, const std::string& computer, const std::string& user,
                          const std::string& before, const std::string& after, ExitStatus status) {
    constexpr char kTab = '\t';
    return Field(utcTime) + kTab + Field(computer) + kTab + Field(user) + kTab + Field(before) + kTab + Field(after) +
           kTab + std::to_string(static_cast<int>(status));
}

}  // namespace quellix
