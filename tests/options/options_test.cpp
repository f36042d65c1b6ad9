// The options dialog in the test's own process: its layout, the time
// field's rules, and what Ok, Cancel, the close box and the keys do to a
// settings file in a scratch folder and to an autostart value under a
// scratch key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../settings/ScratchFiles.h"
#include "Application.h"
#include "HelpRequest.h"
#include "Options.h"
#include "WindowTest.h"
#include "conHTMLHelp.h"

namespace ui = quellix::ui;
using quellix::SettingsPlace;
using quellix::Tfrm_Options;
using quellix::testing::Click;
using quellix::testing::NameProperty;
using quellix::testing::PostAltKey;
using quellix::testing::PostKey;
using quellix::testing::ScratchFiles;
using quellix::testing::Script;
using quellix::testing::WindowTextW;

namespace {

constexpr const char* kScratchRoot = "Software\\QuellixOptionsTests";
constexpr const char* kScratchRun = "Software\\QuellixOptionsTests\\Run";
constexpr const char* kExePath = "C:\\Program Files\\Quellix\\Quellix.exe";

// The main window the dialog centres on and disables: a plain form made
// once per process as the application's main form.
class OwnerForm : public ui::Form {
public:
    OwnerForm()
        : Form(ui::FormArgs{.className = "TTestMain", .name = "frm_Main", .caption = "Quellix",
                            .clientWidth = 663, .clientHeight = 423}) {}
};

OwnerForm& Owner() {
    static OwnerForm* owner = [] {
        OwnerForm& form = ui::App().CreateForm<OwnerForm>();
        SetWindowPos(form.Handle(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(form.Handle(), SW_SHOWNA);
        return &form;
    }();
    return *owner;
}

struct RunValue {
    bool exists = false;
    std::string data;
};

RunValue ReadRunValue() {
    RunValue result;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kScratchRun, 0, KEY_READ, &key) != ERROR_SUCCESS) return result;
    char data[1024] = {};
    DWORD size = sizeof data - 1, type = 0;
    if (RegQueryValueExA(key, "Quellix", nullptr, &type, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS) {
        result.exists = true;
        result.data = data;
    }
    RegCloseKey(key);
    return result;
}

class OptionsDialog : public quellix::testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ui::SpinEdit::SetBeeper([this] { ++beeps; });
        Owner();
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kScratchRun, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        place.iniPath = files.Next();
        place.exePath = kExePath;
        place.runKey = kScratchRun;
    }
    void TearDown() override {
        dialog.reset();
        ui::SpinEdit::SetBeeper(nullptr);
        RegDeleteKeyA(HKEY_CURRENT_USER, kScratchRun);
        RegDeleteKeyA(HKEY_CURRENT_USER, kScratchRoot);
        WindowTest::TearDown();
    }

    Tfrm_Options& Open() {
        dialog = ui::Form::New<Tfrm_Options>(place, quellix::RequestHelpTopic);
        return *dialog;
    }
    // Opened and shown (not modally), active, focus in the dialog.
    Tfrm_Options& OpenShown() {
        Open();
        dialog->ShowForm();
        ui::App().ProcessMessages();
        return *dialog;
    }
    void WriteIni(const std::string& bytes) { ScratchFiles::Write(place.iniPath, bytes); }
    std::string IniBytes() const { return ScratchFiles::Read(place.iniPath); }

    // Shows the dialog modally while the steps run; true when the showing
    // ended by itself (a step closed it), false when the watchdog had to.
    bool RunModal(std::vector<std::function<void()>> steps) {
        Script script(std::move(steps), [this] { dialog->SetModalResult(0), PostMessageW(dialog->Handle(), WM_CLOSE, 0, 0); });
        dialog->ShowModal();
        stepsRun = script.StepsRun();
        return !script.TimedOut();
    }

    ScratchFiles files;
    SettingsPlace place;
    std::unique_ptr<Tfrm_Options> dialog;
    int beeps = 0;
    size_t stepsRun = 0;
};

