#pragma once
// The settings file Quellix.ini beside the executable and the autostart value
// under the current user's Run key. Plain data in, plain data out: the forms
// map their controls onto SettingsValues, whose automatic exit part the
// main window reads alone.
#include <cstdint>
#include <string>
#include <utility>

namespace quellix {

// ---- Where things live ----------------------------------------------------

// The directory of exePath (everything up to and including its last
// backslash, nothing when it has none) followed by "Quellix.ini".
std::string SettingsFilePathFor(const std::string& exePath);

// SettingsFilePathFor(ModuleFilePath()), built afresh at every call.
std::string SettingsFilePath();

// ---- Reading rules --------------------------------------------------------

// The integer reading rule for one key's text: "0x"/"0X" at the start of a
// text longer than two characters becomes "$"; then leading blanks, an
// optional sign, and decimal digits or "$"/"x"/"X" with hexadecimal digits,
// covering the whole text. Returns false (and leaves *value alone) for any
// text that does not parse.
bool ParseSettingsInteger(const std::string& text, int32_t* value);

// ---- The INI accessor -----------------------------------------------------

// Key-by-key access through the system's profile functions; holds no handle
// between calls. Writes raise AppError "Unable to write to <path>".
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    std::string ReadString(const char* section, const char* key, const std::string& def) const;
    int32_t ReadInteger(const char* section, const char* key, int32_t def) const;
    bool ReadBool(const char* section, const char* key, bool def) const;

    void WriteString(const char* section, const char* key, const std::string& value) const;
    void WriteInteger(const char* section, const char* key, int32_t value) const;
    void WriteBool(const char* section, const char* key, bool value) const;

private:
    std::string path_;
};

// ---- The autostart value --------------------------------------------------

// Under HKEY_CURRENT_USER.
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kAutostartValueName = "Quellix";

// Sets (on) or deletes (off) the value kAutostartValueName under
// HKEY_CURRENT_USER\runKey. The key is opened, never created: when it cannot
// be opened nothing happens. The data is exePath in double quotes, REG_SZ;
// a failed set raises AppError "Failed to set data for 'Quellix'". A failed
// delete (no such value) is ignored.
void WriteAutostartValue(bool on, const std::string& exePath, const char* runKey = kRunKey);

// ---- The start once at the next logon -------------------------------------

// Under HKEY_CURRENT_USER; Windows deletes the value before it starts it.
inline constexpr const char* kRunOnceKey = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// Sets the value kAutostartValueName under HKEY_CURRENT_USER\runOnceKey to
// exePath in double quotes (REG_SZ), so that the program starts once more at
// the next logon and shows what a restart left. The key is created when it
// is missing. False when it cannot be written; nothing is raised, since the
// removal it follows has already been done.
bool WriteRunOnceValue(const std::string& exePath, const char* runOnceKey = kRunOnceKey);

// ---- What the forms call --------------------------------------------------

// The exit time, in seconds, where the settings file holds none.
inline constexpr int32_t kDefaultExitTime = 60;

// The automatic exit, as the file, the options dialog and the main window
// all take it.
struct AutoExitSettings {
    bool enabled;  // Exit/Enabled
    int32_t time;  // Exit/Time, seconds
};

struct SettingsValues {
    bool loadWindows;           // Load/Windows and the autostart value
    AutoExitSettings autoExit;  // Exit/Enabled, Exit/Time
};

// The places a save or load works on; CurrentSettingsPlace() is the running
// program's, tests aim elsewhere.
struct SettingsPlace {
    std::string iniPath;         // the settings file
    std::string exePath;         // what the autostart value starts
    std::string runKey = kRunKey;  // under HKEY_CURRENT_USER
};
SettingsPlace CurrentSettingsPlace();

// The autostart value first, then Load/Windows, Exit/Enabled, Exit/Time.
// An error ends it where it arises: a failed registry write leaves the file
// alone, a failed file write skips the remaining keys.
void SaveSettings(const SettingsValues& values, const SettingsPlace& place);

// Each key read with the matching field of current as its default; no
// clamping (the options dialog's spin edit does that).
SettingsValues LoadSettings(const SettingsValues& current, const std::string& iniPath);

// Exit/Enabled (default false) and Exit/Time (default kDefaultExitTime),
// used as stored.
AutoExitSettings LoadAutoExitSettings(const std::string& iniPath);
AutoExitSettings LoadAutoExitSettings();

}  // namespace quellix
