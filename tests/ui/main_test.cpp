// The main window in the test's own process over a scripted HostProbe: what a
// signature shows, start-up, removal, links.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Application.h"
#include "FakeProbe.h"
#include "HelpRequest.h"
#include "Debug.h"
#include "Main.h"
#include "MainWindowTest.h"
#include "MainRows.h"
#include "SevenTraces.h"
#include "TraceSignatures.h"
#include "Traces.h"

namespace ui = quellix::ui;
using quellix::Tfrm_Main;
using quellix::testing::FakeProbe;
using namespace quellix::testing;
using quellix::kFileTrace;
using quellix::kPolicyRunCsrcsTrace;
using quellix::kProcessTrace;
using quellix::kShellTrace;

namespace {

int PictureProperty(const ui::Picture& p) {
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(p.Handle(), "Image"))) - 2;
}

class MainWindow : public quellix::testing::MainWindowTest {
protected:
    // Which of a row's labels is shown: '0' absent, '1' found, '2' removed,
    // '3' left for the restart, '-' none, '*' several.
    std::string Labels() const {
        std::string s;
        for (int n = 1; n <= TraceCount(); ++n) {
            const auto& row = form->Row(n);
            const bool off = row.rtf_StatusOff->Visible(), on = row.rtf_StatusOn->Visible(),
                       del = row.rtf_StatusDel->Visible(),
                       pending = row.rtf_StatusPending && row.rtf_StatusPending->Visible();
            s += off + on + del + pending > 1 ? '*' : off ? '0' : on ? '1' : del ? '2' : pending ? '3' : '-';
        }
        return s;
    }
    // Row pictures: the image index, 'e' empty, 'b' blank.
    std::string Pictures() const {
        std::string s;
        for (int n = 1; n <= TraceCount(); ++n) {
            const int tag = form->Row(n).img_Status->ImageTag();
            EXPECT_EQ(PictureProperty(*form->Row(n).img_Status), tag);
            s += tag == -2 ? 'e' : tag == -1 ? 'b' : static_cast<char>('0' + tag);
        }
        return s;
    }
    // Opens the window with the help links the entry hands it.
    void OpenWithHelp() {
        quellix::MainServices services = Services();
        services.openHelp = quellix::RequestHelpTopic;
        Open(std::move(services));
    }
    // Opens the window as a process without the administrator's rights,
    // whose start of a new copy is only counted and always fails.
    void OpenWithoutRightsCountingStarts(int& starts) {
        quellix::MainServices services = Services();
        services.runsWithoutAdministratorRights = [] { return true; };
        services.startAsAdministrator = [&starts](const std::string&, HWND) {
            ++starts;
            return false;
        };
        Open(std::move(services));
    }
};

TEST_F(MainWindow, AsCreatedBeforeTheCreationHandler) {
    form = std::make_unique<Tfrm_Main>(probe, Services());
    EXPECT_EQ(Labels(), All('-'));
    EXPECT_EQ(Pictures(), All('e'));
    EXPECT_EQ(form->img_Indicator->ImageTag(), 5);
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->Timer1->Interval(), 500u);
    EXPECT_TRUE(form->btn_DelCSRCS->Enabled());
    EXPECT_FALSE(form->rtf_Result->Visible());
    EXPECT_FALSE(form->lbl_AutoExit->Visible());
    EXPECT_EQ(form->iml_Status->Count(), 6);
    RECT client;
    GetClientRect(form->Handle(), &client);
    EXPECT_EQ(client.right, seven::kMainClientWidth);
    EXPECT_EQ(client.bottom, quellix::main_rows::ClientHeight(TraceCount()));
}

TEST_F(MainWindow, SevenTracesGiveTheStatedClientArea) {
    form = std::make_unique<Tfrm_Main>(probe, Services());
    RECT client;
    GetClientRect(form->Handle(), &client);
    EXPECT_EQ(client.right, seven::kMainClientWidth);
    EXPECT_EQ(client.bottom, seven::kMainClientHeight);
}

TEST_F(MainWindow, SignaturesShowRowsVerdictBlinkingAndButton) {
    struct Case {
        std::string before;  // shown first, or empty
        std::string signature;
        std::string labels;
        std::string pictures;
        int verdict;
        bool blinking;
        const char* error;  // the report's text, or null
    };
    const int P = kProcessTrace, F = kFileTrace, csrcs = kPolicyRunCsrcsTrace, S = kShellTrace, last = TraceCount();
    const std::string typical = With({{P, '1'}, {F, '1'}, {csrcs, '1'}, {S, '1'}});
    const std::string typicalRemoved = With({{P, '2'}, {F, '2'}, {csrcs, '2'}, {S, '2'}});
    const std::string partial = With({{P, '1'}, {F, '1'}, {S, '1'}});
    const std::string partialRemoved = With({{P, '2'}, {F, '2'}, {S, '2'}});
    const std::string csrcsOnly = With({{csrcs, '1'}});
    // Digits 3 to 9 in the first positions: 3 the process left for the
    // restart (its sentence, the blue ball); balls for 4 and 5, blank after.
    const std::string digits = With(All('9'), {{1, '3'}, {2, '4'}, {3, '5'}, {4, '6'}, {5, '7'}, {6, '8'}});
    const std::string digitPictures = With(All('b'), {{1, '4'}, {2, '4'}, {3, '5'}});
    const std::string digitLabels = With(AllFound(), {{1, '3'}});
    const Case cases[] = {
        {"", Clean(), Clean(), Clean(), 5, false, nullptr},
        {"", AllFound(), AllFound(), AllFound(), 3, true, nullptr},
        {"", csrcsOnly, csrcsOnly, csrcsOnly, 4, true, nullptr},
        {"", With({{F, '1'}}), With({{F, '1'}}), With({{F, '1'}}), 3, true, nullptr},
        {"", With({{F, '1'}, {csrcs, '1'}}), With({{F, '1'}, {csrcs, '1'}}), With({{F, '1'}, {csrcs, '1'}}), 3, true,
         nullptr},
        {"", typicalRemoved, typicalRemoved, typicalRemoved, 5, false, nullptr},
        {"", AllRemoved(), AllRemoved(), AllRemoved(), 5, false, nullptr},
        // A partial infection cleaned: nothing found is left, so clean.
        {partial, partialRemoved, partialRemoved, partialRemoved, 5, false, nullptr},
        {With({{S, '1'}}), With({{S, '2'}}), With({{S, '2'}}), With({{S, '2'}}), 5, false, nullptr},
        {typical, typicalRemoved, typicalRemoved, typicalRemoved, 5, false, nullptr},
        {csrcsOnly, csrcsOnly, csrcsOnly, csrcsOnly, 4, true, nullptr},
        // Left for the restart: the blue ball, steady, nothing to press for;
        // a found trace beside it still blinks and enables the button. Only
        // the process and the file have a sentence for it: another row keeps
        // its labels.
        {"", With(AllRemoved(), {{P, '3'}, {F, '3'}}), With(AllRemoved(), {{P, '3'}, {F, '3'}}),
         With(AllRemoved(), {{P, '4'}, {F, '4'}}), 4, false, nullptr},
        {AllFound(), With(AllRemoved(), {{F, '3'}}), With(AllRemoved(), {{F, '3'}}), With(AllRemoved(), {{F, '4'}}),
         4, false, nullptr},
        {"", With({{F, '3'}, {S, '1'}}), With({{F, '3'}, {S, '1'}}), With({{F, '4'}, {S, '1'}}), 4, true, nullptr},
        {"", With({{P, '1'}, {F, '3'}}), With({{P, '1'}, {F, '3'}}), With({{P, '1'}, {F, '4'}}), 3, true, nullptr},
        {With({{S, '1'}}), With({{S, '3'}}), With({{S, '1'}}), With({{S, '4'}}), 4, false, nullptr},
        // The manual window's preview: digits 4 to 9 keep the earlier verdict.
        {AllFound(), digits, digitLabels, digitPictures, 3, true, nullptr},
        {csrcsOnly, With({{last, '9'}}), Clean(), With({{last, 'b'}}), 4, true, nullptr},
        {AllFound(), All(' '), AllFound(), With(AllFound(), {{1, 'e'}}), 3, true, "' ' is not a valid integer value."},
        {AllFound(), "000", With(AllFound(), {{1, '0'}, {2, '0'}, {3, '0'}}),
         With(AllFound(), {{1, '0'}, {2, '0'}, {3, '0'}, {4, 'e'}}), 3, true, "'' is not a valid integer value."},
        {Clean(), digits, With({{1, '3'}}), digitPictures, 5, false, nullptr},
    };
    Open();
    std::map<const ui::RichLabel*, int> heights;  // as each label was first shown
    for (const Case& c : cases) {
        SCOPED_TRACE("signature '" + c.signature + "'");
        if (!c.before.empty()) form->ShowSignature(c.before);
        boxes.clear();
        const std::string stored = form->StoredSignature();
        ui::App().Guarded([&] { form->ShowSignature(c.signature); });
        EXPECT_EQ(Labels(), c.labels);
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_EQ(form->img_Indicator->ImageTag(), c.verdict);
        EXPECT_EQ(form->Timer1->Enabled(), c.blinking);
        EXPECT_EQ(form->btn_DelCSRCS->Enabled(), c.blinking);
        EXPECT_EQ(form->StoredSignature(), stored);  // showing stores nothing
        if (c.error) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.error);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // A shown label sits at left 48 on its row, 400 wide, its height unchanged.
        for (int n = 1; n <= TraceCount(); ++n) {
            for (ui::RichLabel* label : {form->Row(n).rtf_StatusOff, form->Row(n).rtf_StatusOn, form->Row(n).rtf_StatusDel,
                                         form->Row(n).rtf_StatusPending}) {
                if (!label || !label->Visible()) continue;
                EXPECT_EQ(label->Left(), 48) << label->Name();
                EXPECT_EQ(label->Top(), quellix::main_rows::RowTop(n)) << label->Name();
                EXPECT_EQ(label->Width(), 400) << label->Name();
                EXPECT_EQ(label->Height(), heights.emplace(label, label->Height()).first->second) << label->Name();
            }
        }
    }
}

