// The three windows at the resolution of the test's own prefix (LogPixels),
// and laid out again at 96, 120, 144 and 192 dpi through WM_DPICHANGED, in
// each state a user meets them. At every resolution: each child lies inside
// its parent, no two shown siblings overlap unless they do at 96 dpi, each
// text fits its box, every place is the stated one at 96 dpi scaled (at 96
// the tables' own numbers), fonts in pixels and pictures follow the scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Application.h"
#include "Form.h"
#include "CheckBox.h"
#include "Debug.h"
#include "FlatButton.h"
#include "HeaderBar.h"
#include "ImageList.h"
#include "Label.h"
#include "Main.h"
#include "MainRows.h"
#include "MainWindowTest.h"
#include "MaskEdit.h"
#include "Panel.h"
#include "Options.h"
#include "Picture.h"
#include "RichLabel.h"
#include "SpeedButton.h"
#include "SpinEdit.h"
#include "Texts.h"
#include "TraceSignatures.h"
#include "Traces.h"

namespace ui = quellix::ui;

namespace {

constexpr int kResolutions[] = {96, 120, 144, 192};

// What the prefix is set to; Wine answers every query with it.
int PrefixDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// A place as the tables state it at 96 dpi; a size of 0 follows the content.
struct Stated {
    std::string name;
    int left, top, width, height;
};

using quellix::testing::TraceCount;

std::vector<Stated> MainPlaces(const quellix::Tfrm_Main& f) {
    namespace rows = quellix::main_rows;
    // The rows as the window laid them out for its screen; under them the
    // closing sentences, the countdown and the button; the panels end under
    // them.
    const rows::Layout& laid = f.Rows();
    const auto RowTop = [&laid](int n) { return laid.RowTop(n); };
    const int bottom = laid.bottomTop, panel = laid.panelHeight;
    // The host facts 16 apart; one on two lines moves the next down by its
    // second line, and the panel grows upward by what it then lacks.
    auto below = [](const ui::Label& caption, const ui::Label& fact) {
        return fact.Broken() ? fact.StatedPlace().height + 16 - caption.StatedPlace().height : 16;
    };
    const int u1 = 40, u3 = u1 + below(*f.lbl_UTitle1, *f.lbl_U1), u2 = u3 + below(*f.lbl_UTitle2, *f.lbl_U3);
    const int grow = std::max(0, u2 + std::max(f.lbl_U2->StatedPlace().height, f.lbl_UTitle3->StatedPlace().height) + 5 - 90);
    std::vector<Stated> places = {
        {"pnl_ToolBar", 0, 0, laid.ClientWidth(), 44}, {"img_About", 8, 6, 32, 32}, {"rtf_Name", 48, 10, 433, 24},
        {"img_Indicator", 624 + laid.ClientWidth() - 663, 6, 32, 32},
        {"pnl_Service", laid.MainWidth(), 44, laid.ServiceWidth(), panel}, {"pnl_Info", 1, 1, 198, 173 - grow},
        {"btn_Option", 4, 4, 189, 25},      {"gwh_Title2", 0, 32, 198, 36},   {"img_ITitle1", 8, 72, 16, 16},
        {"img_ITitle2", 8, 92, 16, 16},     {"img_ITitle3", 8, 112, 16, 16},  {"lbl_ITitle1", 32, 72, 0, 0},
        {"lbl_ITitle2", 32, 92, 0, 0},      {"lbl_ITitle3", 32, 112, 0, 0},   {"lbl_IHelp", 126, 128, 65, 13},
        {"pnl_User", 1, 174 - grow, 198, 90 + grow}, {"gwh_Title3", 0, 0, 198, 36}, {"lbl_UTitle1", 8, u1, 0, 0},
        {"lbl_UTitle2", 8, u3, 0, 0},       {"lbl_UTitle3", 8, u2, 0, 0},     {"lbl_U1", 104, u1, 0, 0},
        {"lbl_U3", 104, u3, 0, 0},          {"lbl_U2", 104, u2, 0, 0},        {"pnl_CopyRight", 1, 264, 198, 114},
        {"gwh_Title4", 0, 0, 198, 36},      {"lbl_A1", 8, 40, 0, 0},          {"lbl_A2", 104, 40, 0, 0},
        {"lbl_A3", 8, 56, 170, 30},         {"lbl_agURL", 4, 94, 0, 0},       {"lbl_agMail", 105, 94, 0, 0},
        {"pnl_Main", 0, 44, laid.MainWidth(), panel},      {"gwh_Title1", 1, 1, 461, 36},    {"btn_DelCSRCS", 344, bottom, 110, 25},
    };
    // Made hidden, each has its window (and its place) once first shown.
    if (f.rtf_Result->Handle()) places.push_back({"rtf_Result", 8, bottom, 329, 25});
    if (f.rtf_ResultFailed->Handle()) places.push_back({"rtf_ResultFailed", 8, bottom - 4, 329, 32});
    if (f.rtf_ResultRestart->Handle()) places.push_back({"rtf_ResultRestart", 8, bottom - 4, 329, 32});
    if (f.rtf_ResultNothing->Handle()) places.push_back({"rtf_ResultNothing", 8, bottom, 329, 25});
    if (f.rtf_Checking->Handle()) places.push_back({"rtf_Checking", 8, bottom, 329, 25});
    if (f.lbl_AutoExit->Handle()) places.push_back({"lbl_AutoExit", 8, f.lbl_AutoExit->Visible() ? bottom : bottom - 10, 329, 30});
    for (int n = 1; n <= TraceCount(); ++n) {
        const auto& row = f.Row(n);
        const std::string number = std::to_string(n);
        places.push_back({"img_Status" + number, 8, RowTop(n), 32, rows::kHeight});
        // A shown sentence sits at left 48 on its row, 400 wide; heights never change.
        const int height = quellix::texts::OfTrace(quellix::TraceAt(n)).tallOff ? rows::kTallHeight : rows::kHeight;
        if (row.rtf_StatusOff->Visible()) places.push_back({"rtf_StatusOff" + number, 48, RowTop(n), 400, height});
        if (row.rtf_StatusOn->Visible()) places.push_back({"rtf_StatusOn" + number, 48, RowTop(n), 400, rows::kHeight});
        if (row.rtf_StatusDel->Visible()) places.push_back({"rtf_StatusDel" + number, 48, RowTop(n), 400, rows::kHeight});
        if (row.rtf_StatusPending && row.rtf_StatusPending->Visible())
            places.push_back({"rtf_StatusPending" + number, 48, RowTop(n), 400, rows::kHeight});
    }
    return places;
}

std::vector<Stated> OptionsPlaces() {
    return {{"gwh_Title", 0, 0, 375, 36},        {"chk_LoadWindows", 16, 40, 353, 17},
            {"grb_Option1", 8, 56, 361, 62},     {"chk_AutoExit", 8, 12, 348, 17},
            {"lbl_TimeExit", 8, 32, 171, 13},    {"ted_TimeExit", 184, 32, 60, 20},
            {"lbl_OHelp", 6, 128, 135, 13},      {"btn_Ok", 216, 128, 75, 25},
            {"btn_Cancel", 296, 128, 75, 25}};
}

std::vector<Stated> DebugPlaces() {
    std::vector<Stated> places = {
        {"btn_Refresh", 8, 8, 175, 22},     {"lbl_Signatur", 8, 40, 0, 0},      {"mtd_Signatur", 8, 56, 145, 21},
        {"btn_Signatur", 159, 56, 23, 22},  {"Bevel1", 8, 88, 175, 2},          {"btn_KillTask", 8, 96, 145, 22},
        {"chk_KillTask", 168, 96, 16, 17},  {"btn_DeleteFile", 8, 128, 145, 22}, {"chk_DeleteFile", 168, 128, 16, 17}};
    // A button per registry trace, 32 apart from 160 down.
    int top = 160;
    for (const auto& value : quellix::testing::FixtureValues()) {
        places.push_back({"btn_RegEdit" + std::to_string(value.position), 8, top, 145, 22});
        top += 32;
    }
    return places;
}

// Those with a window: one made hidden has its window once first shown.
std::vector<ui::Control*> ControlsOf(const ui::Form& form) {
    std::vector<ui::Control*> controls;
    for (const auto& component : form.Components())
        if (auto* control = dynamic_cast<ui::Control*>(component.get()); control && control->Handle())
            controls.push_back(control);
    return controls;
}

// The window's place in its parent's client area, as the screen has it.
RECT InParent(const ui::Control& c) {
    RECT r;
    GetWindowRect(c.Handle(), &r);
    MapWindowPoints(nullptr, GetParent(c.Handle()), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Shown: the control and every control it sits in, short of the form.
bool Shown(const ui::Control& c) {
    for (const ui::Control* p = &c; p && p != &c.Owner(); p = p->Parent())
        if (!p->Visible()) return false;
    return true;
}

// The room a control's text needs and the room its box gives, in pixels.
struct Room {
    SIZE need, box;
};

SIZE Measure(HDC dc, HFONT font, const ui::Text& text, UINT flags, int width = 0) {
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, width, 0};
    ui::DrawTextT(dc, text, &r, DT_CALCRECT | DT_NOPREFIX | flags);
    SelectObject(dc, old);
    return {r.right - r.left, r.bottom - r.top};
}

std::optional<Room> TextRoom(ui::Control& c) {
    RECT client;
    GetClientRect(c.Handle(), &client);
    const SIZE box{client.right, client.bottom};
    // What is drawn: an access key's "&" is no character of its own.
    const ui::Text text{c.DrawsAccessKey() ? ui::WithoutAccessMarks(c.Caption().bytes) : c.Caption().bytes,
                        c.Caption().codePage};
    if (auto* rich = dynamic_cast<ui::RichLabel*>(&c)) return Room{rich->NeededSize(), box};
    if (text.bytes.empty()) return std::nullopt;
    HDC dc = GetDC(c.Handle());
    std::optional<Room> room;
    if (auto* label = dynamic_cast<ui::Label*>(&c)) {
        // A text on two lines breaks where the first line is full.
        const UINT lines = label->Broken() ? DT_WORDBREAK | DT_EDITCONTROL
                           : label->WordWrap() ? DT_WORDBREAK
                                               : DT_SINGLELINE;
        room = Room{Measure(dc, c.FontHandle(), text, lines, box.cx), box};
    } else if (auto* bar = dynamic_cast<ui::HeaderBar*>(&c)) {
        // The caption from its inset to the top of the etched line over the band.
        const SIZE t = Measure(dc, bar->CaptionFontHandle(), text, DT_SINGLELINE);
        room = Room{{c.Scaled(ui::HeaderBar::kCaptionLeft) + t.cx, c.Scaled(ui::HeaderBar::kCaptionTop) + t.cy},
                    {box.cx, box.cy - c.Scaled(ui::HeaderBar::kBandHeight) - 2}};
    } else if (dynamic_cast<ui::FlatButton*>(&c)) {
        const SIZE t = Measure(dc, c.FontHandle(), text, DT_SINGLELINE);
        room = Room{{t.cx + 2, t.cy + 2}, box};  // inside the border
    } else if (auto* speed = dynamic_cast<ui::SpeedButton*>(&c)) {
        const SIZE t = Measure(dc, c.FontHandle(), text, DT_SINGLELINE);
        const SIZE glyph = speed->GlyphSize();
        room = Room{{glyph.cx + (glyph.cx ? speed->Spacing() : 0) + t.cx, std::max(glyph.cy, t.cy)}, box};
    } else if (dynamic_cast<ui::CheckBox*>(&c)) {
        // The box and the gap before the text: 16 pixels at 96 dpi.
        const SIZE t = Measure(dc, c.FontHandle(), text, DT_SINGLELINE);
        room = Room{{c.Scaled(16) + t.cx, t.cy}, box};
    } else if (dynamic_cast<ui::MaskEdit*>(&c) || dynamic_cast<ui::SpinEdit*>(&c)) {
        const SIZE t = Measure(dc, c.FontHandle(), text, DT_SINGLELINE);
        const DWORD margins = static_cast<DWORD>(SendMessageW(c.Handle(), EM_GETMARGINS, 0, 0));
        room = Room{{t.cx + LOWORD(margins) + HIWORD(margins), t.cy}, box};
    }
    ReleaseDC(c.Handle(), dc);
    return room;
}

// A font stated in pixels at 96 dpi: at 96 exactly that; elsewhere scaled
// by the rule, or at most a tenth smaller where its text would not fit.
void ExpectFontHeight(HFONT handle, int stated, int dpi) {
    LOGFONTA font{};
    GetObjectA(handle, sizeof font, &font);
    const int scaled = ui::Scale(stated, dpi);
    if (dpi == 96) {
        EXPECT_EQ(font.lfHeight, stated) << "font";
    } else {
        EXPECT_LE(std::abs(font.lfHeight), std::abs(scaled)) << "font";
        EXPECT_GE(std::abs(font.lfHeight), std::abs(scaled) - std::max(std::abs(scaled) / 10, 1)) << "font";
    }
}

using Pair = std::pair<std::string, std::string>;

// The face a device context reports for a font selected into it: the
// stated one, not a handle made before the font guard or of another face.
std::string DrawnFace(const ui::Control& c, HFONT font) {
    HDC dc = GetDC(c.Handle());
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    SelectObject(dc, old);
    ReleaseDC(c.Handle(), dc);
    return face;
}

// Everything at one resolution; returns the pairs of shown siblings that overlap.
// A rich label narrows its blanks to fit its box, but never a blank to
// less than half its width in its run's font: two words would read as one.
void ExpectBlanksKeepHalfTheirWidth(ui::RichLabel& label, int dpi) {
    HDC dc = GetDC(label.Handle());
    for (const ui::RichLabel::Piece& piece : label.Layout()) {
        if (piece.text.find_first_not_of(' ') != std::string::npos) continue;
        const ui::Run& run = label.Runs()[piece.run];
        HGDIOBJ old = SelectObject(dc, ui::FontAt(label.RunLook(run), dpi));
        const int natural = ui::TextExtent(dc, ui::Text{piece.text}).cx;
        SelectObject(dc, old);
        EXPECT_GE(2 * (piece.box.right - piece.box.left), natural)
            << "a blank of " << piece.text.size() << " before piece " << piece.run + 1 << " of "
            << label.Runs().size();
    }
    ReleaseDC(label.Handle(), dc);
}

std::set<Pair> CheckLayout(ui::Form& form, const std::vector<Stated>& places, SIZE client, int dpi) {
    SCOPED_TRACE(testing::Message() << form.Name() << " at " << dpi << " dpi");
    EXPECT_EQ(form.Dpi(), dpi);
    RECT area;
    GetClientRect(form.Handle(), &area);
    EXPECT_EQ(area.right, ui::Scale(client.cx, dpi));
    EXPECT_EQ(area.bottom, ui::Scale(client.cy, dpi));

    std::set<Pair> overlaps;
    for (ui::Control* c : ControlsOf(form)) {
        SCOPED_TRACE(c->Name());
        const RECT r = InParent(*c);
        RECT parent;
        GetClientRect(GetParent(c->Handle()), &parent);
        // A panel that scrolls holds its whole column.
        if (auto* panel = dynamic_cast<ui::Panel*>(ui::Control::FromHandle(GetParent(c->Handle())));
            panel && panel->ContentHeight())
            parent.bottom = std::max<LONG>(parent.bottom, panel->Scaled(panel->ContentHeight()));
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= parent.right && r.bottom <= parent.bottom)
            << "at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom << " in " << parent.right << " x "
            << parent.bottom;

        ExpectFontHeight(c->FontHandle(), c->GetFont().height, dpi);
        // What it draws in, for any tool to measure.
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(c->Handle(), WM_GETFONT, 0, 0)), c->FontHandle());
        EXPECT_TRUE(ui::EqualIgnoringAsciiCase(DrawnFace(*c, c->FontHandle()), c->GetFont().face))
            << "drawn in " << DrawnFace(*c, c->FontHandle()) << ", stated " << c->GetFont().face;
        std::vector<ui::Font> faces{c->GetFont()};
        if (auto* bar = dynamic_cast<ui::HeaderBar*>(c)) {
            ExpectFontHeight(bar->CaptionFontHandle(), bar->CaptionFont().height, dpi);
            EXPECT_TRUE(ui::EqualIgnoringAsciiCase(DrawnFace(*c, bar->CaptionFontHandle()), bar->CaptionFont().face))
                << "caption drawn in " << DrawnFace(*c, bar->CaptionFontHandle());
            faces.push_back(bar->CaptionFont());
        }
        // Away from 96 dpi no text is drawn in the bitmap face, scaled.
        if (dpi != 96 || PrefixDpi() != 96)
            for (const ui::Font& f : faces) EXPECT_FALSE(ui::EqualIgnoringAsciiCase(f.face, "MS Sans Serif"));

