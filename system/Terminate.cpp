// What std::terminate runs in the shipped exes, in place of the run-time's
// verbose handler: that one names the exception on standard error, which a
// window program does not have, and it links the symbol demangler (46 kB of
// code and tables) into every exe for it. The end is the same: abort().
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