std::string Typed(ui::SpinEdit& field, const std::string& keys) {
    for (char c : keys) SendMessageW(field.Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
    return field.FieldText();
}

void ClearField(ui::SpinEdit& field) { SetWindowTextW(field.Handle(), L""); }

// ---------------------------------------------------------------- layout

TEST_F(OptionsDialog, WindowAsDesigned) {
    Open();
    HWND hwnd = dialog->Handle();
    EXPECT_EQ(WindowTextW(hwnd), L"\u041D\u0430\u0441\u0442\u0440\u043E\u0439\u043A\u0430");  // Настройка
    char className[64] = {};
    GetClassNameA(hwnd, className, sizeof className);
    EXPECT_STREQ(className, "Tfrm_Options");
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 375);
    EXPECT_EQ(client.bottom, 160);
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_FALSE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
    EXPECT_EQ(dialog->BackgroundColor(), RGB(255, 255, 255));
    EXPECT_EQ(dialog->GetFont().face, "MS Sans Serif");
    EXPECT_EQ(dialog->GetFont().height, -11);
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), Owner().Handle());
}

TEST_F(OptionsDialog, ControlsAtTheirPlacesWithTheirTexts) {
    Open();
    struct Row {
        const char* name;
        const char* parent;  // component name, null: the dialog
        int left, top, width, height;
        const wchar_t* text;
    } rows[] = {
        {"gwh_Title", nullptr, 0, 0, 375, 36,
         L"\u041D\u0430\u0441\u0442\u0440\u043E\u0439\u043A\u0438 \u043F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u044B"},
        {"chk_LoadWindows", nullptr, 16, 40, 353, 17,
         L"&\u0417\u0430\u043F\u0443\u0441\u043A\u0430\u0442\u044C \u0432\u043C\u0435\u0441\u0442\u0435 \u0441 "
         L"Windows"},
        {"grb_Option1", nullptr, 8, 56, 361, 62, L""},
        {"chk_AutoExit", "grb_Option1", 8, 12, 348, 17,
         L"&\u0410\u0432\u0442\u043E\u043C\u0430\u0442\u0438\u0447\u0435\u0441\u043A\u043E\u0435 "
         L"\u0437\u0430\u0432\u0435\u0440\u0448\u0435\u043D\u0438\u0435 \u043F\u0440\u043E\u0433\u0440\u0430\u043C"
         L"\u043C\u044B, \u0435\u0441\u043B\u0438 \u0432\u0438\u0440\u0443\u0441 \u043D\u0435 "
         L"\u043D\u0430\u0439\u0434\u0435\u043D"},
        {"lbl_TimeExit", "grb_Option1", 8, 32, 171, 13,
         L"\u0417\u0430\u0432\u0435\u0440\u0448\u0438\u0442\u044C \u043F\u0440\u043E\u0433\u0440\u0430\u043C\u043C"
         L"\u0443 &\u0447\u0435\u0440\u0435\u0437, \u0441\u0435\u043A"},
        {"ted_TimeExit", "grb_Option1", 184, 32, 60, 20, L"60"},
        {"lbl_OHelp", nullptr, 6, 128, 135, 13,
         L"\u041F\u043E\u0434\u0440\u043E\u0431\u043D\u0435\u0435 \u043E \u043D\u0430\u0441\u0442\u0440\u043E\u0439"
         L"\u043A\u0430\u0445..."},
        {"btn_Ok", nullptr, 216, 128, 75, 25, L"&Ok"},
        {"btn_Cancel", nullptr, 296, 128, 75, 25, L"\u041E&\u0442\u043C\u0435\u043D\u0430"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* control = dialog->Find<ui::Control>(r.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(NameProperty(control->Handle()), r.name);
        HWND parent = r.parent ? dialog->Find<ui::Control>(r.parent)->Handle() : dialog->Handle();
        EXPECT_EQ(GetParent(control->Handle()), parent);
        EXPECT_EQ(control->Left(), r.left);
        EXPECT_EQ(control->Top(), r.top);
        EXPECT_EQ(control->Width(), r.width);
        EXPECT_EQ(control->Height(), r.height);
        EXPECT_EQ(WindowTextW(control->Handle()), r.text);
        EXPECT_TRUE(control->Visible());
    }
    // The link look, and the field's range.
    const ui::Font& link = dialog->lbl_OHelp->GetFont();
    EXPECT_TRUE(link.underline);
    EXPECT_EQ(link.color, RGB(0, 0, 255));
    EXPECT_EQ(dialog->ted_TimeExit->MinValue(), 3);
    EXPECT_EQ(dialog->ted_TimeExit->MaxValue(), 600);
    EXPECT_EQ(dialog->ted_TimeExit->Increment(), 1);
    // Ok is the default button, and answers as one; Отмена as a plain push button.
    EXPECT_EQ(dialog->DefaultButton(), dialog->btn_Ok);
    EXPECT_TRUE(SendMessageW(dialog->btn_Ok->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
    EXPECT_TRUE(SendMessageW(dialog->btn_Cancel->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON);
}

TEST_F(OptionsDialog, CentredOverTheMainWindow) {
    OpenShown();
    RECT main, own;
    GetWindowRect(Owner().Handle(), &main);
    GetWindowRect(dialog->Handle(), &own);
    EXPECT_NEAR((own.left + own.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((own.top + own.bottom) / 2, (main.top + main.bottom) / 2, 1);
}

TEST_F(OptionsDialog, TabGoesInReadingOrderThroughTheHelpLink) {
    WriteIni("[Exit]\r\nEnabled=1\r\n");  // the time field takes the focus only when enabled
    OpenShown();
    const std::vector<std::string> expected = {"chk_LoadWindows", "chk_AutoExit", "ted_TimeExit", "lbl_OHelp",
                                               "btn_Ok",          "btn_Cancel",   "chk_LoadWindows"};
    std::vector<std::string> seen = {NameProperty(GetFocus())};
    for (size_t i = 1; i < expected.size(); ++i) {
        PostKey(VK_TAB);
        ui::App().ProcessMessages();
        seen.push_back(NameProperty(GetFocus()));
    }
    EXPECT_EQ(seen, expected);
}

// ---------------------------------------------------------------- the time field

TEST_F(OptionsDialog, TimeFieldTakesOnlyNumberKeys) {
    WriteIni("[Exit]\r\nEnabled=1\r\n");
    OpenShown();
    ui::SpinEdit& field = *dialog->ted_TimeExit;
    char separator[4] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    struct Case {
        std::string keys, text;
        int beeps;
    } cases[] = {
        {"0123456789", "0123456789", 0},
        {"+-", "+-", 0},
        {separator, separator, 0},
        {"12\b", "1", 0},                                 // Backspace is a control key
        {"a", "", 1}, {"5 ", "5", 1}, {"$", "", 1}, {"x", "", 1}, {"\r", "", 1},  // Enter too
        {"1e2", "12", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ClearField(field);
        beeps = 0;
        EXPECT_EQ(Typed(field, c.keys), c.text);
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(OptionsDialog, LeavingTheFieldClampsAnIntegerText) {
    WriteIni("[Exit]\r\nEnabled=1\r\n");
    OpenShown();
    ui::SpinEdit& field = *dialog->ted_TimeExit;
    char separator[4] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    const std::string decimal = std::string("1") + separator + "5";
    struct Case {
        std::string typed, after;
        int value;
    } cases[] = {
        {"1000", "600", 600}, {"2", "3", 3}, {"", "", 3}, {"-5", "3", 3}, {"+7", "+7", 7},
        {"600", "600", 600}, {"3", "3", 3}, {"-", "-", 3}, {decimal, decimal, 3}, {"99999999999", "99999999999", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed " + c.typed);
        SetFocus(field.Handle());
        ClearField(field);
        Typed(field, c.typed);
        SetFocus(dialog->btn_Ok->Handle());
        EXPECT_EQ(field.FieldText(), c.after);
        EXPECT_EQ(field.Value(), c.value);
    }
}

TEST_F(OptionsDialog, ArrowKeysAndSpinButtonsStepWithinTheRange) {
    WriteIni("[Exit]\r\nEnabled=1\r\n");
    OpenShown();
    ui::SpinEdit& field = *dialog->ted_TimeExit;
    HWND buttons = field.ButtonsHandle();
    ASSERT_NE(buttons, nullptr);
    RECT r;
    GetClientRect(buttons, &r);
    const LPARAM upper = MAKELPARAM(r.right / 2, 1), lower = MAKELPARAM(r.right / 2, r.bottom - 2);
    enum class Input { KeyUp, KeyDown, ButtonUp, ButtonDown };
    struct Case {
        const char* start;
        Input input;
        const char* after;
    } cases[] = {
        {"60", Input::KeyUp, "61"},      {"60", Input::KeyDown, "59"},   {"600", Input::KeyUp, "600"},
        {"3", Input::KeyDown, "3"},      {"60", Input::ButtonUp, "61"},  {"60", Input::ButtonDown, "59"},
        {"600", Input::ButtonUp, "600"}, {"3", Input::ButtonDown, "3"},  {"1000", Input::KeyDown, "600"},
        {"", Input::KeyUp, "4"},         {"abc", Input::ButtonDown, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("from ") + c.start + " input " + std::to_string(static_cast<int>(c.input)));
        SetFocus(dialog->btn_Ok->Handle());
        SetWindowTextA(field.Handle(), c.start);
        switch (c.input) {
        case Input::KeyUp:
        case Input::KeyDown:
            SetFocus(field.Handle());
            SendMessageW(field.Handle(), WM_KEYDOWN, c.input == Input::KeyUp ? VK_UP : VK_DOWN, 1);
            break;
        case Input::ButtonUp:
        case Input::ButtonDown: {
            const LPARAM at = c.input == Input::ButtonUp ? upper : lower;
            SendMessageW(buttons, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW(buttons, WM_LBUTTONUP, 0, at);
            EXPECT_EQ(GetFocus(), field.Handle());  // the buttons give the field the focus
            break;
        }
        }
        EXPECT_EQ(field.FieldText(), c.after);
    }
}

TEST_F(OptionsDialog, ADisabledFieldKeepsItsValueAndItsButtonsDoNothing) {
    OpenShown();
    ui::SpinEdit& field = *dialog->ted_TimeExit;
    ASSERT_FALSE(field.Enabled());
    Click(field.ButtonsHandle());
    EXPECT_EQ(field.FieldText(), "60");
}

// ---------------------------------------------------------------- loading and enabling

TEST_F(OptionsDialog, OpensWithWhatTheFileSays) {
    struct Case {
        const char* ini;
        bool windows, autoExit;
        const char* time;
    } cases[] = {
        {nullptr, false, false, "60"},
        {"[Load]\r\nWindows=1\r\n[Exit]\r\nEnabled=1\r\nTime=30\r\n", true, true, "30"},
        {"[Exit]\r\nTime=1000\r\n", false, false, "600"},
        {"[Exit]\r\nTime=1\r\n", false, false, "3"},
        {"[Exit]\r\nTime=0x3C\r\nEnabled=-1\r\n", false, true, "60"},
        {"[Exit]\r\nTime=abc\r\nEnabled=yes\r\n", false, false, "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        place.iniPath = files.Next();  // a fresh name: no cached file
        if (c.ini) WriteIni(c.ini);
        Open();
        EXPECT_EQ(dialog->chk_LoadWindows->Checked(), c.windows);
        EXPECT_EQ(dialog->chk_AutoExit->Checked(), c.autoExit);
        EXPECT_EQ(dialog->ted_TimeExit->FieldText(), c.time);
        EXPECT_EQ(dialog->ted_TimeExit->Enabled(), c.autoExit);
        EXPECT_EQ(dialog->lbl_TimeExit->Enabled(), c.autoExit);
        EXPECT_TRUE(dialog->chk_AutoExit->Enabled());
        EXPECT_TRUE(dialog->grb_Option1->Enabled());
        dialog.reset();
    }
}

TEST_F(OptionsDialog, TheAutoExitBoxEnablesTheTimeAndItsLabel) {
    OpenShown();
    ASSERT_FALSE(dialog->chk_AutoExit->Checked());
    HWND box = dialog->chk_AutoExit->Handle();
    SendMessageW(box, BM_CLICK, 0, 0);  // a real click: the system toggles it and tells the parent
    EXPECT_TRUE(dialog->chk_AutoExit->Checked());
    EXPECT_TRUE(dialog->ted_TimeExit->Enabled());
    EXPECT_TRUE(dialog->lbl_TimeExit->Enabled());
    SetWindowTextA(dialog->ted_TimeExit->Handle(), "45");
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_FALSE(dialog->ted_TimeExit->Enabled());
    EXPECT_FALSE(dialog->lbl_TimeExit->Enabled());
    EXPECT_EQ(dialog->ted_TimeExit->FieldText(), "45");
    SendMessageW(box, BM_CLICK, 0, 0);
    EXPECT_TRUE(dialog->ted_TimeExit->Enabled());
    EXPECT_EQ(dialog->ted_TimeExit->FieldText(), "45");
    // The space bar on the focused box toggles it the same way.
    SetFocus(box);
    SendMessageW(box, WM_KEYDOWN, VK_SPACE, 1);
    SendMessageW(box, WM_KEYUP, VK_SPACE, 0xC0000001u);
    EXPECT_FALSE(dialog->chk_AutoExit->Checked());
    EXPECT_FALSE(dialog->ted_TimeExit->Enabled());
}

// ---------------------------------------------------------------- Ok, Cancel, keys

TEST_F(OptionsDialog, OkWithoutChangesWritesWhatIsShownAndDeletesTheAutostartValue) {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kScratchRun, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegSetValueExA(key, "Quellix", 0, REG_SZ, reinterpret_cast<const BYTE*>("old"), 4);
    RegCloseKey(key);
    Open();
    EXPECT_TRUE(RunModal({[this] { Click(dialog->btn_Ok->Handle()); }}));
    EXPECT_EQ(IniBytes(), "[Load]\r\nWindows=0\r\n[Exit]\r\nEnabled=0\r\nTime=60\r\n");
    EXPECT_FALSE(ReadRunValue().exists);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
}

TEST_F(OptionsDialog, OkSavesTheClampedTypedTime) {
    struct Case {
        const char* typed;
        const char* saved;
    } cases[] = {{"1000", "600"}, {"2", "3"}, {"", "3"}, {"-", "3"}, {"250", "250"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed ") + c.typed);
        place.iniPath = files.Next();
        WriteIni("[Exit]\r\nEnabled=1\r\n");
        Open();
        ui::SpinEdit& field = *dialog->ted_TimeExit;
        EXPECT_TRUE(RunModal({[&] {
                                  SetFocus(field.Handle());
                                  ClearField(field);
                                  Typed(field, c.typed);
                              },
                              [this] { Click(dialog->btn_Ok->Handle()); }}));
        EXPECT_EQ(IniBytes(), std::string("[Exit]\r\nEnabled=1\r\nTime=") + c.saved + "\r\n[Load]\r\nWindows=0\r\n");
        dialog.reset();
    }
}

TEST_F(OptionsDialog, OkWritesTheAutostartValueQuotedAndTheBoxes) {
    WriteIni("[Exit]\r\nTime=1000\r\n");
    Open();
    EXPECT_EQ(dialog->ted_TimeExit->FieldText(), "600");
    EXPECT_TRUE(RunModal({[this] { SendMessageW(dialog->chk_LoadWindows->Handle(), BM_CLICK, 0, 0); },
                          [this] { SendMessageW(dialog->chk_AutoExit->Handle(), BM_CLICK, 0, 0); },
                          [this] { Click(dialog->btn_Ok->Handle()); }}));
    EXPECT_EQ(IniBytes(), "[Exit]\r\nTime=600\r\nEnabled=1\r\n[Load]\r\nWindows=1\r\n");
    const RunValue value = ReadRunValue();
    EXPECT_TRUE(value.exists);
    EXPECT_EQ(value.data, std::string("\"") + kExePath + "\"");
}

TEST_F(OptionsDialog, CancelAndTheCloseBoxLeaveWithoutWriting) {
    const std::string before = "[Exit]\r\nEnabled=0\r\nTime=30\r\n";
    struct Case {
        const char* name;
        std::function<void(Tfrm_Options&)> leave;
    } cases[] = {
        {"Cancel", [](Tfrm_Options& d) { Click(d.btn_Cancel->Handle()); }},
        {"close box", [](Tfrm_Options& d) { SendMessageW(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"space on Cancel",
         [](Tfrm_Options& d) {
             SetFocus(d.btn_Cancel->Handle());
             PostKey(VK_SPACE);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place.iniPath = files.Next();
        WriteIni(before);
        Open();
        EXPECT_TRUE(RunModal({[this] {
                                  SendMessageW(dialog->chk_AutoExit->Handle(), BM_CLICK, 0, 0);
                                  SendMessageW(dialog->chk_LoadWindows->Handle(), BM_CLICK, 0, 0);
                              },
                              [&] { c.leave(*dialog); }}));
        EXPECT_EQ(IniBytes(), before);
        EXPECT_FALSE(ReadRunValue().exists);
        dialog.reset();
    }
}

// Enter is Ok unless the focus is on Отмена; Esc is Отмена. Ok by Enter in
// the time field still saves the clamped time. Each case ends the showing.
TEST_F(OptionsDialog, EnterIsOkAndEscapeIsCancel) {
    const std::string before = "[Exit]\r\nEnabled=1\r\n";
    struct Case {
        const char* name;
        std::function<void(Tfrm_Options&)> act;
        const char* saved;  // null: the file is left as it was
    } cases[] = {
        {"Enter on the autostart box",
         [](Tfrm_Options& d) {
             SendMessageW(d.chk_LoadWindows->Handle(), BM_CLICK, 0, 0);
             PostKey(VK_RETURN);
         },
         "[Exit]\r\nEnabled=1\r\nTime=60\r\n[Load]\r\nWindows=1\r\n"},
        {"Enter in the time field",
         [](Tfrm_Options& d) {
             SetFocus(d.ted_TimeExit->Handle());
             ClearField(*d.ted_TimeExit);
             Typed(*d.ted_TimeExit, "1000");
             PostKey(VK_RETURN);
         },
         "[Exit]\r\nEnabled=1\r\nTime=600\r\n[Load]\r\nWindows=0\r\n"},
        {"Enter on Ok",
         [](Tfrm_Options& d) {
             SetFocus(d.btn_Ok->Handle());
             PostKey(VK_RETURN);
         },
         "[Exit]\r\nEnabled=1\r\nTime=60\r\n[Load]\r\nWindows=0\r\n"},
        {"Enter on Cancel",
         [](Tfrm_Options& d) {
             SendMessageW(d.chk_LoadWindows->Handle(), BM_CLICK, 0, 0);
             SetFocus(d.btn_Cancel->Handle());
             PostKey(VK_RETURN);
         },
         nullptr},
        {"Esc on the box",
         [](Tfrm_Options& d) {
             SendMessageW(d.chk_LoadWindows->Handle(), BM_CLICK, 0, 0);
             PostKey(VK_ESCAPE);
         },
         nullptr},
        {"Esc in the time field",
         [](Tfrm_Options& d) {
             SetFocus(d.ted_TimeExit->Handle());
             Typed(*d.ted_TimeExit, "5");
             PostKey(VK_ESCAPE);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place.iniPath = files.Next();
        WriteIni(before);
        beeps = 0;
        Open();
        EXPECT_TRUE(RunModal({[&] { SetFocus(dialog->chk_LoadWindows->Handle()); }, [&] { c.act(*dialog); }}));
        EXPECT_EQ(IniBytes(), c.saved ? c.saved : before);
        EXPECT_EQ(beeps, 0);
        dialog.reset();
    }
}

// Alt with the key of each underlined letter; the Russian letters by the
// key that gives them on the Russian layout.
TEST_F(OptionsDialog, AccessKeysClickOrLeadToTheirField) {
    const std::string before = "[Exit]\r\nEnabled=1\r\n";
    struct Case {
        const char* name;
        std::vector<UINT> keys;
        const char* focus;  // where the focus ends, null: the dialog closed
        const char* saved;  // null: the file is left as it was
    } cases[] = {
        {"Alt+З toggles the autostart box, Alt+O is Ok", {'P', 'O'}, nullptr,
         "[Exit]\r\nEnabled=1\r\nTime=60\r\n[Load]\r\nWindows=1\r\n"},
        {"Alt+А toggles the automatic exit", {'F', 'O'}, nullptr,
         "[Exit]\r\nEnabled=0\r\nTime=60\r\n[Load]\r\nWindows=0\r\n"},
        {"Alt+т is Отмена", {'P', 'N'}, nullptr, nullptr},
        {"Alt+ч leads to the time field", {'X'}, "ted_TimeExit", nullptr},
        {"a key without a letter of its own does nothing", {'Q'}, "chk_LoadWindows", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place.iniPath = files.Next();
        WriteIni(before);
        Open();
        std::string focus;
        std::vector<std::function<void()>> steps = {[&] { SetFocus(dialog->chk_LoadWindows->Handle()); }};
        for (UINT key : c.keys) steps.push_back([key] { PostAltKey(key); });
        if (c.focus) {
            steps.push_back([&] { focus = NameProperty(GetFocus()); });
            steps.push_back([&] { Click(dialog->btn_Cancel->Handle()); });
        }
        EXPECT_TRUE(RunModal(steps));
        if (c.focus) EXPECT_EQ(focus, c.focus);
        EXPECT_EQ(IniBytes(), c.saved ? c.saved : before);
        dialog.reset();
    }
}

TEST_F(OptionsDialog, AFailedSaveShowsTheErrorAndTheDialogStays) {
    place.iniPath = files.Dir() + "missing\\Quellix.ini";
    Open();
    bool stillOpen = false;
    EXPECT_TRUE(RunModal({[this] { Click(dialog->btn_Ok->Handle()); },
                          [&] { stillOpen = dialog->IsModal() && IsWindowVisible(dialog->Handle()); },
                          [this] { SendMessageW(dialog->Handle(), WM_CLOSE, 0, 0); }}));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Unable to write to " + place.iniPath + ".");
    EXPECT_EQ(boxes[0].caption, ui::App().Title());
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    EXPECT_EQ(ScratchFiles::Read(place.iniPath), "<missing>");
}

TEST_F(OptionsDialog, ModalWithTheProgramsOtherWindowsDisabled) {
    // Another window of the program, like the manual removal window.
    OwnerForm& main = Owner();
    auto other = ui::Form::New<ui::Form>(ui::FormArgs{.className = "TTestOther", .name = "frm_Other"});
    other->ShowForm();
    Open();
    bool mainDisabled = false, otherDisabled = false, dialogEnabled = false;
    EXPECT_TRUE(RunModal({[&] {
                              mainDisabled = !IsWindowEnabled(main.Handle());
                              otherDisabled = !IsWindowEnabled(other->Handle());
                              dialogEnabled = IsWindowEnabled(dialog->Handle()) != 0;
                          },
                          [this] { Click(dialog->btn_Cancel->Handle()); }}));
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(otherDisabled);
    EXPECT_TRUE(dialogEnabled);
    EXPECT_TRUE(IsWindowEnabled(main.Handle()));
    EXPECT_TRUE(IsWindowEnabled(other->Handle()));
}

TEST_F(OptionsDialog, TheHelpLinkAsksForTopic16InTheFileBesideTheProgram) {
    struct Seen {
        uint16_t command = 0;
        int32_t data = 0;
        std::string file;
        int calls = 0;
    } seen;
    ui::App().SetHelpFile("");
    ui::App().SetOnHelp([&](uint16_t command, int32_t data) {
        seen = {command, data, ui::App().HelpFile(), seen.calls + 1};
        return true;
    });
    Open();
    EXPECT_TRUE(RunModal({[this] { Click(dialog->lbl_OHelp->Handle()); },
                          [this] { Click(dialog->btn_Cancel->Handle()); }}));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.command, HELP_CONTEXT);
    EXPECT_EQ(seen.data, 16);
    EXPECT_EQ(seen.file, quellix::HelpFilePath());
    const std::string exe = ui::App().ExeName();
    EXPECT_EQ(seen.file, exe.substr(0, exe.rfind('\\') + 1) + "Quellix.chm");
}

}  // namespace
