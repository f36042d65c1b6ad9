// Registry values against Wine's real registry, on the five fixed trace
// values under HKEY_LOCAL_MACHINE. Every case puts back what the keys held
// before it (values, and keys that did not exist), so the cases do not
// depend on each other or on their order.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "Error.h"
#include "Service.h"

using namespace quellix;

namespace {

struct TraceValue {
    const char* key;
    const char* name;
    const char* expected;
};

const TraceValue kTraceValues[] = {
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run", "csrcs", "C:\\WINDOWS\\system32\\csrcs.exe"},
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run", "cftm", "C:\\WINDOWS\\system32\\cftm.exe"},
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "cftm", "C:\\WINDOWS\\system32\\cftm.exe"},
    {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices", "cftm", "C:\\WINDOWS\\system32\\cftm.exe"},
    {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", "Shell", "Explorer.exe csrcs.exe"},
};

using Bytes = std::vector<unsigned char>;

Bytes Text(const std::string& text, bool withNul = true) {
    Bytes bytes(text.begin(), text.end());
    if (withNul) bytes.push_back(0);
    return bytes;
}

std::string Lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct Value {
    std::string name;
    DWORD type;
    Bytes data;
    bool operator==(const Value& o) const { return Lower(name) == Lower(o.name) && type == o.type && data == o.data; }
};

struct KeyState {
    bool exists = false;
    DWORD subkeys = 0;
    std::vector<Value> values;  // sorted by name, ignoring case
};

KeyState ReadKey(const std::string& path) {
    KeyState state;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return state;
    state.exists = true;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &state.subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD nameLength = sizeof name;
        DWORD type = 0;
        Bytes data(65536);
        DWORD size = static_cast<DWORD>(data.size());
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) break;
        data.resize(size);
        state.values.push_back({std::string(name, nameLength), type, data});
    }
    RegCloseKey(key);
    std::sort(state.values.begin(), state.values.end(),
              [](const Value& a, const Value& b) { return Lower(a.name) < Lower(b.name); });
    return state;
}

HKEY CreateKey(const std::string& path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << path;
    return key;
}

void SetValue(HKEY key, const std::string& name, DWORD type, const Bytes& data) {
    EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, type, data.empty() ? nullptr : data.data(),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS)
        << name;
}

void DeleteAllValues(HKEY key) {
    for (;;) {
        char name[16384];
        DWORD length = sizeof name;
        if (RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (RegDeleteValueA(key, name) != ERROR_SUCCESS) break;
    }
}

void RemoveKey(const std::string& path) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        DeleteAllValues(key);
        RegCloseKey(key);
    }
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
}

// The service hands the value it read to the caller's test. Plain equality
// of the text here, so that each case shows which text the service read:
// the whole value up to its first NUL, as stored; the last value read is
// kept for the case to look at its kind.
RegistryValue g_read;
ValueTest Is(const std::string& expected) {
    return [expected](const RegistryValue& value) {
        g_read = value;
        return value.kind != RegistryValue::Kind::Other && value.text == expected;
    };
}
bool RegValueEquals(const std::string& key, const std::string& name, const std::string& expected) {
    return RegValueMatches(RegistryView::Program, key, name, Is(expected));
}
bool RegDeleteValueIfEquals(const std::string& key, const std::string& name, const std::string& expected) {
    return RegDeleteValueIfMatches(RegistryView::Program, key, name, Is(expected));
}
bool RegReplaceValueIfEquals(const std::string& key, const std::string& name, const std::string& expected,
                             const std::string& replacement) {
    return RegReplaceValueIfMatches(RegistryView::Program, key, name, Is(expected), replacement);
}

std::string Parent(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }

// What a case puts into the trace value before the operations run.
enum class Kind { Data, MissingValue, MissingKey };

struct Case {
    const char* what;
    Kind kind;
    DWORD type;
    Bytes (*data)(const std::string& expected);
    bool equal;                // the value reads as the expected text
    RegistryValue::Kind read;  // what the service says the value is
};

using Read = RegistryValue::Kind;

