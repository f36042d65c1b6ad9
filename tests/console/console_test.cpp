// The console program's logic: its command line, what it prints and returns,
// and a whole run over a scripted probe and a scripted system.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ConsoleRun.h"
#include "FakeProbe.h"
#include "TraceFixture.h"
#include "TraceSignatures.h"
#include "RemovalLock.h"
#include "ConsoleOutput.h"
#include "Json.h"
#include "LogFile.h"
#include "QuellixVersion.h"
#include "Utf8.h"

using quellix::console::CommandLine;
using quellix::console::ConsoleSystem;
using quellix::console::ExitStatus;
using quellix::console::ParseCommandLine;
using quellix::console::RunResult;
using quellix::console::RunConsole;
using quellix::testing::FakeProbe;
using quellix::testing::FixtureTraces;
using quellix::testing::FixtureValues;
using namespace quellix::testing;
using quellix::kProcessTrace;
using quellix::kShellTrace;

namespace {

// Each row is parsed by itself and all seven fields are compared, so an option that also switches
// on a second one shows up. Repeating /remove is accepted, while a second /log is refused in
// BadLinesSayWhatIsWrong; the two options follow different rules on purpose of these rows.
TEST(ConsoleCommandLine, OptionsInAnyCaseWithEitherPrefix) {
    struct Case {
        std::vector<std::string> args;
        // The rows fill these flags by position, and since all six are bool a swapped pair still
        // compiles. For {"/JSON", "/remove"} the row reads true, false, true, false, false, false:
        // remove and json set, the rest not. A new flag belongs at the same place here and in
        // every row.
        bool remove, quiet, json, usage, version, log;
        std::string file;
    } cases[] = {
        {{}, false, false, false, false, false, false, ""},
        {{"/remove"}, true, false, false, false, false, false, ""},
        {{"-REMOVE"}, true, false, false, false, false, false, ""},
        {{"/Remove", "/remove"}, true, false, false, false, false, false, ""},
        {{"-Quiet"}, false, true, false, false, false, false, ""},
        {{"/JSON", "/remove"}, true, false, true, false, false, false, ""},
        {{"/?"}, false, false, false, true, false, false, ""},
        {{"-?", "/quiet"}, false, true, false, true, false, false, ""},
        {{"-Version"}, false, false, false, false, true, false, ""},
        {{"/LOG", "C:\\logs\\pc.log"}, false, false, false, false, false, true, "C:\\logs\\pc.log"},
        {{"/log", "\\\\server\\share\\logs\\PC01.log", "/remove", "-quiet"}, true, true, false, false, false, true,
         "\\\\server\\share\\logs\\PC01.log"},
        // A file may start like an option, as long as it is none of ours.
        {{"/log", "-pc.log"}, false, false, false, false, false, true, "-pc.log"},
        {{"/log", "/logs/pc.log"}, false, false, false, false, false, true, "/logs/pc.log"},
        {{"/log", "*.log"}, false, false, false, false, false, true, "*.log"},
        // Names that only begin or end like a device are files.
        {{"/log", "console.log"}, false, false, false, false, false, true, "console.log"},
        {{"/log", "C:\\nul\\pc.log"}, false, false, false, false, false, true, "C:\\nul\\pc.log"},
        {{"/log", "COM10.log"}, false, false, false, false, false, true, "COM10.log"},
        {{"/log", "\\\\?\\C:\\logs\\pc.log"}, false, false, false, false, false, true, "\\\\?\\C:\\logs\\pc.log"},
        // The object namespace's ways to a file: a drive's, a share's and a
        // volume's path; a share's folder merely named like a pipe.
        {{"/log", "\\??\\C:\\logs\\pc.log"}, false, false, false, false, false, true, "\\??\\C:\\logs\\pc.log"},
        {{"/log", "\\\\?\\UNC\\server\\share\\pc.log"}, false, false, false, false, false, true,
         "\\\\?\\UNC\\server\\share\\pc.log"},
        {{"/log", "\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\logs\\pc.log"}, false, false, false, false,
         false, true, "\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\logs\\pc.log"},
        {{"/log", "\\\\server\\share\\pipe\\pc.log"}, false, false, false, false, false, true,
         "\\\\server\\share\\pipe\\pc.log"},
        {{"/log", "COM\xc2\xb9x.log"}, false, false, false, false, false, true, "COM\xc2\xb9x.log"},
        // UTF-8 as the entry passes it: Cyrillic names are files like any.
        {{"/log", "C:\\\xd0\xbb\xd0\xbe\xd0\xb3\\pc.log"}, false, false, false, false, false, true,
         "C:\\\xd0\xbb\xd0\xbe\xd0\xb3\\pc.log"},
    };
    for (const Case& c : cases) {
        CommandLine line;
        std::string error;
        const std::string shown = testing::PrintToString(c.args);
        // The assertion ends the whole test at the first refused row, because the fields of a line
        // that did not parse mean nothing. The comparisons after it go on past a mismatch, so one
        // run shows every wrong field of a row; each carries the arguments, as the expression
        // alone does not tell which row failed.
        ASSERT_TRUE(ParseCommandLine(c.args, line, error)) << shown << ": " << error;
        EXPECT_EQ(line.remove, c.remove) << shown;
        EXPECT_EQ(line.quiet, c.quiet) << shown;
        EXPECT_EQ(line.json, c.json) << shown;
        EXPECT_EQ(line.usage, c.usage) << shown;
        EXPECT_EQ(line.version, c.version) << shown;
        EXPECT_EQ(line.log, c.log) << shown;
        EXPECT_EQ(line.logFile, c.file) << shown;
    }
}

// A command line refused, and the one line that says why.
struct Refused {
    std::vector<std::string> args;
    std::string error;
};

// Shared by the tests of bad lines. The message is compared whole, since it is what the user gets
// to read. Neither check stops the loop, so a line wrongly accepted is reported along with
// whatever error text it left, and the rows after it are still tried.
void ExpectRefused(const std::vector<Refused>& cases) {
    for (const Refused& c : cases) {
        CommandLine line;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(c.args, line, error)) << testing::PrintToString(c.args);
        EXPECT_EQ(error, c.error) << testing::PrintToString(c.args);
    }
}

TEST(ConsoleCommandLine, BadLinesSayWhatIsWrong) {
    // Messages echo the option as it was typed, prefix and case included: -LOG is named as -LOG.
    // Some literals below are broken in two because a \x escape in C++ swallows every hex digit
    // after it, and the e of "emove" or the 2 of "2J" is one. The bytes C2 9B are the single
    // control character U+009B, so they are echoed as one \x9b, while C2 A0, U+00A0, passes
    // unchanged.
    ExpectRefused({
        {{"/bogus"}, "unknown option /bogus"},
        {{"/remove", "--remove"}, "unknown option --remove"},
        {{"/remove:yes"}, "unknown option /remove:yes"},
        {{"/h"}, "unknown option /h"},
        {{"remove"}, "unexpected argument remove"},
        // A fullwidth solidus is no option sign, and fullwidth letters no option.
        {{"\xef\xbc\x8fremove"}, "unexpected argument \xef\xbc\x8fremove"},
        {{"/\xef\xbd\x92" "emove"}, "unknown option /\xef\xbd\x92" "emove"},
        {{"/"}, "unexpected argument /"},
        {{"-"}, "unexpected argument -"},
        {{""}, "unexpected empty argument"},
        {{"/log"}, "/log needs a file name"},
        {{"/remove", "-LOG"}, "-LOG needs a file name"},
        {{"/log", ""}, "/log needs a file name"},
        {{"/log", "   "}, "/log needs a file name"},
        {{"/log", "/quiet"}, "/log needs a file name"},
        {{"/log", "-json"}, "/log needs a file name"},
        {{"/log", "-REMOVE", "x.log"}, "/log needs a file name"},
        {{"/log", "/?"}, "/log needs a file name"},
        {{"/log", "a.log", "/log", "b.log"}, "/log given twice"},
        {{"/log", "a.log", "b.log"}, "unexpected argument b.log"},
        // Control characters are echoed as \xNN: one error is one line, and
        // no argument prints a line of its own or moves the terminal.
        {{"/bo\r\n2026-12-24T10:15:00Z\tPC01\tSYSTEM\t1111111\t2222222\t2"},
         "unknown option /bo\\x0d\\x0a2026-12-24T10:15:00Z\\x09PC01\\x09SYSTEM\\x091111111\\x092222222\\x092"},
        {{"x\x1b[2J\x7f"}, "unexpected argument x\\x1b[2J\\x7f"},
        {{"\xc2\x9b" "2J\xc2\xa0"}, "unexpected argument \\x9b" "2J\xc2\xa0"},
        {{"/log\n", "a.log"}, "unknown option /log\\x0a"},
        {{"-LOG\x01", "a.log"}, "unknown option -LOG\\x01"},
        {{"/log", "\r\nC:\\x\\nul.log"}, "/log \\x0d\\x0aC:\\x\\nul.log names a device, not a file"},
    });
}

