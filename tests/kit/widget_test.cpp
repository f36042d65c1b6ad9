// The widget layer on its own: names, window texts, states, the error report,
// timers and the help request.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Accessible.h"
#include "Application.h"
#include "Bitmaps.h"
#include "FontGuard.h"
#include "DrawnResources.h"
#include "Form.h"
#include "Fonts.h"
#include "HeaderBar.h"
#include "ImageList.h"
#include "Label.h"
#include "MaskEdit.h"
#include "Panel.h"
#include "ReaderObjects.h"
#include "RichLabel.h"
#include "SingleInstance.h"
#include "Texts.h"
#include "Timer.h"
#include "FlatButton.h"
#include "WindowTest.h"

namespace ui = quellix::ui;
using quellix::testing::NameProperty;
using quellix::testing::ObjectOf;
using quellix::testing::Self;
using quellix::testing::WindowTextW;

namespace {

// A control over a system window class, the way check boxes and edits are made.
class TestCheckBox : public ui::Control {
public:
    TestCheckBox(ui::Form& owner, const ui::CreateArgs& args) : Control(owner, WithClass(args)) {}
    int clicked = 0;
    bool Checked() const { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

protected:
    bool OnCommand(WORD code) override {
        if (code == BN_CLICKED) ++clicked;
        return true;
    }
    HBRUSH OnControlColor(HDC dc) override {
        SetBkColor(dc, RGB(255, 255, 255));
        return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    }

private:
    static ui::CreateArgs WithClass(ui::CreateArgs args) {
        args.systemClass = "BUTTON";
        args.style |= BS_AUTOCHECKBOX | WS_TABSTOP;
        return args;
    }
};

class TestForm : public ui::Form {
public:
    TestForm() : Form(ui::FormArgs{.className = "TTestForm", .name = "frm_Test", .caption = "Test",
                                   .clientWidth = 200, .clientHeight = 100}) {
        pnl = Add<ui::Panel>(ui::CreateArgs{.name = "pnl_A", .left = 0, .top = 0, .width = 200, .height = 100,
                                            .color = RGB(255, 255, 255)});
        lbl = Add<ui::Label>(ui::CreateArgs{.parent = pnl, .name = "lbl_A", .left = 8, .top = 8,
                                            .text = "Имя компьютера:"});
        bold = Add<ui::Label>(ui::CreateArgs{.parent = pnl, .name = "lbl_B", .left = 8, .top = 30,
                                             .visible = false, .font = ui::Bold({"MS Sans Serif", -11})});
        rich = Add<ui::RichLabel>(
            ui::CreateArgs{.parent = pnl, .name = "rtf_A", .left = 8, .top = 50, .width = 180, .height = 32},
            ui::RichLabelOptions{.runs = {ui::BoldRun("Вирус удален"), {". Для проверки"}}});
        btn = Add<ui::FlatButton>(ui::CreateArgs{.parent = pnl, .name = "btn_A", .left = 100, .top = 8, .width = 80,
                                                 .height = 25, .text = "Ok", .onClick = [this] { ++clicks; }});
        chk = Add<TestCheckBox>(ui::CreateArgs{.parent = pnl, .name = "chk_A", .left = 100, .top = 40, .width = 90,
                                              .height = 17, .text = "Запускать"});
        bar = Add<ui::HeaderBar>(ui::CreateArgs{.parent = pnl, .name = "gwh_A", .left = 0, .top = 64, .width = 200,
                                                .height = 36, .text = "Заголовок"});
        mtd = Add<ui::MaskEdit>(ui::CreateArgs{.parent = pnl, .name = "mtd_A", .left = 100, .top = 60, .width = 90,
                                               .height = 21},
                                ui::MaskEditOptions{.editMask = "9999999;1;_"});
        tick = Add<ui::Timer>("Timer1", ui::TimerOptions{.interval = 20, .enabled = false,
                                                        .onTimer = [this] { ++ticks; }});
    }
    void FormCreate() override {
        created = true;
        if (failInCreate) throw std::runtime_error("Failed to get data for 'x'");
    }
    static inline bool failInCreate = false;
    bool created = false;
    int clicks = 0, ticks = 0;
    ui::Panel* pnl;
    ui::Label *lbl, *bold;
    ui::RichLabel* rich;
    ui::FlatButton* btn;
    TestCheckBox* chk;
    ui::HeaderBar* bar;
    ui::MaskEdit* mtd;
    ui::Timer* tick;
};

// A form with nothing but the single-instance guard.
class GuardForm : public ui::Form {
public:
    explicit GuardForm(std::function<void(const std::string&)> onRefused)
        : Form(ui::FormArgs{.className = "TGuardForm", .name = "frm_Guard", .caption = "Guard"}) {
        guard = Add<ui::SingleInstance>("glSingleInstance",
                                        ui::SingleInstanceOptions{.onRefused = std::move(onRefused)});
    }
    ui::SingleInstance* guard;
};

class WidgetTest : public quellix::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        TestForm::failInCreate = false;
    }
};