        if (auto* picture = dynamic_cast<ui::Picture*>(c); picture && !picture->Empty()) {
            // In the drawing for this resolution, not stretched.
            EXPECT_EQ(picture->Width(), ui::DrawnSize(picture->StatedPlace().width, dpi));
            EXPECT_EQ(picture->Height(), ui::DrawnSize(picture->StatedPlace().height, dpi));
        }

        if (Shown(*c)) {
            if (const std::optional<Room> room = TextRoom(*c)) {
                EXPECT_TRUE(room->need.cx <= room->box.cx && room->need.cy <= room->box.cy)
                    << "the text needs " << room->need.cx << " x " << room->need.cy << ", its box is "
                    << room->box.cx << " x " << room->box.cy;
            }
            if (auto* rich = dynamic_cast<ui::RichLabel*>(c)) ExpectBlanksKeepHalfTheirWidth(*rich, dpi);
        }

        if (!c->Visible()) continue;
        for (ui::Control* other : c->Controls()) {
            if (!other->Visible()) continue;
            for (ui::Control* later : c->Controls()) {
                if (later == other || !later->Visible() || later->Name() < other->Name()) continue;
                RECT a = InParent(*other), b = InParent(*later), both;
                if (IntersectRect(&both, &a, &b)) overlaps.insert({other->Name(), later->Name()});
            }
        }
    }
    // The form's own children.
    std::vector<ui::Control*> top;
    for (ui::Control* c : form.Controls())
        if (c->Visible()) top.push_back(c);
    for (ui::Control* a : top)
        for (ui::Control* b : top) {
            if (a->Name() >= b->Name()) continue;
            RECT ra = InParent(*a), rb = InParent(*b), both;
            if (IntersectRect(&both, &ra, &rb)) overlaps.insert({a->Name(), b->Name()});
        }

    for (const Stated& s : places) {
        SCOPED_TRACE(s.name);
        auto* c = form.Find<ui::Control>(s.name);
        EXPECT_NE(c, nullptr);
        if (!c) continue;
        const RECT r = InParent(*c);
        // Each edge by the rule.
        EXPECT_EQ(r.left, ui::Scale(s.left, dpi));
        EXPECT_EQ(r.top, ui::Scale(s.top, dpi));
        if (s.width) EXPECT_EQ(r.right, ui::Scale(s.left + s.width, dpi));
        if (s.height) EXPECT_EQ(r.bottom, ui::Scale(s.top + s.height, dpi));
    }
    return overlaps;
}