// /summary takes one path, and only /quiet beside it: it reads, so there
// is nothing to remove, log or report as a run.
TEST(ConsoleCommandLine, SummaryTakesOnePath) {
    // A path may begin like an option here as well: "-logs" is taken because no option has that
    // name, whereas "/quiet" in the same place is refused below as a missing path. /quiet may
    // stand before or after the path.
    struct Good {
        std::vector<std::string> args;
        std::string path;
        bool quiet;
    } good[] = {
        {{"/summary", "\\\\fileserver\\quellix$\\logs"}, "\\\\fileserver\\quellix$\\logs", false},
        {{"-SUMMARY", "fleet.log", "/quiet"}, "fleet.log", true},
        {{"/quiet", "/Summary", "-logs"}, "-logs", true},
    };
    for (const Good& c : good) {
        CommandLine line;
        std::string error;
        ASSERT_TRUE(ParseCommandLine(c.args, line, error)) << error;
        EXPECT_TRUE(line.summary);
        EXPECT_EQ(line.summaryPath, c.path);
        EXPECT_EQ(line.quiet, c.quiet);
    }
    // A forbidden companion is refused wherever it stands, before /summary or after it, and with
    // the same text. The row with "/quiet" right after /summary must fail for its missing path,
    // even though "logs" follows later. A path with control characters is echoed escaped, as for
    // /log.
    ExpectRefused({
        {{"/summary"}, "/summary needs a log file or folder"},
        {{"/summary", " "}, "/summary needs a log file or folder"},
        {{"/summary", "/quiet", "logs"}, "/summary needs a log file or folder"},
        {{"/summary", "a", "-summary", "b"}, "-summary given twice"},
        {{"/summary", "logs", "/remove"}, "/summary goes with no /remove, /log or /json"},
        {{"/log", "x.log", "/summary", "logs"}, "/summary goes with no /remove, /log or /json"},
        {{"/summary", "logs", "/json"}, "/summary goes with no /remove, /log or /json"},
        {{"/summary", "C:\\logs\\nul"}, "/summary C:\\logs\\nul names a device, not a file or folder"},
        {{"/summary", "\r\nC:\\logs\\nul"}, "/summary \\x0d\\x0aC:\\logs\\nul names a device, not a file or folder"},
        {{"/log", "/summary"}, "/log needs a file name"},
    });
}

// A device takes the open and then swallows the line or refuses the write
// after the removal: a bad command line instead, before anything is done.
TEST(ConsoleCommandLine, ADeviceIsNoLog) {
    for (const char* device :
         {"NUL", "nul", "CON", "PRN", "AUX", "COM1", "com9", "LPT1", "Lpt9", "NUL.log", "nul.txt.log",
          "C:\\x\\nul.log", "\\\\server\\share\\CON", "D:com1", "logs/aux.log", "nul .log", "NUL:", "CONOUT$",
          "\\\\.\\PhysicalDrive0", "\\\\.\\C:", "//./pipe/x",
          // The object namespace: a pipe, the root of every device, a physical
          // drive, a drive and a volume themselves, a device by its name.
          "\\\\?\\pipe\\N", "\\??\\pipe\\N", "\\\\?\\GLOBALROOT\\Device\\Null", "\\??\\GLOBALROOT\\Device\\Null",
          "\\\\?\\PhysicalDrive0", "\\??\\PhysicalDrive0", "\\\\?\\C:", "\\\\?\\C:\\", "\\??\\C:",
          "\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}", "\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\",
          "\\\\?\\CONIN$", "\\??\\NUL", "//?/pipe/N", "\\\\?\\UNC\\localhost\\pipe\\N", "\\\\?\\UNC",
          // A pipe or a mailslot on a machine, the local one included.
          "\\\\localhost\\pipe\\N", "\\\\127.0.0.1\\PIPE\\N", "//server/mailslot/x",
          // The superscript digits Windows reads as 1, 2 and 3.
          "COM\xc2\xb9", "com\xc2\xb2", "COM\xc2\xb3", "LPT\xc2\xb9", "lpt\xc2\xb2", "LPT\xc2\xb3", "LPT\xc2\xb2.log",
          "C:\\logs\\COM\xc2\xb3.txt", "logs/lpt\xc2\xb9"}) {
        CommandLine line;
        std::string error;
        // The line also asks for /remove, so that the refusal covers the removal and not only the
        // log.
        EXPECT_FALSE(ParseCommandLine({"/remove", "/log", device}, line, error)) << device;
        EXPECT_EQ(error, std::string("/log ") + device + " names a device, not a file") << device;
        // The function is asked directly too, so that a caller that does not go through the parser
        // gets the same answer for the same names.
        EXPECT_TRUE(quellix::console::IsDeviceName(device)) << device;
    }
}

// msvcrt.dll's rules, the runtime's own split that the program used before.
TEST(ConsoleCommandLine, SplitLikeTheRuntime) {
    using quellix::console::SplitCommandLine;
    // The arguments are split as UTF-16, before any conversion to UTF-8, which is why both sides
    // are wide strings. The first argument is the program's own name and stays in the result.
    struct Case {
        std::wstring line;
        std::vector<std::wstring> args;
    } cases[] = {
        {L"QuellixCmd.exe", {L"QuellixCmd.exe"}},
        {L"\"C:\\Program Files\\Q\\QuellixCmd.exe\" /remove", {L"C:\\Program Files\\Q\\QuellixCmd.exe", L"/remove"}},
        {L"q.exe  /log\t\"C:\\my logs\\pc.log\"  ", {L"q.exe", L"/log", L"C:\\my logs\\pc.log"}},
        {L"q.exe \"\"", {L"q.exe", L""}},
        {L"q.exe a\\\\b \\\\\\\\server\\share", {L"q.exe", L"a\\\\b", L"\\\\\\\\server\\share"}},
        {L"q.exe \"C:\\logs\\\\\" /quiet", {L"q.exe", L"C:\\logs\\", L"/quiet"}},
        {L"q.exe a\\\"b \"c\\\"d\"", {L"q.exe", L"a\"b", L"c\"d"}},
        {L"q.exe \"a\"\"b c\"", {L"q.exe", L"a\"b", L"c"}},
        {L"q.exe x\"y z\"w", {L"q.exe", L"xy zw"}},
        {L"C:\\a\\q.exe\\ \"x\"", {L"C:\\a\\q.exe\\", L"x"}},
        {L"q.exe \xff0fremove \x043b\x043e\x0433.log", {L"q.exe", L"\xff0fremove", L"\x043b\x043e\x0433.log"}},
        {L"", {L""}},
    };
    // Two rows show the rules that are easy to break. In "C:\logs\\" the pair of backslashes
    // before the quote yields one backslash and the quote still closes, so /quiet is an argument
    // of its own. In "a""b c" the doubled quote gives one literal quote and also ends the quoted
    // part, so the space after b splits and the result is a"b and c.
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << testing::PrintToString(c.line);
}

