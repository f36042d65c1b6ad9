// Registry values of every type at each registry trace's name, through the
// real services under the scan and the removal of the engine: each run
// answers right and raises nothing (a value of another type is not the
// worm's and is left alone), and no other value under the traces' keys
// changes. The keys are restored afterwards.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Error.h"
#include "Removal.h"
#include "RegistrySnapshot.h"
#include "Scan.h"
#include "TraceSignatures.h"
#include "Traces.h"
#include "WindowsHostProbe.h"

using namespace quellix;
using quellix::proof::TraceKeys;
using quellix::proof::ReadValues;
using quellix::proof::RegValue;
using quellix::proof::Snapshot;

namespace {

// A probe on the real registry that sees no process and no file, so only
// the registry traces can be found.
class RegistryOnlyProbe : public WindowsHostProbe {
public:
    bool IsProcessRunning(const std::string&, bool) override { return false; }
    int KillProcessByName(const std::string&) override { return 0; }
    std::string FileFlagIn(quellix::RegistryView, const std::string&, const std::string&) override { return "0"; }
    int ClearAttributesIn(quellix::RegistryView, const std::string&) override { return 2; }
};

struct Saved {
    const char* path;
    bool exists;
    std::vector<RegValue> values;
};

class RegistryStress : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* path : TraceKeys()) {
            Saved s{path, false, {}};
            s.values = ReadValues(path, &s.exists);
            saved_.push_back(s);
        }
        // Neighbours next to the trace values: the same texts in other forms
        // and names, which a sloppy comparison or deletion would hit.
        for (const Trace& t : kTraces) {
            if (!t.key) continue;
            HKEY key = Key(t.key);
            Set(key, std::string(t.valueName) + "2", REG_SZ, std::string(t.expected) + '\0');
            Set(key, std::string(t.valueName) + " ", REG_EXPAND_SZ, std::string(t.expected) + '\0');
            Set(key, std::string(t.valueName) + "bin", REG_BINARY, t.expected);
            RegCloseKey(key);
        }
        // The trace values themselves start absent.
        for (const Trace& t : kTraces)
            if (t.key) Remove(t.key, t.valueName);
    }
    void TearDown() override {
        for (const Saved& s : saved_) {
            if (!s.exists) {
                RegDeleteKeyA(HKEY_LOCAL_MACHINE, s.path);
                continue;
            }
            HKEY key = Key(s.path);
            for (const auto& v : ReadValues(s.path)) RegDeleteValueA(key, v.name.c_str());
            for (const auto& v : s.values) Set(key, v.name, v.type, v.data);
            RegCloseKey(key);
        }
    }

    static HKEY Key(const char* path) {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return key;
    }
    static void Set(HKEY key, const std::string& name, DWORD type, const std::string& data) {
        ASSERT_EQ(RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS)
            << name;
    }
    static void Remove(const char* path, const char* name) {
        HKEY key = Key(path);
        RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
    std::vector<Saved> saved_;
};

bool Read(const char* path, const char* name, RegValue* out) {
    for (const auto& v : ReadValues(path))
        if (lstrcmpiA(v.name.c_str(), name) == 0) {
            *out = v;
            return true;
        }
    return false;
}

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// What the scan should give for the value: the trace's character. Data of
// another type is never the worm's.
char Expected(const Trace& t, DWORD type, const std::string& data) {
    if (data.empty() || !IsString(type)) return '0';
    return std::string(data.c_str(), strnlen(data.c_str(), data.size())) == t.expected ? '1' : '0';
}

struct Outcome {
    std::string scan;      // signature, or the error text
    std::string removal;   // signature, or the error text
};

