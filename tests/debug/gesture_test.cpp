// The manual removal window on the real main window: the opening gesture as
// real release messages with the keyboard state, and its steps showing in the
// main window's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "Application.h"
#include "Debug.h"
#include "FakeProbe.h"
#include "Main.h"
#include "TraceSignatures.h"
#include "Traces.h"
#include "WindowTest.h"

namespace ui = quellix::ui;
using quellix::Tfrm_Main;
using quellix::testing::Click;
using quellix::testing::FakeProbe;
using namespace quellix::testing;
using quellix::kFileTrace;
using quellix::kProcessTrace;

namespace {

// The keyboard as the user holds it: Shift and Ctrl as the mouse message
// says, Alt as given (a mouse message does not carry Alt: it is read from the
// key state).
void HoldKeys(WPARAM mouseKeys, bool alt) {
    BYTE keys[256] = {};
    auto hold = [&keys](std::initializer_list<int> codes) {
        for (int code : codes) keys[code] = 0x80;
    };
    if (mouseKeys & MK_SHIFT) hold({VK_SHIFT, VK_LSHIFT});
    if (mouseKeys & MK_CONTROL) hold({VK_CONTROL, VK_LCONTROL});
    if (mouseKeys & MK_LBUTTON) hold({VK_LBUTTON});
    if (mouseKeys & MK_MBUTTON) hold({VK_MBUTTON});
    if (alt) hold({VK_MENU, VK_LMENU});
    SetKeyboardState(keys);
}

class DebugOnMainWindow : public quellix::testing::WindowTest {
protected:
    void TearDown() override {
        HoldKeys(0, false);
        ui::App().DestroyForms();
        EXPECT_EQ(quellix::frm_Debug, nullptr);
        WindowTest::TearDown();
    }

    Tfrm_Main& Open() {
        main = &ui::App().CreateForm<Tfrm_Main>(
            probe, quellix::MainServices{.loadAutoExitSettings = [] { return quellix::AutoExitSettings{false, 60}; }});
        main->ShowForm();
        return *main;
    }
    void Release(UINT message, WPARAM mouseKeys, bool alt) {
        HoldKeys(mouseKeys, alt);
        ASSERT_EQ(GetKeyState(VK_MENU) < 0, alt);
        SendMessageA(main->img_Indicator->Handle(), message, mouseKeys, MAKELPARAM(10, 10));
    }
    void Gesture() { Release(WM_RBUTTONUP, MK_SHIFT | MK_CONTROL, false); }
    // Which row label is shown: '0' absent, '1' found, '2' removed, '-' none.
    std::string Labels() const {
        std::string s;
        for (int n = 1; n <= TraceCount(); ++n)
            s += main->Row(n).rtf_StatusOff->Visible()  ? '0'
                 : main->Row(n).rtf_StatusOn->Visible() ? '1'
                 : main->Row(n).rtf_StatusDel->Visible() ? '2'
                 : main->Row(n).rtf_StatusPending && main->Row(n).rtf_StatusPending->Visible() ? '3'
                                                     : '-';
        return s;
    }
    // Row pictures: the image index, 'e' empty, 'b' blank.
    std::string Pictures() const {
        std::string s;
        for (int n = 1; n <= TraceCount(); ++n) {
            const int tag = main->Row(n).img_Status->ImageTag();
            s += tag == -2 ? 'e' : tag == -1 ? 'b' : static_cast<char>('0' + tag);
        }
        return s;
    }

    FakeProbe probe;
    Tfrm_Main* main = nullptr;
};

TEST_F(DebugOnMainWindow, GestureOpensOnlyOnTheRightButtonWithExactlyShiftAndCtrl) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM keys;
        bool alt;
        bool opens;
    } cases[] = {
        {"right, Shift+Ctrl", WM_RBUTTONUP, MK_SHIFT | MK_CONTROL, false, true},
        {"left, Shift+Ctrl", WM_LBUTTONUP, MK_SHIFT | MK_CONTROL, false, false},
        {"middle, Shift+Ctrl", WM_MBUTTONUP, MK_SHIFT | MK_CONTROL, false, false},
        {"right alone", WM_RBUTTONUP, 0, false, false},
        {"right, Ctrl", WM_RBUTTONUP, MK_CONTROL, false, false},
        {"right, Shift", WM_RBUTTONUP, MK_SHIFT, false, false},
        {"right, Shift+Ctrl+Alt", WM_RBUTTONUP, MK_SHIFT | MK_CONTROL, true, false},
        {"right, Ctrl+Alt", WM_RBUTTONUP, MK_CONTROL, true, false},
        {"right, Shift+Ctrl, left still held", WM_RBUTTONUP, MK_SHIFT | MK_CONTROL | MK_LBUTTON, false, false},
        {"right, Shift+Ctrl, middle still held", WM_RBUTTONUP, MK_SHIFT | MK_CONTROL | MK_MBUTTON, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const size_t calls = probe.calls.size();  // the start-up scan's
        Release(c.message, c.keys, c.alt);
        if (c.opens) {
            ASSERT_NE(quellix::frm_Debug, nullptr);
            EXPECT_TRUE(IsWindowVisible(quellix::frm_Debug->Handle()));
            EXPECT_EQ(GetWindow(quellix::frm_Debug->Handle(), GW_OWNER), main->Handle());
        } else {
            EXPECT_EQ(quellix::frm_Debug, nullptr);
        }
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(probe.calls.size(), calls);  // opening runs nothing
        HoldKeys(0, false);
        ui::App().DestroyForms();
    }
}