TEST(ConsoleText, Utf8BothWaysAndJsonStrings) {
    using quellix::console::JsonString;
    using quellix::console::Utf16Of;
    using quellix::console::Utf8Of;
    // The four characters need one, two, three and four bytes in UTF-8, so each length is tried
    // once. The last is a surrogate pair: D83D gives 3D shifted left by ten bits, F400, DE00 adds
    // 200, and with the 10000 offset that is U+1F600, in UTF-8 F0 9F 98 80.
    const std::wstring wide = L"A\x043b\xff0f\xd83d\xde00";
    const std::string utf8 = "A\xd0\xbb\xef\xbc\x8f\xf0\x9f\x98\x80";
    EXPECT_EQ(Utf8Of(wide), utf8);
    EXPECT_EQ(Utf16Of(utf8), wide);
    // Half a pair has no UTF-8 form. It becomes U+FFFD, the bytes EF BF BD, instead of being
    // dropped or stopping the conversion.
    EXPECT_EQ(Utf8Of(std::wstring(1, L'\xd800')), "\xef\xbf\xbd");  // a lone surrogate
    // C8 announces a two-byte character but z does not continue one. Only the C8 is replaced; the
    // z must survive, since a decoder that skips two bytes would eat a good character.
    EXPECT_EQ(Utf16Of("a\xc8z"), L"a\xfffdz");                     // a byte of another code page
    struct Case {
        std::string text, json;
    } cases[] = {
        {"PC01", "\"PC01\""},
        {"C:\\WINDOWS\\system32", "\"C:\\\\WINDOWS\\\\system32\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\tb\r\n\x01\x7f", "\"a\\u0009b\\u000d\\u000a\\u0001\\u007f\""},
        {"\xd0\x9f\xd0\x9a", "\"\\u041f\\u041a\""},
        {"\xf0\x9f\x98\x80", "\"\\ud83d\\ude00\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

TEST(ConsoleReport, StatusFromTheSignatures) {
    struct Case {
        // A signature has one digit for each trace, at the trace's position counted from 1. 0 is
        // absent, 1 is found, 2 is removed and 3 is left for the next restart. Before a removal
        // only 0 and 1 occur in these rows; without /remove both signatures are the same.
        std::string before;
        std::string after;
        bool remove;
        ExitStatus status;
    };
    const int csrcs = quellix::kPolicyRunCsrcsTrace;
    const std::string shell = With({{kShellTrace, '1'}});
    // One trace decides for the whole machine. Any 1 left after a removal gives StillFound, even
    // next to a 3, as the last row shows; failing that, any 3 gives RestartNeeded; only when
    // neither is left and something was found does Removed apply. A removal that had nothing to do
    // stays NoTrace.
    const Case cases[] = {
        {Clean(), Clean(), false, ExitStatus::NoTrace},
        {Clean(), Clean(), true, ExitStatus::NoTrace},
        {AllFound(), AllFound(), false, ExitStatus::Found},
        {shell, shell, false, ExitStatus::Found},
        {AllFound(), AllRemoved(), true, ExitStatus::Removed},
        {With({{kProcessTrace, '1'}, {2, '1'}, {csrcs, '1'}, {kShellTrace, '1'}}),
         With({{kProcessTrace, '2'}, {2, '2'}, {csrcs, '2'}, {kShellTrace, '2'}}), true, ExitStatus::Removed},
        {AllFound(), With(AllFound(), {{kProcessTrace, '2'}}), true, ExitStatus::StillFound},
        {shell, shell, true, ExitStatus::StillFound},
        // The file deleted at the next restart, its process with it.
        {AllFound(), With(AllRemoved(), {{kProcessTrace, '3'}, {2, '3'}}), true, ExitStatus::RestartNeeded},
        {With({{2, '1'}}), With({{2, '3'}}), true, ExitStatus::RestartNeeded},
        {AllFound(), With(AllRemoved(), {{kProcessTrace, '3'}, {2, '3'}, {csrcs, '1'}}), true, ExitStatus::StillFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quellix::console::StatusOf(c.before, c.after, c.remove), c.status)
            << c.before << " " << c.after << " " << c.remove;
}

// The fleet's worst: a trace left, then a run that could not be made (any
// code not the program's counts as one), then a restart still to come.
TEST(ConsoleReport, TheFleetsWorstStatus) {
    using quellix::console::StatusRank;
    using quellix::console::WorstStatus;
    // Only neighbours are compared, which is enough: when each is strictly worse than the next,
    // the whole order follows. The order is not that of the numbers, as 6 stands below 5 and 3
    // above both, so a plain maximum would give the wrong answer.
    const std::vector<int> worstFirst = {3, 5, 6, 2, 1, 0};
    for (size_t i = 0; i + 1 < worstFirst.size(); ++i)
        EXPECT_GT(StatusRank(worstFirst[i]), StatusRank(worstFirst[i + 1])) << worstFirst[i];
    struct Case {
        std::vector<int> statuses;
        int worst;
    } cases[] = {
        {{0, 1, 0}, 1},
        {{0, 2, 1}, 2},
        {{2, 6, 0}, 6},
        {{6, 5, 2}, 5},
        {{5, 3, 6}, 3},
        {{0, 4}, 4},
        {{9009, 5}, 9009},  // of two that rank alike, the first
        {{3, 9009}, 3},
    };
    for (const Case& c : cases) {
        // The first status is both the start and the first one folded in, which changes nothing.
        // The worst so far must be the first argument, because a tie keeps that one: 9009 and then
        // 5 stays 9009, the code the user can look up, and not a 5 that was seen later.
        int worst = c.statuses[0];
        for (int status : c.statuses) worst = WorstStatus(worst, status);
        EXPECT_EQ(worst, c.worst) << testing::PrintToString(c.statuses);
    }
    EXPECT_EQ(WorstStatus(ExitStatus::RestartNeeded, ExitStatus::Removed), ExitStatus::RestartNeeded);
}

// Position, kind and what it is (a value as KEY\name), for a Windows
// directory of D:\WINNT.
const std::vector<std::string> kWhat = [] {
    std::vector<std::string> lines;
    for (const auto& t : FixtureTraces()) {
        std::string what = t.kind == "process" ? "process\t" + t.name
                           : t.kind == "file"  ? "file\tD:\\WINNT\\system32\\" + t.name
                                               : "value\tHKEY_LOCAL_MACHINE\\" + t.key + "\\" + t.name;
        // Users of kWhat look up a trace at its position minus one, so FixtureTraces has to
        // deliver the traces in order of position, from 1 and without a gap. The first entry is
        // "1", "process" and "csrcs.exe" with tabs between: the first three of the five fields
        // that TraceLines prints.
        lines.push_back(std::to_string(t.position) + "\t" + what);
    }
    return lines;
}();

// Builds the record of a run without making one, so the report functions can be tested alone. The
// status follows from the signatures through StatusOf; tests of a run that failed have to set it
// themselves afterwards. No trace is marked as seen in the native view until a test sets
// nativeView.
RunResult Result(const std::string& before, const std::string& after, bool remove) {
    RunResult run;
    run.utcTime = "2026-12-24T10:15:00Z";
    run.computer = run.computerUtf8 = "PC01";
    run.user = run.userUtf8 = "SYSTEM";
    run.removeAsked = remove;
    run.before = before;
    run.after = after;
    run.windowsDirectory = "D:\\WINNT";
    run.status = quellix::console::StatusOf(before, after, remove);
    return run;
}

// Handed to JsonDocument as its text conversion. It returns the text untouched, so the expected
// documents can be compared without a code page coming into it.
std::string Same(const std::string& text) { return text; }

TEST(ConsoleReport, FiveFieldsPerTraceAndTheSignatures) {
    using quellix::console::SignatureLine;
    using quellix::console::TraceLines;
    // "view state" per trace: fill, but at the positions given.
    const auto lines = [](const std::string& fill, std::map<int, std::string> at) {
        std::vector<std::string> out;
        // The values given carry the last two fields, view and state, with their tab between them.
        // For position 1 and "\tfound" the line ends in csrcs.exe, a tab, the empty view, a tab
        // and found; "64\tremoved" puts 64 in the view field instead.
        for (int p : Positions()) out.push_back(kWhat[static_cast<size_t>(p - 1)] + "\t" + (at.count(p) ? at[p] : fill));
        return out;
    };
    const int csrcs = quellix::kPolicyRunCsrcsTrace, run = quellix::kRunCftmTrace,
              services = quellix::kRunServicesCftmTrace;
    const std::string some = With({{kProcessTrace, '1'}, {csrcs, '1'}, {kShellTrace, '1'}});
    // The same digit reads differently by what was asked: a 1 is "found" after a plain scan but
    // "still found" after a removal, as in the next block.
    EXPECT_EQ(TraceLines(Result(some, some, false)),
              lines("\tabsent", {{kProcessTrace, "\tfound"}, {csrcs, "\tfound"}, {kShellTrace, "\tfound"}}));
    // Process, Run and RunServices go from 1 to 2 and read as removed, the shell value is 0 on
    // both sides and reads as absent, and the remaining traces keep their 1 and read as still
    // found. So one run shows three states at once.
    RunResult removed = Result(With(AllFound(), {{kShellTrace, '0'}}),
                               With(AllFound(), {{kProcessTrace, '2'}, {run, '2'}, {services, '2'}, {kShellTrace, '0'}}), true);
    removed.nativeView[run - 1] = true;  // Run\cftm in the native view of a 64-bit system
    EXPECT_EQ(TraceLines(removed), lines("\tstill found", {{kProcessTrace, "\tremoved"}, {run, "64\tremoved"},
                                                           {services, "\tremoved"}, {kShellTrace, "\tabsent"}}));
    EXPECT_EQ(TraceLines(Result(With({{kProcessTrace, '1'}, {2, '1'}, {kShellTrace, '1'}}),
                                With({{kProcessTrace, '3'}, {2, '3'}, {kShellTrace, '2'}}), true)),
              lines("\tabsent", {{kProcessTrace, "\tpending"}, {2, "\tpending"}, {kShellTrace, "\tremoved"}}));
    // Four tabs make five fields. An empty view must keep its tab, or a script that splits the
    // line would take the state for the view.
    for (const auto& line : TraceLines(removed))
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
    // A scan prints one signature, since nothing can have changed between the two. After a removal
    // both are printed, before and then after. The log line differs in this: it has both in either
    // case.
    EXPECT_EQ(SignatureLine(Result(AllFound(), AllFound(), false)), "signature\t" + AllFound());
    EXPECT_EQ(SignatureLine(Result(AllFound(), AllRemoved(), true)), "signature\t" + AllFound() + "\t" + AllRemoved());
    // Everything a script reads is plain ASCII.
    for (const auto& line : quellix::console::UsageLines())
        for (char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << line;
    EXPECT_EQ(quellix::console::VersionLine(), "QuellixCmd " QUELLIX_VERSION_TEXT);
}

// The document is compared in pieces: its head at the very start, then single traces and the tail
// anywhere in the text. A failure thus names the piece that is missing instead of showing two long
// lines that differ somewhere.
TEST(ConsoleReport, JsonDocument) {
    using quellix::console::JsonDocument;
    const std::string before = With({{kProcessTrace, '1'}, {kShellTrace, '1'}});
    const std::string after = With({{kProcessTrace, '2'}, {kShellTrace, '1'}});
    RunResult run = Result(before, after, true);
    // The mark sits at the position minus one, as the digits of the signatures do. Only the shell
    // value has it, so its view must be "64" while the process and the file have null.
    run.nativeView[kShellTrace - 1] = true;
    // "ПК" on a system of code page 1252: the ANSI name lost it, the name
    // as the system holds it did not; the document takes the latter.
    run.computer = "??";
    run.computerUtf8 = "\xd0\x9f\xd0\x9a";
    const std::string json = JsonDocument(run, Same);
    // Searching backwards from offset 0 can only match at the start, so this tests that the
    // document begins with the text, and a match elsewhere does not count.
    EXPECT_EQ(json.rfind("{\"version\":\"" QUELLIX_VERSION_TEXT "\",\"computer\":\"\\u041f\\u041a\",\"user\":\"SYSTEM\","
                         "\"time\":\"2026-12-24T10:15:00Z\",\"remove\":true,\"traces\":[",
                         0),
              0u)
        << json;
    for (const std::string& part : std::vector<std::string>{
          "{\"position\":1,\"kind\":\"process\",\"name\":\"csrcs.exe\",\"view\":null,\"before\":\"found\","
          "\"after\":\"removed\"}",
          "{\"position\":2,\"kind\":\"file\",\"path\":\"D:\\\\WINNT\\\\system32\\\\csrcs.exe\",\"view\":null,"
          "\"before\":\"absent\",\"after\":\"absent\"}",
          "{\"position\":" + std::to_string(kShellTrace) +
              ",\"kind\":\"value\",\"key\":\"HKEY_LOCAL_MACHINE\\\\SOFTWARE\\\\Microsoft\\\\Windows "
          "NT\\\\CurrentVersion\\\\Winlogon\",\"value\":\"Shell\",\"view\":\"64\",\"before\":\"found\","
          "\"after\":\"still found\"}",
          "],\"signatureBefore\":\"" + before + "\",\"signatureAfter\":\"" + after +
              "\",\"restart\":false,\"status\":3,\"logged\":null}"})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    for (char c : json) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << json;

    // Without /remove the state after is the state found; a run that could
    // not scan has no traces and says why.
    EXPECT_NE(JsonDocument(Result(With({{kProcessTrace, '1'}}), With({{kProcessTrace, '1'}}), false), Same)
                  .find("\"name\":\"csrcs.exe\",\"view\":null,\"before\":\"found\",\"after\":\"found\"}"),
              std::string::npos);
    // A file left for the restart: its state and the restart to come.
    const std::string left = With({{kProcessTrace, '3'}, {2, '3'}});
    const std::string pending = JsonDocument(Result(With({{kProcessTrace, '1'}, {2, '1'}}), left, true), Same);
    EXPECT_NE(pending.find("\"name\":\"csrcs.exe\",\"view\":null,\"before\":\"found\",\"after\":\"pending\"}"),
              std::string::npos)
        << pending;
    EXPECT_NE(pending.find("\"signatureAfter\":\"" + left + "\",\"restart\":true,\"status\":6,\"logged\":null}"), std::string::npos)
        << pending;
    // The status has to be set by hand here, because signatures alone cannot say that a run
    // failed. The error stands between status and logged and only in a document of a failed run;
    // in the document above, "logged" follows the status directly.
    RunResult failed = Result("", "", true);
    failed.status = ExitStatus::CouldNotRun;
    failed.error = "the scan stopped: Invalid data type for 'cftm'";
    EXPECT_NE(JsonDocument(failed, Same)
                  .find("\"traces\":[],\"signatureBefore\":\"\",\"signatureAfter\":\"\",\"restart\":false,\"status\":5,"
                        "\"error\":\"the scan stopped: Invalid data type for 'cftm'\",\"logged\":null}"),
              std::string::npos);
}

TEST(ConsoleReport, LogLineFields) {
    using quellix::console::LogLine;
    EXPECT_EQ(LogLine(Result(AllFound(), AllRemoved(), true)),
              "2026-12-24T10:15:00Z\tPC01\tSYSTEM\t" + AllFound() + "\t" + AllRemoved() + "\t2");
    // A field with nothing in it keeps its tab: after PC01 come four tabs and then the 5, so the
    // line still has six fields and the status is still the sixth.
    RunResult failed = Result("", "", true);
    failed.user = "";
    failed.status = ExitStatus::CouldNotRun;
    EXPECT_EQ(LogLine(failed), "2026-12-24T10:15:00Z\tPC01\t\t\t\t5");
    // A name can never split the line or shift a field.
    RunResult odd = Result("0", "0", false);
    odd.utcTime = "t";
    odd.computer = "P\tC\r\n";
    odd.user = "\xc8\xe2\xe0\xed";
    EXPECT_EQ(LogLine(odd), "t\tP?C??\t\xc8\xe2\xe0\xed\t0\t0\t0");
    // One block with its CR LF: an overlong user name is cut, and never in
    // the middle of a character of a double-byte code page.
    using quellix::console::kLogBlockMax;
    RunResult longName = Result(AllFound(), AllRemoved(), true);
    longName.user = std::string(600, 'u');
    // LogLine returns the line without its CR LF, so two bytes of the block are kept free for it.
    // The long name is cut to exactly what is left.
    EXPECT_EQ(LogLine(longName).size(), kLogBlockMax - 2);
    // Only the user name gives way. Both signatures and the status must come through whole, since
    // a cut at the end of the line would lose the result itself.
    const std::string tail = "u\t" + AllFound() + "\t" + AllRemoved() + "\t2";
    EXPECT_EQ(LogLine(longName).substr(LogLine(longName).size() - tail.size()), tail);
    const std::string wide = "\x82\xa0\x82\xa2";  // two characters of code page 932
    longName.user.clear();
    while (LogLine(longName).size() + wide.size() <= kLogBlockMax - 2) longName.user += "u";
    // The loop stops as soon as the four bytes of wide no longer fit, which leaves room for three.
    // A cut that only counts bytes would keep the first character and the lead byte 82 of the
    // second, and that byte would then swallow the tab after it.
    longName.user += wide;
    const std::string cut = LogLine(longName);
    EXPECT_LE(cut.size(), kLogBlockMax - 2);
    // The line ends in two u's before the tab, one of them from tail, so no byte of either wide
    // character is left. The cut may go further back than it has to, which is why the size is
    // checked as an upper bound and not as an exact value.
    EXPECT_EQ(cut.substr(cut.size() - tail.size() - 1), "u" + tail);
}

TEST(ConsoleRemovalLock, GlobalNameWhereTheSystemHasOne) {
    using quellix::console::RemovalLockName;
    EXPECT_EQ(RemovalLockName(2, 10), "Global\\QuellixCmd.Removal");
    EXPECT_EQ(RemovalLockName(2, 5), "Global\\QuellixCmd.Removal");
    EXPECT_EQ(RemovalLockName(2, 4), "QuellixCmd.Removal");  // NT 4
    EXPECT_EQ(RemovalLockName(1, 4), "QuellixCmd.Removal");  // 95, 98, Me
}

// The system around a run, recording what the run asked of it.
class FakeSystem : public ConsoleSystem {
public:
    // out, err and log hold the lines themselves, events the order of the calls. Printing a line
    // or writing an Event Log event leaves nothing in events, so the tests see the order of output
    // only through "flush".
    std::vector<std::string> out, err, log, events;
    bool lockOk = true, appendOk = true;

    void Out(const std::string& line) override { out.push_back(line); }
    void Err(const std::string& line) override { err.push_back(line); }
    void Flush() override { events.push_back("flush"); }
    std::string UtcTime() override { return "2026-12-24T10:15:00Z"; }
    std::string ComputerName() override { return "PC01"; }
    std::string UserName() override { return "SYSTEM"; }
    std::string ComputerNameUtf8() override { return "PC01"; }
    std::string UserNameUtf8() override { return "SYSTEM"; }
    bool LockRemovals(std::string& error) override {
        // Recorded before the answer, so a refused lock shows up as well. An "unlock" must follow
        // only where the lock was taken.
        events.push_back("lock");
        if (!lockOk) error = "another removal is still running";
        return lockOk;
    }
    void UnlockRemovals() override { events.push_back("unlock"); }
    bool AppendLog(const std::string& path, const std::string& line, std::string& error) override {
        // The attempt is recorded even when it fails, whereas log receives only the lines that
        // were written. A test can therefore tell a log that was never tried from one that
        // refused.
        events.push_back("append " + path);
        if (!appendOk) {
            error = "the log line was not written to " + path + ": the disk is full (system error 112)";
            return false;
        }
        log.push_back(line);
        return true;
    }
    struct Event {
        ExitStatus id;
        std::string description;
    };
    std::vector<Event> written;  // the Event Log's events, in order
    void WriteEvent(ExitStatus status, const std::string& description) override {
        written.push_back({status, description});
    }
    std::vector<quellix::console::LogFileText> logs;  // what /summary reads
    quellix::console::LogPath logPath = quellix::console::LogPath::Folder;
    quellix::console::LogPath ReadLogs(const std::string& path,
                                       std::vector<quellix::console::LogFileText>& files) override {
        events.push_back("read " + path);
        files = logs;
        return logPath;
    }
    // Returns at once and only records the time asked for, so a removal with its waits of 500 and
    // 2000 ms takes no time here and the tests can check the waits.
    void Pause(int32_t ms) override { events.push_back("pause " + std::to_string(ms)); }
    std::string Utf8OfAnsi(const std::string& ansi) override { return ansi; }
    // The mark around the text shows which parts went through the conversion to the system's code
    // page. Text from the command line is UTF-8 and must appear as ansi(...), while messages that
    // are already in the system's code page must appear without it. Dropping a conversion or doing
    // it twice changes the expected line.
    std::string AnsiOfUtf8(const std::string& utf8) override { return "ansi(" + utf8 + ")"; }
};

// Tells by the start of a recorded call whether the run altered the machine; calls that only look
// do not count. Should the probe gain another way to change something, its prefix has to be added
// here, or the tests that expect no change would pass without checking it.
bool Changed(const FakeProbe& probe) {
    for (const auto& call : probe.calls)
        for (const char* change : {"kill:", "clear:", "wipe:", "delete:", "replace:"})
            if (call.rfind(change, 0) == 0) return true;
    return false;
}

// Looking for a running process or comparing a registry value counts as a scan. Tests use it to
// show that usage, version and a refused lock end the run before the machine is examined.
bool Scanned(const FakeProbe& probe) {
    for (const auto& call : probe.calls)
        if (call.rfind("running:", 0) == 0 || call.rfind("equals:", 0) == 0) return true;
    return false;
}

TEST(ConsoleRun, ScanOnlyChangesNothing) {
    FakeProbe probe;
    probe.Infect();
    FakeSystem system;
    EXPECT_EQ(RunConsole({"/log", "pc.log"}, probe, system), ExitStatus::Found);
    EXPECT_FALSE(Changed(probe));
    // No lock; the log is written before the output, which tells of it.
    EXPECT_EQ(system.events, (std::vector<std::string>{"append pc.log", "flush", "flush"}));
    // One line for each trace and the signature line after them. The assertion has to come before
    // the lines are read by index.
    ASSERT_EQ(system.out.size(), static_cast<size_t>(TraceCount() + 1));
    EXPECT_EQ(system.out[0], kWhat[0] + "\t\tfound");
    EXPECT_EQ(system.out.back(), "signature\t" + AllFound());
    // The log line carries the signature twice although nothing was removed, so it has the same
    // six fields for a scan as for a removal.
    EXPECT_EQ(system.log, (std::vector<std::string>{"2026-12-24T10:15:00Z\tPC01\tSYSTEM\t" + AllFound() + "\t" +
                                                    AllFound() + "\t1"}));
    EXPECT_TRUE(system.err.empty());
}

TEST(ConsoleRun, RemovalUnderTheLock) {
    FakeProbe probe;
    probe.Infect();
    FakeSystem system;
    EXPECT_EQ(RunConsole({"/remove", "/log", "pc.log"}, probe, system), ExitStatus::Removed);
    // The pause after the kill, the watch after the steps (a plain wait),
    // and the lock held until the line is logged.
    EXPECT_EQ(system.events, (std::vector<std::string>{"lock", "pause 500", "pause 2000", "append pc.log", "flush",
                                                       "unlock", "flush"}));
    EXPECT_EQ(system.out.back(), "signature\t" + AllFound() + "\t" + AllRemoved());
    // Spelled out instead of taken from kWhat, because the probe's Windows directory is C:\windows
    // here and kWhat was built for D:\WINNT. The lines of the process and the registry values
    // contain no such directory and fit either way.
    EXPECT_EQ(system.out[1], "2\tfile\tC:\\windows\\system32\\csrcs.exe\t\tremoved");
    EXPECT_EQ(system.log, (std::vector<std::string>{"2026-12-24T10:15:00Z\tPC01\tSYSTEM\t" + AllFound() + "\t" +
                                                    AllRemoved() + "\t2"}));
}

// The log never decides the status: a line that cannot be written costs a
// line on standard error, and the machine's state is the status.
TEST(ConsoleRun, ALogThatTakesNoLineLeavesTheStatusToTheMachine) {
    struct Case {
        std::vector<std::string> args;
        bool infected;
        ExitStatus status;
    } cases[] = {
        {{"/log", "x.log"}, false, ExitStatus::NoTrace},
        {{"/log", "x.log"}, true, ExitStatus::Found},
        {{"/remove", "/log", "x.log"}, false, ExitStatus::NoTrace},
        {{"/remove", "/log", "x.log"}, true, ExitStatus::Removed},
        {{"/remove", "/json", "/log", "x.log"}, true, ExitStatus::Removed},
    };
    for (const Case& c : cases) {
        const std::string shown = testing::PrintToString(c.args) + (c.infected ? " infected" : " clean");
        FakeProbe probe;
        if (c.infected) probe.Infect();
        FakeSystem system;
        system.appendOk = false;
        EXPECT_EQ(RunConsole(c.args, probe, system), c.status) << shown;
        // Of the rows only the infected machines with /remove end as Removed, so the comparison
        // demands changes there and forbids them in the others: a scan changes nothing, and
        // neither does a removal on a clean machine. The failed log must not hold the removal
        // back.
        EXPECT_EQ(Changed(probe), c.status == ExitStatus::Removed) << shown;
        EXPECT_FALSE(system.out.empty()) << shown;
        EXPECT_EQ(system.err, std::vector<std::string>{"QuellixCmd: the log line was not written to x.log: "
                                                       "the disk is full (system error 112)"})
            << shown;
    }
}

// The JSON document says whether the line was written, and why not.
TEST(ConsoleRun, TheDocumentTellsOfTheLogLine) {
    struct Case {
        std::vector<std::string> args;
        bool appendOk;
        std::string tail;
    } cases[] = {
        {{"/json"}, true, ",\"status\":1,\"logged\":null}"},
        {{"/json", "/log", "x.log"}, true, ",\"status\":1,\"logged\":true}"},
        {{"/remove", "/json", "/log", "x.log"}, false,
         ",\"status\":2,\"logged\":false,\"logError\":\"the log line was not written to x.log: the disk is full "
         "(system error 112)\"}"},
    };
    for (const Case& c : cases) {
        FakeProbe probe;
        probe.Infect();
        FakeSystem system;
        system.appendOk = c.appendOk;
        // The status is not checked here because the expected tail contains it.
        RunConsole(c.args, probe, system);
        ASSERT_EQ(system.out.size(), 1u);
        const std::string& json = system.out[0];
        // Taking the smaller of the two sizes keeps the start from falling below zero. Sizes are
        // unsigned, so for a document shorter than the tail the difference would wrap to a huge
        // number and substr would throw, instead of the comparison failing with a readable
        // message.
        EXPECT_EQ(json.substr(json.size() - std::min(json.size(), c.tail.size())), c.tail)
            << testing::PrintToString(c.args);
    }
}

// The machine is infected in every row, so a status of NoTrace for usage and version means that no
// scan was made, not that the machine is clean. Both win over /remove, and the usage is printed
// even with /quiet, while /quiet silences the report and the JSON document.
TEST(ConsoleRun, QuietJsonVersionAndUsage) {
    struct Case {
        std::vector<std::string> args;
        ExitStatus status;
        bool scans;
        std::vector<std::string> out;  // "json" stands for one JSON document
    } cases[] = {
        {{"/quiet", "/remove"}, ExitStatus::Removed, true, {}},
        {{"/quiet", "/json", "/remove"}, ExitStatus::Removed, true, {}},
        {{"/json"}, ExitStatus::Found, true, {"json"}},
        {{"/remove", "/?"}, ExitStatus::NoTrace, false, quellix::console::UsageLines()},
        {{"/quiet", "/?"}, ExitStatus::NoTrace, false, quellix::console::UsageLines()},
        {{"/version"}, ExitStatus::NoTrace, false, {"QuellixCmd " QUELLIX_VERSION_TEXT}},
        {{"-VERSION", "/remove"}, ExitStatus::NoTrace, false, {"QuellixCmd " QUELLIX_VERSION_TEXT}},
    };
    for (const Case& c : cases) {
        const std::string shown = testing::PrintToString(c.args);
        FakeProbe probe;
        probe.Infect();
        FakeSystem system;
        EXPECT_EQ(RunConsole(c.args, probe, system), c.status) << shown;
        EXPECT_EQ(Scanned(probe), c.scans) << shown;
        EXPECT_TRUE(system.err.empty()) << shown;
        if (c.out == std::vector<std::string>{"json"}) {
            ASSERT_EQ(system.out.size(), 1u) << shown;
            EXPECT_EQ(system.out[0].front(), '{') << shown;
            // The status 1 is fixed here, as the single row marked "json" is a scan of an infected
            // machine. Another such row with a different result would need its own expected
            // status.
            EXPECT_NE(system.out[0].find("\"status\":1,\"logged\":null}"), std::string::npos) << system.out[0];
        } else {
            EXPECT_EQ(system.out, c.out) << shown;
        }
    }
}

TEST(ConsoleRun, ABadLineDoesNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"/remove", "/log", "pc.log", "/bogus"}, "QuellixCmd: ansi(unknown option /bogus)"},
        {{"/remove", "/log", "C:\\logs\\nul.log"}, "QuellixCmd: ansi(/log C:\\logs\\nul.log names a device, not a file)"},
        {{"/remove", "/log", " "}, "QuellixCmd: ansi(/log needs a file name)"},
    };
    for (const Case& c : cases) {
        FakeProbe probe;
        probe.Infect();
        FakeSystem system;
        EXPECT_EQ(RunConsole(c.args, probe, system), ExitStatus::BadCommandLine);
        EXPECT_TRUE(probe.calls.empty());
        // Each of these lines has a valid /remove before the mistake. The lone flush shows that
        // the line is judged as a whole first: no lock is taken, no wait made and no log touched.
        EXPECT_EQ(system.events, std::vector<std::string>{"flush"});
        EXPECT_TRUE(system.out.empty());
        ASSERT_FALSE(system.err.empty());
        EXPECT_EQ(system.err[0], c.error);
        const auto usage = quellix::console::UsageLines();
        // After the error comes the usage, on standard error and not on standard output, so a
        // script that reads the output never takes the usage for a report. The check for an empty
        // list above keeps begin() + 1 valid.
        EXPECT_EQ(std::vector<std::string>(system.err.begin() + 1, system.err.end()), usage);
    }
}

// Status 5: the run could not do its work, and did none of it.
TEST(ConsoleRun, CouldNotRunChangesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // A plain function pointer is enough because the lambdas capture nothing; what they need
        // comes in as the fakes.
        void (*setUp)(FakeProbe&, FakeSystem&);
        std::vector<std::string> events;
        std::string error;
    } cases[] = {
        {"another removal holds the lock", {"/remove", "/log", "x.log"},
         [](FakeProbe&, FakeSystem& s) { s.lockOk = false; }, {"lock", "append x.log", "flush", "flush"},
         "QuellixCmd: another removal is still running"},
        {"a trace value that cannot be read stops the scan", {"/remove", "/log", "x.log"},
         [](FakeProbe& p, FakeSystem&) {
             // The fake throws when the run reaches the comparison of the value cftm, so this
             // failure comes in the middle of the scan with the lock already held. Its events
             // therefore contain "unlock", which the first row must not have, as its lock was
             // never taken.
             p.throwAt = "equals:cftm";
             p.throwText = "Failed to get data for 'cftm'";
         },
         {"lock", "append x.log", "flush", "unlock", "flush"},
         "QuellixCmd: the scan stopped: Failed to get data for 'cftm'"},
    };
    for (const Case& c : cases) {
        FakeProbe probe;
        // Without an infection there would be nothing to remove, and the check that nothing
        // changed would prove nothing.
        probe.Infect();
        FakeSystem system;
        c.setUp(probe, system);
        EXPECT_EQ(RunConsole(c.args, probe, system), ExitStatus::CouldNotRun) << c.name;
        EXPECT_FALSE(Changed(probe)) << c.name;
        EXPECT_EQ(system.events, c.events) << c.name;
        // The failed run is still logged, with both signature fields empty and the status 5, so
        // the log shows that the machine was tried.
        EXPECT_EQ(system.log, std::vector<std::string>{"2026-12-24T10:15:00Z\tPC01\tSYSTEM\t\t\t5"}) << c.name;
        EXPECT_TRUE(system.out.empty()) << c.name;
        EXPECT_EQ(system.err, std::vector<std::string>{c.error}) << c.name;
    }
    // Without the log nothing is even looked at before the lock.
    FakeProbe probe;
    FakeSystem system;
    system.lockOk = false;
    EXPECT_EQ(RunConsole({"/remove"}, probe, system), ExitStatus::CouldNotRun);
    EXPECT_FALSE(Scanned(probe));
    // With /json the document still comes, with the reason.
    FakeSystem json;
    json.lockOk = false;
    EXPECT_EQ(RunConsole({"/remove", "/json"}, probe, json), ExitStatus::CouldNotRun);
    ASSERT_EQ(json.out.size(), 1u);
    EXPECT_NE(json.out[0].find("\"status\":5,\"error\":\"another removal is still running\",\"logged\":null}"),
              std::string::npos)
        << json.out[0];
}

// Any program can write a number at a trace's name: that value is not the
// worm's, its line says so, and everything else is found and removed.
TEST(ConsoleRun, AValueOfAnotherTypeNeverStopsTheRemoval) {
    for (const auto& odd : FixtureValues()) {
        SCOPED_TRACE(odd.ProbeKey());
        FakeProbe probe;
        probe.Infect();
        // With this directory the probe reports the very paths kWhat was built from, so all the
        // lines can be compared in one loop.
        probe.windowsDir = "D:\\WINNT";
        // The ready answer for the value has to go first, so that what the probe knows of it is
        // only the value of the other type set below.
        probe.regAnswers.erase(odd.ProbeKey());
        quellix::RegistryValue number;
        number.kind = quellix::RegistryValue::Kind::Other;
        probe.regValues[odd.ProbeKey()] = number;
        // Seven digits, one for each trace, with a 0 on both sides at the odd one's position. For
        // position 3 the signatures are 1101111 before and 2202222 after: the value counts as
        // absent, and the run can end as Removed although the value is still there.
        std::string after(7, '2');
        after[static_cast<size_t>(odd.position - 1)] = '0';
        std::string before(7, '1');
        before[static_cast<size_t>(odd.position - 1)] = '0';

        FakeSystem system;
        EXPECT_EQ(RunConsole({"/remove", "/log", "x.log"}, probe, system), ExitStatus::Removed);
        EXPECT_TRUE(system.err.empty());
        // Seven trace lines and the signature. The 8 here and the sevens above are written out, so
        // they have to change together when a trace is added.
        ASSERT_EQ(system.out.size(), 8u);
        for (const auto& t : FixtureTraces())
            EXPECT_EQ(system.out[static_cast<size_t>(t.position - 1)],
                      kWhat[static_cast<size_t>(t.position - 1)] + "\t\t" +
                          (t.position == odd.position ? "other type" : "removed"));
        EXPECT_EQ(system.out[7], "signature\t" + before + "\t" + after);
        EXPECT_EQ(probe.regValues.count(odd.ProbeKey()), 1u) << "the odd value was touched";

        FakeSystem json;
        // The second run goes over the same probe, now cleaned but for the odd value. It must end
        // as NoTrace, yet the document still names the value with "type" set to "other", a key
        // that ordinary traces do not have.
        probe.calls.clear();
        EXPECT_EQ(RunConsole({"/json"}, probe, json), ExitStatus::NoTrace);
        ASSERT_EQ(json.out.size(), 1u);
        EXPECT_NE(json.out[0].find("\"value\":\"" + odd.name + "\",\"view\":null,\"type\":\"other\",\"before\":"
                                   "\"other type\",\"after\":\"other type\"}"),
                  std::string::npos)
            << json.out[0];
    }
}

TEST(ConsoleRun, AStepThatStopsTheRemovalLeavesItsTraceFound) {
    FakeProbe probe;
    probe.Infect();
    // The process is ended before its file is wiped, so when the wipe throws only the first trace
    // is done. Position 1 reads 2 and the others keep their 1, which makes the status StillFound
    // and not CouldNotRun: the scan itself worked and its result holds.
    probe.throwAt = "wipe";
    probe.throwText = "Cannot open file C:\\windows\\system32\\csrcs.exe";
    FakeSystem system;
    EXPECT_EQ(RunConsole({"/remove", "/log", "x.log"}, probe, system), ExitStatus::StillFound);
    EXPECT_EQ(system.err, std::vector<std::string>{
                              "QuellixCmd: the removal stopped: Cannot open file C:\\windows\\system32\\csrcs.exe"});
    ASSERT_EQ(system.out.size(), static_cast<size_t>(TraceCount() + 1));
    EXPECT_EQ(system.out[0], kWhat[0] + "\t\tremoved");
    EXPECT_EQ(system.out[1], "2\tfile\tC:\\windows\\system32\\csrcs.exe\t\tstill found");
    const std::string left = With(AllFound(), {{kProcessTrace, '2'}});
    EXPECT_EQ(system.out.back(), "signature\t" + AllFound() + "\t" + left);
    EXPECT_EQ(system.log, (std::vector<std::string>{"2026-12-24T10:15:00Z\tPC01\tSYSTEM\t" + AllFound() + "\t" +
                                                    left + "\t3"}));
}

// The fake system's log line for a run with these signatures and status.
std::string Logged(const std::string& before, const std::string& after, int status) {
    return "2026-12-24T10:15:00Z\tPC01\tSYSTEM\t" + before + "\t" + after + "\t" + std::to_string(status);
}

// Each run that scanned, or could not, leaves one event: its id the status,
// its text the log line and the JSON document, whatever the options; and
// when the log could not take the line, the reason between them.
TEST(ConsoleRun, OneEventPerRun) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        void (*setUp)(FakeProbe&, FakeSystem&);
        ExitStatus status;
        // The line is expected in the event of every row, also where no /log was given, since the
        // event does not depend on the options.
        std::string logLine;
    } cases[] = {
        {"a clean scan", {"/quiet"}, [](FakeProbe&, FakeSystem&) {}, ExitStatus::NoTrace,
         Logged(Clean(), Clean(), 0)},
        {"a scan that finds", {}, [](FakeProbe& p, FakeSystem&) { p.Infect(); }, ExitStatus::Found,
         Logged(AllFound(), AllFound(), 1)},
        {"a removal", {"/remove", "/log", "x.log"}, [](FakeProbe& p, FakeSystem&) { p.Infect(); },
         ExitStatus::Removed, Logged(AllFound(), AllRemoved(), 2)},
        {"a removal that stops", {"/remove", "/json"},
         [](FakeProbe& p, FakeSystem&) {
             p.Infect();
             p.throwAt = "wipe";
             p.throwText = "Cannot open file C:\\windows\\system32\\csrcs.exe";
         },
         ExitStatus::StillFound, Logged(AllFound(), With(AllFound(), {{kProcessTrace, '2'}}), 3)},
        {"the lock held", {"/remove"},
         [](FakeProbe& p, FakeSystem& s) {
             p.Infect();
             s.lockOk = false;
         },
         ExitStatus::CouldNotRun, Logged("", "", 5)},
    };
    for (const Case& c : cases) {
        FakeProbe probe;
        FakeSystem system;
        c.setUp(probe, system);
        // The status must be right before the event is looked at, as the event's id and text are
        // compared with it. Exactly one event has to be there before it is read by index.
        ASSERT_EQ(RunConsole(c.args, probe, system), c.status) << c.name;
        ASSERT_EQ(system.written.size(), 1u) << c.name;
        EXPECT_EQ(system.written[0].id, c.status) << c.name;
        const std::string& text = system.written[0].description;
        // The first CR LF ends the log line and the document begins right after it. This holds
        // because in these rows the log refuses nothing; a reason would otherwise stand between
        // them.
        const size_t end = text.find("\r\n");
        ASSERT_NE(end, std::string::npos) << c.name;
        EXPECT_EQ(text.substr(0, end), c.logLine) << c.name;
        if (!system.log.empty()) EXPECT_EQ(system.log[0], c.logLine) << c.name;
        // The document as /json prints it: the same run, on one line.
        const std::string json = text.substr(end + 2);
        EXPECT_EQ(json.find_first_of("\r\n"), std::string::npos) << c.name;
        EXPECT_EQ(json.front(), '{') << c.name;
        const std::string status = "\"status\":" + std::to_string(static_cast<int>(c.status));
        const size_t at = json.find(status);
        ASSERT_NE(at, std::string::npos) << json;
        // The character after the digits must end the value, a comma or a closing brace. Otherwise
        // a search for status 1 would also be satisfied by a status that merely begins with 1.
        EXPECT_NE(std::string(",}").find(json[at + status.size()]), std::string::npos) << json;
        // Only the row with /json in second place prints the document, and there the printed line
        // and the one in the event must be identical. The size is checked first because some rows
        // have one argument or none.
        if (c.args.size() > 1 && c.args[1] == "/json") EXPECT_EQ(system.out, std::vector<std::string>{json}) << c.name;
    }

    FakeProbe probe;
    probe.Infect();
    FakeSystem unlogged;
    unlogged.appendOk = false;
    EXPECT_EQ(RunConsole({"/remove", "/quiet", "/log", "x.log"}, probe, unlogged), ExitStatus::Removed);
    ASSERT_EQ(unlogged.written.size(), 1u);
    const std::string& text = unlogged.written[0].description;
    const std::string line = Logged(AllFound(), AllRemoved(), 2) + "\r\n";
    const std::string reason = "the log line was not written to x.log: the disk is full (system error 112)\r\n";
    // The reason is here without the "QuellixCmd: " that precedes it on standard error. Two line
    // feeds in all mean three lines: the log line, the reason and the document.
    EXPECT_EQ(text.substr(0, line.size() + reason.size()), line + reason);
    EXPECT_EQ(text.substr(line.size() + reason.size(), 1), "{");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