TEST_F(WidgetTest, ComponentsAreChildWindowsFoundByName) {
    auto form = ui::Form::New<TestForm>();
    EXPECT_TRUE(form->created);
    form->bold->Show();  // made hidden: its window comes with its first showing
    for (const char* name : {"pnl_A", "lbl_A", "lbl_B", "rtf_A", "btn_A"}) {
        auto* control = form->Find<ui::Control>(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(IsWindow(control->Handle()));
        EXPECT_EQ(NameProperty(control->Handle()), name);
    }
    EXPECT_EQ(form->FindComponent("Timer1"), form->tick);
    EXPECT_EQ(form->FindComponent("nothing"), nullptr);
    // Russian text reads right through the W functions whatever the code page.
    EXPECT_EQ(WindowTextW(form->lbl->Handle()), L"\u0418\u043C\u044F \u043A\u043E\u043C\u043F\u044C\u044E\u0442\u0435\u0440\u0430:");
    EXPECT_EQ(form->rich->PlainText(), "Вирус удален. Для проверки");
    EXPECT_EQ(WindowTextW(form->rich->Handle()).substr(0, 5), L"\u0412\u0438\u0440\u0443\u0441");
}

// A text that does not fit is drawn at most a tenth of its font's height
// (at least a pixel) smaller, and no smaller than it needs.
TEST(Fonts, FitFontTakesTheFewestPixelsUpToATenth) {
    struct Case {
        const char* name;
        int height;
        int fitsFrom;  // the first fit at which the text fits; -1: none
        std::optional<int> want;
    };
    const Case cases[] = {
        {"fits as it is", -11, 0, 0},
        {"a pixel is the least that may go", -9, 1, 1},
        {"a tenth of 30 pixels", -30, 3, 3},
        {"more than a tenth is never taken", -30, 4, std::nullopt},
        {"a cell height, positive", 25, 2, 2},
        {"fits at no size", -16, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        int tried = 0;
        const std::optional<int> fit = ui::FitFont(c.height, [&](int f) {
            ++tried;
            return c.fitsFrom >= 0 && f >= c.fitsFrom;
        });
        EXPECT_EQ(fit, c.want) << c.name;
        EXPECT_EQ(tried, c.want ? *c.want + 1 : ui::MostFit(c.height) + 1) << c.name;
    }
    EXPECT_EQ(ui::FittedHeight(-12, 2), -10);
    EXPECT_EQ(ui::FittedHeight(12, 2), 10);
}

// The layer has no code page of its own: the program's texts and a rich
// label's character set are what the program set (here Greek, code page
// 1253, in place of the suite's 1251).
TEST_F(WidgetTest, ProgramTextsAreInTheCodePageTheProgramSet) {
    ui::SetProgramText(1253, GREEK_CHARSET);
    struct Restore {
        ~Restore() { quellix::texts::UseProgramLanguage(); }
    } restore;
    auto form = ui::Form::New<ui::Form>(ui::FormArgs{.className = "TGreekForm", .caption = "\xC1\xE2"});
    auto* label = form->Add<ui::Label>(ui::CreateArgs{.name = "lbl_G", .text = "\xC1\xE2\xE3"});
    EXPECT_EQ(WindowTextW(form->Handle()), L"\u0391\u03B2");
    EXPECT_EQ(WindowTextW(label->Handle()), L"\u0391\u03B2\u03B3");
    label->SetText("\xE4");
    EXPECT_EQ(WindowTextW(label->Handle()), L"\u03B4");
    EXPECT_EQ(ui::RichLabelOptions{}.charset, GREEK_CHARSET);
}

std::wstring SystemWide(const std::string& bytes, UINT codePage) {
    WCHAR wide[16] = {};
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide, 16);
    return std::wstring(wide, static_cast<size_t>(n > 0 ? n : 0));
}

// Given the upper half of its code page, the program's texts convert
// through that table (here a fake one: byte 0x80 + i is U+E000 + i, which
// code page 1253 would never give), and only they: a system text and a
// character the table lacks still go through the system.
TEST_F(WidgetTest, ProgramTextsConvertThroughTheProgramsOwnTable) {
    CoInitialize(nullptr);
    ui::UpperHalf fake{};
    for (size_t i = 0; i < fake.size(); ++i) fake[i] = static_cast<WCHAR>(0xE000 + i);
    ui::SetProgramText(1253, GREEK_CHARSET, &fake);
    struct Restore {
        ~Restore() { quellix::texts::UseProgramLanguage(); }
    } restore;
    auto form = ui::Form::New<ui::Form>(ui::FormArgs{.className = "TTableForm", .caption = "A\xC1"});
    auto* label = form->Add<ui::Label>(ui::CreateArgs{.name = "lbl_T", .text = "\x80\xFF"});
    EXPECT_EQ(WindowTextW(form->Handle()), L"A\uE041");
    EXPECT_EQ(WindowTextW(label->Handle()), L"\uE000\uE07F");
    IAccessible* object = ObjectOf(label->Handle());
    ASSERT_NE(object, nullptr);
    BSTR name = nullptr;
    ASSERT_EQ(object->get_accName(Self(), &name), S_OK);
    EXPECT_EQ(std::wstring(name), L"\uE000\uE07F");
    SysFreeString(name);
    object->Release();

    struct Case {
        const char* what;
        std::string bytes;
        UINT codePage;
        std::wstring wide;
    };
    const Case widened[] = {
        {"the program's text", "a\xC1\x98", 1253, L"a\uE041\uE018"},
        {"a system text", "\xC1", CP_ACP, SystemWide("\xC1", CP_ACP)},
        {"another code page", "\xC1", 1252, L"\u00C1"},
    };
    for (const Case& c : widened) EXPECT_EQ(ui::Widen(c.bytes, c.codePage), c.wide) << c.what;

    const Case narrowed[] = {
        {"the table's characters", "a\xC1\xFF", 1253, L"a\uE041\uE07F"},
        {"one the table lacks, as the system narrows it", "\xE1", 1253, L"\u03B1"},
        {"a string with such a one, all as the system does", "?\xE1", 1253, L"\uE041\u03B1"},
    };
    for (const Case& c : narrowed) EXPECT_EQ(ui::Narrow(c.wide, c.codePage), c.bytes) << c.what;
}

// A panel given a column taller than itself scrolls it: a scroll bar, the
// children moved by the scroll and kept in their range, a child first shown
// while scrolled made where the scroll puts it, and all back in place once
// the column fits again.
TEST_F(WidgetTest, APanelScrollsAColumnTallerThanItself) {
    auto form = ui::Form::New<TestForm>();
    form->ShowForm();
    ui::Panel& pnl = *form->pnl;
    const int top = form->rich->Top(), overflow = pnl.Scaled(300) - pnl.Scaled(100);
    EXPECT_FALSE(GetWindowLongA(pnl.Handle(), GWL_STYLE) & WS_VSCROLL);
    pnl.SetContentHeight(300);
    EXPECT_TRUE(GetWindowLongA(pnl.Handle(), GWL_STYLE) & WS_VSCROLL);
    struct Case {
        WPARAM code;
        int scrolled;
    } cases[] = {{SB_LINEDOWN, pnl.Scaled(16)}, {SB_LINEDOWN, 2 * pnl.Scaled(16)}, {SB_LINEUP, pnl.Scaled(16)},
                 {SB_BOTTOM, overflow},         {SB_LINEDOWN, overflow},         {SB_TOP, 0},
                 {SB_LINEUP, 0}};
    for (const Case& c : cases) {
        SendMessageA(pnl.Handle(), WM_VSCROLL, MAKEWPARAM(c.code, 0), 0);
        EXPECT_EQ(pnl.ScrolledBy(), c.scrolled) << "after " << c.code;
        EXPECT_EQ(form->rich->Top(), top - c.scrolled) << "after " << c.code;
        EXPECT_EQ(GetScrollPos(pnl.Handle(), SB_VERT), c.scrolled) << "after " << c.code;
    }
    // The focus on a child scrolled out of sight brings it into view, whole.
    pnl.ScrollTo(overflow);
    SetFocus(form->Handle());
    SetFocus(form->chk->Handle());
    EXPECT_EQ(pnl.ScrolledBy(), pnl.Scaled(40));
    pnl.ScrollTo(pnl.Scaled(40));
    ASSERT_EQ(form->bold->Handle(), nullptr);  // made hidden: no window yet
    form->bold->Show();
    EXPECT_EQ(form->bold->Top(), pnl.Scaled(30) - pnl.Scaled(40));
    pnl.SetContentHeight(0);
    EXPECT_FALSE(GetWindowLongA(pnl.Handle(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(pnl.ScrolledBy(), 0);
    EXPECT_EQ(form->rich->Top(), top);
    EXPECT_EQ(form->bold->Top(), pnl.Scaled(30));
}

TEST_F(WidgetTest, SystemClassControlsAreSubclassedAndGetTheirNotifications) {
    auto form = ui::Form::New<TestForm>();
    HWND box = form->chk->Handle();
    wchar_t cls[32] = {};
    GetClassNameW(box, cls, 32);
    EXPECT_EQ(_wcsicmp(cls, L"Button"), 0);
    EXPECT_EQ(NameProperty(box), "chk_A");
    EXPECT_EQ(ui::Control::FromHandle(box), form->chk);
    EXPECT_EQ(WindowTextW(box), L"\u0417\u0430\u043F\u0443\u0441\u043A\u0430\u0442\u044C");
    SendMessageA(box, BM_CLICK, 0, 0);
    EXPECT_TRUE(form->chk->Checked());
    EXPECT_EQ(form->chk->clicked, 1);  // the parent passed BN_CLICKED back to the control
    HDC dc = GetDC(box);
    const LRESULT brush = SendMessageA(form->pnl->Handle(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(box));
    ReleaseDC(box, dc);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    form->chk->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(box));
}

TEST_F(WidgetTest, ModalFormEndsItsShowingWhenClosed) {
    auto owner = ui::Form::New<TestForm>();
    ShowWindow(owner->Handle(), SW_SHOW);
    auto dialog = ui::Form::New<TestForm>();
    dialog->btn->onClick = [&] {
        EXPECT_TRUE(dialog->IsModal());
        EXPECT_FALSE(IsWindowEnabled(owner->Handle()));  // the other windows are disabled meanwhile
        dialog->SetModalResult(7);
        dialog->Close();
    };
    PostMessageA(dialog->btn->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(dialog->btn->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(dialog->ShowModal(), 7);
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(WidgetTest, VisibleAndEnabledAreTheWindowsOwnStates) {
    auto form = ui::Form::New<TestForm>();  // the form itself is not shown
    EXPECT_TRUE(form->lbl->Visible());
    EXPECT_FALSE(form->bold->Visible());
    form->bold->Show();
    EXPECT_TRUE(GetWindowLongA(form->bold->Handle(), GWL_STYLE) & WS_VISIBLE);
    form->btn->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(form->btn->Handle()));
    EXPECT_FALSE(form->btn->Enabled());
}

TEST_F(WidgetTest, LabelSizesItselfToItsText) {
    auto form = ui::Form::New<TestForm>();
    const int before = form->lbl->Width();
    form->lbl->SetText("Пользователь: длинный текст");
    EXPECT_GT(form->lbl->Width(), before);
    EXPECT_GT(form->lbl->Height(), 8);
}

// A hidden control of the kit's own class has its window only once shown:
// what was done to it before (text, size, state, tab stop) is what the window
// is made with, and it takes its place among its siblings as if made first.
TEST_F(WidgetTest, AHiddenControlIsMadeWhenFirstShown) {
    auto form = ui::Form::New<TestForm>();
    ui::Label& label = *form->bold;
    EXPECT_EQ(label.Handle(), nullptr);
    EXPECT_EQ(form->Find<ui::Control>("lbl_B"), &label);
    EXPECT_FALSE(label.Visible());
    label.SetText("Пользователь: длинный текст");
    label.SetEnabled(false);
    form->SetTabOrder({&label, form->btn});
    label.Hide();
    EXPECT_EQ(label.Handle(), nullptr);

    label.Show();
    HWND made = label.Handle();
    ASSERT_TRUE(IsWindow(made));
    EXPECT_EQ(NameProperty(made), "lbl_B");
    EXPECT_TRUE(GetWindowLongA(made, GWL_STYLE) & WS_VISIBLE);  // the form itself is not shown
    EXPECT_FALSE(IsWindowEnabled(made));
    EXPECT_TRUE(GetWindowLongA(made, GWL_STYLE) & WS_TABSTOP);
    wchar_t text[64] = {};
    GetWindowTextW(made, text, 64);
    EXPECT_STREQ(text, L"Пользователь: длинный текст");
    RECT r;
    GetWindowRect(made, &r);
    EXPECT_EQ(r.right - r.left, label.Width());
    EXPECT_EQ(label.Width(), ui::Scale(label.StatedPlace().width, form->Dpi()));
    EXPECT_GT(label.StatedPlace().width, 100);
    // Window order: after lbl_A, before rtf_A, as made in the constructor.
    HWND previous = GetWindow(made, GW_HWNDPREV), next = GetWindow(made, GW_HWNDNEXT);
    EXPECT_TRUE(previous == form->lbl->Handle() || next == form->lbl->Handle());
    EXPECT_EQ(previous == form->lbl->Handle() ? next : previous, form->rich->Handle());
    label.Hide();
    label.Show();
    EXPECT_EQ(label.Handle(), made);
}

TEST_F(WidgetTest, ErrorInFormCreateIsReportedAndTheFormStays) {
    TestForm::failInCreate = true;
    auto form = ui::Form::New<TestForm>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Failed to get data for 'x'.");
    EXPECT_EQ(boxes[0].caption, ui::App().Title());
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    EXPECT_TRUE(IsWindow(form->Handle()));
}

TEST_F(WidgetTest, StandardErrorReportAddsAFullStopOnlyWhenMissing) {
    struct Case {
        std::string thrown, shown;
    } cases[] = {{"Cannot open file C:\\x", "Cannot open file C:\\x."},
                 {"Already ends.", "Already ends."},
                 {"", "."}};
    for (const auto& c : cases) {
        boxes.clear();
        EXPECT_FALSE(ui::App().Guarded([&] { throw std::runtime_error(c.thrown); }));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.shown);
    }
}

TEST_F(WidgetTest, ErrorInAClickGoesToTheReport) {
    auto form = ui::Form::New<TestForm>();
    form->btn->onClick = [] { throw std::runtime_error("'x' is not a valid integer value"); };
    SendMessageA(form->btn->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(form->btn->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "'x' is not a valid integer value.");
}

TEST_F(WidgetTest, FlatButtonClicksOnAReleaseInsideOnly) {
    auto form = ui::Form::New<TestForm>();
    HWND b = form->btn->Handle();
    SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    EXPECT_EQ(form->clicks, 1);
}

TEST_F(WidgetTest, TimerTicksThroughTheMessageLoopAndStops) {
    auto form = ui::Form::New<TestForm>();
    EXPECT_FALSE(form->tick->Running());
    form->tick->SetEnabled(true);
    EXPECT_TRUE(form->tick->Running());
    const DWORD start = GetTickCount();
    while (form->ticks < 2 && GetTickCount() - start < 5000) {
        ui::App().ProcessMessages();
        Sleep(5);
    }
    EXPECT_GE(form->ticks, 2);
    form->tick->SetEnabled(false);
    form->ticks = 0;
    Sleep(60);
    ui::App().ProcessMessages();
    EXPECT_EQ(form->ticks, 0);
    form->tick->SetInterval(0);
    form->tick->SetEnabled(true);
    EXPECT_FALSE(form->tick->Running());  // period 0 never ticks
}

TEST_F(WidgetTest, FontGuardSwapsSmallFontsAwayFrom96Dpi) {
    auto form = ui::Form::New<TestForm>();
    EXPECT_EQ(ui::FontGuard::Apply(*form, 96), 0);
    EXPECT_EQ(form->bold->GetFont().face, "MS Sans Serif");
    EXPECT_GT(ui::FontGuard::Apply(*form, 120), 0);
    EXPECT_EQ(form->GetFont().face, "Arial");
    EXPECT_EQ(form->bold->GetFont().face, "Arial");
    EXPECT_TRUE(form->bold->GetFont().bold);
    EXPECT_EQ(form->bold->GetFont().height, -11);
    EXPECT_EQ(form->lbl->GetFont().face, "Arial");  // follows its parent
    // A header bar draws its caption and comment in fonts of its own.
    EXPECT_EQ(form->bar->CaptionFont().face, "Arial");
    EXPECT_EQ(form->bar->CaptionFont().height, -13);
    EXPECT_TRUE(form->bar->CaptionFont().bold);
    EXPECT_EQ(form->bar->CaptionFont().color, RGB(51, 102, 153));
    EXPECT_EQ(form->bar->CommentFont().face, "Arial");
}

TEST_F(WidgetTest, FontGuardLeavesHeaderBarsAloneAt96Dpi) {
    auto form = ui::Form::New<TestForm>();
    EXPECT_EQ(ui::FontGuard::Apply(*form, 96), 0);
    EXPECT_EQ(form->bar->CaptionFont().face, "MS Sans Serif");
    EXPECT_EQ(form->bar->CommentFont().face, "MS Sans Serif");
}

// A refused copy keeps its box open for as long as the user lets it. If it
// still held the event then, the event would outlive the first copy,
// unsignalled, and refuse the next start as well.
TEST_F(WidgetTest, ARefusedGuardLetsGoOfTheEventBeforeItReports) {
    auto first = ui::Form::New<GuardForm>(nullptr);
    ASSERT_TRUE(first->guard->Acquired());
    int refusals = 0;
    auto second = ui::Form::New<GuardForm>([&](const std::string& eventName) {
        ++refusals;
        EXPECT_EQ(eventName, ui::SingleInstance::EventName());
        first.reset();  // the first copy ends while this one reports
        HANDLE next = CreateEventA(nullptr, FALSE, TRUE, eventName.c_str());
        EXPECT_EQ(WaitForSingleObject(next, 10), static_cast<DWORD>(WAIT_OBJECT_0)) << "the next start is refused";
        CloseHandle(next);
    });
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(second->guard->Acquired());
    EXPECT_FALSE(second->guard->HoldsEvent());
    auto third = ui::Form::New<GuardForm>(nullptr);
    EXPECT_TRUE(third->guard->Acquired()) << "a start after the first ended, with the refused one still there";
    EXPECT_TRUE(third->guard->HoldsEvent());
}

// Handing over to a new copy of the program: the guard let go is free for
// the new copy, and taken back only when no copy took it.
TEST_F(WidgetTest, AReleasedGuardIsFreeForANewCopyAndTakenBackOnlyWhenNoneTookIt) {
    auto first = ui::Form::New<GuardForm>(nullptr);
    ASSERT_TRUE(first->guard->HoldsEvent());
    int refusals = 0;
    auto refused = [&](const std::string&) { ++refusals; };

    // No new copy came: the guard is held again and refuses the next start.
    first->guard->Release();
    EXPECT_FALSE(first->guard->HoldsEvent());
    EXPECT_TRUE(first->guard->Reacquire());
    EXPECT_TRUE(first->guard->HoldsEvent());
    EXPECT_FALSE(ui::Form::New<GuardForm>(refused)->guard->Acquired());
    EXPECT_EQ(refusals, 1);

    // A new copy started meanwhile: it runs, and keeps the guard.
    first->guard->Release();
    auto next = ui::Form::New<GuardForm>(refused);
    EXPECT_TRUE(next->guard->Acquired());
    EXPECT_FALSE(first->guard->Reacquire());
    EXPECT_FALSE(first->guard->HoldsEvent());
    EXPECT_EQ(refusals, 1);  // taking it back is no refused start
    EXPECT_TRUE(next->guard->HoldsEvent());
}

// A rich label with a link in mid-sentence, narrow enough that the link
// wraps onto the next line.
class LinkForm : public ui::Form {
public:
    LinkForm() : Form(ui::FormArgs{.className = "TLinkForm", .name = "frm_Link", .caption = "Link",
                                   .clientWidth = 200, .clientHeight = 100}) {
        pnl = Add<ui::Panel>(ui::CreateArgs{.name = "pnl_A", .left = 0, .top = 0, .width = 200, .height = 100,
                                            .color = RGB(255, 255, 255)});
        rich = Add<ui::RichLabel>(
            ui::CreateArgs{.parent = pnl, .name = "rtf_Link", .left = 4, .top = 4, .width = 150, .height = 48,
                           .onClick = [this] { ++labelClicks; }},
            ui::RichLabelOptions{.runs = {{"Запустите программу "},
                                                  ui::LinkRun("от имени администратора", [this] { ++opened; }),
                                                  {" и повторите."}}});
    }
    ui::Panel* pnl;
    ui::RichLabel* rich;
    int opened = 0, labelClicks = 0;
};

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void Press(HWND hwnd, POINT down, POINT up) {
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
}

TEST_F(WidgetTest, ALinkRunOpensOnItsOwnWordsOnly) {
    auto form = ui::Form::New<LinkForm>();
    ui::RichLabel& label = *form->rich;
    EXPECT_EQ(label.PlainText(), "Запустите программу от имени администратора и повторите.");
    ASSERT_TRUE(label.HasLinks());
    const auto& runs = label.Runs();
    ASSERT_EQ(runs.size(), 3u);
    const size_t link = 1;
    EXPECT_TRUE(runs[link].IsLink());
    EXPECT_EQ(runs[link].color, RGB(0, 0, 255));
    EXPECT_TRUE(runs[link].underline);
    EXPECT_FALSE(runs[0].IsLink());

    // The link's words lie on two lines, inside the label.
    const std::vector<RECT> boxes = label.RunBoxes(link);
    ASSERT_FALSE(boxes.empty());
    EXPECT_LT(boxes.front().top, boxes.back().top) << "the link does not wrap";
    RECT client;
    GetClientRect(label.Handle(), &client);
    for (const RECT& box : boxes) {
        EXPECT_GE(box.left, 0);
        EXPECT_LE(box.right, client.right);
        EXPECT_LE(box.bottom, client.bottom);
    }
    for (const RECT& box : boxes) EXPECT_EQ(label.LinkAt(Centre(box).x, Centre(box).y), link);
    for (const auto& piece : label.Layout()) {
        if (piece.run == link) continue;
        EXPECT_EQ(label.LinkAt(Centre(piece.box).x, Centre(piece.box).y), std::nullopt);
    }
    EXPECT_EQ(label.LinkAt(client.right - 1, client.bottom - 1), std::nullopt);

    const POINT onLink = Centre(boxes.back());
    const POINT onText = Centre(label.RunBoxes(0).front());
    struct Case {
        const char* what;
        POINT down, up;
        int opens;
    } cases[] = {
        {"pressed and released on the link", onLink, onLink, 1},
        {"on the first line of the link", Centre(boxes.front()), Centre(boxes.front()), 1},
        {"on plain words", onText, onText, 0},
        {"pressed on the link, released off it", onLink, onText, 0},
        {"pressed off the link, released on it", onText, onLink, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->opened = form->labelClicks = 0;
        Press(label.Handle(), c.down, c.up);
        EXPECT_EQ(form->opened, c.opens);
        EXPECT_EQ(form->labelClicks, 1);  // the label's own click stays the whole label's
    }

    // The hand shows over the link only.
    for (const auto& [at, hand] : {std::pair{onLink, true}, std::pair{onText, false}}) {
        POINT screen = at;
        ClientToScreen(label.Handle(), &screen);
        ASSERT_TRUE(SetCursorPos(screen.x, screen.y));
        SetCursor(nullptr);
        SendMessageA(label.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(label.Handle()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor() == ui::HandCursor(), hand);
    }

    // A disabled label's link does not open, even from a message a program sends.
    label.SetEnabled(false);
    form->opened = 0;
    Press(label.Handle(), onLink, onLink);
    EXPECT_EQ(form->opened, 0);
}

// The painting and the hit-test lay the text out alike: every pixel painted
// in the link's blue is over the link, every black one is not.
TEST_F(WidgetTest, ALinksPaintedWordsAreWhereItIsHitTested) {
    auto form = ui::Form::New<LinkForm>();
    ui::RichLabel& label = *form->rich;
    RECT client;
    GetClientRect(label.Handle(), &client);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(label.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    int blue = 0, black = 0;
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const uint32_t p = pixels[y * client.right + x] & 0xFFFFFF;  // 0xRRGGBB
            if (p == 0x0000FF) {
                ++blue;
                EXPECT_EQ(label.LinkAt(x, y), size_t{1}) << x << "," << y;
            } else if (p == 0x000000) {
                ++black;
                EXPECT_EQ(label.LinkAt(x, y), std::nullopt) << x << "," << y;
            }
        }
    }
    EXPECT_GT(blue, 20);
    EXPECT_GT(black, 20);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

HGLOBAL BlockOf(const std::string& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// Text that another program put on the clipboard may lack its terminating
// NUL. Wine's clipboard adds one to every CF_TEXT it hands out, so such blocks
// are made here directly.
TEST_F(WidgetTest, MaskEditReadsClipboardTextOnlyWithinItsBlock) {
    struct Case {
        const char* name;
        std::string bytes, text;
    };
    const Case cases[] = {
        {"terminated", std::string("123\0", 4), "123"},
        {"stops at the first NUL", std::string("12\0" "34", 5), "12"},
        {"unterminated", "5678", "5678"},
        {"empty block", "", ""},
    };
    for (const auto& c : cases) {
        HGLOBAL block = BlockOf(c.bytes);
        EXPECT_EQ(ui::MaskEdit::ClipboardText(block), c.text) << c.name;
        GlobalFree(block);
    }

    // An unterminated block that ends where its mapped memory ends: a read
    // past it faults. A large block gets a mapping of its own, the data at a
    // fixed offset into it.
    const SIZE_T span = 0x200000;
    HGLOBAL probe = GlobalAlloc(GMEM_MOVEABLE, span);
    const SIZE_T offset = reinterpret_cast<UINT_PTR>(GlobalLock(probe)) & 0xFFF;
    GlobalUnlock(probe);
    GlobalFree(probe);
    HGLOBAL block = BlockOf(std::string(span - offset, '4'));
    const char* chars = static_cast<const char*>(GlobalLock(block));
    MEMORY_BASIC_INFORMATION behind{};
    VirtualQuery(chars + GlobalSize(block), &behind, sizeof behind);
    GlobalUnlock(block);
    if (behind.State == MEM_COMMIT && !(behind.Protect & (PAGE_NOACCESS | PAGE_GUARD)))
        ADD_FAILURE() << "could not lay the block at the end of its memory; the case below proves nothing";
    EXPECT_EQ(ui::MaskEdit::ClipboardText(block).size(), span - offset);

    // The paste takes what fits, through the real clipboard.
    auto form = ui::Form::New<TestForm>();
    ASSERT_TRUE(OpenClipboard(form->Handle()));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(CF_TEXT, block), nullptr);  // the clipboard owns it now
    CloseClipboard();
    SendMessageA(form->mtd->Handle(), WM_PASTE, 0, 0);
    EXPECT_EQ(form->mtd->MaskedText(), "4444444");
}

TEST_F(WidgetTest, HelpContextGoesToTheEventAndNowhereElse) {
    struct Seen {
        uint16_t command = 0;
        int32_t data = 0;
    } seen;
    ui::App().SetOnHelp([&](uint16_t command, int32_t data) {
        seen = {command, data};
        return true;
    });
    EXPECT_TRUE(ui::App().HelpContext(8));
    EXPECT_EQ(seen.command, HELP_CONTEXT);
    EXPECT_EQ(seen.data, 8);
    // Without the event no help system is asked, and no window opens.
    ui::App().SetOnHelp(nullptr);
    ui::App().SetHelpFile("C:\\nowhere\\Quellix.hlp");
    EXPECT_FALSE(ui::App().HelpContext(8));
    EXPECT_EQ(FindWindowA("MS_WINHELP", nullptr), nullptr);
    ui::App().SetHelpFile("");
}

// ---------------------------------------------------------------- accessibility

// A reader's request runs the click from the message loop, never inside the
// reader's call (which waits for its answer), and only where a click would.
TEST_F(WidgetTest, AReadersDefaultActionRunsTheClickFromTheLoop) {
    CoInitialize(nullptr);
    auto form = ui::Form::New<TestForm>();
    form->ShowForm();
    IAccessible* button = ObjectOf(form->btn->Handle());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accDoDefaultAction(Self()), S_OK);
    EXPECT_EQ(form->clicks, 0);
    ui::App().ProcessMessages();
    EXPECT_EQ(form->clicks, 1);
    form->btn->SetEnabled(false);
    EXPECT_EQ(button->accDoDefaultAction(Self()), E_FAIL);
    form->btn->SetEnabled(true);
    form->btn->Hide();
    EXPECT_EQ(button->accDoDefaultAction(Self()), E_FAIL);
    form->btn->Show();
    form->btn->SetEnabled(false);
    // Posted by another hand, the request does nothing for a disabled control either.
    PostMessageA(form->btn->Handle(), ui::DefaultActionMessage(), 0, 0);
    ui::App().ProcessMessages();
    EXPECT_EQ(form->clicks, 1);
    button->Release();

    IAccessible* label = ObjectOf(form->lbl->Handle());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->accDoDefaultAction(Self()), DISP_E_MEMBERNOTFOUND);  // a label without a click
    label->Release();
}

// A reader may keep an object after its control is gone: it then answers
// that it is cut off, and never reaches the freed control.
TEST_F(WidgetTest, AnObjectOutlivingItsControlAnswersThatItIsGone) {
    CoInitialize(nullptr);
    auto form = ui::Form::New<TestForm>();
    IAccessible* object = ObjectOf(form->rich->Handle());
    ASSERT_NE(object, nullptr);
    BSTR name = nullptr;
    ASSERT_EQ(object->get_accName(Self(), &name), S_OK);
    EXPECT_EQ(std::wstring(name), L"Вирус удален. Для проверки");
    SysFreeString(name);
    form.reset();
    name = nullptr;
    EXPECT_EQ(object->get_accName(Self(), &name), RPC_E_DISCONNECTED);
    EXPECT_EQ(name, nullptr);
    VARIANT state;
    VariantInit(&state);
    EXPECT_EQ(object->get_accState(Self(), &state), RPC_E_DISCONNECTED);
    EXPECT_EQ(object->accDoDefaultAction(Self()), RPC_E_DISCONNECTED);
    object->Release();
}

}  // namespace

// The list as older comctl32 versions keep it (this program has no manifest):
// colour plus a mask. When the system can make the colour bitmap but not the
// mask, the picture is refused rather than written through no bitmap.
TEST_F(WidgetTest, AnImageListWithNoRoomForTheMaskRefusesThePicture) {
    ASSERT_FALSE(ui::ImageList::KeepsAlpha()) << "this case needs the list with a mask";
    auto form = ui::Form::New<TestForm>();
    ui::ImageList list(*form, "iml_A", ui::ImageListOptions{.width = 8, .height = 8});
    const std::vector<uint32_t> half(64, 0x80FF0000u), clear(64, 0u);
    ASSERT_EQ(list.Add(half), 0);
    // Take every GDI handle but one: the colour bitmap gets it, the mask none.
    std::vector<HBITMAP> taken;
    void* bits = nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, 1, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    while (HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0)) {
        taken.push_back(b);
        if (taken.size() > 200000) break;
    }
    ASSERT_FALSE(taken.empty());
    DeleteObject(taken.back());
    taken.pop_back();
    const int index = list.Add(clear);
    for (HBITMAP b : taken) DeleteObject(b);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(list.Count(), 1);
    // With room again the next picture goes in.
    EXPECT_EQ(list.Add(clear), 1);
}

// A form first placed: centred over what it goes over, then moved inside the
// work area (a taskbar along the bottom, a monitor left of the primary one).
// The reader takes a packed DIB of either type, either row order, top row
// first, and refuses what it cannot show (tests/kit/drawings.rc).
TEST(Bitmaps, ReadBitmapResourceTakesEitherTypeAndRowOrder) {
  const std::vector<uint32_t> pixels = {0x80102030, 0xFF405060, 0x00000000, 0xFF708090};
  const struct {
    int id;
    bool read;
  } cases[] = {{1, true}, {KIT_DRAWN_ID(1, 1), true}, {3, false}, {4, false}, {5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "resource " << c.id);
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    ASSERT_EQ(ui::ReadBitmapResource(c.id, w, h, argb), c.read);
    if (!c.read) continue;
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(argb, pixels);
  }
}

TEST(FormPlace, CentredThenKeptInsideTheWorkArea) {
    struct Case {
        const char* name;
        RECT area, over;
        SIZE size;
        POINT at;
    } cases[] = {
        {"centred in the work area", {0, 0, 1280, 680}, {0, 0, 1280, 680}, {1001, 670}, {139, 5}},
        {"taller than the work area: the title bar stays in reach", {0, 0, 1280, 680}, {0, 0, 1280, 680},
         {1001, 700}, {139, 0}},
        {"over a window past the right edge", {0, 0, 1280, 680}, {1100, 100, 1400, 600}, {300, 400}, {980, 150}},
        {"over a window running under the taskbar", {0, 0, 1280, 680}, {100, 400, 700, 720}, {300, 400}, {250, 280}},
        {"on a monitor left of the primary one", {-1920, 0, 0, 1040}, {-1920, 0, 0, 1040}, {1001, 670}, {-1461, 185}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT place = ui::CenteredIn(c.area, c.over, c.size);
        EXPECT_EQ(place.left, c.at.x);
        EXPECT_EQ(place.top, c.at.y);
        EXPECT_EQ(place.right - place.left, c.size.cx);
        EXPECT_EQ(place.bottom - place.top, c.size.cy);
    }
}

// The caption's access key: the letter after a single "&", in lower case
// (Cyrillic of code page 1251 too); "&&" is a plain "&".
TEST(AccessKeys, TheLetterAfterTheMarkAndTheCaptionWithoutIt) {
    struct Case {
        std::string caption;
        char letter;
        std::string plain;
    } cases[] = {
        {"&Ok", 'o', "Ok"},
        {"\xCE&\xF2\xEC\xE5\xED\xE0", '\xF2', "\xCE\xF2\xEC\xE5\xED\xE0"},  // О&тмена
        {"&\xC7\xE0", '\xE7', "\xC7\xE0"},                                  // &За: З in lower case
        {"Tom && Jerry", 0, "Tom & Jerry"},
        {"&& &Run", 'r', "& Run"},
        {"plain", 0, "plain"},
        {"end&", 0, "end&"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(ui::AccessLetter(c.caption), c.letter);
        EXPECT_EQ(ui::WithoutAccessMarks(c.caption), c.plain);
    }
}

// Each letter by its key: a Latin letter's own, a Russian one by the key it
// sits on in the Russian layout, in either case; others none.
TEST(AccessKeys, EachLetterHasItsKey) {
    struct Case {
        char letter;
        WPARAM key;
    } cases[] = {{'o', 'O'}, {'O', 'O'}, {'\xEE', 'J'}, {'\xCE', 'J'},  // о, О: J
                 {'\xF3', 'E'}, {'\xED', 'Y'}, {'\xE6', VK_OEM_1},       // у, н, ж
                 {'\xB8', VK_OEM_3}, {'\xA8', VK_OEM_3},                 // ё, Ё
                 {'1', 0}, {'&', 0}};
    for (const Case& c : cases) EXPECT_EQ(ui::KeyOfLetter(c.letter), c.key) << static_cast<int>(c.letter);
}
