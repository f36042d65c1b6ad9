// The list of run-time imports against the DLLs of Wine's system directory:
// a misspelt name or a wrong DLL would only leave a feature off in silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunTimeImports.h"

using namespace quellix;

namespace {

struct Entry {
    const char* dll;
    const char* name;
    bool found;  // through the list's own lookup
};

#define QUELLIX_TEST_ENTRY(where, dll, name, result, parameters) \
    Entry{dll, #name, Dyn##name.get() != nullptr},

std::vector<Entry> Entries() {
    // The DLLs a program imports at load time are in the process already.
    LoadSystemLibrary("comctl32.dll");
    LoadSystemLibrary("user32.dll");
    return {QUELLIX_RUN_TIME_IMPORTS(QUELLIX_TEST_ENTRY)};
}

#undef QUELLIX_TEST_ENTRY

TEST(RunTimeImports, EveryEntryIsExportedByItsSystemDll) {
    for (const Entry& entry : Entries()) {
        SCOPED_TRACE(std::string(entry.dll) + "!" + entry.name);
        EXPECT_NE(EntryPoint<void (*)()>(LoadSystemLibrary(entry.dll), entry.name), nullptr);
        EXPECT_TRUE(entry.found);
    }
}

}  // namespace
