// The automatic exit on the main window over a scripted HostProbe: the exit
// timer's period, the countdown texts tick by tick, the close at the end,
// and the options button cancelling it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "Main.h"
#include "MainRows.h"
#include "MainWindowTest.h"
#include "TraceSignatures.h"

namespace ui = quellix::ui;
using quellix::Tfrm_Main;
using quellix::testing::PostKey;
using quellix::testing::Script;
using quellix::testing::WindowTextW;

namespace {

const std::string kCancelled = "Автоматическое закрытие программы отменено!";

std::string CountdownText(int n) {
    return "Вирус не найден. Программа завершится через " + std::to_string(n) + " сек. Нажмите Esc, чтобы остаться.";
}

class Countdown : public quellix::testing::MainWindowTest {
protected:
    Countdown() {
        autoExit = true;
        exitTime = 3;
    }
    std::string Label() const { return form->lbl_AutoExit->Caption().bytes; }
};

TEST(AutoExitPeriod, SecondsTimesAThousandOrNeverWhenThatIsNoPeriod) {
    struct Case {
        int32_t seconds;
        uint32_t period;
    } cases[] = {
        {3, 3000u},
        {1, 1000u},
        {0, 0u},
        {600, 600000u},
        {2147483, 2147483000u},  // the longest that fits
        {2147484, 0u},           // beyond USER_TIMER_MAXIMUM
        {4294968, 0u},           // its low 32 bits would be 704 ms
        {INT32_MAX, 0u},
        {-1, 0u},                // would be about 49.7 days, or 1 ms on older systems
        {INT32_MIN, 0u},
    };
    for (const Case& c : cases) EXPECT_EQ(quellix::AutoExitPeriod(c.seconds), c.period) << c.seconds;
}

TEST_F(Countdown, EachTickOfTimer3CountsOneSecondDown) {
    struct Case {
        int32_t time;
        bool exitTimerRuns;
        std::vector<int> shown;  // after each tick
    } cases[] = {
        {3, true, {2, 1, 0}},
        {1, true, {0}},
        {0, false, {-1, -2, -3}},  // never closes, counts on below zero
        {-5, false, {-6, -7}},
        {2147484, false, {2147483}},
        {INT32_MIN, false, {INT32_MIN, INT32_MIN}},  // the smallest stays, no overflow
        {INT32_MIN + 1, false, {INT32_MIN, INT32_MIN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        exitTime = c.time;
        Open();
        EXPECT_TRUE(form->Timer3->Running());
        EXPECT_EQ(form->Timer3->Interval(), 1000u);
        EXPECT_EQ(form->Timer2->Running(), c.exitTimerRuns);
        EXPECT_TRUE(form->lbl_AutoExit->Visible());
        EXPECT_EQ(form->lbl_AutoExit->Left(), 8);
        // Shown beside the removal button, under the last row.
        EXPECT_EQ(form->lbl_AutoExit->Top(), quellix::main_rows::BottomTop(quellix::testing::TraceCount()));
        EXPECT_EQ(Label(), "");  // empty for the first second
        for (int n : c.shown) {
            form->Timer3->onTimer();
            EXPECT_EQ(Label(), CountdownText(n));
            EXPECT_EQ(form->AutoExitCountdown, n);
        }
        form.reset();
    }
    // As automation reads it from outside.
    exitTime = 3;
    Open();
    form->Timer3->onTimer();
    EXPECT_EQ(WindowTextW(form->lbl_AutoExit->Handle()),
              L"\u0412\u0438\u0440\u0443\u0441 \u043D\u0435 \u043D\u0430\u0439\u0434\u0435\u043D. "
              L"\u041F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0430 "
              L"\u0437\u0430\u0432\u0435\u0440\u0448\u0438\u0442\u0441\u044F \u0447\u0435\u0440\u0435\u0437 2 "
              L"\u0441\u0435\u043A. \u041D\u0430\u0436\u043C\u0438\u0442\u0435 Esc, "
              L"\u0447\u0442\u043E\u0431\u044B \u043E\u0441\u0442\u0430\u0442\u044C\u0441\u044F.");
}

// The tick of Timer2 closes the main window, which ends the message loop.
TEST_F(Countdown, TheTickOfTimer2ClosesTheMainWindowAndEndsTheProgram) {
    Tfrm_Main& main = ui::App().CreateForm<Tfrm_Main>(probe, Services());
    ASSERT_EQ(ui::App().MainForm(), &main);
    main.Timer2->onTimer();
    bool watchdog = false;
    Script script({}, [&] {
        watchdog = true;
        ui::App().Terminate();
    });
    EXPECT_EQ(ui::App().Run(), 0);
    EXPECT_FALSE(watchdog);
    EXPECT_EQ(ui::App().MainForm(), nullptr);  // the application destroyed it
}

// With the real timers: the label counts and the program ends by itself.
TEST_F(Countdown, WithRealTimersTheProgramEndsAfterTheTime) {
    exitTime = 2;
    Tfrm_Main& main = ui::App().CreateForm<Tfrm_Main>(probe, Services());
    std::vector<std::string> seen;
    bool watchdog = false;
    int ticks = 0;
    std::vector<std::function<void()>> samples(1000, [&] {
        // 20 ms apart: every text the label shows is seen.
        if (ui::App().MainForm() && (seen.empty() || seen.back() != main.lbl_AutoExit->Caption().bytes))
            seen.push_back(main.lbl_AutoExit->Caption().bytes);
        if (++ticks == 750) {  // about 15 s: far beyond the time
            watchdog = true;
            ui::App().Terminate();
        }
    });
    Script script(samples);
    const DWORD start = GetTickCount();
    ui::App().Run();
    const DWORD elapsed = GetTickCount() - start;
    std::printf("automatic exit after %lu ms (time 2 s)\n", static_cast<unsigned long>(elapsed));
    EXPECT_FALSE(watchdog);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], "");
    EXPECT_EQ(seen[1], CountdownText(1));
}

// The options button stops both timers for the rest of the run, shows the
// cancellation text and opens the dialog modally, freed when it closes.
TEST_F(Countdown, TheOptionsButtonCancelsTheCountdownAndOpensTheDialog) {
    struct Case {
        bool autoExit;
        bool labelShown;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoExit ? "counting" : "off");
        autoExit = c.autoExit;
        Open();
        form->ShowForm();
        form->Timer3->onTimer();
        HWND dialog = nullptr;
        bool mainDisabled = false, timersStopped = false;
        std::string labelDuring;
        Script script({[&] {
                           HWND button = form->btn_Option->Handle();
                           PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                           PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
                       },
                       [&] {
                           dialog = FindWindowA("Tfrm_Options", nullptr);
                           mainDisabled = !IsWindowEnabled(form->Handle());
                           timersStopped = !form->Timer2->Running() && !form->Timer3->Running();
                           labelDuring = Label();
                       },
                       [&] {
                           if (dialog) SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                       }});
        const DWORD start = GetTickCount();
        while (script.StepsRun() < 3 && GetTickCount() - start < 10000) {
            ui::App().ProcessMessages();
            Sleep(5);
        }
        ui::App().ProcessMessages();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(mainDisabled);
        EXPECT_TRUE(timersStopped);
        EXPECT_EQ(labelDuring, kCancelled);
        EXPECT_FALSE(IsWindow(dialog));  // freed when its showing ended
        EXPECT_TRUE(IsWindowEnabled(form->Handle()));
        EXPECT_FALSE(form->Timer2->Running());
        EXPECT_FALSE(form->Timer3->Running());
        EXPECT_EQ(Label(), kCancelled);
        EXPECT_EQ(form->lbl_AutoExit->Visible(), c.labelShown);
        EXPECT_TRUE(boxes.empty());
        form.reset();
    }
}

// Esc stops the countdown as the options button does, without the dialog;
// with no countdown running it changes nothing.
TEST_F(Countdown, EscapeStopsTheCountdown) {
    struct Case {
        bool autoExit;
        std::string label;
    } cases[] = {{true, kCancelled}, {false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoExit ? "counting" : "off");
        autoExit = c.autoExit;
        Open();
        form->ShowForm();
        ui::App().ProcessMessages();
        SetFocus(form->btn_Option->Handle());
        PostKey(VK_ESCAPE);
        ui::App().ProcessMessages();
        EXPECT_FALSE(form->Timer2->Running());
        EXPECT_FALSE(form->Timer3->Running());
        EXPECT_EQ(Label(), c.label);
        EXPECT_EQ(FindWindowA("Tfrm_Options", nullptr), nullptr);
        EXPECT_TRUE(IsWindowVisible(form->Handle()));
        form.reset();
    }
}

}  // namespace
