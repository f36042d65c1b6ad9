// Generated settings texts through the real profile functions and the
// readers. Each value read must be the reader's default or the number an
// independent reference (strtoll/strtoull on the normalised text) finds.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "ScratchFiles.h"
#include "Settings.h"

using namespace quellix;
using quellix::testing::ScratchFiles;

namespace {

// The reading rule once more, built another way.
bool Reference(std::string s, int32_t* out) {
    if (s.size() > 2 && (s.compare(0, 2, "0x") == 0 || s.compare(0, 2, "0X") == 0)) s = "$" + s.substr(2);
    const size_t start = s.find_first_not_of(' ');
    if (start == std::string::npos) return false;
    std::string rest = s.substr(start);
    const bool negative = rest[0] == '-';
    if (rest[0] == '+' || rest[0] == '-') rest.erase(0, 1);
    const bool hex = !rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X');
    if (hex) rest.erase(0, 1);
    if (rest.empty()) return false;
    if (rest.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) return false;
    rest.erase(0, std::min(rest.find_first_not_of('0'), rest.size() - 1));
    if (hex) {
        if (rest.size() > 8) return false;
        uint32_t bits = static_cast<uint32_t>(std::strtoull(rest.c_str(), nullptr, 16));
        if (negative) bits = ~bits + 1u;
        std::memcpy(out, &bits, sizeof bits);
        return true;
    }
    if (rest.size() > 10) return false;
    const long long v = std::strtoll(((negative ? "-" : "") + rest).c_str(), nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    int Below(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    std::string Digits(int count, bool hex) {
        static const char kHex[] = "0123456789abcdefABCDEF";
        std::string s;
        for (int i = 0; i < count; ++i) s += hex ? kHex[Below(22)] : static_cast<char>('0' + Below(10));
        return s;
    }

    // Something that looks like a number, often right at a limit.
    std::string NumberLike() {
        static const char* kBoundaries[] = {
            "2147483647", "2147483648", "2147483646", "-2147483648", "-2147483649", "-2147483647",
            "4294967295", "4294967296", "0", "-0", "$7FFFFFFF", "$80000000", "$FFFFFFFF", "$100000000",
            "0xFFFFFFFF", "0x80000000", "-$80000000", "-$FFFFFFFF", "x0", "$0FFFFFFFF", "0x",
            "$", "-", "+", "x", "X", "0X", "00x1", "-0x10", " 0x10", "1 ", " 1",
        };
        std::string s;
        switch (Below(4)) {
            case 0:
                return kBoundaries[Below(sizeof kBoundaries / sizeof kBoundaries[0])];
            case 1: {  // decimal
                if (Chance(20)) s += std::string(static_cast<size_t>(Below(4)), ' ');
                if (Chance(40)) s += "+-"[Below(2)];
                s += Digits(1 + Below(14), false);
                break;
            }
            default: {  // hexadecimal
                if (Chance(20)) s += std::string(static_cast<size_t>(Below(3)), ' ');
                if (Chance(30)) s += "+-"[Below(2)];
                static const char* kPrefixes[] = {"$", "x", "X", "0x", "0X"};
                s += kPrefixes[Below(5)];
                s += Digits(Below(12), true);
                break;
            }
        }
        if (Chance(10)) {  // one stray character somewhere
            const char kStray[] = " .,eE$xX+-gG\t\xB3\xFF";
            s.insert(static_cast<size_t>(Below(static_cast<int>(s.size()) + 1)), 1, kStray[Below(sizeof kStray - 1)]);
        }
        return s;
    }

    std::string RandomBytes(int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += static_cast<char>(Below(256));
        return s;
    }

private:
    std::mt19937 rng_;
};

std::string Printable(const std::string& bytes, size_t max = 48) {
    std::string out;
    for (unsigned char c : bytes.substr(0, max)) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    if (bytes.size() > max) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

struct Tally {
    int tried = 0;
    int parsed = 0;
    int defaulted = 0;
    std::string example;
};

}  // namespace

TEST(SettingsStress, GeneratedTextsReadAsTheDefaultOrTheirNumber) {
    const uint32_t seed = 20261222;
    const int kFiles = 10000;
    Generator gen(seed);
    ScratchFiles files;
    std::map<std::string, Tally> tallies;
    int failures = 0;
    const DWORD started = GetTickCount();

    for (int i = 0; i < kFiles; ++i) {
        std::string kind, text;
        std::string timeToken, enabledToken;  // what the file's key holds, when it is well formed
        bool wellFormed = false;
        switch (i % 6) {
            case 0:
            case 1:
                kind = "number-like values";
                timeToken = gen.NumberLike();
                enabledToken = gen.NumberLike();
                wellFormed = true;
                break;
            case 2:
                kind = "random bytes";
                text = gen.Chance(50) ? gen.RandomBytes(gen.Below(300))
                                      : "[Exit]\r\nTime=" + gen.RandomBytes(gen.Below(40)) + "\r\nEnabled=" +
                                            gen.RandomBytes(gen.Below(10));
                break;
            case 3:
                kind = "long lines";
                timeToken = std::string(static_cast<size_t>(2000 + gen.Below(20000)), gen.Chance(50) ? '0' : ' ') +
                            gen.NumberLike();
                enabledToken = gen.Digits(3000 + gen.Below(3000), false);
                wellFormed = true;
                break;
            case 4:
                kind = "huge numbers";
                timeToken = (gen.Chance(50) ? "-" : "") +
                            (gen.Chance(30) ? std::string(static_cast<size_t>(10 + gen.Below(400)), '0') +
                                                  gen.Digits(1 + gen.Below(10), false)
                                            : gen.Digits(10 + gen.Below(400), false));
                enabledToken = (gen.Chance(50) ? "$" : "") + gen.Digits(8 + gen.Below(40), true);
                wellFormed = true;
                break;
            default:
                kind = "missing section or key";
                static const char* kShapes[] = {"[Exot]\r\nTime=5\r\nEnabled=1\r\n", "Time=5\r\nEnabled=1\r\n",
                                                "[Exit]\r\nTimes=5\r\nEnable=1\r\n", "[Exit\r\nTime=5\r\n",
                                                "[Exit]\r\n", "", "[Load]\r\nWindows=1\r\n",
                                                "[ Exit ]x\r\nTime=5\r\n"};
                text = kShapes[gen.Below(8)];
                break;
        }
        if (wellFormed) {
            // The profile functions trim blanks and tabs around a value;
            // quotes keep them.
            auto value = [&gen](const std::string& token) {
                const bool edges = !token.empty() && (std::isspace(static_cast<unsigned char>(token.front())) ||
                                                      std::isspace(static_cast<unsigned char>(token.back())));
                return edges || gen.Chance(10) ? "\"" + token + "\"" : token;
            };
            text = std::string(gen.Chance(30) ? "; generated\r\n[Other]\r\nTime=1\r\n" : "") + "[Exit]\r\nTime=" +
                   value(timeToken) + "\r\nEnabled=" + value(enabledToken) + "\r\n";
        }

        const std::string path = files.Next("stress");
        ScratchFiles::Write(path, text);
        const IniFile ini(path);
        const int32_t timeDefault = gen.Chance(50) ? 60 : static_cast<int32_t>(gen.Below(1000)) - 500;
        const bool boolDefault = gen.Chance(50);

        const std::string timeText = ini.ReadString("Exit", "Time", "");
        const std::string enabledText = ini.ReadString("Exit", "Enabled", "");
        if (wellFormed && (timeText != timeToken || enabledText != enabledToken)) {
            if (++failures <= 20) {
                ADD_FAILURE() << "the profile functions gave another text than the file holds: Time \""
                              << Printable(timeText) << "\" for \"" << Printable(timeToken) << "\", Enabled \""
                              << Printable(enabledText) << "\" for \"" << Printable(enabledToken) << "\"";
            }
        }

        int32_t expectedTime = timeDefault;
        const bool timeParsed = Reference(timeText, &expectedTime);
        int32_t enabledNumber = 0;
        const bool expectedEnabled = Reference(enabledText, &enabledNumber) ? enabledNumber != 0 : boolDefault;
        const int32_t gotTime = ini.ReadInteger("Exit", "Time", timeDefault);
        const bool gotEnabled = ini.ReadBool("Exit", "Enabled", boolDefault);
        const AutoExitSettings autoExit = LoadAutoExitSettings(path);
        int32_t autoTime = 60;
        Reference(timeText, &autoTime);
        const bool autoEnabled = Reference(enabledText, &enabledNumber) && enabledNumber != 0;

        if (gotTime != expectedTime || gotEnabled != expectedEnabled || autoExit.time != autoTime ||
            autoExit.enabled != autoEnabled) {
            if (++failures <= 20) {
                ADD_FAILURE() << kind << ": Time \"" << Printable(timeText) << "\" read " << gotTime
                              << ", expected " << expectedTime << "; Enabled \"" << Printable(enabledText)
                              << "\" read " << gotEnabled << ", expected " << expectedEnabled;
            }
        }
        Tally& t = tallies[kind];
        ++t.tried;
        (timeParsed ? t.parsed : t.defaulted)++;
        if (timeParsed && t.example.empty() && !timeText.empty()) {
            t.example = "Time=\"" + Printable(timeText) + "\" -> " + std::to_string(gotTime);
        }
        DeleteFileA(path.c_str());
    }

    // Straight through the parser, no files: many more texts.
    const int kTexts = 300000;
    int parserParsed = 0;
    for (int i = 0; i < kTexts; ++i) {
        const std::string text = gen.Chance(90) ? gen.NumberLike() : gen.RandomBytes(gen.Below(12));
        int32_t got = 77, expected = 77;
        const bool ok = ParseSettingsInteger(text, &got);
        const bool refOk = Reference(text, &expected);
        parserParsed += refOk;
        if ((ok != refOk || got != expected) && ++failures <= 40) {
            ADD_FAILURE() << "parser and reference differ on \"" << Printable(text) << "\": " << ok << "/" << got
                          << " against " << refOk << "/" << expected;
        }
    }

    std::printf("seed %u, %d settings files in %lu ms:\n", seed, kFiles,
                static_cast<unsigned long>(GetTickCount() - started));
    for (const auto& [kind, t] : tallies) {
        std::printf("  %-24s %5d files, Time parsed %5d, default %5d  e.g. %s\n", kind.c_str(), t.tried, t.parsed,
                    t.defaulted, t.example.empty() ? "-" : t.example.c_str());
    }
    std::printf("  parser alone: %d texts, %d numbers, %d not\n", kTexts, parserParsed, kTexts - parserParsed);
    EXPECT_EQ(failures, 0);
}