std::map<std::string, int> PictureTags(const ui::Form& form) {
    std::map<std::string, int> tags;
    for (ui::Control* c : ControlsOf(form))
        if (auto* picture = dynamic_cast<ui::Picture*>(c)) tags[c->Name()] = picture->ImageTag();
    return tags;
}

// The message a move to a monitor of another resolution brings: the new
// resolution and a rectangle a little further on of the scaled size.
void MoveToMonitorAt(ui::Form& form, SIZE client, int dpi) {
    RECT window;
    GetWindowRect(form.Handle(), &window);
    RECT suggested{0, 0, ui::Scale(client.cx, dpi), ui::Scale(client.cy, dpi)};
    AdjustWindowRectEx(&suggested, static_cast<DWORD>(GetWindowLongA(form.Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(form.Handle(), GWL_EXSTYLE)));
    OffsetRect(&suggested, window.left + 10 - suggested.left, window.top + 20 - suggested.top);
    const std::map<std::string, int> tags = PictureTags(form);
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    GetWindowRect(form.Handle(), &window);
    EXPECT_EQ(window.left, suggested.left) << "at " << dpi << " dpi";
    EXPECT_EQ(window.top, suggested.top) << "at " << dpi << " dpi";
    EXPECT_EQ(PictureTags(form), tags) << "the pictures at " << dpi << " dpi";
    // The title bar's icon in its image for the resolution.
    HICON icon = reinterpret_cast<HICON>(SendMessageW(form.Handle(), WM_GETICON, ICON_SMALL, 0));
    ICONINFO info{};
    ASSERT_TRUE(icon && GetIconInfo(icon, &info)) << "no small icon at " << dpi << " dpi";
    BITMAP image{};
    GetObjectA(info.hbmColor, sizeof image, &image);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(image.bmWidth, ui::DrawnSize(16, dpi)) << "the small icon at " << dpi << " dpi";
}

// A window no taller than the work area of its monitor.
void ExpectFitsTheWorkArea(const ui::Form& form) {
    RECT window;
    GetWindowRect(form.Handle(), &window);
    const RECT area = form.WorkArea();
    EXPECT_LE(window.bottom - window.top, area.bottom - area.top) << "at " << form.Dpi() << " dpi";
}

// The form as made at the prefix's resolution, then moved to each of the
// others and back; overlaps anywhere only where there are some at 96. The
// client size is the one stated at 96 dpi for the resolution it is at.
void CheckAtEveryResolution(ui::Form& form, const std::function<std::vector<Stated>()>& places,
                            const std::function<SIZE()>& client) {
    const int start = PrefixDpi();
    std::map<int, std::set<Pair>> overlaps;
    overlaps[start] = CheckLayout(form, places(), client(), start);
    for (int dpi : kResolutions) {
        if (dpi == start) continue;
        MoveToMonitorAt(form, client(), dpi);
        overlaps[dpi] = CheckLayout(form, places(), client(), dpi);
    }
    MoveToMonitorAt(form, client(), start);
    EXPECT_EQ(CheckLayout(form, places(), client(), start), overlaps[start]);
    ASSERT_EQ(overlaps.count(96), 1u);
    for (const auto& [dpi, pairs] : overlaps)
        for (const Pair& pair : pairs)
            EXPECT_EQ(overlaps[96].count(pair), 1u)
                << pair.first << " and " << pair.second << " overlap at " << dpi << " dpi, not at 96";
}

// The main window over a scripted probe, with host facts as long as they
// come: the widest address and a user name of some length.
class Layout : public quellix::testing::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The prefix's LogPixels took: the system answers with it.
        if (const char* asked = std::getenv("QUELLIX_LOGPIXELS")) ASSERT_EQ(PrefixDpi(), std::atoi(asked));
    }
    void TearDown() override {
        EXPECT_TRUE(boxes.empty()) << boxes.front().text;
        MainWindowTest::TearDown();
    }

    quellix::Tfrm_Main& OpenMain(bool restartOffered = false, std::string computer = "PC-BUH-02",
                                 std::string user = "Administrator") {
        quellix::MainServices services = Services();
        services.computerName = [computer] { return computer; };
        services.userName = [user] { return user; };
        services.localAddress = [] { return std::string("192.168.100.200"); };
        if (restartOffered) {
            services.runsWithoutAdministratorRights = [] { return true; };
            services.startAsAdministrator = [](const std::string&, HWND) { return false; };
        }
        return Open(std::move(services));
    }
    // What the removal leaves found when the process cannot be ended and
    // the file not wiped.
    void InfectBeyondRemoval() {
        probe.Infect();
        probe.killResult = 0;
        probe.wipeResult = false;
    }
    // At every resolution the window lies in the work area of its monitor,
    // in the places its rows take there.
    void CheckMain() {
        CheckAtEveryResolution(
            *form,
            [this] {
                ExpectFitsTheWorkArea(*form);
                return MainPlaces(*form);
            },
            [this] { return SIZE{form->Rows().ClientWidth(), form->Rows().ClientHeight()}; });
    }
};