// A line that is not a run, the usage and the version leave no event.
TEST(ConsoleRun, NoEventWithoutARun) {
    // The second row is a /remove whose /log lacks its file name: asking for a removal is not
    // enough for an event, the line has to be accepted first.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"/bogus"}, {"/remove", "/log"}, {"/?"}, {"/version"}}) {
        FakeProbe probe;
        FakeSystem system;
        RunConsole(args, probe, system);
        EXPECT_TRUE(system.written.empty()) << testing::PrintToString(args);
    }
}

// /summary reads the logs and nothing else: no scan, no lock, no log line,
// no event.
TEST(ConsoleRun, ASummaryOnlyReads) {
    FakeProbe probe;
    probe.Infect();
    FakeSystem system;
    const std::string line = Logged(AllFound(), With(AllFound(), {{kProcessTrace, '2'}}), 3);
    system.logs = {{"F:\\logs\\PC01.log", true, line + "\r\n", ""}};
    // The status comes from the log and not from this machine: the one line read ends in 3, so the
    // summary ends as StillFound. The probe is infected to show that the machine's own state has
    // no part in it.
    EXPECT_EQ(RunConsole({"/summary", "F:\\logs"}, probe, system), ExitStatus::StillFound);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_EQ(system.events, (std::vector<std::string>{"read F:\\logs", "flush"}));
    EXPECT_TRUE(system.written.empty());
    // The machine's last line is printed as it stands in the log, without its CR LF.
    EXPECT_EQ(system.out, std::vector<std::string>{line});
    EXPECT_TRUE(system.err.empty());

    // A path that is not there is echoed in one line.
    FakeSystem missing;
    missing.logPath = quellix::console::LogPath::Missing;
    // The path holds a line break followed by text that looks like a message of the program.
    // Escaped as \x0d\x0a it stays inside the one error line. The path alone goes through the
    // conversion, so ansi(...) encloses it and not the words around it.
    EXPECT_EQ(RunConsole({"/summary", "F:\\logs\r\nQuellixCmd: forged"}, probe, missing), ExitStatus::BadCommandLine);
    ASSERT_FALSE(missing.err.empty());
    EXPECT_EQ(missing.err[0],
              "QuellixCmd: /summary ansi(F:\\logs\\x0d\\x0aQuellixCmd: forged): there is no such file or folder");
}

}  // namespace
