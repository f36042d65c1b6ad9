// The manual removal window over a fake main window and a scripted HostProbe:
// its layout, the masked edit, the single steps, the search, the preview and
// the registry buttons.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Application.h"
#include "ArtIds.h"
#include "Debug.h"
#include "FakeProbe.h"
#include "Picture.h"
#include "TraceSignatures.h"
#include "Traces.h"
#include "WindowTest.h"

namespace ui = quellix::ui;
using quellix::Tfrm_Debug;
using quellix::testing::Click;
using quellix::testing::FakeProbe;
using namespace quellix::testing;
using quellix::kFileTrace;
using quellix::kProcessTrace;
using quellix::kShellTrace;

namespace {

// What the box shows, asked of its window.
bool Checked(const ui::Control* box) { return SendMessageA(box->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }


BOOL CALLBACK CountDebugWindow(HWND hwnd, LPARAM count) {
    char name[64] = {};
    GetClassNameA(hwnd, name, sizeof name);
    if (std::string(name) == "Tfrm_Debug") ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int CountDebugWindows() {
    int windows = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountDebugWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// A digit at every position, 1 2 3 ... (0 after 9): each position tells
// itself apart.
std::string Digits() {
    std::string digits;
    for (int p : Positions()) digits += static_cast<char>('0' + p % 10);
    return digits;
}

std::string WindowText(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// The main window as the manual removal window sees it: the current
// signature in the hint of a stand-in img_About, over a scripted probe, with
// the presentation and the registry editor recorded.
struct FakeMain {
    std::vector<std::string> shown;  // every signature shown, in order
    std::vector<std::string> walks;  // keys the registry editor was walked to
    FakeProbe probe;
    std::optional<quellix::CurrentSignature> signature;

    void Attach(ui::Form& form) {
        ui::Picture* img_About =
            form.Add<ui::Picture>(ui::CreateArgs{.name = "img_About", .width = 32, .height = 32, .showHint = true});
        signature.emplace(*img_About, probe, [this](const std::string& s) { shown.push_back(s); });
        signature->Store(Clean());
    }
    std::string Stored() const { return signature->Stored(); }
    void Store(const std::string& s) { signature->Store(s); }
    quellix::RegEditWalk Walk() {
        return [this](const std::string& key) { walks.push_back(key); };
    }
};

class DebugWindow : public quellix::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        MakeMainForm();
    }
    void TearDown() override {
        ui::App().DestroyForms();
        EXPECT_EQ(quellix::frm_Debug, nullptr);
        WindowTest::TearDown();
    }

    // A stand-in for the main window: the first form the application owns.
    void MakeMainForm() {
        mainForm = &ui::App().CreateForm<ui::Form>(
            ui::FormArgs{.name = "frm_Main", .caption = "Main", .clientWidth = 663, .clientHeight = 423});
        SetWindowPos(mainForm->Handle(), nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(mainForm->Handle(), SW_SHOW);
        host.Attach(*mainForm);
    }
    Tfrm_Debug& Open() { return quellix::ShowDebugWindow(*host.signature, host.Walk()); }

    ui::Form* mainForm = nullptr;
    FakeMain host;
};

TEST_F(DebugWindow, WindowAsDesigned) {
    Tfrm_Debug& form = Open();
    char className[64] = {};
    GetClassNameA(form.Handle(), className, sizeof className);
    EXPECT_STREQ(className, "Tfrm_Debug");
    EXPECT_EQ(form.Name(), "frm_Debug");
    EXPECT_EQ(form.Caption().bytes, "Ручное удаление");
    RECT client;
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, 191);
    EXPECT_EQ(client.bottom, 423);
    const LONG style = GetWindowLongA(form.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_THICKFRAME);  // single line, not resizable
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_EQ(form.BackgroundColor(), RGB(255, 255, 255));
    EXPECT_EQ(form.GetFont(), (ui::Font{"MS Sans Serif", -11}));
    EXPECT_EQ(GetWindow(form.Handle(), GW_OWNER), mainForm->Handle());
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_TRUE(IsWindowEnabled(mainForm->Handle()));  // modeless

    const std::string clean = Clean();
    struct Row {
        const char* name;
        int left, top, width, height;  // width 0: sized by its text
        const char* caption;
        const char* hint;
        bool link;
        int glyph;
    } rows[] = {
        {"btn_Refresh", 8, 8, 175, 22, "&Ручной запуск поиска CSRCS", "Ручной поиск", false, IDB_BTN_REFRESH},
        {"lbl_Signatur", 8, 40, 0, 0, "&Проверка вирусных маяков", "", false, 0},
        {"mtd_Signatur", 8, 56, 145, 21, clean.c_str(), "", false, 0},
        {"btn_Signatur", 159, 56, 23, 22, "", "Выполнить", false, IDB_BTN_RUN},
        {"Bevel1", 8, 88, 175, 2, "", "", false, 0},
        {"btn_KillTask", 8, 96, 145, 22, "&Выгрузить из памяти", "", true, 0},
        {"chk_KillTask", 168, 96, 16, 17, "", "", false, 0},
        {"btn_DeleteFile", 8, 128, 145, 22, "&Удалить файл", "", true, 0},
        {"chk_DeleteFile", 168, 128, 16, 17, "", "", false, 0},
        {"btn_RegEdit3", 8, 160, 145, 22, "... Explorer\\Run = &csrcs", "", true, 0},
        {"btn_RegEdit4", 8, 192, 145, 22, "... Explorer\\Run = c&ftm", "", true, 0},
        {"btn_RegEdit5", 8, 224, 145, 22, "... &Run = cftm", "", true, 0},
        {"btn_RegEdit6", 8, 256, 145, 22, "... Run&Services= cftm", "", true, 0},
        {"btn_RegEdit7", 8, 288, 145, 22, "... &Winlogon = Shell", "", true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* control = form.Find<ui::Control>(r.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Parent(), &form);
        EXPECT_EQ(control->Left(), r.left);
        EXPECT_EQ(control->Top(), r.top);
        if (r.width) {
            EXPECT_EQ(control->Width(), r.width);
            EXPECT_EQ(control->Height(), r.height);
        } else {
            EXPECT_GT(control->Width(), 0);
        }
        EXPECT_EQ(control->Caption().bytes, r.caption);
        EXPECT_EQ(control->Hint(), r.hint);
        EXPECT_EQ(control->ShowHint(), *r.hint != '\0');
        EXPECT_TRUE(control->Visible());
        if (auto* button = dynamic_cast<ui::SpeedButton*>(control)) {
            EXPECT_EQ(button->Link(), r.link);
            EXPECT_EQ(button->GlyphId(), r.glyph);
            EXPECT_EQ(button->HasGlyph(), r.glyph != 0);  // the picture resource loaded
            EXPECT_TRUE(GetWindowLongA(button->Handle(), GWL_STYLE) & WS_TABSTOP);
            EXPECT_TRUE(button->Enabled());
            if (r.link) {
                const ui::Font& f = button->GetFont();
                EXPECT_EQ(f.face, "MS Sans Serif");
                EXPECT_EQ(f.height, -11);
                EXPECT_TRUE(f.bold);
                EXPECT_TRUE(f.underline);
                EXPECT_EQ(f.color, RGB(0, 0, 255));
            } else {
                EXPECT_TRUE(button->ParentFont());
            }
        }
    }
    for (const ui::CheckBox* box : {form.chk_KillTask, form.chk_DeleteFile}) {
        SCOPED_TRACE(box->Name());
        char boxClass[32] = {};
        GetClassNameA(box->Handle(), boxClass, sizeof boxClass);
        EXPECT_STRCASEEQ(boxClass, "Button");
        EXPECT_FALSE(box->Enabled());
        EXPECT_FALSE(Checked(box));
        EXPECT_EQ(WindowText(box->Handle()), "");
    }
    EXPECT_NE(dynamic_cast<ui::Bevel*>(form.Bevel1), nullptr);
    EXPECT_EQ(form.mtd_Signatur->MaskedText(), Clean());
    EXPECT_EQ(form.mtd_Signatur->MaxLength(), TraceCount());
    EXPECT_EQ(WindowText(form.mtd_Signatur->Handle()), Clean());
    EXPECT_TRUE(GetWindowLongA(form.mtd_Signatur->Handle(), GWL_STYLE) & WS_TABSTOP);
    // Creating and showing the window runs nothing.
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(host.probe.calls.empty());
}

// The focus starts in the field and comes back to the control that had it;
// a click leaves it where it is, so typing goes on.
TEST_F(DebugWindow, TheFocusStartsInTheFieldAndReturnsWhereItWas) {
    Tfrm_Debug& form = Open();
    EXPECT_EQ(GetFocus(), form.mtd_Signatur->Handle());
    Click(form.btn_KillTask->Handle());
    Click(form.btn_Signatur->Handle());
    EXPECT_EQ(GetFocus(), form.mtd_Signatur->Handle());
    SetFocus(form.btn_DeleteFile->Handle());
    // Leaving for the main window and coming back puts it there again.
    SetActiveWindow(mainForm->Handle());
    EXPECT_NE(GetFocus(), form.btn_DeleteFile->Handle());
    SetActiveWindow(form.Handle());
    EXPECT_EQ(GetFocus(), form.btn_DeleteFile->Handle());
}

// A key as the keyboard queues it for the focused window, through the loop.
void PostKey(UINT vk, bool alt = false) {
    HWND focus = GetFocus();
    const UINT scan = MapVirtualKeyA(vk, 0);
    const LPARAM context = alt ? (1 << 29) : 0;
    PostMessageW(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1 | (scan << 16) | context);
    PostMessageW(focus, alt ? WM_SYSKEYUP : WM_KEYUP, vk, 1 | (scan << 16) | context | 0xC0000000u);
    ui::App().ProcessMessages();
}

std::string FocusName() {
    ui::Control* control = ui::Control::FromHandle(GetFocus());
    return control ? control->Name() : std::string("(none)");
}

// Everything by keyboard: Tab through the field and every button, Enter in
// the field shows the typed signature, Enter or Space on a button presses
// it, Alt+letter presses a button or leads to the field, Esc closes.
TEST_F(DebugWindow, EveryActionByKeyboard) {
    Tfrm_Debug& form = Open();
    host.Store(AllFound());
    std::vector<std::string> order = {"btn_Signatur", "btn_KillTask", "btn_DeleteFile"};
    for (int position : ValuePositions()) order.push_back("btn_RegEdit" + std::to_string(position));
    order.insert(order.end(), {"btn_Refresh", "mtd_Signatur"});
    std::vector<std::string> seen;
    for (size_t i = 0; i < order.size(); ++i) {
        PostKey(VK_TAB);
        seen.push_back(FocusName());
    }
    EXPECT_EQ(seen, order);

    form.mtd_Signatur->SetMaskedText(Clean());
    PostKey(VK_RETURN);
    EXPECT_EQ(host.shown, std::vector<std::string>{Clean()});
    EXPECT_EQ(host.Stored(), AllFound());

    host.probe.killResult = 1;
    SetFocus(form.btn_KillTask->Handle());
    PostKey(VK_RETURN);
    EXPECT_EQ(host.Stored(), With(AllFound(), {{kProcessTrace, '2'}}));
    SetFocus(form.RegEditButton(quellix::kRunCftmTrace)->Handle());
    PostKey(VK_SPACE);
    ASSERT_EQ(host.walks.size(), 1u);
    EXPECT_EQ(host.walks.back(), Tfrm_Debug::RegistryKeyOf(quellix::kRunCftmTrace));

    // Alt+W is "&Winlogon", Alt+G the field's label "&Проверка" (П on the
    // Russian layout's G key).
    PostKey('W', true);
    ASSERT_EQ(host.walks.size(), 2u);
    EXPECT_EQ(host.walks.back(), Tfrm_Debug::RegistryKeyOf(kShellTrace));
    EXPECT_EQ(FocusName(), "btn_RegEdit" + std::to_string(kShellTrace));
    PostKey('G', true);
    EXPECT_EQ(FocusName(), "mtd_Signatur");

    PostKey(VK_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    EXPECT_EQ(quellix::frm_Debug, &form);  // hidden, not gone
}

TEST_F(DebugWindow, FirstShownCentredOverTheMainWindowThenWhereItWasLeft) {
    struct Case {
        int mainLeft, mainTop;
    } cases[] = {{100, 80}, {-600, -500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "main at " << c.mainLeft << "," << c.mainTop);
        SetWindowPos(mainForm->Handle(), nullptr, c.mainLeft, c.mainTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        RECT main;
        GetWindowRect(mainForm->Handle(), &main);
        Tfrm_Debug& form = Open();
        RECT r;
        GetWindowRect(form.Handle(), &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const int x = main.left + (main.right - main.left - w) / 2, y = main.top + (main.bottom - main.top - h) / 2;
        EXPECT_EQ(r.left, x < 0 ? 0 : x);
        EXPECT_EQ(r.top, y < 0 ? 0 : y);

        // Moved, closed, the main window moved: shown again where it was left.
        SetWindowPos(form.Handle(), nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        SendMessageA(form.Handle(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindowVisible(form.Handle()));
        SetWindowPos(mainForm->Handle(), nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(&Open(), &form);
        GetWindowRect(form.Handle(), &r);
        EXPECT_EQ(r.left, 20);
        EXPECT_EQ(r.top, 30);

        ui::App().DestroyForms();
        MakeMainForm();
    }
}

TEST_F(DebugWindow, OneInstanceKeepsTypedTextAndCheckBoxesAcrossHideAndShow) {
    Tfrm_Debug& form = Open();
    host.probe.killResult = 1;
    Click(form.btn_KillTask->Handle());
    const std::string typed = With(Digits(), {{3, ' '}});
    form.mtd_Signatur->SetMaskedText(typed);
    SendMessageA(form.Handle(), WM_CLOSE, 0, 0);  // the close button
    EXPECT_TRUE(IsWindow(form.Handle()));
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    EXPECT_EQ(quellix::frm_Debug, &form);
    EXPECT_EQ(ui::App().MainForm(), mainForm);
    EXPECT_FALSE(ui::App().Terminated());  // closing it ends nothing

    EXPECT_EQ(&Open(), &form);
    EXPECT_EQ(&Open(), &form);  // a second opening while shown
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_EQ(form.mtd_Signatur->MaskedText(), typed);
    EXPECT_TRUE(Checked(form.chk_KillTask));
    EXPECT_FALSE(Checked(form.chk_DeleteFile));
    EXPECT_EQ(CountDebugWindows(), 1);
}

// ---------------------------------------------------------------- the masked edit

struct Key {
    UINT message;  // WM_CHAR or WM_KEYDOWN
    WPARAM code;
};

std::vector<Key> Keys(std::vector<Key> before, const std::string& chars = "", std::vector<Key> after = {}) {
    for (char c : chars) before.push_back({WM_CHAR, static_cast<unsigned char>(c)});
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

TEST_F(DebugWindow, MaskedEditTakesDigitsOnlyAndKeepsOnePositionPerTrace) {
    const Key bs{WM_CHAR, 0x08}, del{WM_KEYDOWN, VK_DELETE}, left{WM_KEYDOWN, VK_LEFT}, home{WM_KEYDOWN, VK_HOME},
        end{WM_KEYDOWN, VK_END};
    struct Case {
        const char* name;
        std::string start;  // the text set first
        bool selectAll;     // everything selected before the keys
        std::vector<Key> keys;
        std::string text;
        std::string shown;
        int cursor;
    };
    const int n = TraceCount();
    const std::string digits = Digits(), blank = All(' '), marks = All('_');
    const Case cases[] = {
        {"digits overwrite from the start", Clean(), false, Keys({}, digits), digits, digits, n},
        {"letters and signs refused", Clean(), false, Keys({}, "1a-2 .Z3"), With({{1, '1'}, {2, '2'}, {3, '3'}}),
         With({{1, '1'}, {2, '2'}, {3, '3'}}), 3},
        {"a digit past the last position refused", Clean(), false, Keys({}, digits + "9"), digits, digits, n},
        {"backspace empties the position before", Clean(), false, Keys({}, "12", {bs}), With({{1, '1'}, {2, ' '}}),
         With({{1, '1'}, {2, '_'}}), 1},
        {"delete empties the position under the cursor", digits, false, {del}, With(digits, {{1, ' '}}),
         With(digits, {{1, '_'}}), 0},
        {"left, then a digit overwrites", digits, false, Keys({end, left, left}, "9"), With(digits, {{n - 1, '9'}}),
         With(digits, {{n - 1, '9'}}), n - 1},
        {"home goes back to the first position", digits, false, Keys({end, home}, "8"), With(digits, {{1, '8'}}),
         With(digits, {{1, '8'}}), 1},
        {"a digit over everything selected", digits, true, Keys({}, "5"), With(blank, {{1, '5'}}),
         With(marks, {{1, '5'}}), 1},
        {"backspace over everything selected", digits, true, {bs}, blank, marks, 0},
        {"set text: non-digits and missing positions empty", "1x3", false, {}, With(blank, {{1, '1'}, {3, '3'}}),
         With(marks, {{1, '1'}, {3, '3'}}), 0},
    };
    Tfrm_Debug& form = Open();
    ui::MaskEdit& edit = *form.mtd_Signatur;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetMaskedText(c.start);
        SetFocus(edit.Handle());
        SendMessageA(edit.Handle(), EM_SETSEL, 0, c.selectAll ? -1 : 1);
        for (const Key& k : c.keys) SendMessageW(edit.Handle(), k.message, k.code, 1);
        EXPECT_EQ(edit.MaskedText(), c.text);
        EXPECT_EQ(edit.MaskedText().size(), static_cast<size_t>(TraceCount()));
        EXPECT_EQ(edit.EditText(), c.shown);
        EXPECT_EQ(WindowText(edit.Handle()), c.shown);
        EXPECT_EQ(edit.CursorPosition(), c.cursor);
    }
}

TEST_F(DebugWindow, MaskedEditThroughTheKeyboardQueue) {
    Tfrm_Debug& form = Open();
    ui::MaskEdit& edit = *form.mtd_Signatur;
    ASSERT_EQ(GetFocus(), edit.Handle());
    SendMessageA(edit.Handle(), EM_SETSEL, 0, 1);
    // Key presses as the keyboard posts them; the loop translates them.
    for (const BYTE vk : {BYTE('4'), BYTE('A'), BYTE('2'), BYTE(VK_SPACE)}) {
        PostMessageA(edit.Handle(), WM_KEYDOWN, vk, 1);
        PostMessageA(edit.Handle(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001));
    }
    ui::App().ProcessMessages();
    EXPECT_EQ(edit.MaskedText(), With({{1, '4'}, {2, '2'}}));
}

// ---------------------------------------------------------------- the single steps

TEST_F(DebugWindow, KillAndDeleteSteps) {
    const std::string path = "C:\\windows\\system32\\csrcs.exe";
    const char* cannotOpen = "Cannot open file C:\\windows\\system32\\csrcs.exe.";
    struct Case {
        const char* name;
        bool kill;  // btn_KillTask, else btn_DeleteFile
        std::string windowsDir;
        int killResult, clearResult;
        bool wipeResult, wipeRaises;
        bool checkedBefore;
        std::string stored;
        std::vector<std::string> calls;
        bool checkedAfter;
        std::string storedAfter;
        std::vector<std::string> shown;
        const char* box;  // the error report, or null
        bool scheduled = false;  // the deletion at the restart can be scheduled
    };
    const int P = kProcessTrace, F = kFileTrace;
    const std::string found = AllFound();
    const Case cases[] = {
        {"kill succeeds", true, "C:\\windows", 1, 0, true, false, false, found, {"kill:csrcs.exe"}, true,
         With(found, {{P, '2'}}), {With(found, {{P, '2'}})}, nullptr},
        {"kill succeeds whatever position 1 holds", true, "C:\\windows", 1, 0, true, false, false, Clean(),
         {"kill:csrcs.exe"}, true, With({{P, '2'}}), {With({{P, '2'}})}, nullptr},
        {"kill fails", true, "C:\\windows", 0, 0, true, false, true, found, {"kill:csrcs.exe"}, false,
         found, {found}, nullptr},
        {"attributes not cleared: nothing changes", false, "C:\\windows", 0, 2, true, false, true, found,
         {"windir", "sysdir", "views", "clear:" + path}, true, found, {}, nullptr},
        {"attributes not cleared, box unchecked", false, "C:\\windows", 0, 5, true, false, false, With({{F, '1'}}),
         {"windir", "sysdir", "views", "clear:" + path}, false, With({{F, '1'}}), {}, nullptr},
        {"wiped and deleted", false, "C:\\windows", 0, 0, true, false, false, found,
         {"windir", "sysdir", "views", "clear:" + path, "wipe:" + path}, true, With(found, {{F, '2'}}), {With(found, {{F, '2'}})}, nullptr},
        {"wiped and deleted whatever position 2 holds", false, "C:\\windows", 0, 0, true, false, false, Clean(),
         {"windir", "sysdir", "views", "clear:" + path, "wipe:" + path}, true, With({{F, '2'}}), {With({{F, '2'}})}, nullptr},
        {"wiped, not deleted, nor scheduled", false, "C:\\windows", 0, 0, false, false, true, found,
         {"windir", "sysdir", "views", "clear:" + path, "wipe:" + path, "restart:" + path}, false, found,
         {found}, nullptr},
        {"wiped, not deleted, deleted at the restart", false, "C:\\windows", 0, 0, false, false, false, found,
         {"windir", "sysdir", "views", "clear:" + path, "wipe:" + path, "restart:" + path}, true, With(found, {{F, '3'}}),
         {With(found, {{F, '3'}})}, nullptr, true},
        {"wipe cannot open the file", false, "C:\\windows", 0, 0, true, true, true, found,
         {"windir", "sysdir", "views", "clear:" + path, "wipe:" + path}, true, found, {}, cannotOpen},
        {"wipe cannot open the file, box unchecked", false, "C:\\windows", 0, 0, true, true, false, found,
         {"windir", "sysdir", "views", "clear:" + path, "wipe:" + path}, false, found, {}, cannotOpen},
        {"the directory joined as it is", false, "D:\\OS\\", 0, 0, true, false, false, Clean(),
         {"windir", "sysdir", "views", "clear:D:\\OS\\\\system32\\csrcs.exe", "wipe:D:\\OS\\\\system32\\csrcs.exe"}, true, With({{F, '2'}}),
         {With({{F, '2'}})}, nullptr},
    };
    Tfrm_Debug& form = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.probe = FakeProbe{};
        host.probe.windowsDir = c.windowsDir;
        host.probe.killResult = c.killResult;
        host.probe.clearResult = c.clearResult;
        host.probe.wipeResult = c.wipeResult;
        host.probe.restartResult = c.scheduled;
        if (c.wipeRaises) {
            host.probe.throwAt = "wipe";
            host.probe.throwText = "Cannot open file " + quellix::WormFilePath(c.windowsDir);
        }
        host.Store(c.stored);
        host.shown.clear();
        boxes.clear();
        ui::CheckBox* box = c.kill ? form.chk_KillTask : form.chk_DeleteFile;
        ui::CheckBox* other = c.kill ? form.chk_DeleteFile : form.chk_KillTask;
        box->SetChecked(c.checkedBefore);
        other->SetChecked(true);
        form.mtd_Signatur->SetMaskedText(Digits());

        Click((c.kill ? form.btn_KillTask : form.btn_DeleteFile)->Handle());

        EXPECT_EQ(host.probe.calls, c.calls);
        EXPECT_EQ(Checked(box), c.checkedAfter);
        EXPECT_TRUE(Checked(other));
        EXPECT_EQ(host.Stored(), c.storedAfter);
        EXPECT_EQ(host.shown, c.shown);
        EXPECT_EQ(form.mtd_Signatur->MaskedText(), Digits());
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.box);
            EXPECT_EQ(boxes[0].caption, ui::App().Title());
            EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_ICONSTOP | MB_OK));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_TRUE(host.walks.empty());
    }
}

TEST_F(DebugWindow, NewSearchScansStoresAndShowsLeavingTheWindowAsItIs) {
    Tfrm_Debug& form = Open();
    host.Store(Clean());
    // A machine with the process and three of the values.
    const std::string there = With({{kProcessTrace, '1'}, {quellix::kPolicyRunCsrcsTrace, '1'},
                                    {quellix::kRunCftmTrace, '1'}, {kShellTrace, '1'}});
    host.probe.Plant(there);
    const std::string typed = With(Digits(), {{3, ' '}});
    form.mtd_Signatur->SetMaskedText(typed);
    form.chk_KillTask->SetChecked(true);
    Click(form.btn_Refresh->Handle());
    // One full scan, of the worm's process: the facts, the process, the file, the values.
    ASSERT_EQ(host.probe.calls.size(), 5 + ValuePositions().size());
    EXPECT_EQ(host.probe.calls[3], "running:csrcs.exe:name");
    EXPECT_EQ(host.Stored(), there);
    EXPECT_EQ(host.shown, std::vector<std::string>{there});
    EXPECT_EQ(form.mtd_Signatur->MaskedText(), typed);
    EXPECT_TRUE(Checked(form.chk_KillTask));
    EXPECT_FALSE(Checked(form.chk_DeleteFile));
}

// Opened while a removal run holds the signature (the gesture in the run's
// pause): the search and the steps are greyed from the start and do
// nothing; the preview and the registry buttons stay; all is back after it.
TEST_F(DebugWindow, OpenedDuringARemovalRunTheSearchAndStepsWaitForIt) {
    host.probe.killResult = 1;
    Tfrm_Debug* form = nullptr;
    ASSERT_TRUE(host.signature->RunHeld([&] {
        form = &Open();
        for (ui::SpeedButton* b : {form->btn_Refresh, form->btn_KillTask, form->btn_DeleteFile}) {
            EXPECT_FALSE(b->Enabled()) << b->Name();
            Click(b->Handle());
        }
        EXPECT_TRUE(form->btn_Signatur->Enabled());
        EXPECT_TRUE(form->RegEditButton(3)->Enabled());
        EXPECT_TRUE(host.probe.calls.empty());
        EXPECT_EQ(host.Stored(), Clean());
        EXPECT_TRUE(host.shown.empty());
        EXPECT_FALSE(host.signature->RunHeld([] { ADD_FAILURE() << "a second hold ran"; }));
    }));
    for (ui::SpeedButton* b : {form->btn_Refresh, form->btn_KillTask, form->btn_DeleteFile})
        EXPECT_TRUE(b->Enabled()) << b->Name();
    Click(form->btn_KillTask->Handle());
    EXPECT_EQ(host.Stored(), With({{kProcessTrace, '2'}}));
}

TEST_F(DebugWindow, TypedSignatureIsShownNotStored) {
    Tfrm_Debug& form = Open();
    host.Store(AllFound());
    const std::string digits = With(All('9'), {{1, '3'}, {2, '4'}, {3, '5'}, {4, '6'}, {5, '7'}, {6, '8'}});
    for (const std::string& typed : {Clean(), With({{1, '1'}, {2, '1'}, {3, ' '}}), digits, All(' ')}) {
        SCOPED_TRACE(typed);
        host.shown.clear();
        form.mtd_Signatur->SetMaskedText(typed);
        Click(form.btn_Signatur->Handle());
        EXPECT_EQ(host.shown, std::vector<std::string>{typed});
        EXPECT_EQ(host.Stored(), AllFound());
        EXPECT_EQ(form.mtd_Signatur->MaskedText(), typed);
    }
    EXPECT_TRUE(host.probe.calls.empty());
}

TEST_F(DebugWindow, RegistryButtonsWalkTheEditorToTheirKeys) {
    Tfrm_Debug& form = Open();
    host.Store(AllFound());
    for (const FixtureTrace& value : FixtureValues()) {
        ui::SpeedButton* button = form.RegEditButton(value.position);
        ASSERT_NE(button, nullptr) << value.position;
        SCOPED_TRACE(button->Name());
        host.walks.clear();
        Click(button->Handle());
        EXPECT_EQ(host.walks, std::vector<std::string>{"HKEY_LOCAL_MACHINE\\" + value.key});
    }
    EXPECT_EQ(host.Stored(), AllFound());
    EXPECT_TRUE(host.shown.empty());
    EXPECT_TRUE(host.probe.calls.empty());
    EXPECT_TRUE(boxes.empty());
}

// The registry buttons' captions for other tables than the seven traces: a
// trace added under a key of its own takes the first free capital of the
// key's name, one beside another under the same key takes its value's
// letter, and a button whose letters are all taken has no access key.
TEST(RegEditCaptions, EachFromItsKeyAndValueWithAnAccessKeyOfItsOwn) {
    using quellix::Trace;
    using quellix::TraceKind;
    const char* policies = quellix::trace_keys::kPolicyRun;
    const char* run = quellix::trace_keys::kRun;
    const char* runOnce = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    auto value = [](int position, const char* key, const char* name) {
        return Trace{position, TraceKind::RunValue, key, name, "C:\\WINDOWS\\system32\\cftm.exe", nullptr, 0};
    };
    struct Case {
        std::vector<Trace> traces;
        std::vector<std::string> captions;
    } cases[] = {
        {{value(1, run, "cftm"), value(2, runOnce, "cftm")}, {"... &Run = cftm", "... Run&Once = cftm"}},
        {{value(1, policies, "ab"), value(2, policies, "ab"), value(3, policies, "ba")},
         {"... Explorer\\Run = &ab", "... Explorer\\Run = a&b", "... Explorer\\Run = ba"}},
        {{{1, TraceKind::Process, nullptr, nullptr, nullptr, nullptr, 4}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(quellix::RegEditCaptions(c.traces), c.captions);
}

// The opening condition on its own, including a double click, which no
// release message carries.
TEST(DebugGesture, OnlyTheRightButtonWithExactlyShiftAndCtrl) {
    EXPECT_TRUE(quellix::IsDebugGesture({.button = ui::MouseButton::Right, .shift = true, .ctrl = true}));
    struct Case {
        const char* name;
        ui::MouseEvent e;
    } cases[] = {
        {"left button", {.button = ui::MouseButton::Left, .shift = true, .ctrl = true}},
        {"middle button", {.button = ui::MouseButton::Middle, .shift = true, .ctrl = true}},
        {"no shift", {.button = ui::MouseButton::Right, .ctrl = true}},
        {"no ctrl", {.button = ui::MouseButton::Right, .shift = true}},
        {"alt too", {.button = ui::MouseButton::Right, .shift = true, .ctrl = true, .alt = true}},
        {"left still down", {.button = ui::MouseButton::Right, .shift = true, .ctrl = true, .left = true}},
        {"middle still down", {.button = ui::MouseButton::Right, .shift = true, .ctrl = true, .middle = true}},
        {"double click", {.button = ui::MouseButton::Right, .shift = true, .ctrl = true, .doubleClick = true}},
    };
    for (const Case& c : cases) EXPECT_FALSE(quellix::IsDebugGesture(c.e)) << c.name;
}

}  // namespace