// One value in place: the scan and then a removal over the stored "1" for
// its position, both through the real services.
Outcome RunOn(const Trace& t) {
    RegistryOnlyProbe probe;
    Outcome o;
    try {
        o.scan = ScanTraces(probe, kWormProcess);
    } catch (const AppError& e) {
        o.scan = e.what();
    }
    const std::string stored = quellix::testing::With({{t.position, '1'}});
    try {
        // No wait: the values' outcome is the point here, not the watch.
        o.removal = RemoveFoundTraces(probe, stored, nullptr);
    } catch (const AppError& e) {
        o.removal = e.what();
    }
    return o;
}

struct Data {
    const char* what;
    DWORD type;
    std::string (*make)(const Trace&);
};

std::string Nul(const std::string& s) { return s + '\0'; }

const Data kData[] = {
    {"REG_SZ expected", REG_SZ, [](const Trace& t) { return Nul(t.expected); }},
    {"REG_EXPAND_SZ expected", REG_EXPAND_SZ, [](const Trace& t) { return Nul(t.expected); }},
    {"REG_MULTI_SZ expected", REG_MULTI_SZ, [](const Trace& t) { return Nul(Nul(t.expected)); }},
    {"REG_BINARY expected", REG_BINARY, [](const Trace& t) { return Nul(t.expected); }},
    {"REG_DWORD", REG_DWORD, [](const Trace&) { return std::string("\x01\0\0\0", 4); }},
    {"REG_DWORD_BIG_ENDIAN", REG_DWORD_BIG_ENDIAN, [](const Trace&) { return std::string("\0\0\0\x01", 4); }},
    {"REG_QWORD", REG_QWORD, [](const Trace&) { return std::string("\x01\0\0\0\0\0\0\0", 8); }},
    {"REG_NONE expected", REG_NONE, [](const Trace& t) { return Nul(t.expected); }},
    {"REG_LINK", REG_LINK, [](const Trace&) { return std::string("\\\0R\0", 4); }},
    {"REG_RESOURCE_LIST", REG_RESOURCE_LIST, [](const Trace&) { return std::string(16, '\0'); }},
    {"type 0x12345", 0x12345, [](const Trace& t) { return Nul(t.expected); }},
    {"empty REG_SZ", REG_SZ, [](const Trace&) { return std::string(); }},
    {"empty REG_BINARY", REG_BINARY, [](const Trace&) { return std::string(); }},
    {"empty REG_DWORD", REG_DWORD, [](const Trace&) { return std::string(); }},
    {"empty REG_QWORD", REG_QWORD, [](const Trace&) { return std::string(); }},
    {"empty REG_MULTI_SZ", REG_MULTI_SZ, [](const Trace&) { return std::string(); }},
    {"REG_SZ of 64 KiB", REG_SZ, [](const Trace&) { return Nul(std::string(65536, 'x')); }},
    {"REG_SZ of 1 MiB", REG_SZ, [](const Trace&) { return Nul(std::string(1 << 20, 'C')); }},
    {"REG_SZ expected and 1 MiB after the NUL", REG_SZ,
     [](const Trace& t) { return Nul(t.expected) + std::string(1 << 20, 'z'); }},
    {"REG_SZ expected followed by 64 KiB", REG_SZ,
     [](const Trace& t) { return Nul(std::string(t.expected) + std::string(65536, ' ')); }},
    {"REG_EXPAND_SZ of 1 MiB", REG_EXPAND_SZ, [](const Trace&) { return Nul(std::string(1 << 20, '%')); }},
    {"REG_BINARY of 1 MiB", REG_BINARY, [](const Trace&) { return std::string(1 << 20, '\x7f'); }},
};

