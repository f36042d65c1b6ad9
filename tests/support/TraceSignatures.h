#pragma once
// Signatures for tests of behaviour that holds whatever the number of
// traces: as long as tests/fixtures/traces.tsv has rows, so that a trace
// added to the table and the fixture needs no test rewritten.
//   Clean()                        every trace absent
//   AllFound(), AllRemoved()       every trace found, removed
//   All('b')                       any one character at every position
//   With({{kFileTrace, '1'}})      absent but for the marks given
//   With(AllFound(), {{1, '2'}})   the same over another signature
//   With(Clean(), ValuePositions(), '1')   one mark at many positions
#include <initializer_list>
#include <string>
#include <vector>

#include "Signature.h"
#include "TraceFixture.h"

namespace quellix::testing {

// The number of traces the fixture writes out.
inline int TraceCount() { return static_cast<int>(FixtureTraces().size()); }

// One position's character; a TraceState or any character a test types.
struct Mark {
    int position;
    char state;
    Mark(int p, char c) : position(p), state(c) {}
    Mark(int p, TraceState s) : position(p), state(static_cast<char>(s)) {}
};

inline std::string All(char state) { return std::string(static_cast<size_t>(TraceCount()), state); }
inline std::string Clean() { return All(static_cast<char>(TraceState::Absent)); }
inline std::string AllFound() { return All(static_cast<char>(TraceState::Found)); }
inline std::string AllRemoved() { return All(static_cast<char>(TraceState::Removed)); }

inline std::string With(std::string base, std::initializer_list<Mark> marks) {
    for (const Mark& m : marks) base.at(static_cast<size_t>(m.position - 1)) = m.state;
    return base;
}
inline std::string With(std::initializer_list<Mark> marks) { return With(Clean(), marks); }
// base with state at each of positions.
inline std::string With(std::string base, const std::vector<int>& positions, char state) {
    for (int p : positions) base.at(static_cast<size_t>(p - 1)) = state;
    return base;
}

// Every position, 1 to TraceCount(); the registry rows' positions.
inline std::vector<int> Positions() {
    std::vector<int> all;
    for (const FixtureTrace& t : FixtureTraces()) all.push_back(t.position);
    return all;
}
inline std::vector<int> ValuePositions() {
    std::vector<int> values;
    for (const FixtureTrace& t : FixtureValues()) values.push_back(t.position);
    return values;
}

// Positions 1 to position - 1.
inline std::vector<int> Before(int position) {
    std::vector<int> before;
    for (int p = 1; p < position; ++p) before.push_back(p);
    return before;
}

// The registry rows the run deletes (kind "value"; the Shell it restores).
inline std::vector<int> DeletedValuePositions() {
    std::vector<int> deleted;
    for (const FixtureTrace& t : FixtureTraces())
        if (t.kind == "value") deleted.push_back(t.position);
    return deleted;
}

}  // namespace quellix::testing
