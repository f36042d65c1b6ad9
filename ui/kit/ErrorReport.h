#pragma once
// How an error raised in an event handler reaches the user: through the
// report function that the application sets (its standard error report), so
// that controls, forms and timers need nothing of the application.
#include <exception>
#include <functional>

namespace quellix::ui {

using ErrorReport = void (*)(const std::exception& error);

// The application sets its report when it is made. Until then, and after
// SetErrorReport(nullptr), an error shows in a plain stop box.
void SetErrorReport(ErrorReport report);

void ReportError(const std::exception& error);

// Runs handler; what it raises goes to the report. False when it raised.
bool RunReported(const std::function<void()>& handler);

}  // namespace quellix::ui