const Case kCases[] = {
    {"REG_SZ exact", Kind::Data, REG_SZ, [](const std::string& e) { return Text(e); }, true, Read::String},
    {"REG_EXPAND_SZ exact", Kind::Data, REG_EXPAND_SZ, [](const std::string& e) { return Text(e); }, true,
     Read::ExpandString},
    {"text ends at the first NUL", Kind::Data, REG_SZ,
     [](const std::string& e) { return Text(e + std::string(1, '\0') + "tail"); }, true, Read::String},
    {"data without a NUL", Kind::Data, REG_SZ, [](const std::string& e) { return Text(e, false); }, true, Read::String},
    {"small letters", Kind::Data, REG_SZ, [](const std::string& e) { return Text(Lower(e)); }, false, Read::String},
    {"trailing blank", Kind::Data, REG_SZ, [](const std::string& e) { return Text(e + " "); }, false, Read::String},
    {"one letter short", Kind::Data, REG_SZ, [](const std::string& e) { return Text(e.substr(0, e.size() - 1)); },
     false, Read::String},
    {"empty REG_SZ", Kind::Data, REG_SZ, [](const std::string&) { return Bytes(); }, false, Read::None},
    {"REG_SZ of a NUL only", Kind::Data, REG_SZ, [](const std::string&) { return Text(""); }, false, Read::String},
    {"REG_DWORD", Kind::Data, REG_DWORD, [](const std::string&) { return Bytes{1, 0, 0, 0}; }, false, Read::Other},
    {"REG_BINARY of the text", Kind::Data, REG_BINARY, [](const std::string& e) { return Text(e); }, false, Read::Other},
    {"0-byte REG_DWORD reads as empty", Kind::Data, REG_DWORD, [](const std::string&) { return Bytes(); }, false,
     Read::None},
    {"missing value", Kind::MissingValue, 0, nullptr, false, Read::None},
    {"missing key", Kind::MissingKey, 0, nullptr, false, Read::None},
};

