#pragma once
// The worm's seven traces by name: the signatures and sizes that the
// program's own description writes out for exactly seven traces. Only the
// tests that pin those figures read this table (their names say "Seven");
// a trace added to the table is meant to fail them and no other test, since
// every other test takes its signatures from TraceSignatures.h.
namespace quellix::testing::seven {

inline constexpr int kTraces = 7;

inline constexpr const char* kClean = "0000000";
inline constexpr const char* kAllFound = "1111111";
inline constexpr const char* kAllRemoved = "2222222";
// The typical infection: the process, the file, Policies\Explorer\Run\csrcs
// and the Shell, and what its removal leaves.
inline constexpr const char* kTypical = "1110001";
inline constexpr const char* kTypicalRemoved = "2220002";

// SetSignatureChar's own examples.
struct SetCharExample {
    const char* signature;
    const char* ch;
    int position;
    const char* result;
};
inline constexpr SetCharExample kSetCharExamples[] = {
    {"1111111", "2", 1, "2111111"}, {"1111111", "2", 7, "1111112"}, {"1110001", "2", 3, "1120001"},
    {"1111111", "2", 0, ""},        {"1111111", "2", 8, ""},
};

// The main window's client area with its seven rows.
inline constexpr int kMainClientWidth = 663;
inline constexpr int kMainClientHeight = 423;

}  // namespace quellix::testing::seven