TEST_F(DebugOnMainWindow, LaterGesturesShowTheSameWindowAndBringItToTheFront) {
    Open();
    Gesture();
    ASSERT_NE(quellix::frm_Debug, nullptr);
    quellix::Tfrm_Debug* first = quellix::frm_Debug;
    EXPECT_EQ(ui::App().MainForm(), main);

    SetForegroundWindow(main->Handle());
    ASSERT_EQ(GetForegroundWindow(), main->Handle());
    Gesture();
    EXPECT_EQ(quellix::frm_Debug, first);
    EXPECT_EQ(GetForegroundWindow(), first->Handle());

    SendMessageA(first->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(first->Handle()));
    EXPECT_TRUE(IsWindowVisible(main->Handle()));
    Gesture();
    EXPECT_EQ(quellix::frm_Debug, first);
    EXPECT_TRUE(IsWindowVisible(first->Handle()));
}

TEST_F(DebugOnMainWindow, TypedSignaturesShowInTheRowsWithoutBeingStored) {
    struct Case {
        const char* name;
        bool infected;
        std::string typed;
        std::string labels;
        std::string pictures;
        int verdict;
        bool blinking;
        const char* box;
    };
    // Digits 3 to 9 in the first positions: 3 is the trace left for the
    // restart (the blue ball); 4 and 5 balls, 6 to 9 blank, no state.
    const std::string digits = With(All('9'), {{1, '3'}, {2, '4'}, {3, '5'}, {4, '6'}, {5, '7'}, {6, '8'}});
    const std::string digitPictures = With(All('b'), {{1, '4'}, {2, '4'}, {3, '5'}});
    const Case cases[] = {
        {"all absent on an infected machine", true, Clean(), Clean(), Clean(), 5, false, nullptr},
        {"a blank after two found", false, With({{1, '1'}, {2, '1'}, {3, ' '}}), With({{1, '1'}, {2, '1'}}),
         With({{1, '1'}, {2, '1'}, {3, 'e'}}), 5, false, "' ' is not a valid integer value."},
        {"digits 3 to 9", false, digits, With({{1, '3'}}), digitPictures, 5, false, nullptr},
        {"digits 3 to 9 on an infected machine", true, digits, With(AllFound(), {{1, '3'}}), digitPictures, 3, true,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        probe = FakeProbe{};
        if (c.infected) probe.Infect();
        Open();
        const std::string stored = main->StoredSignature();
        ASSERT_EQ(stored, c.infected ? AllFound() : Clean());
        Gesture();
        ASSERT_NE(quellix::frm_Debug, nullptr);
        quellix::frm_Debug->mtd_Signatur->SetMaskedText(c.typed);
        Click(quellix::frm_Debug->btn_Signatur->Handle());
        EXPECT_EQ(Labels(), c.labels);
        EXPECT_EQ(Pictures(), c.pictures);
        EXPECT_EQ(main->img_Indicator->ImageTag(), c.verdict);
        EXPECT_EQ(main->Timer1->Enabled(), c.blinking);
        EXPECT_EQ(main->btn_DelCSRCS->Enabled(), c.blinking);
        EXPECT_EQ(main->StoredSignature(), stored);
        EXPECT_EQ(main->img_About->Hint(), stored);
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.box);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        // A new search shows the stored state again.
        boxes.clear();
        Click(quellix::frm_Debug->btn_Refresh->Handle());
        EXPECT_EQ(Labels(), stored);
        EXPECT_EQ(main->img_Indicator->ImageTag(), c.infected ? 3 : 5);
        EXPECT_EQ(main->Timer1->Enabled(), c.infected);
        EXPECT_TRUE(boxes.empty());
        ui::App().DestroyForms();
    }
}

