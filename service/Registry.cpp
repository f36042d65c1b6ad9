// Registry values under HKEY_LOCAL_MACHINE, in the program's view or the
// native one: the check, and the delete and replace that act only on a value
// that still passes the caller's test.
#include <windows.h>

#include <cstring>
#include <vector>

#include "Error.h"
#include "RunTimeImports.h"
#include "ScopedHandle.h"
#include "Service.h"

namespace quellix {
namespace {

// The key at path under HKEY_LOCAL_MACHINE in view, for a KeyHandle to
// close; null when it cannot be opened.
HKEY OpenLocalMachineKey(RegistryView view, const std::string& path, REGSAM access) {
    // The flag is asked for only where the native view exists; older
    // systems may refuse an access mask they do not know.
    if (view == RegistryView::Native) access |= KEY_WOW64_64KEY;
    // A leading backslash only says the path starts at the root.
    const char* relative = path.c_str();
    if (*relative == '\\') ++relative;
    HKEY key = nullptr;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, relative, 0, access, &key) == ERROR_SUCCESS ? key : nullptr;
}

// The text of a string value up to its first NUL, unexpanded. A missing
// value and 0 bytes of data read as empty.
std::string ReadValueText(HKEY key, const std::string& valueName) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return std::string();
    std::vector<char> data(size);
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS)
        Raise(errors::kFailedToGetData, valueName);
    if (type != REG_SZ && type != REG_EXPAND_SZ) Raise(errors::kInvalidDataType, valueName);
    if (size > data.size()) size = static_cast<DWORD>(data.size());
    return std::string(data.data(), strnlen(data.data(), size));
}

}  // namespace

bool HasNativeRegistryView() {
    // A 32-bit program under WOW64 sees only the 32-bit view of its own. The
    // answer holds for the run.
    static const bool native = [] {
        const auto isWow64 = DynIsWow64Process.get();
        BOOL wow64 = FALSE;
        return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
    }();
    return native;
}

// Read access is enough to see a trace: a value the user may only read is
// still reported as present.
bool RegValueMatches(RegistryView view, const std::string& key, const std::string& valueName,
                     const ValueTest& test) {
    const KeyHandle open(OpenLocalMachineKey(view, key, KEY_READ));
    if (!open.ok()) return false;
    return test(ReadValueText(open.get(), valueName));
}

bool RegDeleteValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                             const ValueTest& test) {
    const KeyHandle open(OpenLocalMachineKey(view, key, KEY_ALL_ACCESS));
    if (!open.ok()) return false;
    if (!test(ReadValueText(open.get(), valueName))) return false;
    return RegDeleteValueA(open.get(), valueName.c_str()) == ERROR_SUCCESS;
}

bool RegReplaceValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                              const ValueTest& test, const std::string& replacement) {
    const KeyHandle open(OpenLocalMachineKey(view, key, KEY_ALL_ACCESS));
    if (!open.ok()) return false;
    if (!test(ReadValueText(open.get(), valueName))) return false;
    // REG_SZ with its terminating NUL.
    if (RegSetValueExA(open.get(), valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(replacement.c_str()),
                       static_cast<DWORD>(replacement.size() + 1)) != ERROR_SUCCESS)
        Raise(errors::kFailedToSetData, valueName);
    return true;
}

}  // namespace quellix
