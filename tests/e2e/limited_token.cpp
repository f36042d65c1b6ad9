// Quellix.exe as the program's own entry makes it, with one answer changed:
// the process runs without the administrator's rights, which Wine never
// gives (it runs every process elevated). This definition, linked ahead of
// the services, takes the place of the token query; the window, the guard
// and the start as administrator are the program's own.
#include "Elevation.h"

namespace quellix {
bool RunsWithoutAdministratorRights() { return true; }
}  // namespace quellix