constexpr const char* kReplacement = "Explorer.exe";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& t : kTraceValues) {
            std::string path = t.key;
            if (std::find(keys_.begin(), keys_.end(), path) != keys_.end()) continue;
            keys_.push_back(path);
            saved_.push_back(ReadKey(path));
            // Keys the case may create on the way down, to remove afterwards.
            for (; !ReadKey(path).exists; path = Parent(path))
                if (std::find(created_.begin(), created_.end(), path) == created_.end()) created_.push_back(path);
        }
    }

    void TearDown() override {
        for (size_t i = 0; i < keys_.size(); ++i) {
            if (!saved_[i].exists) continue;
            HKEY key = CreateKey(keys_[i]);
            DeleteAllValues(key);
            for (const auto& v : saved_[i].values) SetValue(key, v.name, v.type, v.data);
            RegCloseKey(key);
            EXPECT_EQ(ReadKey(keys_[i]).values, saved_[i].values) << "not restored: " << keys_[i];
        }
        // Deepest first: longer paths lie below shorter ones.
        std::sort(created_.begin(), created_.end(),
                  [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
        for (const auto& path : created_) RemoveKey(path);
        for (const auto& path : created_) EXPECT_FALSE(ReadKey(path).exists) << "left behind: " << path;
    }

    // Puts the case's data into the trace value, among neighbours that hold
    // the same text in every form, so a change to the wrong value shows.
    // False when the case cannot be made (a key with subkeys is not removed).
    bool Prepare(const TraceValue& t, const Case& c) {
        if (c.kind == Kind::MissingKey) {
            if (ReadKey(t.key).subkeys > 0) return false;
            RemoveKey(t.key);
            return !ReadKey(t.key).exists;
        }
        HKEY key = CreateKey(t.key);
        const std::string name = t.name;
        SetValue(key, name + "2", REG_SZ, Text(t.expected));
        SetValue(key, name + ".exe", REG_EXPAND_SZ, Text(t.expected));
        SetValue(key, name + " ", REG_SZ, Text(t.expected));
        SetValue(key, name + "bin", REG_BINARY, Text(t.expected));
        SetValue(key, name + "multi", REG_MULTI_SZ, Text(std::string(t.expected) + std::string(1, '\0')));
        SetValue(key, name + "dword", REG_DWORD, Bytes{0x27, 0, 0, 0});
        if (c.kind == Kind::MissingValue)
            RegDeleteValueA(key, t.name);
        else
            SetValue(key, t.name, c.type, c.data(t.expected));
        RegCloseKey(key);
        return true;
    }

    std::vector<std::string> keys_;
    std::vector<KeyState> saved_;
    std::vector<std::string> created_;
};

// The state of the key with the trace value removed, or set to what replace writes.
KeyState Without(KeyState state, const std::string& name) {
    state.values.erase(std::remove_if(state.values.begin(), state.values.end(),
                                      [&](const Value& v) { return Lower(v.name) == Lower(name); }),
                       state.values.end());
    return state;
}

KeyState Replaced(KeyState state, const std::string& name) {
    for (auto& v : state.values)
        if (Lower(v.name) == Lower(name)) v = {v.name, REG_SZ, Text(kReplacement)};
    return state;
}

void ExpectSameKey(const KeyState& actual, const KeyState& expected) {
    EXPECT_EQ(actual.exists, expected.exists);
    EXPECT_TRUE(actual.values == expected.values) << "a value under the key changed";
}

// Runs op, which raises nothing whatever the value holds, and checks what
// the service said the value is (a key that is not there reads nothing).
template <class Op>
bool RunChecked(const Case& c, const TraceValue&, Op op) {
    g_read = RegistryValue{};
    bool result = false;
    EXPECT_NO_THROW(result = op());
    EXPECT_EQ(g_read.kind, c.read);
    return result;
}

TEST_F(RegistryTest, CheckDeleteAndReplaceOverTheFiveTraceValues) {
    for (const auto& t : kTraceValues) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(t.name) + " @ " + t.key + ": " + c.what);
            if (!Prepare(t, c)) continue;
            KeyState before = ReadKey(t.key);
            EXPECT_EQ(RunChecked(c, t, [&] { return RegValueEquals(t.key, t.name, t.expected); }), c.equal);
            ExpectSameKey(ReadKey(t.key), before);

            EXPECT_EQ(RunChecked(c, t, [&] { return RegDeleteValueIfEquals(t.key, t.name, t.expected); }), c.equal);
            ExpectSameKey(ReadKey(t.key), c.equal ? Without(before, t.name) : before);

            ASSERT_TRUE(Prepare(t, c));
            before = ReadKey(t.key);
            EXPECT_EQ(RunChecked(c, t, [&] { return RegReplaceValueIfEquals(t.key, t.name, t.expected, kReplacement); }),
                      c.equal);
            ExpectSameKey(ReadKey(t.key), c.equal ? Replaced(before, t.name) : before);
        }
    }
}