TEST_F(MainWindow, VerdictBlinksWhileATraceIsFoundAndEndsSteady) {
    probe.Infect();
    Open();
    EXPECT_TRUE(form->Timer1->Running());
    // It blinks in its drawing: shown and named all the while, the blank
    // phase told by the property "Blank".
    const DWORD start = GetTickCount();
    while (!form->img_Indicator->Blank() && GetTickCount() - start < 5000) {
        ui::App().ProcessMessages();
        Sleep(10);
    }
    EXPECT_TRUE(form->img_Indicator->Blank());  // a tick blanked it
    EXPECT_EQ(GetPropA(form->img_Indicator->Handle(), "Blank"), reinterpret_cast<HANDLE>(1));
    EXPECT_TRUE(form->img_Indicator->Visible());
    EXPECT_EQ(form->img_Indicator->AccessibleName().bytes, "Компьютер заражен");
    form->ShowSignature(Clean());
    EXPECT_FALSE(form->img_Indicator->Blank());
    EXPECT_EQ(GetPropA(form->img_Indicator->Handle(), "Blank"), nullptr);
    EXPECT_TRUE(form->img_Indicator->Visible());
    EXPECT_FALSE(form->Timer1->Running());
}

// The picture stays under the mouse in both phases of its blink: the
// gesture opens the manual window in the blank one as in the drawn one.
TEST_F(MainWindow, TheGestureWorksInBothPhasesOfTheBlink) {
    probe.Infect();
    Open();
    form->ShowForm();
    ui::App().ProcessMessages();
    for (bool blank : {true, false}) {
        SCOPED_TRACE(blank ? "blank" : "drawn");
        if (form->img_Indicator->Blank() != blank) form->Timer1Timer();
        ASSERT_EQ(form->img_Indicator->Blank(), blank);
        if (quellix::frm_Debug) ShowWindow(quellix::frm_Debug->Handle(), SW_HIDE);
        // The release lands on the window under the pointer: the picture's own.
        RECT r;
        GetWindowRect(form->img_Indicator->Handle(), &r);
        HWND under = WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        EXPECT_EQ(under, form->img_Indicator->Handle());
        SendMessageW(under, WM_RBUTTONUP, MK_SHIFT | MK_CONTROL, MAKELPARAM(5, 5));
        ASSERT_NE(quellix::frm_Debug, nullptr);
        EXPECT_TRUE(IsWindowVisible(quellix::frm_Debug->Handle()));
    }
}

TEST_F(MainWindow, StartUpFillsTheLabelsScansAndStoresTheSignature) {
    probe.Infect();
    probe.regAnswers.erase(FixtureAt(quellix::kRunServicesCftmTrace).ProbeKey());
    Open();
    EXPECT_TRUE(boxes.empty());
    const std::string found = With(AllFound(), {{quellix::kRunServicesCftmTrace, '0'}});
    EXPECT_EQ(form->StoredSignature(), found);
    EXPECT_EQ(form->img_About->Hint(), found);
    EXPECT_EQ(Labels(), found);
    EXPECT_EQ(form->lbl_ITitle1->Caption().bytes, "Компьютер заражен");
    EXPECT_EQ(form->lbl_ITitle2->Caption().bytes, "Не до конца удаленный вирус");
    EXPECT_EQ(form->lbl_ITitle3->Caption().bytes, "Вирус не найден");
    EXPECT_EQ(form->lbl_U1->Caption().bytes, "HOST");
    EXPECT_EQ(form->lbl_U2->Caption().bytes, "user");
    EXPECT_EQ(form->lbl_U3->Caption().bytes, "");  // after the first paint
    EXPECT_EQ(form->lbl_A1->Caption().bytes, "Quellix");
    EXPECT_EQ(form->lbl_A2->Caption().bytes, "v0.4.2.11");
    EXPECT_FALSE(form->lbl_A3->Caption().bytes.empty());
    EXPECT_EQ(probe.calls.at(3), "running:csrcs.exe:name");  // after the facts the scan asks once
}

std::vector<HWND> g_renamed;
void CALLBACK OnNameChange(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) g_renamed.push_back(hwnd);
}

// The window is seen before the lookup's five DLLs load: the address comes
// from the message posted after the first paint, after the bench's signal,
// and a reader hears it as the label's new name.
TEST_F(MainWindow, TheIpAddressArrivesAfterTheFirstPaintAsANameChange) {
    std::vector<std::string> order;
    quellix::MainServices services = Services();
    services.localAddress = [&order] {
        order.push_back("address");
        return std::string("10.0.0.1");
    };
    services.onShown = [&order] { order.push_back("shown"); };
    Open(std::move(services));
    form->ShowForm();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(form->lbl_U3->Caption().bytes, "");
    g_renamed.clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr, OnNameChange,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    ui::App().ProcessMessages();
    const DWORD start = GetTickCount();
    while (g_renamed.empty() && GetTickCount() - start < 2000) {
        Sleep(10);
        ui::App().ProcessMessages();
    }
    UnhookWinEvent(hook);
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "address"}));
    EXPECT_EQ(form->lbl_U3->Caption().bytes, "10.0.0.1");
    EXPECT_NE(std::find(g_renamed.begin(), g_renamed.end(), form->lbl_U3->Handle()), g_renamed.end());
    form->ShowForm();  // once only
    ui::App().ProcessMessages();
    EXPECT_EQ(order.size(), 2u);
}

