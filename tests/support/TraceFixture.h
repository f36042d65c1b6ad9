#pragma once
// The worm's traces as tests/fixtures/traces.tsv writes them out by hand,
// rather than taken from the trace table, so that a wrong row of the table
// fails. The build embeds the file (TraceFixtureText.h).
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "TraceFixtureText.h"

namespace quellix::testing {

struct FixtureTrace {
    int position = 0;
    std::string kind;      // process, file, value (deleted), shell (restored)
    std::string name;      // the process or file name, or the value name
    std::string key;       // registry rows: the key under HKEY_LOCAL_MACHINE
    std::string data;      // registry rows: what the worm writes
    std::string restored;  // shell: what the removal writes back
    int topic = 0;         // the context number of its help page
    std::string page;      // its help page

    bool IsValue() const { return kind == "value" || kind == "shell"; }
    // The scripted probe's key of a registry row: "name@key".
    std::string ProbeKey() const { return name + "@" + key; }
};

inline const std::vector<FixtureTrace>& FixtureTraces() {
    static const std::vector<FixtureTrace> rows = [] {
        std::vector<FixtureTrace> out;
        std::istringstream text(kTraceFixtureText);
        std::string line;
        while (std::getline(text, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> f;
            std::istringstream fields(line);
            for (std::string field; std::getline(fields, field, '\t');) f.push_back(field == "-" ? "" : field);
            f.resize(8);
            out.push_back({std::atoi(f[0].c_str()), f[1], f[2], f[3], f[4], f[5], std::atoi(f[6].c_str()), f[7]});
        }
        return out;
    }();
    return rows;
}

// The registry rows alone, in order.
inline std::vector<FixtureTrace> FixtureValues() {
    std::vector<FixtureTrace> values;
    for (const FixtureTrace& t : FixtureTraces())
        if (t.IsValue()) values.push_back(t);
    return values;
}

inline const FixtureTrace& FixtureAt(int position) { return FixtureTraces().at(static_cast<size_t>(position - 1)); }

}  // namespace quellix::testing