TEST_F(Layout, MainWindowClean) {
    OpenMain();
    ASSERT_TRUE(form->Row(1).rtf_StatusOff->Visible());
    CheckMain();
}

TEST_F(Layout, MainWindowInfected) {
    probe.Infect();
    OpenMain();
    ASSERT_TRUE(form->Row(TraceCount()).rtf_StatusOn->Visible());
    CheckMain();
}

TEST_F(Layout, MainWindowAfterTheRemoval) {
    probe.Infect();
    OpenMain();
    form->RemoveTraces();
    ASSERT_TRUE(form->rtf_Result->Visible());
    ASSERT_TRUE(form->Row(TraceCount()).rtf_StatusDel->Visible());
    CheckMain();
}

// Each form of the failure sentence: with the rights; without them, the
// advice a link that starts the program again as administrator; a value
// written back, the longest.
TEST_F(Layout, MainWindowAfterAFailedRemoval) {
    struct Case {
        const char* what;
        bool offered, writtenBack;
    } cases[] = {
        {"with the rights", false, false},
        {"restart as administrator offered", true, false},
        {"another program restores them", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe = quellix::testing::FakeProbe{};
        InfectBeyondRemoval();
        if (c.writtenBack) probe.writtenBack.insert("cftm@SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
        OpenMain(c.offered);
        form->RemoveTraces();
        ASSERT_TRUE(form->rtf_ResultFailed->Visible());
        CheckMain();
        form.reset();
    }
}

// The rows' rule for a screen, with the number of rows as its parameter: a
// window of the main window's frame fits each work area at the prefix's
// resolution; where the rows fit 40 apart nothing moves; they come no closer
// than a sentence's two lines, the last one's three lines clear of the
// closing sentence; and only then the panel scrolls.
TEST_F(Layout, TheRowsFitTheWorkAreaForAnyNumberOfRows) {
    namespace rows = quellix::main_rows;
    OpenMain();
    RECT window, client;
    GetWindowRect(form->Handle(), &window);
    GetClientRect(form->Handle(), &client);
    const int frame = (window.bottom - window.top) - client.bottom, dpi = PrefixDpi();
    for (int count : {1, 7, 8, 12, 40}) {
        for (int area : {1200, 768, 720, 600}) {
            SCOPED_TRACE(testing::Message() << count << " rows in " << area << " pixels at " << dpi << " dpi");
            const rows::Layout laid = rows::Fitted(count, dpi, area - frame, 8);
            EXPECT_LE(ui::Scale(laid.ClientHeight(), dpi) + frame, area);
            EXPECT_GE(laid.step, rows::kHeight);
            EXPECT_LE(laid.step, rows::kStep);
            EXPECT_GE(laid.bottomTop, laid.RowTop(count) + rows::kTallHeight);
            if (ui::Scale(rows::ClientHeight(count), dpi) + frame <= area) {
                EXPECT_EQ(laid.step, rows::kStep);
                EXPECT_EQ(laid.ClientHeight(), rows::ClientHeight(count));
                EXPECT_EQ(laid.ClientWidth(), 663);
            }
            if (laid.Scrolls()) {
                EXPECT_EQ(laid.step, rows::kHeight);
                EXPECT_EQ(laid.MainWidth(), 463 + 8);
            }
        }
    }
    // A newcomer's eighth trace on a 1280 x 720 screen at 144 dpi: the rows
    // come closer and nothing scrolls.
    if (dpi == 144) {
        const rows::Layout laid = rows::Fitted(8, 144, 720 - frame, 8);
        EXPECT_LE(ui::Scale(laid.ClientHeight(), 144) + frame, 720);
        EXPECT_LT(laid.step, rows::kStep);
        EXPECT_FALSE(laid.Scrolls());
        EXPECT_FALSE(laid.ServiceScrolls());
    }
}

// The process and its file left for the restart: both rows' sentences and
// the restart sentence with its link.
TEST_F(Layout, MainWindowWithTracesLeftForTheRestart) {
    probe.Infect();
    probe.killResult = 0;
    probe.wipeResult = false;
    probe.restartResult = true;
    OpenMain();
    form->RemoveTraces();
    ASSERT_TRUE(form->rtf_ResultRestart->Visible());
    ASSERT_TRUE(form->Row(quellix::kProcessTrace).rtf_StatusPending->Visible());
    ASSERT_TRUE(form->Row(quellix::kFileTrace).rtf_StatusPending->Visible());
    CheckMain();
}

TEST_F(Layout, MainWindowCountingDown) {
    autoExit = true;
    exitTime = 600;
    OpenMain();
    form->Timer3Timer();  // the longest text it shows: three digits
    ASSERT_TRUE(form->lbl_AutoExit->Visible());
    CheckMain();
}

// A new Windows 10 PC's name (DESKTOP- and seven characters, 15 in all) and
// a user name as long as an account's may be (20): whole inside their panel
// at every resolution, read whole by a screen reader.
TEST_F(Layout, MainWindowWithTheLongestNames) {
    OpenMain(false, "DESKTOP-7QK2M9X", "Administrator.Backup");
    EXPECT_EQ(form->lbl_U1->AccessibleName().bytes, "DESKTOP-7QK2M9X");
    EXPECT_EQ(form->lbl_U2->AccessibleName().bytes, "Administrator.Backup");
    CheckMain();
}

// Every button, check box and field label with a caption has an access key,
// and no two of a window share the key that presses them (a Russian letter
// and the Latin one on the same key would).
void ExpectAccessKeysApart(const ui::Form& form) {
    SCOPED_TRACE(form.Name());
    std::map<WPARAM, std::string> taken;
    for (ui::Control* c : ControlsOf(form)) {
        if (!c->DrawsAccessKey() || c->Caption().bytes.empty()) continue;
        const WPARAM key = ui::KeyOfLetter(ui::AccessLetter(c->Caption().bytes));
        EXPECT_NE(key, 0u) << c->Name() << " has no access key";
        const auto [at, fresh] = taken.emplace(key, c->Name());
        EXPECT_TRUE(fresh) << c->Name() << " and " << at->second << " share their key";
    }
    EXPECT_FALSE(taken.empty());
}

TEST_F(Layout, EveryAccessKeyOfAWindowHasAKeyOfItsOwn) {
    OpenMain();
    ExpectAccessKeysApart(*form);
    auto dialog = ui::Form::New<quellix::Tfrm_Options>(quellix::SettingsPlace{.iniPath = "C:\\no such folder\\Quellix.ini"});
    ExpectAccessKeysApart(*dialog);
    auto window = ui::Form::New<quellix::Tfrm_Debug>(form->Signature(), [](const std::string&) {});
    ExpectAccessKeysApart(*window);
}

TEST_F(Layout, OptionsDialog) {
    auto dialog = ui::Form::New<quellix::Tfrm_Options>(quellix::SettingsPlace{.iniPath = "C:\\no such folder\\Quellix.ini"});
    CheckAtEveryResolution(*dialog, [] { return OptionsPlaces(); }, [] { return SIZE{375, 160}; });
}

TEST_F(Layout, ManualRemovalWindow) {
    probe.Infect();
    OpenMain();
    auto window = ui::Form::New<quellix::Tfrm_Debug>(form->Signature(), [](const std::string&) {});
    CheckAtEveryResolution(*window, [] { return DebugPlaces(); }, [] { return SIZE{191, 423}; });
}

}  // namespace
