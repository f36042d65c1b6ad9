// High contrast, through the seam for the mode, in a prefix whose system
// colours are a high-contrast scheme of their own (contrast.sh sets them, all
// different from the program's fixed colours): while the mode is on, every
// control paints with them; the mode is read again when the settings or the
// colours change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "ArtIds.h"
#include "Contrast.h"
#include "FakeProbe.h"
#include "FlatButton.h"
#include "HeaderBar.h"
#include "Label.h"
#include "Main.h"
#include "Options.h"
#include "Panel.h"
#include "Picture.h"
#include "RichLabel.h"
#include "TraceSignatures.h"
#include "Traces.h"

namespace ui = quellix::ui;

namespace {

// The scheme contrast.sh puts in the prefix.
constexpr COLORREF kWindow = RGB(0, 0, 0);
// The scheme's colours also differ from each other, so a test can tell window text from grey text
// or button text by the pixel value alone.
constexpr COLORREF kWindowText = RGB(224, 224, 224);
constexpr COLORREF kButtonFace = RGB(64, 64, 64);
constexpr COLORREF kButtonText = RGB(255, 255, 0);
constexpr COLORREF kGrayText = RGB(0, 255, 0);
constexpr COLORREF kHotLight = RGB(0, 255, 255);

// What a control paints, pixel by pixel.
struct Painted {
    // Both stay 0 with no pixels until Paint fills them; pixels then holds width * height entries,
    // top row first.
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    // Rows follow each other without padding: at width 300, pixel (8, 2) is entry 2 * 300 + 8 =
    // 608. Nothing checks the range, so x and y must lie inside the control.
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Exact match, one pixel is enough. The blended edge pixels of smoothed text do not count, so
    // an expected ink needs at least one fully covered pixel.
    bool Has(COLORREF c) const { return std::find(pixels.begin(), pixels.end(), c) != pixels.end(); }
};

// Asks the control to draw itself into a memory bitmap by message, so the form need not be shown
// and nothing lying over it on the screen matters. The control needs a window handle and a size
// above zero, since a bitmap section cannot be empty.
Painted Paint(const ui::Control& control) {
    Painted p;
    p.width = control.Width();
    p.height = control.Height();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = p.width;
    // A negative height makes the bitmap top-down, so its first row is the control's top row, as
    // At expects.
    bi.bmiHeader.biHeight = -p.height;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, which lets the loop below read the whole bitmap
    // as one run.
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The erase flag asks for the background too; without it a pixel the control leaves to its
    // background would keep the bitmap's initial zero, which equals the black kWindow.
    SendMessageW(control.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    // GDI may still hold drawing calls in a batch; they must reach the bitmap before its memory is
    // read directly.
    GdiFlush();
    const auto* px = static_cast<const uint32_t*>(bits);
    // The bitmap keeps red in bits 16 to 23 and blue in the lowest byte, a COLORREF the other way
    // round. Navy is read as 0x000080 and stored as RGB(0, 0, 128), which is 0x800000; the unused
    // top byte is dropped.
    for (int i = 0; i < p.width * p.height; ++i)
        p.pixels.push_back(RGB((px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF));
    // A bitmap cannot be deleted while a device context holds it, so the old one goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return p;
}

// One control of each kind under test, on a white panel, with fixed colours that the scheme does
// not contain; the tables of the first test name the same values.
class KitForm : public ui::Form {
public:
    KitForm()
        : Form(ui::FormArgs{.className = "TContrastForm", .name = "frm_Contrast", .caption = "Contrast",
                            .clientWidth = 300, .clientHeight = 200, .color = RGB(255, 255, 255)}) {
        // Covers the whole client area and has no bevel, so its corner pixel is plain background.
        pnl = Add<ui::Panel>(ui::CreateArgs{.name = "pnl_A", .left = 0, .top = 0, .width = 300, .height = 200,
                                            .color = RGB(255, 255, 255)},
                             ui::PanelOptions{.bevel = false});
        lbl = Add<ui::Label>(ui::CreateArgs{.parent = pnl, .name = "lbl_A", .left = 8, .top = 8, .text = "WWWW",
                                            .font = ui::Font{"Arial", -16, true, false, false, RGB(0, 0, 128)}});
        grey = Add<ui::Label>(ui::CreateArgs{.parent = pnl, .name = "lbl_B", .left = 8, .top = 30, .text = "WWWW",
                                             .enabled = false, .font = ui::Font{"Arial", -16, true}});
        link = Add<ui::LinkLabel>(ui::CreateArgs{.parent = pnl, .name = "lbl_C", .left = 8, .top = 52,
                                                 .text = "www.example.com",
                                                 .font = ui::Font{"Arial", -16, true}});
        rich = Add<ui::RichLabel>(
            ui::CreateArgs{.parent = pnl, .name = "rtf_A", .left = 8, .top = 76, .width = 280, .height = 24},
            ui::RichLabelOptions{.runs = {{"WWW ", true, false, RGB(255, 0, 0)}, {"MMM", true, true, RGB(0, 0, 255)}},
                                 .points = 12});
        btn = Add<ui::FlatButton>(ui::CreateArgs{.parent = pnl, .name = "btn_A", .left = 8, .top = 104, .width = 100,
                                                 .height = 25, .text = "WWWW", .font = ui::Font{"Arial", -16, true}});
        // The gradient ends in white, which must be gone when the mode is on.
        bar = Add<ui::HeaderBar>(ui::CreateArgs{.parent = pnl, .name = "gwh_A", .left = 0, .top = 136,
                                                .width = 300, .height = 36, .text = "WWWW"},
                                 ui::HeaderBarOptions{.gradientTo = RGB(255, 255, 255)});
        pic = Add<ui::Picture>(ui::CreateArgs{.parent = pnl, .name = "img_A", .left = 200, .top = 8, .width = 16,
                                              .height = 16});
        // The corners of this picture are fully transparent, so its pixel (0, 0) shows the
        // background it was laid on.
        pic->LoadBitmapResource(IDB_LEGEND_RED);
        // Drawn on its canvas, as the image list draws the row pictures.
        drawn = Add<ui::Picture>(ui::CreateArgs{.parent = pnl, .name = "img_B", .left = 230, .top = 8, .width = 16,
                                                .height = 16});
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        // FillRect leaves out the right and bottom edges: pixels 4 to 11 turn red, and a margin of
        // 4 keeps the corner as background.
        RECT middle{4, 4, 12, 12};
        FillRect(drawn->Canvas(), &middle, red);
        DeleteObject(red);
    }
    ui::Panel* pnl;
    ui::Label *lbl, *grey;
    ui::LinkLabel* link;
    ui::RichLabel* rich;
    ui::FlatButton* btn;
    ui::HeaderBar* bar;
    ui::Picture *pic, *drawn;
};

class HighContrast : public ::testing::Test {
protected:
    void SetUp() override {
        ui::App().Initialize();
        // The query reads this fixture's member, so TearDown must remove it before the fixture is
        // destroyed. GoogleTest runs TearDown even when an assertion in SetUp fails.
        ui::SetHighContrastQuery([this] { return on; });
        ASSERT_EQ(GetSysColor(COLOR_WINDOW), kWindow) << "the prefix lacks the scheme of contrast.sh";
        ASSERT_EQ(GetSysColor(COLOR_HOTLIGHT), kHotLight);
    }
    void TearDown() override { ui::SetHighContrastQuery(nullptr); }
    // The mode switched as the system announces it.
    void Switch(ui::Form& form, bool value, UINT message) {
        // Set before the message goes out: SendMessage returns only after the form has handled it,
        // and the query must give the new value by then.
        on = value;
        SendMessageW(form.Handle(), message, message == WM_SETTINGCHANGE ? SPI_SETHIGHCONTRAST : 0, 0);
    }
    bool on = false;
};

TEST_F(HighContrast, ControlsPaintWithTheSystemColoursOnlyWhileItIsOn) {
    auto form = ui::Form::New<KitForm>();
    // The system tells every window of the change, one after the other.
    auto other = ui::Form::New<KitForm>();
    struct Case {
        const char* what;
        const ui::Control* control;
        COLORREF background;  // at the top left corner
        std::vector<COLORREF> ink;     // each appears
        std::vector<COLORREF> absent;  // none appears
    };
    // The button's corner pixel is its border, so its face is looked for among the inks. The
    // absent lists stay empty, as the loop for this table does not read them.
    const Case off[] = {
        {"panel", form->pnl, RGB(255, 255, 255), {}, {}},
        {"label", form->lbl, RGB(255, 255, 255), {RGB(0, 0, 128)}, {}},
        {"disabled label", form->grey, RGB(255, 255, 255), {GetSysColor(COLOR_GRAYTEXT)}, {}},
        {"link", form->link, RGB(255, 255, 255), {RGB(0, 0, 255)}, {}},
        {"rich label", form->rich, RGB(255, 255, 255), {RGB(255, 0, 0), RGB(0, 0, 255)}, {}},
        {"flat button", form->btn, RGB(0, 0, 0), {RGB(236, 233, 216)}, {}},
        // A header bar lies on the system's window colour in any mode.
        {"header bar", form->bar, kWindow, {RGB(51, 102, 153)}, {}},
        {"picture", form->pic, RGB(255, 255, 255), {}, {}},
        {"drawn picture", form->drawn, RGB(255, 255, 255), {RGB(255, 0, 0)}, {}},
    };
    for (const Case& c : off) {
        SCOPED_TRACE(std::string("off: ") + c.what);
        const Painted p = Paint(*c.control);
        EXPECT_EQ(p.At(0, 0), c.background);
        // A failure prints the COLORREF in hex, blue first: RGB(0, 0, 128) appears as 800000.
        for (COLORREF ink : c.ink) EXPECT_TRUE(p.Has(ink)) << std::hex << ink;
    }

    Switch(*form, true, WM_SETTINGCHANGE);
    // By now the mode has already changed for the first form, so this one must renew its pictures
    // although the query's answer is no longer new.
    Switch(*other, true, WM_SETTINGCHANGE);
    EXPECT_EQ(Paint(*other->pic).At(0, 0), kWindow);
    EXPECT_EQ(Paint(*other->drawn).At(0, 0), kWindow);
    // The same controls again, now also with the fixed colours that must have vanished. The
    // disabled label must lack the normal text colour as well, or it would look enabled.
    const Case high[] = {
        {"panel", form->pnl, kWindow, {}, {RGB(255, 255, 255)}},
        {"label", form->lbl, kWindow, {kWindowText}, {RGB(0, 0, 128)}},
        {"disabled label", form->grey, kWindow, {kGrayText}, {kWindowText}},
        {"link", form->link, kWindow, {kHotLight}, {RGB(0, 0, 255)}},
        {"rich label", form->rich, kWindow, {kWindowText, kHotLight}, {RGB(255, 0, 0), RGB(0, 0, 255)}},
        // The border and caption in the button text colour on the button face.
        {"flat button", form->btn, kButtonText, {kButtonFace, kButtonText}, {RGB(236, 233, 216)}},
        {"header bar", form->bar, kWindow, {kWindowText}, {RGB(51, 102, 153), RGB(255, 255, 255)}},
        // Laid again on the new background.
        {"picture", form->pic, kWindow, {}, {RGB(255, 255, 255)}},
        {"drawn picture", form->drawn, kWindow, {RGB(255, 0, 0)}, {RGB(255, 255, 255)}},
    };
    for (const Case& c : high) {
        SCOPED_TRACE(std::string("on: ") + c.what);
        const Painted p = Paint(*c.control);
        EXPECT_EQ(p.At(0, 0), c.background);
        for (COLORREF ink : c.ink) EXPECT_TRUE(p.Has(ink)) << std::hex << ink;
        for (COLORREF fixed : c.absent) EXPECT_FALSE(p.Has(fixed)) << std::hex << fixed;
    }

    // Off again, as the colours' change announces it: the fixed colours are back.
    Switch(*form, false, WM_SYSCOLORCHANGE);
    // Three samples stand for the rest: a plain background, a text colour and a picture that has
    // to be laid again on white.
    EXPECT_EQ(Paint(*form->pnl).At(0, 0), RGB(255, 255, 255));
    EXPECT_TRUE(Paint(*form->link).Has(RGB(0, 0, 255)));
    EXPECT_EQ(Paint(*form->pic).At(0, 0), RGB(255, 255, 255));
}

// The program's own windows: no fixed colour of theirs is left in high
// contrast, so no state is told by colour (the sentences say it in words).
TEST_F(HighContrast, TheWindowsOfTheProgramKeepNoFixedColour) {
    // Here the mode is on before any window exists, so this covers windows created in high
    // contrast, where the test above covers a switch under existing ones.
    on = true;
    ui::ReadHighContrast();
    quellix::testing::FakeProbe probe;
    probe.Infect();
    auto main = ui::Form::New<quellix::Tfrm_Main>(probe, quellix::MainServices{});
    // None of these equals a colour of the scheme, otherwise an expected ink could also count as a
    // leftover.
    const std::vector<COLORREF> fixed = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 128, 0),
                                         RGB(0, 128, 255),   RGB(0, 0, 128), RGB(0, 64, 128), RGB(51, 102, 153)};
    // Each listed ink must appear and no fixed colour may, whichever control it is; the trace
    // names the control in a failure.
    auto check = [&](const ui::Control& control, std::vector<COLORREF> ink) {
        SCOPED_TRACE(control.Name());
        const Painted p = Paint(control);
        for (COLORREF c : ink) EXPECT_TRUE(p.Has(c)) << std::hex << c;
        for (COLORREF c : fixed) EXPECT_FALSE(p.Has(c)) << std::hex << c;
    };
    check(*main->pnl_Main, {kWindow});
    check(*main->rtf_Name, {kWindow, kWindowText});
    check(*main->Row(1).rtf_StatusOn, {kWindow, kWindowText, kHotLight});  // "Подробнее..." is a link
    check(*main->gwh_Title1, {kWindow, kWindowText});
    check(*main->lbl_IHelp, {kWindow, kHotLight});
    check(*main->lbl_agMail, {kWindow, kHotLight});
    check(*main->btn_DelCSRCS, {kButtonFace, kButtonText});
    // The removed state comes after the checks of the found state because it changes the same
    // window: the button's caption goes from kButtonText to kGrayText.
    main->ShowSignature(quellix::testing::AllRemoved());
    check(*main->Row(quellix::testing::TraceCount()).rtf_StatusDel, {kWindow, kWindowText});
    check(*main->btn_DelCSRCS, {kButtonFace, kGrayText});  // disabled

    // Created while the mode is still on, so it needs no change message either.
    auto options = ui::Form::New<quellix::Tfrm_Options>(quellix::SettingsPlace{"C:\\nowhere\\Quellix.ini", ""});
    check(*options->gwh_Title, {kWindow, kWindowText});
    check(*options->ted_TimeExit, {kWindow});
    check(*options->lbl_TimeExit, {kWindow, kGrayText});  // disabled while the exit is off
    check(*options->lbl_OHelp, {kWindow, kHotLight});
    check(*options->btn_Ok, {kButtonFace, kButtonText});
}

}  // namespace
