// The run's event. The event functions are stubs on the 9x family, so they
// are found at run time and called only on the NT family.
#include "EventLog.h"

#include <windows.h>

#include <cstring>

#include "Elevation.h"
#include "Platform.h"
#include "RunTimeImports.h"
#include "ScopedHandle.h"
#include "Service.h"

namespace quellix {
namespace {

// Turns a run's exit status and text into one event. The reporting functions funnel into
// ReportRunEventOn, which registers the source key when told to, opens the source, writes the
// event and closes it again. The result of the registration does not affect whether the event is
// written. This name must stay the same as the last part of kEventSourceKey, since Windows finds
// the source's message files by it.
constexpr char kSourceName[] = "Quellix";
constexpr DWORD kTypesSupported = EVENTLOG_ERROR_TYPE | EVENTLOG_WARNING_TYPE | EVENTLOG_INFORMATION_TYPE;

// The size compared includes the terminating null, so a value stored without one counts as
// different. So does a value over 512 bytes, because the query then fails with ERROR_MORE_DATA.
bool HoldsText(HKEY key, const char* name, DWORD wantedType, const char* text) {
    char data[512];
    DWORD type = 0;
    DWORD size = sizeof data;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
        return false;
    const size_t length = std::strlen(text) + 1;
    return type == wantedType && size == length && std::memcmp(data, text, length) == 0;
}

bool HoldsNumber(HKEY key, const char* name, DWORD number) {
    DWORD data = 0;
    DWORD type = 0;
    DWORD size = sizeof data;
    return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS &&
           type == REG_DWORD && size == sizeof data && data == number;
}

}  // namespace

// The numbers of EventType are the EVENTLOG_ constants, so ReportRunEventOn can cast the result
// straight to the API's type word.
EventType EventTypeOf(ExitStatus status) {
    switch (status) {
    case ExitStatus::NoTrace:
    case ExitStatus::Removed:
        return EventType::Information;
    case ExitStatus::Found:
    case ExitStatus::RestartNeeded:
        return EventType::Warning;
    default:
        return EventType::Error;
    }
}

bool RegisterEventSourceKey() {
    HKEY raw = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kEventSourceKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &raw, nullptr) != ERROR_SUCCESS)
        return false;
    const KeyHandle key(raw);
    // Written only when it differs, so that a run on a registered machine
    // changes nothing in the registry.
    bool ok = true;
    // The sizeof in the write counts the terminating null, just as HoldsText does; otherwise the
    // value would be written again on every run.
    if (!HoldsText(key.get(), "EventMessageFile", REG_EXPAND_SZ, kEventMessageFiles))
        ok = RegSetValueExA(key.get(), "EventMessageFile", 0, REG_EXPAND_SZ,
                            reinterpret_cast<const BYTE*>(kEventMessageFiles),
                            static_cast<DWORD>(sizeof kEventMessageFiles)) == ERROR_SUCCESS;
    // Tried even when the first write failed; the trailing ok keeps that failure in the result.
    if (!HoldsNumber(key.get(), "TypesSupported", kTypesSupported))
        ok = RegSetValueExA(key.get(), "TypesSupported", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kTypesSupported),
                            sizeof kTypesSupported) == ERROR_SUCCESS &&
             ok;
    return ok;
}

bool ReportRunEvent(ExitStatus status, const std::string& description) {
    // The family is tested first, so the token is asked only on NT.
    return ReportRunEventOn(IsNtFamily() && !RunsWithoutAdministratorRights(), status, description);
}

bool ReportRunEventOn(bool registerSource, ExitStatus status, const std::string& description) {
    if (!IsNtFamily()) return false;
    const auto open = DynRegisterEventSourceA.get();
    const auto report = DynReportEventA.get();
    const auto close = DynDeregisterEventSource.get();
    // The closing function is required too, so that no source is opened that could not be closed.
    if (!open || !report || !close) return false;
    // A source that could not be registered still takes the event: the
    // viewer then shows the text under a note that its description is
    // missing.
    if (registerSource) RegisterEventSourceKey();
    HANDLE source = open(nullptr, kSourceName);
    if (!source) return false;
    const char* strings[] = {description.c_str()};
    // The status is the event id: status 2 (Removed) gives id 2 with type 4, Information.
    const BOOL ok = report(source, static_cast<WORD>(EventTypeOf(status)), 0, static_cast<DWORD>(status), nullptr, 1,
                           0, strings, nullptr);
    close(source);
    return ok != FALSE;
}

bool ReportWindowRemovalEvent(const std::string& before, const std::string& after) {
    // Worked out once, so the event's id and its record line carry the same status.
    const ExitStatus status = StatusOf(before, after, true);
    return ReportRunEvent(status, RunRecordLine(UtcTimeText(), GetComputerNameText(), GetUserNameText(), before,
                                                after, status) +
                                      "\r\nremoval in the window of Quellix.exe");
}

}  // namespace quellix