// A REG_EXPAND_SZ value comes with its text as stored and expanded as
// Windows expands it before it starts what the value names.
TEST_F(RegistryTest, AnExpandStringComesExpandedToo) {
    const TraceValue& t = kTraceValues[2];
    char root[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("SystemRoot", root, sizeof root);
    ASSERT_GT(length, 0u);
    const std::string stored = "%SystemRoot%\\system32\\cftm.exe";
    const std::string expanded = std::string(root, length) + "\\system32\\cftm.exe";
    struct Case {
        std::string stored;
        std::string expanded;
    } cases[] = {
        {stored, expanded},
        {"\"" + stored + "\"", "\"" + expanded + "\""},
        {"%QuellixNoSuchVariable%\\cftm.exe", "%QuellixNoSuchVariable%\\cftm.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        HKEY key = CreateKey(t.key);
        SetValue(key, t.name, REG_EXPAND_SZ, Text(c.stored));
        RegCloseKey(key);
        EXPECT_TRUE(RegValueEquals(t.key, t.name, c.stored));
        EXPECT_EQ(g_read.kind, Read::ExpandString);
        EXPECT_EQ(g_read.expanded, c.expanded);
    }
}

TEST_F(RegistryTest, ReplacingTheShellLeavesExplorerAsAStringValue) {
    const TraceValue& shell = kTraceValues[4];
    ASSERT_TRUE(Prepare(shell, kCases[1]));  // REG_EXPAND_SZ
    EXPECT_TRUE(RegReplaceValueIfEquals(shell.key, shell.name, shell.expected, "Explorer.exe"));
    const auto values = ReadKey(shell.key).values;
    const auto it = std::find_if(values.begin(), values.end(), [](const Value& v) { return v.name == "Shell"; });
    ASSERT_NE(it, values.end());
    EXPECT_EQ(it->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(it->data, Text("Explorer.exe"));
    EXPECT_FALSE(RegValueEquals(shell.key, shell.name, shell.expected));
    EXPECT_FALSE(RegReplaceValueIfEquals(shell.key, shell.name, shell.expected, "Explorer.exe")) << "only once";
}

TEST_F(RegistryTest, ALeadingBackslashStartsAtTheRoot) {
    const TraceValue& t = kTraceValues[2];
    ASSERT_TRUE(Prepare(t, kCases[0]));
    EXPECT_TRUE(RegValueEquals(std::string("\\") + t.key, t.name, t.expected));
    EXPECT_TRUE(RegDeleteValueIfEquals(std::string("\\") + t.key, t.name, t.expected));
    EXPECT_FALSE(RegValueEquals(t.key, t.name, t.expected));
}

// A key whose DACL lets everyone read it (and delete it, for the clean-up)
// but not change its values, as a trace key is for a user who is not an
// administrator. Wine checks a key's DACL when the key is opened.
class ReadOnlyKey {
public:
    static constexpr const char* kPath = "SOFTWARE\\QuellixReadOnlyTest";
    explicit ReadOnlyKey(const TraceValue& t) {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPath);  // left by an earlier run
        HKEY key = CreateKey(kPath);
        if (!key) return;
        SetValue(key, t.name, REG_SZ, Text(t.expected));
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = nullptr;
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
        alignas(DWORD) unsigned char buffer[256];
        ACL* acl = reinterpret_cast<ACL*>(buffer);
        InitializeAcl(acl, sizeof buffer, ACL_REVISION);
        AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ | DELETE, everyone);
        SECURITY_DESCRIPTOR descriptor;
        InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
        EXPECT_EQ(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor), ERROR_SUCCESS);
        FreeSid(everyone);
        RegCloseKey(key);
    }
    ~ReadOnlyKey() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPath); }
    ReadOnlyKey(const ReadOnlyKey&) = delete;
    ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;
};

// Read access is enough to see a trace; the removal asks for the right to
// change the key and so fails, leaving the value and raising nothing.
TEST(RegistryRights, AValueTheUserMayOnlyReadStillCounts) {
    const TraceValue& t = kTraceValues[3];
    ReadOnlyKey readOnly(t);
    HKEY probe = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, ReadOnlyKey::kPath, 0, KEY_SET_VALUE, &probe), ERROR_ACCESS_DENIED)
        << "this system lets the user change the key";
    const KeyState before = ReadKey(ReadOnlyKey::kPath);
    ASSERT_EQ(before.values.size(), 1u);

    EXPECT_TRUE(RegValueEquals(ReadOnlyKey::kPath, t.name, t.expected));
    EXPECT_FALSE(RegDeleteValueIfEquals(ReadOnlyKey::kPath, t.name, t.expected));
    EXPECT_FALSE(RegReplaceValueIfEquals(ReadOnlyKey::kPath, t.name, t.expected, "Explorer.exe"));
    const KeyState after = ReadKey(ReadOnlyKey::kPath);
    ASSERT_EQ(after.values.size(), 1u);
    EXPECT_TRUE(after.values[0] == before.values[0]);
    EXPECT_TRUE(RegValueEquals(ReadOnlyKey::kPath, t.name, t.expected)) << "still there after the attempts";
}

}  // namespace
