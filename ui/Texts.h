#pragma once
// The window program's words for the user, in the one place they live: the
// forms, the result rows and the entry name them from here. Defined in
// Texts.cpp, Russian in code page 1251; another language is another
// definition of the same names. Sentences with highlighted words are runs in
// reading order, so no highlighted word can go missing from its sentence.
#include <functional>
#include <string>
#include <vector>

#include "RichLabel.h"

namespace quellix {
struct Trace;
}

namespace quellix::texts {

// The texts' code page and character set and the keyboard of their
// language, handed to the widget layer before any window is made.
void UseProgramLanguage();

// ---- the result row of each trace ------------------------------------------
// The three sentences are those of the trace's kind: the four autostart
// values say the same, so a trace of a kind already here needs no words of
// its own.
struct TraceTexts {
    std::vector<ui::Run> off;  // absent
    std::vector<ui::Run> on;   // found; ends in the help link's words
    std::vector<ui::Run> del;  // removed
    // Left for the restart of Windows; empty for a trace that never is.
    std::vector<ui::Run> pending;
    // The absent sentence takes three lines in its box (the others two).
    bool tallOff;
};
const TraceTexts& OfTrace(const Trace& trace);

// ---- the main window ----------------------------------------------------------
extern const char* const kProgramName;
std::vector<ui::Run> TitleRuns();
extern const char* const kOptionsButton;
extern const char* const kLegendHeader;
extern const char* const kLegendInfected;
extern const char* const kLegendRemnants;
extern const char* const kLegendClean;
extern const char* const kLegendHelp;
extern const char* const kUserHeader;
extern const char* const kComputerNameCaption;
extern const char* const kAddressCaption;
extern const char* const kUserCaption;
extern const char* const kAboutHeader;
extern const char* const kCopyright;
extern const char* const kWebSite;
extern const char* const kMailAddress;
extern const char* const kResultsHeader;
std::vector<ui::Run> ResultRuns();
// Why a removal left a trace found, as far as the program can tell.
enum class FailureCause {
    WithoutRights,  // the program runs without the administrator's rights
    CameBack,       // a value came back while the removal watched
    Other,          // neither: rights it has, and nothing came back
};
// The failure sentence for cause. WithoutRights advises the start as
// administrator; with onRestart its words "от имени администратора" are a
// link that runs it, else they are bold red like its start.
std::vector<ui::Run> ResultFailedRuns(FailureCause cause, std::function<void()> onRestart);
extern const char* const kAsAdministrator;
// After a removal that left a trace for the restart; its last words are a
// link that restarts Windows.
std::vector<ui::Run> ResultRestartRuns(std::function<void()> onRestartNow);
extern const char* const kRestartNow;
// The question the restart link asks first, and what a refused restart says.
extern const char* const kRestartQuestion;
extern const char* const kRestartRefused;
// In the closing place while the removal watches for what comes back.
std::vector<ui::Run> CheckingRuns();
// After a removal that had nothing to remove (a preview enabled the button).
std::vector<ui::Run> NothingToRemoveRuns();
extern const char* const kRemoveButton;
// What the program picture's tooltip (the stored signature) is, to a screen reader.
extern const char* const kSignatureDescriptionLead;
// The service column to a screen reader: its three headers.
std::string ServiceColumnName();
// What a status picture says to a screen reader: 0-2 a row's state, 3-5 the
// verdicts by their legend texts; empty for any other number.
std::string StatusPictureName(int index);
// The countdown of the automatic exit, at seconds left; it says how to stop it.
std::string AutoExitCountdown(int seconds);
extern const char* const kAutoExitCancelled;

// ---- the manual removal window ------------------------------------------------
extern const char* const kDebugCaption;
extern const char* const kRefreshButton;
extern const char* const kRefreshHint;
extern const char* const kSignatureCaption;
extern const char* const kShowSignatureHint;
extern const char* const kKillButton;
extern const char* const kDeleteFileButton;
// A registry button's caption: the key as the user knows it ("Run",
// "Explorer\\Run") and the value under it.
std::string RegEditCaption(const std::string& keyName, const std::string& valueName);

// ---- the options dialog -------------------------------------------------------
extern const char* const kOptionsCaption;
extern const char* const kOptionsHeader;
extern const char* const kCancelButton;
extern const char* const kOkButton;
extern const char* const kLoadWithWindows;
extern const char* const kAutoExitBox;
extern const char* const kExitTimeCaption;
extern const char* const kSettingsHelp;

// ---- the entry -------------------------------------------------------------------
// A screen reader's names of the default actions.
extern const char* const kActionPress;
extern const char* const kActionOpen;
extern const char* const kActionCheck;
extern const char* const kActionUncheck;
// The box a second copy shows: the text, and the caption before the file name.
extern const char* const kSecondCopyText;
extern const char* const kSecondCopyCaption;

}  // namespace quellix::texts
