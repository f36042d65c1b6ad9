#pragma once
// A privilege of the process's own token switched on, for the calls that
// need one (the restart of Windows, opening another account's process).
namespace quellix {

// Switches the privilege named name (for example "SeShutdownPrivilege") on
// in the process token and leaves it on for the run. True when it is on;
// false when the token does not hold it, on the 9x family (which has no
// tokens: the functions are stubs there, so ask only on the NT family) and
// whenever a call fails.
bool EnableProcessPrivilege(const char* name);

}  // namespace quellix
