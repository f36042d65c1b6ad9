// The list of run-time imports against the DLLs of Wine's system directory:
// a misspelt name or a wrong DLL would only leave a feature off in silence.
#include <gtest/gtest.h>

#include <namespaceapi.h>

#include <set>
#include <string>
#include <type_traits>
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

// Vista's private namespaces, which Wine's kernel32 does not have: their
// names and types are held against the SDK's declarations instead, and here
// they must be missing, so that the lock's other way is the one tried.
template <class Declared, class Listed>
constexpr bool Same = std::is_same_v<Declared, typename std::remove_const_t<Listed>::Function>;
static_assert(Same<decltype(&::AddSIDToBoundaryDescriptor), decltype(DynAddSIDToBoundaryDescriptor)>);
static_assert(Same<decltype(&::CreatePrivateNamespaceW), decltype(DynCreatePrivateNamespaceW)>);
static_assert(Same<decltype(&::OpenPrivateNamespaceW), decltype(DynOpenPrivateNamespaceW)>);
static_assert(Same<decltype(&::ClosePrivateNamespace), decltype(DynClosePrivateNamespace)>);
static_assert(Same<decltype(&::DeleteBoundaryDescriptor), decltype(DynDeleteBoundaryDescriptor)>);
static_assert(Same<decltype(&::CreateBoundaryDescriptorW), decltype(DynCreateBoundaryDescriptorW)>);
const std::set<std::string> kNotInWine = {"AddSIDToBoundaryDescriptor", "CreatePrivateNamespaceW",
                                          "OpenPrivateNamespaceW", "ClosePrivateNamespace",
                                          "DeleteBoundaryDescriptor"};

TEST(RunTimeImports, EveryEntryIsExportedByItsSystemDll) {
    for (const Entry& entry : Entries()) {
        SCOPED_TRACE(std::string(entry.dll) + "!" + entry.name);
        const bool inWine = !kNotInWine.count(entry.name);
        EXPECT_EQ(EntryPoint<void (*)()>(LoadSystemLibrary(entry.dll), entry.name) != nullptr, inWine);
        EXPECT_EQ(entry.found, inWine);
    }
}

}  // namespace