TEST_F(DebugOnMainWindow, StepsChangeTheStoredSignatureAndTheRows) {
    probe.Infect();
    probe.killResult = 1;
    Open();
    main->lbl_AutoExit->SetText("kept");
    Gesture();
    ASSERT_NE(quellix::frm_Debug, nullptr);
    quellix::Tfrm_Debug& debug = *quellix::frm_Debug;

    Click(debug.btn_KillTask->Handle());
    EXPECT_EQ(main->StoredSignature(), With(AllFound(), {{kProcessTrace, '2'}}));
    EXPECT_EQ(Labels(), With(AllFound(), {{kProcessTrace, '2'}}));
    Click(debug.btn_DeleteFile->Handle());
    EXPECT_EQ(main->StoredSignature(), With(AllFound(), {{kProcessTrace, '2'}, {kFileTrace, '2'}}));
    EXPECT_EQ(Labels(), With(AllFound(), {{kProcessTrace, '2'}, {kFileTrace, '2'}}));
    EXPECT_EQ(main->img_Indicator->ImageTag(), 4);  // the registry values remain

    // The machine cleaned meanwhile: a new search stores and shows it.
    probe = FakeProbe{};
    Click(debug.btn_Refresh->Handle());
    EXPECT_EQ(main->StoredSignature(), Clean());
    EXPECT_EQ(Labels(), Clean());
    EXPECT_EQ(main->img_Indicator->ImageTag(), 5);
    EXPECT_EQ(probe.calls.at(3), "running:csrcs.exe:name");  // after the facts the scan asks once
    EXPECT_EQ(main->lbl_AutoExit->Caption().bytes, "kept");
    EXPECT_FALSE(main->rtf_Result->Visible());
    EXPECT_FALSE(main->Timer2->Enabled());  // no countdown starts
    EXPECT_TRUE(boxes.empty());
}

// A removal run and the manual window's steps never overwrite each other's
// result. While the run pauses (messages flow then), the search and the two
// steps are greyed and do nothing, even for a click that reaches them; a
// step after the run keeps the run's result, and a run after a step keeps
// the step's.
TEST_F(DebugOnMainWindow, ARemovalAndTheManualStepsNeverOverwriteEachOther) {
    probe.Infect();
    probe.killResult = 1;     // the run's kill succeeds, so it pauses
    probe.wipeResult = false;  // and it leaves the file found
    Open();
    Gesture();
    ASSERT_NE(quellix::frm_Debug, nullptr);
    quellix::Tfrm_Debug& debug = *quellix::frm_Debug;
    const std::vector<ui::SpeedButton*> steps{debug.btn_Refresh, debug.btn_KillTask, debug.btn_DeleteFile};
    auto count = [](const std::vector<std::string>& calls, const char* kind) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(kind, 0) == 0; });
    };

    // Clicks queued for the search and both steps arrive in the run's pause.
    for (ui::SpeedButton* button : steps) {
        PostMessageA(button->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageA(button->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    std::vector<bool> enabledMidRun;
    probe.onCall = [&](const std::string& call) {
        if (call.rfind("clear:", 0) == 0)
            for (ui::SpeedButton* button : steps) enabledMidRun.push_back(button->Enabled());
    };
    const size_t before = probe.calls.size();
    Click(main->btn_DelCSRCS->Handle());
    probe.onCall = nullptr;
    const std::vector<std::string> run(probe.calls.begin() + static_cast<std::ptrdiff_t>(before), probe.calls.end());
    EXPECT_EQ(count(run, "kill:"), 1) << "a step's kill ran in the pause";
    EXPECT_EQ(count(run, "clear:"), 1) << "a step's delete ran in the pause";
    // The one look is the run's own check after its steps.
    EXPECT_EQ(count(run, "running:"), 1) << "a search ran in the pause";
    EXPECT_EQ(count(run, "exists:"), 1) << "a search ran in the pause";
    EXPECT_EQ(count(run, "equals:"), static_cast<std::ptrdiff_t>(ValuePositions().size()))
        << "a search ran in the pause";
    EXPECT_EQ(enabledMidRun, std::vector<bool>(steps.size(), false));
    for (ui::SpeedButton* button : steps) EXPECT_TRUE(button->Enabled()) << button->Name();
    EXPECT_EQ(main->StoredSignature(), With(AllRemoved(), {{kFileTrace, '1'}}));
    EXPECT_FALSE(debug.chk_KillTask->Checked());
    EXPECT_FALSE(debug.chk_DeleteFile->Checked());
    EXPECT_TRUE(boxes.empty());

    // A step after the run: the run's result stays, the step's is added.
    probe.wipeResult = true;
    Click(debug.btn_DeleteFile->Handle());
    EXPECT_EQ(main->StoredSignature(), AllRemoved());

    // A step before a run: the run keeps it and does not try it again.
    probe.Infect();  // the worm is back
    Click(debug.btn_Refresh->Handle());
    ASSERT_EQ(main->StoredSignature(), AllFound());
    Click(debug.btn_KillTask->Handle());
    ASSERT_EQ(main->StoredSignature(), With(AllFound(), {{kProcessTrace, '2'}}));
    const size_t second = probe.calls.size();
    Click(main->btn_DelCSRCS->Handle());
    EXPECT_EQ(count({probe.calls.begin() + static_cast<std::ptrdiff_t>(second), probe.calls.end()}, "kill:"), 0);
    EXPECT_EQ(main->StoredSignature(), AllRemoved());
    EXPECT_EQ(Labels(), AllRemoved());
}


}  // namespace
