#pragma once
// What a screen reader reads of a control. Every control of a kind the layer
// draws or names itself answers WM_GETOBJECT for its client area with an
// object of its own: it asks the control for its role, name, state, value
// and default action, and leaves the rest (place, parent, navigation) to the
// system's standard object for the same window (CreateStdAccessibleObject).
// oleacc.dll is loaded by full path from the system directory at the first
// request; without it the control keeps the default handling. A control
// that raises alerts also answers for its alert object (OBJID_ALERT).
#include <windows.h>

#include <string>

#include "Control.h"

namespace quellix::ui {

// How a reader names the default actions (program text). The layer's
// own are English; the program gives its own language's.
struct ActionNames {
    std::string press = "Press";
    std::string open = "Open";
    std::string check = "Check";
    std::string uncheck = "Uncheck";
};
void SetActionNames(const ActionNames& names);
const std::string& ActionName(Action action);

// For Control. The answer to WM_GETOBJECT, or 0 for the default handling;
// the control keeps the object it makes in object.
LRESULT AnswerGetObject(Control& control, Accessible*& object, WPARAM wp, LPARAM lp);
// The control's window goes: readers holding its objects are cut off.
void DisconnectAccessible(const Control& control, Accessible*& object);

// Tells readers to speak the control's text now, as the system's message
// boxes are spoken: an EVENT_SYSTEM_ALERT for the control's alert object
// (OBJID_ALERT), of role ROLE_SYSTEM_ALERT, named by the control's name.
void RaiseAlert(const Control& control);
// The message a reader's default action is posted as, so that it runs from
// the control's own loop rather than inside the reader's call.
UINT DefaultActionMessage();

}  // namespace quellix::ui
