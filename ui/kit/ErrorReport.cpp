/*
 * Turns a std::exception thrown by a handler into a report and a false result; anything else
 * thrown passes through to the caller.
 */
#include "ErrorReport.h"

#include <windows.h>

namespace quellix::ui {

namespace {
void PlainReport(const std::exception& error) { MessageBoxA(nullptr, error.what(), nullptr, MB_ICONSTOP | MB_OK); }

ErrorReport g_report = PlainReport;
}  // namespace

// Null selects PlainReport, so ReportError can call the pointer unchecked.
void SetErrorReport(ErrorReport report) { g_report = report ? report : PlainReport; }

void ReportError(const std::exception& error) { g_report(error); }

bool RunReported(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ReportError(error);
    }
    return false;
}

}  // namespace quellix::ui
