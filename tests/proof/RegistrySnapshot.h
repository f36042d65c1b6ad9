#pragma once
// Every value of the trace keys under HKEY_LOCAL_MACHINE, serialised
// byte for byte (name, type, data, and the subkey names), so a run can show
// that nothing it was not meant to touch changed.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TraceFixture.h"

namespace quellix::proof {

// The keys of the fixture's registry rows, each once, in order.
inline const std::vector<const char*>& TraceKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (const auto& value : testing::FixtureValues())
            if (std::find(out.begin(), out.end(), value.key) == out.end()) out.push_back(value.key);
        return out;
    }();
    static const std::vector<const char*> paths = [] {
        std::vector<const char*> out;
        for (const std::string& key : keys) out.push_back(key.c_str());
        return out;
    }();
    return paths;
}

struct RegValue {
    std::string name;
    DWORD type = 0;
    std::string data;
};

// The values of one key in enumeration order; empty when it cannot be opened.
inline std::vector<RegValue> ReadValues(const char* keyPath, bool* exists = nullptr) {
    std::vector<RegValue> values;
    HKEY key;
    if (exists) *exists = false;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    if (exists) *exists = true;
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD nameSize = sizeof name, type = 0, dataSize = 0;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &dataSize) != ERROR_SUCCESS) break;
        std::string data(dataSize, '\0');
        nameSize = sizeof name;
        RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &dataSize);
        data.resize(dataSize);
        values.push_back({std::string(name, nameSize), type, data});
    }
    RegCloseKey(key);
    return values;
}

// The keys as one text; values named `skipName` under `skipKey` left out.
inline std::string Snapshot(const char* skipKey = nullptr, const std::string& skipName = std::string()) {
    std::string out;
    for (const char* path : TraceKeys()) {
        bool exists = false;
        const auto values = ReadValues(path, &exists);
        out += std::string("[") + path + (exists ? "]\n" : "] missing\n");
        for (const auto& v : values) {
            if (skipKey && lstrcmpiA(skipKey, path) == 0 && lstrcmpiA(skipName.c_str(), v.name.c_str()) == 0)
                continue;
            out += v.name + '\x01' + std::to_string(v.type) + '\x01' + std::to_string(v.data.size()) + '\x01' +
                   v.data + '\n';
        }
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            char sub[256];
            for (DWORD i = 0;; ++i) {
                DWORD size = sizeof sub;
                if (RegEnumKeyExA(key, i, sub, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
                out += std::string("subkey ") + sub + '\n';
            }
            RegCloseKey(key);
        }
    }
    return out;
}

}  // namespace quellix::proof
