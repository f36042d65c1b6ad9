#include "Settings.h"

#include <windows.h>

#include <vector>

#include "Error.h"
#include "ModuleFile.h"
#include "ScopedHandle.h"

namespace quellix {

namespace {
constexpr const char* kSettingsFileName = "Quellix.ini";

// The settings file's keys, each a section and a name.
struct SettingsKey {
    const char* section;
    const char* name;
};
constexpr SettingsKey kLoadWindows{"Load", "Windows"};  // start with Windows
constexpr SettingsKey kExitEnabled{"Exit", "Enabled"};  // the automatic exit
constexpr SettingsKey kExitTime{"Exit", "Time"};        // its time in seconds

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int32_t FromBits(uint32_t bits) {
    // Two's complement, spelled out so it does not rest on a conversion rule.
    return bits <= 0x7FFFFFFFu ? static_cast<int32_t>(bits)
                               : -static_cast<int32_t>(~bits) - 1;
}
}  // namespace

std::string SettingsFilePathFor(const std::string& exePath) {
    return DirectoryOf(exePath) + kSettingsFileName;
}

std::string SettingsFilePath() {
    return SettingsFilePathFor(ModuleFilePath());
}

// Hexadecimal takes up to eight significant digits as a 32-bit pattern, so
// "$FFFFFFFF" reads as -1 and "$80000000" as -2147483648, and a sign then
// negates that pattern ("-$FFFFFFFF" is 1), the way Pascal's Val and
// StrToIntDef treat hex, where "$"-numbers come from. Decimal must lie
// within -2147483648..2147483647. "0x" counts only as the first two
// characters of the text, so "-0x10" and " 0x10" are no numbers while
// "-$10" and " $10" are. Only the space counts as a leading blank;
// the profile functions have already trimmed blanks and tabs around a value
// unless it was quoted.
bool ParseSettingsInteger(const std::string& raw, int32_t* value) {
    std::string text = raw;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text = "$" + text.substr(2);
    }
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        ++i;
        if (i == n) return false;
        uint32_t bits = 0;
        for (; i < n; ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0 || bits > 0x0FFFFFFFu) return false;
            bits = (bits << 4) | static_cast<uint32_t>(digit);
        }
        *value = FromBits(negative ? 0u - bits : bits);
        return true;
    }
    if (i == n) return false;
    const uint64_t limit = negative ? 2147483648u : 2147483647u;
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        if (magnitude > limit) return false;
    }
    *value = FromBits(static_cast<uint32_t>(negative ? 0u - magnitude : magnitude));
    return true;
}

std::string IniFile::ReadString(const char* section, const char* key, const std::string& def) const {
    // The whole value, however long. A value that may have been cut comes
    // back within two characters of the buffer's end (Wine cuts before it
    // strips quotes), so grow until it lands well inside.
    std::vector<char> buffer(2048);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD n = GetPrivateProfileStringA(section, key, def.c_str(), buffer.data(), size,
                                                 path_.c_str());
        if (n + 2 < size || buffer.size() >= (16u << 20)) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 4);
    }
}

int32_t IniFile::ReadInteger(const char* section, const char* key, int32_t def) const {
    int32_t value = def;
    return ParseSettingsInteger(ReadString(section, key, std::string()), &value) ? value : def;
}

bool IniFile::ReadBool(const char* section, const char* key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const char* section, const char* key, const std::string& value) const {
    if (!WritePrivateProfileStringA(section, key, value.c_str(), path_.c_str())) {
        Raise(errors::kUnableToWrite, path_);
    }
}

void IniFile::WriteInteger(const char* section, const char* key, int32_t value) const {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const char* section, const char* key, bool value) const {
    WriteString(section, key, value ? "1" : "0");
}

namespace {
// Windows runs the data as a command line: unquoted, a path with blanks
// ("C:\Program Files\...") would start C:\Program.exe if one existed.
bool SetQuotedPath(HKEY key, const std::string& exePath) {
    const std::string data = "\"" + exePath + "\"";
    return RegSetValueExA(key, kAutostartValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
}
}  // namespace

void WriteAutostartValue(bool on, const std::string& exePath, const char* runKey) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, runKey, 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS) return;
    const KeyHandle key(opened);
    if (!on) {
        RegDeleteValueA(key.get(), kAutostartValueName);
        return;
    }
    if (!SetQuotedPath(key.get(), exePath)) Raise(errors::kFailedToSetData, kAutostartValueName);
}

// A profile that never had a RunOnce value may lack the key.
bool WriteRunOnceValue(const std::string& exePath, const char* runOnceKey) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, runOnceKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &opened, nullptr) != ERROR_SUCCESS)
        return false;
    const KeyHandle key(opened);
    return SetQuotedPath(key.get(), exePath);
}

SettingsPlace CurrentSettingsPlace() {
    SettingsPlace place;
    place.exePath = ModuleFilePath();
    place.iniPath = SettingsFilePathFor(place.exePath);
    return place;
}

void SaveSettings(const SettingsValues& values, const SettingsPlace& place) {
    WriteAutostartValue(values.loadWindows, place.exePath, place.runKey.c_str());
    const IniFile ini(place.iniPath);
    ini.WriteBool(kLoadWindows.section, kLoadWindows.name, values.loadWindows);
    ini.WriteBool(kExitEnabled.section, kExitEnabled.name, values.autoExit.enabled);
    ini.WriteInteger(kExitTime.section, kExitTime.name, values.autoExit.time);
}

namespace {
AutoExitSettings ReadAutoExit(const IniFile& ini, const AutoExitSettings& defaults) {
    return {ini.ReadBool(kExitEnabled.section, kExitEnabled.name, defaults.enabled),
            ini.ReadInteger(kExitTime.section, kExitTime.name, defaults.time)};
}
}  // namespace

SettingsValues LoadSettings(const SettingsValues& current, const std::string& iniPath) {
    const IniFile ini(iniPath);
    return {ini.ReadBool(kLoadWindows.section, kLoadWindows.name, current.loadWindows),
            ReadAutoExit(ini, current.autoExit)};
}

AutoExitSettings LoadAutoExitSettings(const std::string& iniPath) {
    return ReadAutoExit(IniFile(iniPath), {false, kDefaultExitTime});
}

AutoExitSettings LoadAutoExitSettings() {
    return LoadAutoExitSettings(SettingsFilePath());
}

}  // namespace quellix
