// Registry values under HKEY_LOCAL_MACHINE, in the program's view or the
// native one: the check, and the delete and replace that act only on a value
// that still passes the caller's test.
#include <windows.h>

#include <cstring>
#include <vector>

#include "Error.h"
#include "LocalMachineKey.h"
#include "RunTimeImports.h"
#include "ScopedHandle.h"
#include "Service.h"

namespace quellix {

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

namespace {

// A string's data up to its first NUL (or its end).
std::string TextOf(const std::vector<char>& data, DWORD size) {
    if (size > data.size()) size = static_cast<DWORD>(data.size());
    return std::string(data.data(), strnlen(data.data(), size));
}

// text with the environment's variables expanded, as Windows expands a
// REG_EXPAND_SZ value before it starts what the value names; empty when
// that fails.
std::string Expanded(const std::string& text) {
    DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    // The size may grow between the two calls if the environment changes.
    for (int tries = 0; size > 0 && tries < 3; ++tries) {
        std::vector<char> expanded(size);
        const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size);
        if (needed == 0) break;
        if (needed <= size) return std::string(expanded.data(), strnlen(expanded.data(), size));
        size = needed;
    }
    return std::string();
}

// The value as the callers' tests judge it. A missing value and 0 bytes of
// data read as none; data of a type that is not a string is only marked as
// such, so that one odd value, which any program can write, is no error.
RegistryValue ReadValue(HKEY key, const std::string& valueName) {
    RegistryValue value;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return value;
    std::vector<char> data;
    // Another program may make the value longer between the size and the read.
    LONG read = ERROR_MORE_DATA;
    for (int tries = 0; read == ERROR_MORE_DATA && tries < 4; ++tries) {
        data.assign(size + 1, '\0');
        read = RegQueryValueExA(key, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    }
    if (read == ERROR_FILE_NOT_FOUND) return value;  // deleted meanwhile
    if (read != ERROR_SUCCESS) Raise(errors::kFailedToGetData, valueName);
    if (size == 0) return value;
    if (type == REG_SZ) {
        value.kind = RegistryValue::Kind::String;
        value.text = TextOf(data, size);
    } else if (type == REG_EXPAND_SZ) {
        value.kind = RegistryValue::Kind::ExpandString;
        value.text = TextOf(data, size);
        value.expanded = Expanded(value.text);
    } else {
        value.kind = RegistryValue::Kind::Other;
    }
    return value;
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
    return test(ReadValue(open.get(), valueName));
}

bool RegDeleteValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                             const ValueTest& test) {
    const KeyHandle open(OpenLocalMachineKey(view, key, KEY_ALL_ACCESS));
    if (!open.ok()) return false;
    if (!test(ReadValue(open.get(), valueName))) return false;
    return RegDeleteValueA(open.get(), valueName.c_str()) == ERROR_SUCCESS;
}

bool RegReplaceValueIfMatches(RegistryView view, const std::string& key, const std::string& valueName,
                              const ValueTest& test, const std::string& replacement) {
    const KeyHandle open(OpenLocalMachineKey(view, key, KEY_ALL_ACCESS));
    if (!open.ok()) return false;
    if (!test(ReadValue(open.get(), valueName))) return false;
    // REG_SZ with its terminating NUL.
    if (RegSetValueExA(open.get(), valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(replacement.c_str()),
                       static_cast<DWORD>(replacement.size() + 1)) != ERROR_SUCCESS)
        Raise(errors::kFailedToSetData, valueName);
    return true;
}

}  // namespace quellix