// The outcome the services must give, from the value alone.
// `placed` is the value as the A functions read it once written: the
// registry keeps string types as UTF-16, so written bytes that the code page
// cannot carry come back otherwise.
void Check(const Trace& t, const RegValue& placed, const Outcome& o, const std::string& before) {
    const DWORD type = placed.type;
    const std::string& data = placed.data;
    const char want = Expected(t, type, data);
    RegValue now;
    const bool present = Read(t.key, t.valueName, &now);
    {
        EXPECT_EQ(o.scan, quellix::testing::With({{t.position, want}}));
        // A value that is not the worm's counts as gone, so as removed:
        // the removal never touches it.
        EXPECT_EQ(o.removal, quellix::testing::With({{t.position, '2'}}));
        if (want == '1' && t.kind == TraceKind::ShellValue) {
            ASSERT_TRUE(present);
            EXPECT_EQ(now.type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(now.data, Nul(t.replacement));
        } else if (want == '1') {
            EXPECT_FALSE(present) << "not deleted";
        } else {
            ASSERT_TRUE(present);
            EXPECT_TRUE(now.type == type && now.data == data) << "the value changed";
        }
    }
    EXPECT_EQ(Snapshot(t.key, t.valueName), before) << "another value under the four keys changed";
}

TEST_F(RegistryStress, EveryTypeAtEachTraceName) {
    int runs = 0, errorsSeen = 0;
    for (const Trace& t : kTraces) {
        if (!t.key) continue;
        for (const Data& d : kData) {
            SCOPED_TRACE(std::string(t.valueName) + " @ " + t.key + ": " + d.what);
            const std::string data = d.make(t);
            HKEY key = Key(t.key);
            Set(key, t.valueName, d.type, data);
            RegCloseKey(key);
            RegValue placed;
            ASSERT_TRUE(Read(t.key, t.valueName, &placed));
            const std::string before = Snapshot(t.key, t.valueName);
            const Outcome o = RunOn(t);
            Check(t, placed, o, before);
            errorsSeen += o.scan.size() != static_cast<size_t>(kTraceCount) || o.removal.size() != static_cast<size_t>(kTraceCount);
            ++runs;
            Remove(t.key, t.valueName);
        }
    }
    const size_t kinds = sizeof kData / sizeof kData[0];
    std::printf("tried %d values (%zu kinds at %zu names): %d raised an error, none changed another value\n",
                runs, kinds, runs / kinds, errorsSeen);
}

// Random types and bytes, including the expected text with random tails.
TEST_F(RegistryStress, RandomValuesAtRandomTraceNames) {
    std::mt19937 random(20261222);
    const DWORD types[] = {REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_DWORD_BIG_ENDIAN,
                           REG_LINK, REG_MULTI_SZ, REG_RESOURCE_LIST, REG_QWORD, 0x7fffffff};
    int runs = 0, found = 0, typeErrors = 0;
    const std::vector<int> values = quellix::testing::ValuePositions();
    for (int i = 0; i < 1500; ++i) {
        const Trace& t = quellix::TraceAt(values[random() % values.size()]);
        const DWORD type = types[random() % (sizeof types / sizeof types[0])];
        std::string data;
        switch (random() % 4) {
        case 0: break;  // empty
        case 1: data = Nul(t.expected); break;
        case 2:
            data = std::string(t.expected).substr(0, random() % (strlen(t.expected) + 1));
            if (random() % 2) data += static_cast<char>(random() % 256);
            break;
        default:
            data.resize(random() % 600);
            for (auto& c : data) c = static_cast<char>(random() % 256);
        }
        SCOPED_TRACE("case " + std::to_string(i) + " " + t.valueName + " type " + std::to_string(type) + " size " +
                     std::to_string(data.size()));
        HKEY key = Key(t.key);
        Set(key, t.valueName, type, data);
        RegCloseKey(key);
        RegValue placed;
        ASSERT_TRUE(Read(t.key, t.valueName, &placed));
        const std::string before = Snapshot(t.key, t.valueName);
        const Outcome o = RunOn(t);
        Check(t, placed, o, before);
        if (::testing::Test::HasFailure()) break;
        ++runs;
        found += o.scan.find('1') != std::string::npos;
        typeErrors += !IsString(placed.type) && !placed.data.empty();
        Remove(t.key, t.valueName);
    }
    std::printf("tried %d random values: %d read as the trace, %d of another type read absent, the rest absent; "
                "no other value changed\n",
                runs, found, typeErrors);
}

}  // namespace