std::wstring TooltipText(ui::Form& form, ui::Control& control) {
    wchar_t text[80] = {};
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V1_SIZE;
    ti.hwnd = GetParent(control.Handle());
    ti.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    ti.lpszText = text;
    SendMessageW(form.Tooltips(), TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
    return text;
}

TEST_F(MainWindow, OnlyTheProgramPictureShowsItsHintTheStoredSignature) {
    auto Wide = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
    Open();
    EXPECT_EQ(SendMessageW(form->Tooltips(), TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(TooltipText(*form, *form->img_About), Wide(Clean()));
    probe.Infect();
    form->ScanSignature("csrcs.exe");
    EXPECT_EQ(TooltipText(*form, *form->img_About), Wide(AllFound()));
    EXPECT_EQ(TooltipText(*form, *form->img_Indicator), L"");
}

TEST_F(MainWindow, AutomaticExitStartsOnlyAfterACleanScan) {
    struct Case {
        bool infected, enabled;
        int32_t time;
        bool timers;
        uint32_t period;
    } cases[] = {{false, true, 10, true, 10000}, {false, false, 10, false, 10000}, {true, true, 10, false, 10000},
                 {false, true, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "infected " << c.infected << " enabled " << c.enabled << " time "
                                          << c.time);
        probe = FakeProbe{};
        if (c.infected) probe.Infect();
        autoExit = c.enabled;
        exitTime = c.time;
        Open();
        EXPECT_EQ(form->Timer2->Interval(), c.period);
        EXPECT_EQ(form->Timer2->Running(), c.timers);
        EXPECT_EQ(form->Timer3->Enabled(), c.enabled && !c.infected);
        EXPECT_EQ(form->lbl_AutoExit->Visible(), c.enabled && !c.infected);
        EXPECT_EQ(form->lbl_AutoExit->Caption().bytes, "");
        // Stated: hidden, the label has no window until first shown. Beside
        // the removal button when shown, 10 higher as created.
        const int bottom = quellix::main_rows::BottomTop(TraceCount());
        EXPECT_EQ(form->lbl_AutoExit->StatedPlace().top, c.enabled && !c.infected ? bottom : bottom - 10);
        EXPECT_EQ(form->AutoExitCountdown, c.time);
        form.reset();
    }
}

TEST_F(MainWindow, AnErrorInTheStartUpScanIsReportedAndTheWindowOpens) {
    autoExit = true;  // a clean-looking start must not begin the countdown either
    probe.throwAt = "equals";
    probe.throwText = "Invalid data type for 'csrcs'";
    Open();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Invalid data type for 'csrcs'.");
    EXPECT_EQ(boxes[0].caption, ui::App().Title());
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    EXPECT_TRUE(IsWindow(form->Handle()));
    EXPECT_EQ(form->lbl_ITitle3->Caption().bytes, "Вирус не найден");
    EXPECT_EQ(form->lbl_A2->Caption().bytes, "v0.4.2.11");
    EXPECT_EQ(form->StoredSignature(), "");
    EXPECT_EQ(Labels(), All('-'));
    EXPECT_FALSE(form->Timer2->Enabled());
    EXPECT_FALSE(form->Timer3->Enabled());
    EXPECT_FALSE(form->lbl_AutoExit->Visible());
}

void Click(HWND button) {
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
}

TEST_F(MainWindow, RemovalButtonRemovesStoresAndShows) {
    probe.Infect();
    autoExit = true;
    Open();
    form->lbl_AutoExit->Show();  // a removal hides the countdown label
    Click(form->btn_DelCSRCS->Handle());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->StoredSignature(), AllRemoved());
    EXPECT_EQ(Labels(), AllRemoved());
    EXPECT_EQ(form->img_Indicator->ImageTag(), 5);
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_FALSE(form->btn_DelCSRCS->Enabled());
    EXPECT_TRUE(form->rtf_Result->Visible());
    EXPECT_FALSE(form->lbl_AutoExit->Visible());
    EXPECT_EQ(form->rtf_Result->PlainText(), "Вирус удален. Для проверки перезапустите программу!");
}

// A number at a trace value's name, which any program can write, is no
// error: that row reads absent, and one press removes the six others.
TEST_F(MainWindow, AValueOfAnotherTypeShowsNoBoxAndStopsNoRemoval) {
    for (const auto& t : quellix::kTraces) {
        if (!t.key) continue;
        SCOPED_TRACE(t.position);
        probe = {};
        probe.Infect();
        const std::string at = std::string(t.valueName) + "@" + t.key;
        probe.regAnswers.erase(at);
        quellix::RegistryValue number;
        number.kind = quellix::RegistryValue::Kind::Other;
        probe.regValues[at] = number;
        std::string found(7, '1'), removed(7, '2');
        found[static_cast<size_t>(t.position - 1)] = removed[static_cast<size_t>(t.position - 1)] = '0';
        Open();
        EXPECT_EQ(form->StoredSignature(), found);
        Click(form->btn_DelCSRCS->Handle());
        EXPECT_TRUE(boxes.empty()) << boxes.front().text;
        EXPECT_EQ(Labels(), removed);
        EXPECT_EQ(probe.regValues.count(at), 1u) << "the number was touched";
        form.reset();
    }
}

// The pause after the kill lets messages in: a second click on the button
// then starts no second run, whose steps would repeat the first one's and
// whose signature the first would overwrite.
TEST_F(MainWindow, AClickDuringTheRemovalsPauseStartsNoSecondRun) {
    probe.Infect();
    Open();
    HWND button = form->btn_DelCSRCS->Handle();
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    Click(button);
    EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(), "kill:csrcs.exe"), 1);
    EXPECT_EQ(form->StoredSignature(), AllRemoved());
    // The queued click was handled inside the pause, not after the run.
    MSG left;
    EXPECT_FALSE(PeekMessageA(&left, button, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
}

// The closing message says "removed" only when no found trace is left;
// otherwise the sentence that not all could be removed, in the same place.
// Rows, verdict, button and stored signature follow the run either way.
TEST_F(MainWindow, TheClosingMessageSaysWhetherEverythingFoundWasRemoved) {
    const std::string removed = "Вирус удален. Для проверки перезапустите программу!";
    const std::string failed = "Удалены не все следы вируса. Перезагрузите компьютер и повторите удаление.";
    struct Case {
        const char* what;
        bool process, file;
        int kill;
        bool wipe;
        std::string signature;
        bool failed;
        int verdict;
    } cases[] = {
        {"all removed", true, true, 1, true, AllRemoved(), false, 5},
        {"partial infection removed", true, true, 1, true,
         With(AllRemoved(), DeletedValuePositions(), '0'), false, 5},
        {"the kill refused", true, true, 0, true, With(AllRemoved(), {{kProcessTrace, '1'}}), true, 3},
        {"the file not deleted", true, true, 1, false, With(AllRemoved(), {{kFileTrace, '1'}}), true, 3},
        {"the file only, not deleted", false, true, 0, false,
         With(AllRemoved(), {{kProcessTrace, '0'}, {kFileTrace, '1'}}), true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe = FakeProbe{};
        probe.Infect();
        probe.processRunning = c.process;
        probe.fileFlag = c.file ? "1" : "0";
        probe.killResult = c.kill;
        probe.wipeResult = c.wipe;
        if (std::string(c.what) == "partial infection removed")
            for (const auto& t : FixtureTraces())
                if (t.kind == "value") probe.regAnswers.erase(t.ProbeKey());
        Open();
        Click(form->btn_DelCSRCS->Handle());
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(form->StoredSignature(), c.signature);
        EXPECT_EQ(Labels(), c.signature);
        EXPECT_EQ(form->img_Indicator->ImageTag(), c.verdict);
        EXPECT_EQ(form->btn_DelCSRCS->Enabled(), c.failed);  // enabled for another try
        EXPECT_EQ(form->Timer1->Enabled(), c.failed);
        EXPECT_EQ(form->rtf_Result->Visible(), !c.failed);
        EXPECT_EQ(form->rtf_ResultFailed->Visible(), c.failed);
        EXPECT_EQ(form->rtf_Result->PlainText(), removed);
        EXPECT_EQ(form->rtf_ResultFailed->PlainText(), failed);
        if (c.failed) {
            // Another try that succeeds turns the message round.
            probe.killResult = 1;
            probe.wipeResult = true;
            Click(form->btn_DelCSRCS->Handle());
            EXPECT_EQ(form->StoredSignature().find('1'), std::string::npos);
            EXPECT_TRUE(form->rtf_Result->Visible());
            EXPECT_FALSE(form->rtf_ResultFailed->Visible());
            EXPECT_FALSE(form->btn_DelCSRCS->Enabled());
        }
        form.reset();
    }
}

// Both lines of the failure sentence: key words bold and red, the rest as
// the other message; the label sits where rtf_Result sits, hidden at start.
TEST_F(MainWindow, TheFailureSentenceLooksLikeTheClosingMessage) {
    quellix::MainServices services = Services();
    services.runsWithoutAdministratorRights = [] { return true; };
    Open(std::move(services));
    const ui::RichLabel& label = *form->rtf_ResultFailed;
    EXPECT_FALSE(label.Visible());
    EXPECT_EQ(label.Left(), form->rtf_Result->Left());
    EXPECT_EQ(label.Width(), form->rtf_Result->Width());
    EXPECT_LE(label.Top() + label.Height(), form->pnl_Main->Height() - 1);  // inside the panel's bevel
    std::vector<std::string> red;
    for (const ui::Run& run : label.Runs())
        if (run.bold && run.color == RGB(255, 0, 0)) red.push_back(run.text);
    EXPECT_EQ(red, (std::vector<std::string>{"Удалены не все следы вируса", "от имени администратора"}));
}

TEST_F(MainWindow, AnErrorInTheRemovalLeavesTheWindowAsItWas) {
    probe.Infect();
    probe.throwAt = "wipe";
    probe.throwText = "Cannot open file C:\\windows\\system32\\csrcs.exe";
    Open();
    Click(form->btn_DelCSRCS->Handle());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open file C:\\windows\\system32\\csrcs.exe.");
    EXPECT_EQ(form->StoredSignature(), AllFound());
    EXPECT_EQ(Labels(), AllFound());
    EXPECT_EQ(form->img_Indicator->ImageTag(), 3);
    EXPECT_TRUE(form->btn_DelCSRCS->Enabled());
    EXPECT_FALSE(form->rtf_Result->Visible());
    EXPECT_FALSE(form->rtf_ResultFailed->Visible());
}

TEST_F(MainWindow, LinksOpenOnThePressAndHelpLinksAskForTheirTopics) {
    std::vector<std::string> opened;
    ui::LinkLabel::SetOpener([&](const std::string& target) { opened.push_back(target); });
    std::vector<std::pair<int32_t, std::string>> help;
    ui::App().SetOnHelp([&](uint16_t, int32_t data) {
        help.emplace_back(data, ui::App().HelpFile());
        return true;
    });
    probe.Infect();
    OpenWithHelp();
    SendMessageA(form->lbl_agURL->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(form->lbl_agMail->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "http://" + form->lbl_agURL->Caption().bytes);
    EXPECT_EQ(opened[1], "mailto:" + form->lbl_agMail->Caption().bytes);
    Click(form->Row(5).rtf_StatusOn->Handle());
    Click(form->lbl_IHelp->Handle());
    const std::string exe = ui::App().ExeName();
    const std::string chm = exe.substr(0, exe.find_last_of('\\') + 1) + "Quellix.chm";
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0], std::make_pair(int32_t{8}, chm));
    EXPECT_EQ(help[1], std::make_pair(int32_t{1}, chm));
}

// ---------------------------------------------------------------- restart as administrator

const std::string kAsAdministrator = "от имени администратора";

// The run of the failure sentence that holds "от имени администратора".
size_t AdministratorRun(const ui::RichLabel& label) {
    for (size_t i = 0; i < label.Runs().size(); ++i)
        if (label.Runs()[i].text == kAsAdministrator) return i;
    ADD_FAILURE() << "no run of its own";
    return 0;
}

// Pressed and released on the middle of the first word of that run.
void ClickAdministratorWords(ui::RichLabel& label, bool post = false) {
    const std::vector<RECT> boxes = label.RunBoxes(AdministratorRun(label));
    ASSERT_FALSE(boxes.empty());
    const LPARAM at = MAKELPARAM((boxes[0].left + boxes[0].right) / 2, (boxes[0].top + boxes[0].bottom) / 2);
    for (const auto& [message, keys] : {std::pair<UINT, WPARAM>{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_LBUTTONUP, 0}}) {
        if (post)
            PostMessageA(label.Handle(), message, keys, at);
        else
            SendMessageA(label.Handle(), message, keys, at);
    }
}

// A copy started now would pass the guard.
bool NewCopyWouldRun() {
    HANDLE event = CreateEventA(nullptr, FALSE, TRUE, ui::SingleInstance::EventName().c_str());
    const bool runs = event && WaitForSingleObject(event, 10) == WAIT_OBJECT_0;
    if (event) CloseHandle(event);
    return runs;
}

// The advice to start as administrator only when the program runs without
// the administrator's rights; a link when it can start itself again with
// them, else the words stay plain, bold red.
TEST_F(MainWindow, TheFailureSentenceOffersTheRestartOnlyWithoutAdministratorRights) {
    const std::string advice =
        "Удалены не все следы вируса. Запустите программу от имени администратора и повторите удаление.";
    const std::string plain = "Удалены не все следы вируса. Перезагрузите компьютер и повторите удаление.";
    struct Case {
        const char* what;
        int withoutRights;  // -1: no answer given
        bool canStart;
        const std::string& text;
        bool link;
    } cases[] = {
        {"no answer", -1, true, plain, false},
        {"with the rights (elevated; a member of Administrators; the 9x family)", 0, true, plain, false},
        {"without the rights", 1, true, advice, true},
        {"without the rights, but no way to start", 1, false, advice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quellix::MainServices services = Services();
        if (c.withoutRights >= 0) services.runsWithoutAdministratorRights = [&c] { return c.withoutRights == 1; };
        if (c.canStart) services.startAsAdministrator = [](const std::string&, HWND) { return false; };
        Open(std::move(services));
        const ui::RichLabel& label = *form->rtf_ResultFailed;
        EXPECT_EQ(label.PlainText(), c.text);
        EXPECT_TRUE(label.Runs()[0].bold);
        EXPECT_EQ(label.Runs()[0].color, RGB(255, 0, 0));
        EXPECT_EQ(label.HasLinks(), c.link);
        if (&c.text == &advice) {
            const ui::Run& words = label.Runs()[AdministratorRun(label)];
            EXPECT_EQ(words.IsLink(), c.link);
            EXPECT_EQ(words.color, c.link ? RGB(0, 0, 255) : RGB(255, 0, 0));
            EXPECT_EQ(words.underline, c.link);
            EXPECT_EQ(words.bold, !c.link);
        }
        form.reset();
    }
}

// The link starts the program's own file as administrator with the guard
// let go, so the new copy is not refused; started, this copy closes; not
// started (declined, or failed), the window stays and the guard is held again.
TEST_F(MainWindow, TheLinkHandsTheGuardToTheCopyStartedAsAdministrator) {
    for (const bool started : {true, false}) {
        SCOPED_TRACE(started ? "started" : "declined");
        probe = FakeProbe{};
        probe.Infect();
        probe.wipeResult = false;  // the file stays: the failure sentence shows
        std::vector<std::string> starts;
        HWND owner = nullptr;
        bool newCopyRuns = false;
        quellix::MainServices services = Services();
        services.runsWithoutAdministratorRights = [] { return true; };
        services.startAsAdministrator = [&](const std::string& path, HWND ownerWindow) {
            starts.push_back(path);
            owner = ownerWindow;
            newCopyRuns = NewCopyWouldRun();
            return started;
        };
        Open(std::move(services));
        form->ShowForm();
        EXPECT_FALSE(NewCopyWouldRun()) << "the guard is not held at start";
        Click(form->btn_DelCSRCS->Handle());
        ASSERT_TRUE(form->rtf_ResultFailed->Visible());
        ClickAdministratorWords(*form->rtf_ResultFailed);
        ui::App().ProcessMessages();
        EXPECT_EQ(starts, std::vector<std::string>{ui::App().ExeName()});
        EXPECT_EQ(owner, form->Handle());
        EXPECT_TRUE(newCopyRuns) << "the new copy met the guard";
        EXPECT_EQ(form->Visible(), !started);
        EXPECT_EQ(form->glSingleInstance->HoldsEvent(), !started);
        if (!started) {
            EXPECT_TRUE(form->rtf_ResultFailed->Visible());
            EXPECT_EQ(form->StoredSignature(), With(AllRemoved(), {{kFileTrace, '1'}}));
            EXPECT_FALSE(NewCopyWouldRun()) << "the guard was not taken back";
        }
        form.reset();
    }
}

// During a removal's pause the link does nothing: ending the program then
// would cut the run off halfway.
TEST_F(MainWindow, TheLinkWaitsOutARemovalRun) {
    probe.Infect();
    probe.killResult = 0;
    probe.wipeResult = false;
    int starts = 0;
    OpenWithoutRightsCountingStarts(starts);
    Click(form->btn_DelCSRCS->Handle());
    ASSERT_TRUE(form->rtf_ResultFailed->Visible());
    // A second run whose kill succeeds pauses, and handles the queued click then.
    probe.killResult = 1;
    ClickAdministratorWords(*form->rtf_ResultFailed, true);
    Click(form->btn_DelCSRCS->Handle());
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(form->StoredSignature(), With(AllRemoved(), {{kFileTrace, '1'}}));
    ClickAdministratorWords(*form->rtf_ResultFailed);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(form->glSingleInstance->HoldsEvent());
}

// ---------------------------------------------------------------- the closing place

// What the run could tell of the cause: a value written back while it
// watched is another program's doing, whatever the rights; without the
// rights the advice is to start as administrator; else a restart and
// another try.
TEST_F(MainWindow, TheFailureSentenceFitsTheCause) {
    const std::string advice =
        "Удалены не все следы вируса. Запустите программу от имени администратора и повторите удаление.";
    const std::string plain = "Удалены не все следы вируса. Перезагрузите компьютер и повторите удаление.";
    const std::string restored =
        "Удалены не все следы вируса: их восстанавливает другая программа. Завершите ее и повторите удаление.";
    struct Case {
        const char* what;
        bool withoutRights, writtenBack;
        const std::string& text;
    } cases[] = {
        {"the file stays, with the rights", false, false, plain},
        {"the file stays, without the rights", true, false, advice},
        {"a value written back, with the rights", false, true, restored},
        {"a value written back, without the rights", true, true, restored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe = FakeProbe{};
        probe.Infect();
        if (c.writtenBack)
            probe.writtenBack.insert(FixtureAt(quellix::kRunCftmTrace).ProbeKey());
        else
            probe.wipeResult = false;
        quellix::MainServices services = Services();
        services.runsWithoutAdministratorRights = [&c] { return c.withoutRights; };
        Open(std::move(services));
        Click(form->btn_DelCSRCS->Handle());
        EXPECT_TRUE(boxes.empty());
        EXPECT_TRUE(form->rtf_ResultFailed->Visible());
        EXPECT_EQ(form->rtf_ResultFailed->PlainText(), c.text);
        EXPECT_EQ(form->StoredSignature(), c.writtenBack ? With(AllRemoved(), {{quellix::kRunCftmTrace, '1'}})
                                                          : With(AllRemoved(), {{kFileTrace, '1'}}));
        form.reset();
    }
}

// A run that had nothing to remove (the manual window's preview enabled
// the button on a clean machine) removed nothing, and does not say so.
TEST_F(MainWindow, ARemovalWithNothingToRemoveDoesNotSayRemoved) {
    Open();
    form->ShowSignature(AllFound());
    ASSERT_TRUE(form->btn_DelCSRCS->Enabled());
    Click(form->btn_DelCSRCS->Handle());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form->rtf_Result->Visible());
    EXPECT_TRUE(form->rtf_ResultNothing->Visible());
    EXPECT_EQ(form->rtf_ResultNothing->PlainText(), "Вирус не найден: удалять нечего.");
    EXPECT_EQ(form->StoredSignature(), Clean());
    EXPECT_EQ(Labels(), Clean());
    EXPECT_FALSE(form->btn_DelCSRCS->Enabled());
    EXPECT_EQ(std::count(probe.calls.begin(), probe.calls.end(), "kill:csrcs.exe"), 0);
}

// After the steps the run looks again; meanwhile the closing place says
// that it checks, and what it said before is gone.
TEST_F(MainWindow, TheClosingPlaceSaysThatTheRunChecksAfterItsSteps) {
    probe.Infect();
    Open();
    form->ShowForm();
    std::string steps, check;  // '+' checking shown, '-' not, per call
    probe.onCall = [&](const std::string& call) {
        const std::string kind = call.substr(0, call.find(':'));
        const bool checking = form->rtf_Checking->Visible() && !form->lbl_AutoExit->Visible() &&
                              !form->rtf_Result->Visible() && !form->rtf_ResultFailed->Visible();
        for (const char* step : {"kill", "clear", "wipe", "delete", "replace"})
            if (kind == step) steps += checking ? '+' : '-';
        for (const char* look : {"running", "exists", "equals"})
            if (kind == look) check += checking ? '+' : '-';
    };
    probe.wipeResult = false;  // the failure sentence first
    Click(form->btn_DelCSRCS->Handle());
    ASSERT_TRUE(form->rtf_ResultFailed->Visible());
    probe.wipeResult = true;
    steps.clear();
    check.clear();
    Click(form->btn_DelCSRCS->Handle());
    EXPECT_EQ(steps, std::string(steps.size(), '-')) << "checking during the steps";
    ASSERT_FALSE(check.empty());
    EXPECT_EQ(check, std::string(check.size(), '+'));
    EXPECT_EQ(form->rtf_Checking->PlainText(), "Проверка удаления…");
    EXPECT_FALSE(form->rtf_Checking->Visible());
    EXPECT_TRUE(form->rtf_Result->Visible());
}

// An error in the check puts back what the closing place showed before.
TEST_F(MainWindow, AnErrorInTheCheckLeavesTheClosingPlaceAsItWas) {
    probe.Infect();
    probe.wipeResult = false;
    Open();
    Click(form->btn_DelCSRCS->Handle());
    ASSERT_TRUE(form->rtf_ResultFailed->Visible());
    probe.throwAt = "running";
    Click(form->btn_DelCSRCS->Handle());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(form->rtf_ResultFailed->Visible());
    EXPECT_FALSE(form->rtf_Checking->Visible());
    EXPECT_EQ(form->StoredSignature(), With(AllRemoved(), {{kFileTrace, '1'}}));
}

// A clean start counts down to the exit; a search from the manual window
// that then finds a trace stops it, as Esc would: the program must not
// close itself with the worm there. A clean search lets it run on.
TEST_F(MainWindow, AManualSearchThatFindsATraceStopsTheCountdown) {
    autoExit = true;
    Open();
    ASSERT_TRUE(form->CountdownRunning());
    quellix::Tfrm_Debug& debug = quellix::ShowDebugWindow(form->Signature());
    debug.btn_RefreshClick();
    EXPECT_TRUE(form->CountdownRunning());
    probe.Infect();
    debug.btn_RefreshClick();
    EXPECT_FALSE(form->CountdownRunning());
    EXPECT_EQ(form->lbl_AutoExit->Caption().bytes, "Автоматическое закрытие программы отменено!");
    EXPECT_EQ(Labels(), AllFound());
}

// The restart link asks first, "No" the default; only "Yes" restarts, and a
// restart Windows refused says so. During a removal run it does nothing.
TEST_F(MainWindow, TheRestartLinkAsksFirstAndNoRestartsNothing) {
    struct Case {
        const char* what;
        int answer;
        bool taken;
        std::vector<std::string> order;
    } cases[] = {
        {"no", IDNO, true, {"ask"}},
        {"yes", IDYES, true, {"ask", "restart"}},
        {"yes, refused", IDYES, false, {"ask", "restart", "refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> order;
        UINT askFlags = 0;
        ui::App().SetMessageBoxFunction([&](const std::string& text, const std::string&, UINT flags) {
            if (text == "Перезагрузить компьютер сейчас? Сохраните открытые документы: программы будут закрыты.") {
                order.push_back("ask");
                askFlags = flags;
                return c.answer;
            }
            order.push_back(text == "Windows не удалось перезагрузить. Перезагрузите компьютер сами." ? "refused"
                                                                                                   : text);
            return IDOK;
        });
        quellix::MainServices services = Services();
        services.restartWindows = [&] {
            order.push_back("restart");
            return c.taken;
        };
        Open(std::move(services));
        ui::RichLabel& label = *form->rtf_ResultRestart;
        ASSERT_TRUE(label.FirstLink().has_value());
        EXPECT_EQ(label.Runs()[*label.FirstLink()].text, "Перезагрузить сейчас");
        form->Signature().RunHeld([&] { label.ActivateLink(*label.FirstLink()); });
        EXPECT_TRUE(order.empty()) << "during a run";
        label.ActivateLink(*label.FirstLink());
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(askFlags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        form.reset();
    }
}

// A trace left for the restart: its row and sentence, the blue ball
// steady, the button only while a trace is still found, the restart
// sentence in place of the failure sentence, and the program's start once
// at the next logon (the real RunOnce value, under a scratch key) only then.
TEST_F(MainWindow, ATraceLeftForTheRestartIsSaidAndTheProgramStartsOnceMore) {
    constexpr const char* kScratchRunOnce = "Software\\QuellixWindowTests\\RunOnce";
    const int P = kProcessTrace, F = kFileTrace, run = quellix::kRunCftmTrace;
    const std::string exe = ui::App().ExeName();
    struct Case {
        const char* what;
        int kill;
        bool wipe, schedule, writtenBack;
        std::string signature;
        std::string closing;  // the closing place's shown label
        bool left;            // a trace is still found: blinking, the button enabled
        int verdict;
        bool runOnce;
    } cases[] = {
        {"the file held", 1, false, true, false, With(AllRemoved(), {{F, '3'}}), "rtf_ResultRestart", false, 4, true},
        {"the process not ended, its file held", 0, false, true, false, With(AllRemoved(), {{P, '3'}, {F, '3'}}),
         "rtf_ResultRestart", false, 4, true},
        {"the file held, a value written back", 1, false, true, true, With(AllRemoved(), {{F, '3'}, {run, '1'}}),
         "rtf_ResultRestart", true, 4, true},
        {"the file held, its deletion at the restart refused", 1, false, false, false,
         With(AllRemoved(), {{F, '1'}}), "rtf_ResultFailed", true, 3, false},
        {"everything removed", 1, true, true, false, AllRemoved(), "rtf_Result", false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegDeleteKeyA(HKEY_CURRENT_USER, kScratchRunOnce);
        probe = FakeProbe{};
        probe.Infect();
        probe.killResult = c.kill;
        probe.wipeResult = c.wipe;
        probe.restartResult = c.schedule;
        if (c.writtenBack) probe.writtenBack.insert(FixtureAt(run).ProbeKey());
        quellix::MainServices services = Services();
        services.startOnceAtNextLogon = [&] { quellix::WriteRunOnceValue(exe, kScratchRunOnce); };
        Open(std::move(services));
        Click(form->btn_DelCSRCS->Handle());
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(form->StoredSignature(), c.signature);
        EXPECT_EQ(Labels(), c.signature);
        EXPECT_EQ(form->img_Indicator->ImageTag(), c.verdict);
        EXPECT_EQ(form->Timer1->Enabled(), c.left);
        EXPECT_EQ(form->btn_DelCSRCS->Enabled(), c.left);
        EXPECT_EQ(NameProperty(form->ShownInClosingPlace()->Handle()), c.closing);
        HKEY key = nullptr;
        char data[MAX_PATH + 3] = {};
        DWORD size = sizeof data, type = 0;
        const bool written = RegOpenKeyExA(HKEY_CURRENT_USER, kScratchRunOnce, 0, KEY_READ, &key) == ERROR_SUCCESS &&
                             RegQueryValueExA(key, "Quellix", nullptr, &type, reinterpret_cast<BYTE*>(data),
                                              &size) == ERROR_SUCCESS;
        if (key) RegCloseKey(key);
        EXPECT_EQ(written, c.runOnce);
        if (written) EXPECT_EQ(std::string(data), "\"" + exe + "\"");
        form.reset();
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, kScratchRunOnce);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\QuellixWindowTests");
}

// The manual window's file step that leaves the file for the restart also
// has the program start once more at the next logon; its other steps, with
// nothing left for the restart, do not.
TEST_F(MainWindow, TheManualFileStepLeftForTheRestartStartsTheProgramOnceMore) {
    probe.Infect();
    probe.wipeResult = false;
    probe.restartResult = true;
    int starts = 0;
    quellix::MainServices services = Services();
    services.startOnceAtNextLogon = [&starts] { ++starts; };
    Open(std::move(services));
    quellix::Tfrm_Debug& debug = quellix::ShowDebugWindow(form->Signature());
    debug.btn_KillTaskClick();
    EXPECT_EQ(starts, 0);
    debug.btn_DeleteFileClick();
    EXPECT_EQ(form->StoredSignature(), With(AllFound(), {{kProcessTrace, '2'}, {kFileTrace, '3'}}));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Labels(), form->StoredSignature());
}

// The words of the rows and the closing place for a trace left for the restart.
TEST_F(MainWindow, TheRestartSentencesReadAsWritten) {
    Open();
    EXPECT_EQ(form->Row(kProcessTrace).rtf_StatusPending->PlainText(),
              "Вирусный процесс CSRCS.exe завершится при перезагрузке Windows");
    EXPECT_EQ(form->Row(kFileTrace).rtf_StatusPending->PlainText(),
              "Вирусный файл CSRCS.exe будет удален при перезагрузке Windows");
    for (int n = 1; n <= TraceCount(); ++n)
        if (n != kProcessTrace && n != kFileTrace) EXPECT_EQ(form->Row(n).rtf_StatusPending, nullptr) << n;
    EXPECT_EQ(form->rtf_ResultRestart->PlainText(),
              "Удаление завершится после перезагрузки компьютера. Перезагрузить сейчас");
}

// ---------------------------------------------------------------- keyboard

std::string NameProperty(HWND hwnd) {
    ui::Control* control = ui::Control::FromHandle(hwnd);
    return control ? control->Name() : std::string("(none)");
}

// A key as the keyboard would queue it for the focused window; the message
// loop, with its dialog keys, handles it.
void PostKey(UINT vk) {
    HWND focus = GetFocus();
    const UINT scan = MapVirtualKeyA(vk, 0);
    PostMessageW(focus, WM_KEYDOWN, vk, 1 | (scan << 16));
    PostMessageW(focus, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
    ui::App().ProcessMessages();
}

// A modifier held down or let go, as the key state the loop reads sees it.
void HoldKey(UINT vk, bool held) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[vk] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

TEST_F(MainWindow, TabGoesInReadingOrderThroughTheButtonsAndTheShownLinks) {
    probe.Infect();
    Open();
    // The registry rows but the Shell absent: their links are hidden.
    form->ShowSignature(With({{kProcessTrace, '1'}, {kFileTrace, '1'}, {kShellTrace, '1'}}));
    form->ShowForm();
    ui::App().ProcessMessages();
    // Active: the focus is on the first in tab order.
    EXPECT_EQ(NameProperty(GetFocus()), "rtf_StatusOn1");
    const std::string shell = "rtf_StatusOn" + std::to_string(kShellTrace);
    const std::vector<std::string> order = {"rtf_StatusOn2", shell,       "btn_DelCSRCS", "btn_Option",
                                            "lbl_IHelp",     "lbl_agURL", "lbl_agMail",   "rtf_StatusOn1"};
    std::vector<std::string> seen;
    for (size_t i = 0; i < order.size(); ++i) {
        PostKey(VK_TAB);
        seen.push_back(NameProperty(GetFocus()));
    }
    EXPECT_EQ(seen, order);
    // Shift+Tab goes back the same way.
    seen.clear();
    HoldKey(VK_SHIFT, true);
    for (size_t i = 0; i < order.size(); ++i) {
        PostKey(VK_TAB);
        seen.push_back(NameProperty(GetFocus()));
    }
    HoldKey(VK_SHIFT, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"lbl_agMail", "lbl_agURL", "lbl_IHelp", "btn_Option", "btn_DelCSRCS",
                                              shell, "rtf_StatusOn2", "rtf_StatusOn1"}));
}

TEST_F(MainWindow, SpaceOrEnterPressesTheFocusedButtonAndTheFocusGoesToTheResult) {
    for (UINT key : {VK_SPACE, VK_RETURN}) {
        SCOPED_TRACE(key == VK_SPACE ? "Space" : "Enter");
        probe.Infect();
        Open();
        form->ShowForm();
        ui::App().ProcessMessages();
        SetFocus(form->btn_DelCSRCS->Handle());
        PostKey(key);
        EXPECT_EQ(form->StoredSignature(), AllRemoved());
        EXPECT_TRUE(form->rtf_Result->Visible());
        // The pressed button is disabled now and the found sentences are
        // hidden: the focus is on the closing message, which a reader then
        // speaks; Tab goes on round the service column and back to it.
        EXPECT_FALSE(form->btn_DelCSRCS->Enabled());
        EXPECT_EQ(NameProperty(GetFocus()), "rtf_Result");
        std::vector<std::string> seen;
        for (int i = 0; i < 5; ++i) {
            PostKey(VK_TAB);
            seen.push_back(NameProperty(GetFocus()));
        }
        EXPECT_EQ(seen,
                  (std::vector<std::string>{"btn_Option", "lbl_IHelp", "lbl_agURL", "lbl_agMail", "rtf_Result"}));
        form.reset();
    }
    probe.Infect();
    Open();
    form->ShowForm();
    ui::App().ProcessMessages();

    // A focused link hidden by a new display hands the focus on as well.
    form->ShowSignature(AllFound());
    SetFocus(form->Row(TraceCount()).rtf_StatusOn->Handle());
    form->ShowSignature(With(AllFound(), {{TraceCount(), '0'}}));
    EXPECT_EQ(NameProperty(GetFocus()), "btn_DelCSRCS");
}

// The keyboard's right click with the gesture's keys: Shift+Ctrl+F10 opens
// the manual window (F10 comes as a system key without Ctrl on some systems:
// both are taken); with Alt as well, or without Ctrl, nothing opens.
TEST_F(MainWindow, ShiftCtrlF10OpensTheManualWindowAndAltRefusesIt) {
    Open();
    form->ShowForm();
    ui::App().ProcessMessages();
    struct Case {
        const char* name;
        std::vector<UINT> held;
        UINT message;
        bool opens;
    } cases[] = {
        {"Shift+Ctrl+Alt+F10", {VK_SHIFT, VK_CONTROL, VK_MENU}, WM_SYSKEYDOWN, false},
        {"Shift+F10", {VK_SHIFT}, WM_SYSKEYDOWN, false},
        {"Ctrl+F10", {VK_CONTROL}, WM_KEYDOWN, false},
        {"Shift+Ctrl+F10", {VK_SHIFT, VK_CONTROL}, WM_KEYDOWN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (UINT vk : c.held) HoldKey(vk, true);
        PostMessageW(GetFocus(), c.message, VK_F10, 1 | (MapVirtualKeyA(VK_F10, 0) << 16));
        ui::App().ProcessMessages();
        for (UINT vk : c.held) HoldKey(vk, false);
        HWND debug = FindWindowA("Tfrm_Debug", nullptr);
        EXPECT_EQ(debug && IsWindowVisible(debug), c.opens);
    }
    // It opens with the focus in the signature field.
    ASSERT_NE(quellix::frm_Debug, nullptr);
    EXPECT_EQ(NameProperty(GetFocus()), "mtd_Signatur");
}

TEST_F(MainWindow, EnterOrSpaceOpensTheFocusedLinkOncePerPress) {
    std::vector<std::string> opened;
    ui::LinkLabel::SetOpener([&](const std::string& target) { opened.push_back(target); });
    std::vector<int32_t> topics;
    ui::App().SetOnHelp([&](uint16_t, int32_t data) {
        topics.push_back(data);
        return true;
    });
    probe.Infect();
    OpenWithHelp();
    form->ShowForm();
    ui::App().ProcessMessages();
    struct Case {
        ui::Control* link;
        UINT key;
    } cases[] = {{form->lbl_agURL, VK_RETURN},       {form->lbl_agMail, VK_SPACE}, {form->Row(3).rtf_StatusOn, VK_RETURN},
                 {form->Row(1).rtf_StatusOn, VK_SPACE}, {form->lbl_IHelp, VK_RETURN}};
    for (const Case& c : cases) {
        SetFocus(c.link->Handle());
        PostKey(c.key);
        // A key held down repeats: that opens nothing more.
        PostMessageW(c.link->Handle(), WM_KEYDOWN, c.key, 1 | (1u << 30));
        ui::App().ProcessMessages();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"http://" + form->lbl_agURL->Caption().bytes,
                                                 "mailto:" + form->lbl_agMail->Caption().bytes}));
    EXPECT_EQ(topics, (std::vector<int32_t>{quellix::TraceAt(3).helpTopic, quellix::TraceAt(1).helpTopic, 1}));
    // The window has no default button: Enter with the focus on none does nothing.
    SetFocus(form->Handle());
    PostKey(VK_RETURN);
    EXPECT_EQ(form->StoredSignature(), AllFound());
}

// The failure sentence's link is a link to a reader and to the keyboard:
// Tab reaches it after the found rows, Enter starts the program again.
TEST_F(MainWindow, TheFailureSentencesLinkIsReachedByTabAndOpensWithEnter) {
    probe.Infect();
    probe.wipeResult = false;  // the file stays: its row stays found, the failure sentence shows
    int starts = 0;
    OpenWithoutRightsCountingStarts(starts);
    form->ShowForm();
    ui::App().ProcessMessages();
    SetFocus(form->btn_DelCSRCS->Handle());
    PostKey(VK_SPACE);
    ASSERT_TRUE(form->rtf_ResultFailed->Visible());
    EXPECT_EQ(form->rtf_ResultFailed->AccessibleRole(), ui::Role::Link);
    EXPECT_EQ(form->rtf_ResultFailed->DefaultAction(), ui::Action::Open);
    SetFocus(form->Row(2).rtf_StatusOn->Handle());
    PostKey(VK_TAB);
    EXPECT_EQ(NameProperty(GetFocus()), "rtf_ResultFailed");
    PostKey(VK_RETURN);
    EXPECT_EQ(starts, 1);
    PostKey(VK_TAB);
    EXPECT_EQ(NameProperty(GetFocus()), "btn_DelCSRCS");
}

// After a removal that left the file for the restart the focus is on the
// restart sentence's link: Enter asks, Enter again takes the default "No"
// and restarts nothing; Tab goes on to the removal button.
TEST_F(MainWindow, TheRestartLinkTakesTheFocusAndEnterAsksFirst) {
    probe.Infect();
    probe.wipeResult = false;
    probe.restartResult = true;
    int restarts = 0;
    std::vector<UINT> asked;
    ui::App().SetMessageBoxFunction([&](const std::string&, const std::string&, UINT flags) {
        asked.push_back(flags);
        return (flags & MB_DEFMASK) == MB_DEFBUTTON2 ? IDNO : IDYES;
    });
    quellix::MainServices services = Services();
    services.restartWindows = [&restarts] {
        ++restarts;
        return true;
    };
    Open(std::move(services));
    form->ShowForm();
    ui::App().ProcessMessages();
    SetFocus(form->btn_DelCSRCS->Handle());
    PostKey(VK_SPACE);
    ASSERT_TRUE(form->rtf_ResultRestart->Visible());
    EXPECT_EQ(NameProperty(GetFocus()), "rtf_ResultRestart");
    EXPECT_EQ(form->rtf_ResultRestart->AccessibleRole(), ui::Role::Link);
    PostKey(VK_RETURN);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(restarts, 0);
    PostKey(VK_TAB);
    EXPECT_EQ(NameProperty(GetFocus()), "btn_Option");  // the removal button is disabled: nothing is found
}

TEST_F(MainWindow, ActivatedAgainTheFocusReturnsToTheControlThatHadIt) {
    probe.Infect();
    Open();
    form->ShowForm();
    ui::App().ProcessMessages();
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    auto away_and_back = [&] {
        SetActiveWindow(other);
        ui::App().ProcessMessages();
        EXPECT_NE(GetActiveWindow(), form->Handle());
        SetActiveWindow(form->Handle());
        ui::App().ProcessMessages();
    };
    SetFocus(form->lbl_agURL->Handle());
    away_and_back();
    EXPECT_EQ(NameProperty(GetFocus()), "lbl_agURL");
    SetFocus(form->Row(4).rtf_StatusOn->Handle());
    away_and_back();
    EXPECT_EQ(NameProperty(GetFocus()), "rtf_StatusOn4");
    // Gone while the window was inactive: the first in tab order instead.
    SetFocus(form->Row(4).rtf_StatusOn->Handle());
    SetActiveWindow(other);
    ui::App().ProcessMessages();
    form->ShowSignature(With(AllFound(), {{4, '0'}}));
    SetActiveWindow(form->Handle());
    ui::App().ProcessMessages();
    EXPECT_EQ(NameProperty(GetFocus()), "rtf_StatusOn1");
    DestroyWindow(other);
}

TEST_F(MainWindow, BothButtonsTakeTheFocusAndDrawIt) {
    probe.Infect();
    Open();
    form->ShowForm();
    ui::App().ProcessMessages();
    for (ui::FlatButton* button : {form->btn_Option, form->btn_DelCSRCS}) {
        SCOPED_TRACE(button->Name());
        EXPECT_TRUE(GetWindowLongA(button->Handle(), GWL_STYLE) & WS_TABSTOP);
        // The column just inside the focus rectangle's left edge, as painted.
        auto column = [&] {
            const int h = button->Height();
            HDC screen = GetDC(nullptr);
            HDC dc = CreateCompatibleDC(screen);
            HBITMAP bitmap = CreateCompatibleBitmap(screen, button->Width(), h);
            HGDIOBJ old = SelectObject(dc, bitmap);
            SendMessageW(button->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
            std::vector<COLORREF> pixels;
            for (int y = 4; y < h - 4; ++y) pixels.push_back(GetPixel(dc, 3, y));
            SelectObject(dc, old);
            DeleteObject(bitmap);
            DeleteDC(dc);
            ReleaseDC(nullptr, screen);
            return pixels;
        };
        SetFocus(form->Handle());
        const std::vector<COLORREF> unfocused = column();
        // A click takes the focus, as in the options dialog.
        SendMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, -5));
        SendMessageA(button->Handle(), WM_CAPTURECHANGED, 0, 0);
        ReleaseCapture();
        EXPECT_EQ(GetFocus(), button->Handle());
        EXPECT_NE(column(), unfocused);
    }
}

// The left column of a control as it paints itself.
std::vector<COLORREF> LeftColumn(ui::Control& control) {
    const int w = control.Width(), h = control.Height();
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y) pixels.push_back(GetPixel(dc, 0, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST_F(MainWindow, LinksDrawTheFocus) {
    probe.Infect();
    Open();
    form->ShowForm();
    ui::App().ProcessMessages();
    for (ui::Control* link : {static_cast<ui::Control*>(form->lbl_IHelp), static_cast<ui::Control*>(form->lbl_agURL),
                              static_cast<ui::Control*>(form->Row(2).rtf_StatusOn)}) {
        SCOPED_TRACE(link->Name());
        SetFocus(form->btn_Option->Handle());
        const std::vector<COLORREF> unfocused = LeftColumn(*link);
        SetFocus(link->Handle());
        EXPECT_NE(LeftColumn(*link), unfocused);
    }
}

// What a screen reader hears of the pictures: the verdict by its legend text,
// each row by its state; an emptied picture says nothing.
TEST_F(MainWindow, PicturesAreNamedByWhatTheyShow) {
    Open();
    auto names = [&] {
        std::vector<std::string> s;
        for (int n = 1; n <= TraceCount(); ++n) s.push_back(form->Row(n).img_Status->AccessibleName().bytes);
        s.push_back(form->img_Indicator->AccessibleName().bytes);
        return s;
    };
    using Names = std::vector<std::string>;
    const std::string off = "Не найден", on = "Найден", del = "Удален";
    // What each row says for the states given ('e': the emptied picture).
    auto spoken = [&](const std::string& states, const std::string& verdict) {
        Names n;
        for (char c : states) n.push_back(c == '0' ? off : c == '1' ? on : c == '2' ? del : "");
        n.push_back(verdict);
        return n;
    };
    const std::string partial = With({{quellix::kProcessTrace, '1'}, {quellix::kFileTrace, '1'}, {kShellTrace, '1'}});
    form->ShowSignature(partial);
    EXPECT_EQ(names(), spoken(partial, "Компьютер заражен"));
    form->ShowSignature(With({{kPolicyRunCsrcsTrace, '1'}}));
    EXPECT_EQ(names(), spoken(With({{kPolicyRunCsrcsTrace, '1'}}), "Не до конца удаленный вирус"));
    const std::string removed = With({{kProcessTrace, '2'}, {kFileTrace, '2'}, {kPolicyRunCsrcsTrace, '2'}, {kShellTrace, '2'}});
    form->ShowSignature(removed);
    EXPECT_EQ(names(), spoken(removed, "Вирус не найден"));
    form->ShowSignature(AllFound());
    // Fails at row 2: its picture is empty, the rest as before.
    EXPECT_ANY_THROW(form->ShowSignature(With({{2, ' '}})));
    EXPECT_EQ(names(), spoken(With(AllFound(), {{1, '0'}, {2, 'e'}}), "Компьютер заражен"));
    EXPECT_EQ(form->img_About->AccessibleName().bytes, "Quellix");
    EXPECT_EQ(form->img_ITitle2->AccessibleName().bytes, form->lbl_ITitle2->Caption().bytes);
}

// The taskbar button belongs to the application's own window: its text is
// the program file's name without extension, whatever the main form's caption.
TEST_F(MainWindow, TheTaskbarButtonShowsTheApplicationsTitle) {
    Open();
    HWND app = ui::App().Handle();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(GetWindow(form->Handle(), GW_OWNER), app);  // so the main form has no button of its own
    EXPECT_EQ(GetWindow(app, GW_OWNER), nullptr);
    EXPECT_FALSE(GetWindowLongA(app, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW));
    EXPECT_FALSE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    char text[MAX_PATH] = {};
    GetWindowTextA(app, text, sizeof text);
    EXPECT_EQ(std::string(text), ui::App().Title());
    EXPECT_EQ(ui::App().Title(), "main_tests");
    GetWindowTextA(form->Handle(), text, sizeof text);
    EXPECT_EQ(std::string(text), "Quellix");
}

}  // namespace
