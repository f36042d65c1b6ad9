#include "Main.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "Accessible.h"
#include "Application.h"
#include "ArtIds.h"
#include "Debug.h"
#include "Error.h"
#include "HelpTopics.h"
#include "Look.h"
#include "MainRows.h"
#include "Options.h"
#include "Signature.h"
#include "Texts.h"
#include "Traces.h"
#include "Verdict.h"
#include "Wait.h"

namespace quellix {

namespace {

using ui::CreateArgs;

// Tells whoever records removals of one, however it ends: one that stopped
// with an error left the stored signature as it was.
struct RemovalRecord {
    const std::function<void(const std::string&, const std::string&)>& done;
    std::string before;
    const Tfrm_Main* form;
    ~RemovalRecord() {
        if (done) done(before, form->StoredSignature());
    }
};

using look::kBoldFont;
using look::kFormFont;
using look::kWhite;

// The seconds left at which the countdown is spoken again after its first line.
constexpr int32_t kCountdownSpokenAt[] = {10, 3};

// The rows' places, which the tests take from the same rule.
constexpr int kRowHeight = main_rows::kHeight;
constexpr int kTallRowHeight = main_rows::kTallHeight;
constexpr int kToolBarHeight = main_rows::kToolBarHeight;
// The user panel: its rows 16 apart from 40 down, the facts from 104 to two
// pixels before its edge, 5 pixels under the last row.
constexpr int kFactRoom = 198 - 104 - 2;
constexpr int kUserRowsTop = 40;
constexpr int kUserRowStep = 16;
constexpr int kUserPanelTop = 174;
constexpr int kUserPanelHeight = 90;
constexpr int kInfoPanelHeight = 173;
// Where a row's shown sentence lies: left 48, width 400.
constexpr int kRowLabelLeft = 48;
constexpr int kRowLabelWidth = 400;

// The picture of iml_Status that shows each verdict.
int VerdictPicture(Verdict verdict) {
    switch (verdict) {
    case Verdict::Infected:
        return 3;  // the red ball
    case Verdict::Remnants:
        return 4;  // the blue ball
    case Verdict::Clean:
        return 5;  // the green ball
    }
    return 5;
}

// The conversion of a signature position: the ten ASCII digits only.
int StrToInt(const std::string& text) {
    if (text.empty()) Raise(errors::kNotValidInteger, text);
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') Raise(errors::kNotValidInteger, text);
        value = value * 10 + (c - '0');
    }
    return value;
}

using texts::StatusPictureName;

std::string Call(const std::function<std::string()>& f) { return f ? f() : std::string(); }

}  // namespace

Tfrm_Main::Tfrm_Main(HostProbe& probe, MainServices services)
    : Form(ui::FormArgs{.className = "Tfrm_Main",
                        .name = "frm_Main",
                        .caption = texts::kProgramName,
                        .clientWidth = main_rows::kMainWidth + main_rows::kServiceWidth,
                        .clientHeight = main_rows::ClientHeight(kTraceCount),
                        .minimizeBox = true,
                        .position = ui::FormPosition::DesktopCenter,
                        .color = ui::SysColor(COLOR_BTNFACE),
                        .font = kFormFont}),
      probe_(probe),
      services_(std::move(services)) {
    CreateToolBar();
    CreateServicePanel();
    CreateMainPanel();
    CreateNonVisual();
    // Tab goes in reading order: down the results (each found sentence opens
    // its help, the failure sentence's link starts the program again) to the
    // removal button, then down the service column.
    // The result sentences take the focus too: a removal sends it there, so
    // that a reader speaks the result.
    std::vector<ui::Control*> tabOrder;
    for (const ResultRow& row : rows_) tabOrder.push_back(row.rtf_StatusOn);
    tabOrder.insert(tabOrder.end(), {rtf_Result, rtf_ResultFailed, rtf_ResultRestart, rtf_ResultNothing,
                                     btn_DelCSRCS, btn_Option, lbl_IHelp, lbl_agURL, lbl_agMail});
    SetTabOrder(std::move(tabOrder));
    // A screen reader walks the window as Tab goes, with the texts and
    // pictures in between: the title bar, the results row by row (each
    // picture before its sentence), then the right column.
    std::vector<ui::Control*> reading = {pnl_ToolBar, img_About, rtf_Name, img_Indicator, pnl_Main, gwh_Title1};
    for (const ResultRow& row : rows_) {
        reading.insert(reading.end(), {row.img_Status, row.rtf_StatusOff, row.rtf_StatusOn, row.rtf_StatusDel});
        if (row.rtf_StatusPending) reading.push_back(row.rtf_StatusPending);
    }
    reading.insert(reading.end(),
                   {rtf_Result, rtf_ResultFailed, rtf_ResultRestart, rtf_Checking, rtf_ResultNothing, lbl_AutoExit,
                    btn_DelCSRCS, pnl_Service, pnl_Info, btn_Option,
                    gwh_Title2, img_ITitle1, lbl_ITitle1, img_ITitle2, lbl_ITitle2, img_ITitle3, lbl_ITitle3, lbl_IHelp,
                    pnl_User, gwh_Title3, lbl_UTitle1, lbl_U1, lbl_UTitle2, lbl_U3, lbl_UTitle3, lbl_U2, pnl_CopyRight,
                    gwh_Title4, lbl_A1, lbl_A2, lbl_A3, lbl_agURL, lbl_agMail});
    SetReadingOrder(reading);
    // To a screen reader each panel is named by its heading, and the program
    // picture's tooltip is the signature.
    pnl_ToolBar->SetAccessibleName(rtf_Name->PlainText());
    pnl_Service->SetAccessibleName(texts::ServiceColumnName());
    pnl_Info->SetAccessibleName(texts::kLegendHeader);
    pnl_User->SetAccessibleName(texts::kUserHeader);
    pnl_CopyRight->SetAccessibleName(texts::kAboutHeader);
    pnl_Main->SetAccessibleName(texts::kResultsHeader);
    img_About->SetDescriptionLead(texts::kSignatureDescriptionLead);
    // Esc stops the countdown, and does nothing else here.
    SetCancelAction([this] { StopCountdown(); });
    LayOutForDpi(Dpi());
}

// The window fits the work area of its monitor: the rows closer, down to a
// sentence's height, then the main panel scrolls. Where the natural layout
// fits nothing moves.
void Tfrm_Main::LayOutForDpi(int dpi) {
    // A scroll bar's width at 96 dpi, rounded up.
    const int bar = (GetSystemMetrics(SM_CXVSCROLL) * ui::kBaseDpi + dpi - 1) / dpi;
    const main_rows::Layout fitted = main_rows::Fitted(kTraceCount, dpi, ClientRoom(), bar);
    if (fitted.step == layout_.step && fitted.panelHeight == layout_.panelHeight &&
        fitted.ClientWidth() == layout_.ClientWidth())
        return;
    const int shift = fitted.bottomTop - layout_.bottomTop;
    layout_ = fitted;
    for (int n = 1; n <= kTraceCount; ++n) {
        const ResultRow& row = Row(n);
        for (ui::Control* c : std::initializer_list<ui::Control*>{row.img_Status, row.rtf_StatusOff, row.rtf_StatusOn,
                                                                  row.rtf_StatusDel, row.rtf_StatusPending})
            if (c) c->SetTop(layout_.RowTop(n));
    }
    for (ui::Control* c : std::initializer_list<ui::Control*>{rtf_Result, rtf_ResultFailed, rtf_ResultRestart,
                                                              rtf_Checking, rtf_ResultNothing, lbl_AutoExit,
                                                              btn_DelCSRCS})
        c->SetTop(c->StatedPlace().top + shift);
    // Wider by a scroll bar where one shows; the verdict picture keeps to the right end.
    const int wider = layout_.ClientWidth() - pnl_ToolBar->StatedPlace().width;
    pnl_ToolBar->SetBounds(0, 0, layout_.ClientWidth(), kToolBarHeight);
    const ui::Place& indicator = img_Indicator->StatedPlace();
    img_Indicator->SetBounds(indicator.left + wider, indicator.top, indicator.width, indicator.height);
    pnl_Main->SetBounds(0, kToolBarHeight, layout_.MainWidth(), layout_.panelHeight);
    pnl_Service->SetBounds(layout_.MainWidth(), kToolBarHeight, layout_.ServiceWidth(), layout_.panelHeight);
    pnl_Main->SetContentHeight(layout_.Scrolls() ? layout_.contentHeight : 0);
    pnl_Service->SetContentHeight(layout_.ServiceScrolls() ? main_rows::kServiceHeight : 0);
    SetClientSize(layout_.ClientWidth(), layout_.ClientHeight());
}

Tfrm_Main::~Tfrm_Main() = default;

void Tfrm_Main::CreateToolBar() {
    pnl_ToolBar = Add<ui::Panel>(CreateArgs{.name = "pnl_ToolBar", .left = 0, .top = 0, .width = 663,
                                            .height = kToolBarHeight,
                                            .color = kWhite});
    img_About = Add<ui::Picture>(CreateArgs{.parent = pnl_ToolBar, .name = "img_About", .left = 8, .top = 6,
                                            .width = 32, .height = 32, .showHint = true});
    img_About->LoadIconResource("MAINICON", 32);
    img_About->SetAccessibleName(Caption().bytes);
    // A scan that finds a trace (the manual window's search) stops the
    // countdown, which a clean start began: the program must not close
    // itself with the worm there.
    signature_.emplace(
        *img_About, probe_, [this](const std::string& signature) { ShowSignature(signature); },
        [this](const std::string& signature) {
            if (AnyFound(signature)) StopCountdown();
        });
    // A trace left for the restart, by a removal or the manual window's file
    // step: the program starts once more at the next logon to show what the
    // restart left.
    signature_->SetOnStored([this](const std::string& signature) {
        if (AnyPending(signature) && services_.startOnceAtNextLogon) services_.startOnceAtNextLogon();
    });
    rtf_Name = Add<ui::RichLabel>(
        CreateArgs{.parent = pnl_ToolBar, .name = "rtf_Name", .left = 48, .top = 10, .width = 433, .height = 24},
        ui::RichLabelOptions{.runs = texts::TitleRuns(), .points = 12});
    img_Indicator = Add<ui::Picture>(CreateArgs{.parent = pnl_ToolBar, .name = "img_Indicator", .left = 624,
                                                .top = 6, .width = 32, .height = 32,
                                                .onMouseUp = [this](const ui::MouseEvent& e) {
                                                    img_IndicatorMouseUp(e);
                                                }});
    const int clean = VerdictPicture(Verdict::Clean);
    if (img_Indicator->LoadBitmapResource(IDB_STATUS0 + clean)) img_Indicator->SetImageTag(clean);
    img_Indicator->SetAccessibleName(StatusPictureName(clean));
}

void Tfrm_Main::CreateServicePanel() {
    pnl_Service = Add<ui::Panel>(CreateArgs{.name = "pnl_Service", .left = 463, .top = kToolBarHeight, .width = 200,
                                            .height = layout_.panelHeight, .color = kWhite});
    const ui::PanelOptions noBevel{.bevel = false};

    pnl_Info = Add<ui::Panel>(CreateArgs{.parent = pnl_Service, .name = "pnl_Info", .left = 1, .top = 1,
                                         .width = 198, .height = kInfoPanelHeight, .color = kWhite}, noBevel);
    btn_Option = Add<ui::FlatButton>(CreateArgs{.parent = pnl_Info, .name = "btn_Option", .left = 4, .top = 4,
                                                .width = 189, .height = 25, .text = texts::kOptionsButton,
                                                .font = kBoldFont, .onClick = [this] { btn_OptionClick(); }},
                                     look::kDialogButton);
    gwh_Title2 = Add<ui::HeaderBar>(CreateArgs{.parent = pnl_Info, .name = "gwh_Title2", .left = 0, .top = 32,
                                               .width = 198, .height = 36, .text = texts::kLegendHeader});
    img_ITitle1 = Add<ui::Picture>(CreateArgs{.parent = pnl_Info, .name = "img_ITitle1", .left = 8, .top = 72,
                                              .width = 16, .height = 16});
    img_ITitle2 = Add<ui::Picture>(CreateArgs{.parent = pnl_Info, .name = "img_ITitle2", .left = 8, .top = 92,
                                              .width = 16, .height = 16});
    img_ITitle3 = Add<ui::Picture>(CreateArgs{.parent = pnl_Info, .name = "img_ITitle3", .left = 8, .top = 112,
                                              .width = 16, .height = 16});
    img_ITitle1->LoadBitmapResource(IDB_LEGEND_RED);
    img_ITitle2->LoadBitmapResource(IDB_LEGEND_BLUE);
    img_ITitle3->LoadBitmapResource(IDB_LEGEND_GREEN);
    lbl_ITitle1 = Add<ui::Label>(CreateArgs{.parent = pnl_Info, .name = "lbl_ITitle1", .left = 32, .top = 72});
    lbl_ITitle2 = Add<ui::Label>(CreateArgs{.parent = pnl_Info, .name = "lbl_ITitle2", .left = 32, .top = 92});
    lbl_ITitle3 = Add<ui::Label>(CreateArgs{.parent = pnl_Info, .name = "lbl_ITitle3", .left = 32, .top = 112});
    lbl_IHelp = Add<ui::Label>(CreateArgs{.parent = pnl_Info, .name = "lbl_IHelp", .left = 126, .top = 128,
                                          .width = 65, .height = 13, .text = texts::kLegendHelp,
                                          .font = look::kLinkFont,
                                          .cursor = ui::Cursor::Hand, .onClick = [this] { lbl_IHelpClick(); }},
                               ui::LabelOptions{.autoSize = false});

    pnl_User = Add<ui::Panel>(CreateArgs{.parent = pnl_Service, .name = "pnl_User", .left = 1, .top = kUserPanelTop,
                                         .width = 198, .height = kUserPanelHeight, .color = kWhite}, noBevel);
    gwh_Title3 = Add<ui::HeaderBar>(CreateArgs{.parent = pnl_User, .name = "gwh_Title3", .left = 0, .top = 0,
                                               .width = 198, .height = 36, .text = texts::kUserHeader});
    lbl_UTitle1 = Add<ui::Label>(CreateArgs{.parent = pnl_User, .name = "lbl_UTitle1", .left = 8, .top = 40,
                                            .text = texts::kComputerNameCaption});
    lbl_UTitle2 = Add<ui::Label>(CreateArgs{.parent = pnl_User, .name = "lbl_UTitle2", .left = 8, .top = 56,
                                            .text = texts::kAddressCaption});
    lbl_UTitle3 = Add<ui::Label>(CreateArgs{.parent = pnl_User, .name = "lbl_UTitle3", .left = 8, .top = 72,
                                            .text = texts::kUserCaption});
    // The facts up to the panel's edge: a long name (15 characters of a
    // computer, 20 of a user) is drawn smaller or takes a second line.
    const ui::LabelOptions fact{.room = kFactRoom};
    lbl_U1 = Add<ui::Label>(CreateArgs{.parent = pnl_User, .name = "lbl_U1", .left = 104, .top = 40, .font = kBoldFont},
                            fact);
    lbl_U3 = Add<ui::Label>(CreateArgs{.parent = pnl_User, .name = "lbl_U3", .left = 104, .top = 56, .font = kBoldFont},
                            fact);
    lbl_U2 = Add<ui::Label>(CreateArgs{.parent = pnl_User, .name = "lbl_U2", .left = 104, .top = 72, .font = kBoldFont},
                            fact);

    pnl_CopyRight = Add<ui::Panel>(CreateArgs{.parent = pnl_Service, .name = "pnl_CopyRight", .left = 1, .top = 264,
                                              .width = 198, .height = 114, .color = kWhite}, noBevel);
    gwh_Title4 = Add<ui::HeaderBar>(CreateArgs{.parent = pnl_CopyRight, .name = "gwh_Title4", .left = 0, .top = 0,
                                               .width = 198, .height = 36, .text = texts::kAboutHeader});
    lbl_A1 = Add<ui::Label>(CreateArgs{.parent = pnl_CopyRight, .name = "lbl_A1", .left = 8, .top = 40,
                                       .font = kBoldFont});
    lbl_A2 = Add<ui::Label>(CreateArgs{.parent = pnl_CopyRight, .name = "lbl_A2", .left = 104, .top = 40,
                                       .font = kBoldFont});
    lbl_A3 = Add<ui::Label>(CreateArgs{.parent = pnl_CopyRight, .name = "lbl_A3", .left = 8, .top = 56, .width = 170,
                                       .height = 30},
                            ui::LabelOptions{.autoSize = false, .wordWrap = true});
    lbl_agURL = Add<ui::LinkLabel>(CreateArgs{.parent = pnl_CopyRight, .name = "lbl_agURL", .left = 4, .top = 94,
                                              .text = texts::kWebSite});
    lbl_agMail = Add<ui::LinkLabel>(CreateArgs{.parent = pnl_CopyRight, .name = "lbl_agMail", .left = 105, .top = 94,
                                               .text = texts::kMailAddress});
}

void Tfrm_Main::CreateMainPanel() {
    pnl_Main = Add<ui::Panel>(CreateArgs{.name = "pnl_Main", .left = 0, .top = kToolBarHeight, .width = 463,
                                         .height = layout_.panelHeight, .color = kWhite});
    gwh_Title1 = Add<ui::HeaderBar>(CreateArgs{.parent = pnl_Main, .name = "gwh_Title1", .left = 1, .top = 1,
                                               .width = 461, .height = 36,
                                               .text = texts::kResultsHeader},
                                    ui::HeaderBarOptions{.gradientTo = kWhite});
    // Each kind of row component in turn, rows in signature order.
    rows_.resize(kTraceCount);
    for (int n = 1; n <= kTraceCount; ++n) {
        rows_[n - 1].img_Status = Add<ui::Picture>(CreateArgs{.parent = pnl_Main,
                                                              .name = "img_Status" + std::to_string(n), .left = 8,
                                                              .top = layout_.RowTop(n), .width = 32, .height = kRowHeight});
    }
    for (int n = 1; n <= kTraceCount; ++n) {
        rows_[n - 1].rtf_StatusOff = Add<ui::RichLabel>(
            CreateArgs{.parent = pnl_Main, .name = "rtf_StatusOff" + std::to_string(n), .left = 48, .top = layout_.RowTop(n),
                       .width = 100, .height = texts::OfTrace(TraceAt(n)).tallOff ? kTallRowHeight : kRowHeight,
                       .visible = false},
            ui::RichLabelOptions{.runs = texts::OfTrace(TraceAt(n)).off});
    }
    for (int n = 1; n <= kTraceCount; ++n) {
        rows_[n - 1].rtf_StatusOn = Add<ui::RichLabel>(
            CreateArgs{.parent = pnl_Main, .name = "rtf_StatusOn" + std::to_string(n), .left = 152, .top = layout_.RowTop(n),
                       .width = 100, .height = kRowHeight, .visible = false, .cursor = ui::Cursor::Hand,
                       .onClick = [this, n] { rtf_StatusOnClick(n); }},
            ui::RichLabelOptions{.runs = texts::OfTrace(TraceAt(n)).on});
    }
    for (int n = 1; n <= kTraceCount; ++n) {
        rows_[n - 1].rtf_StatusDel = Add<ui::RichLabel>(
            CreateArgs{.parent = pnl_Main, .name = "rtf_StatusDel" + std::to_string(n), .left = 272, .top = layout_.RowTop(n),
                       .width = 100, .height = kRowHeight, .visible = false},
            ui::RichLabelOptions{.runs = texts::OfTrace(TraceAt(n)).del});
    }
    // Only the process and the file can be left for the restart.
    for (int n = 1; n <= kTraceCount; ++n) {
        const std::vector<ui::Run>& pending = texts::OfTrace(TraceAt(n)).pending;
        rows_[n - 1].rtf_StatusPending =
            pending.empty()
                ? nullptr
                : Add<ui::RichLabel>(CreateArgs{.parent = pnl_Main, .name = "rtf_StatusPending" + std::to_string(n),
                                                .left = 48, .top = layout_.RowTop(n), .width = kRowLabelWidth,
                                                .height = kRowHeight, .visible = false},
                                     ui::RichLabelOptions{.runs = pending});
    }
    rtf_Result = Add<ui::RichLabel>(
        CreateArgs{.parent = pnl_Main, .name = "rtf_Result", .left = 8, .top = layout_.bottomTop, .width = 329,
                   .height = 25, .visible = false},
        ui::RichLabelOptions{.runs = texts::ResultRuns()});
    // In the same place when a found trace is left after the run; two lines
    // high. Without the administrator's rights it advises the start as
    // administrator, and its words "as administrator" are a link that starts
    // the program again with them.
    withoutRights_ = services_.runsWithoutAdministratorRights && services_.runsWithoutAdministratorRights();
    rtf_ResultFailed = Add<ui::RichLabel>(
        CreateArgs{.parent = pnl_Main, .name = "rtf_ResultFailed", .left = 8, .top = layout_.bottomTop - 4, .width = 329,
                   .height = 32, .visible = false},
        ui::RichLabelOptions{.runs = FailureRuns(withoutRights_ ? texts::FailureCause::WithoutRights
                                                                : texts::FailureCause::Other)});
    // The same place again: what waits for the restart, with the link that
    // restarts Windows; the check after the steps; nothing to remove.
    rtf_ResultRestart = Add<ui::RichLabel>(
        CreateArgs{.parent = pnl_Main, .name = "rtf_ResultRestart", .left = 8, .top = layout_.bottomTop - 4, .width = 329,
                   .height = 32, .visible = false},
        ui::RichLabelOptions{.runs = texts::ResultRestartRuns([this] { rtf_ResultRestartLinkClick(); })});
    rtf_Checking = Add<ui::RichLabel>(CreateArgs{.parent = pnl_Main, .name = "rtf_Checking", .left = 8,
                                                 .top = layout_.bottomTop, .width = 329, .height = 25, .visible = false},
                                      ui::RichLabelOptions{.runs = texts::CheckingRuns()});
    rtf_ResultNothing = Add<ui::RichLabel>(CreateArgs{.parent = pnl_Main, .name = "rtf_ResultNothing", .left = 8,
                                                      .top = layout_.bottomTop, .width = 329, .height = 25,
                                                      .visible = false},
                                           ui::RichLabelOptions{.runs = texts::NothingToRemoveRuns()});
    // Two lines beside the removal button: the sentence that says how to
    // stop the countdown is too long for one.
    lbl_AutoExit = Add<ui::Label>(CreateArgs{.parent = pnl_Main, .name = "lbl_AutoExit", .left = 8,
                                             .top = layout_.bottomTop - 10, .width = 329, .height = 30,
                                             .text = "lbl_AutoExit", .visible = false,
                                             .font = ui::Font{"Arial", -12, true, false, false, look::kNavy}},
                                  ui::LabelOptions{.autoSize = false, .wordWrap = true});
    btn_DelCSRCS = Add<ui::FlatButton>(CreateArgs{.parent = pnl_Main, .name = "btn_DelCSRCS", .left = 344,
                                                  .top = layout_.bottomTop, .width = 110, .height = 25,
                                                  .text = texts::kRemoveButton,
                                                  .font = kBoldFont, .onClick = [this] { btn_DelCSRCSClick(); }},
                                       look::kDialogButton);
}

void Tfrm_Main::CreateNonVisual() {
    glSingleInstance = Add<ui::SingleInstance>("glSingleInstance",
                                                ui::SingleInstanceOptions{.onRefused = services_.onSecondCopy});
    glSmallFontsDefence = Add<ui::FontGuard>("glSmallFontsDefence");
    iml_Status = Add<ui::ImageList>("iml_Status", ui::ImageListOptions{.width = 32, .height = 32});
    for (int id = IDB_STATUS0; id <= IDB_STATUS5; ++id) iml_Status->AddBitmapResource(id);
    Timer1 = Add<ui::Timer>("Timer1", ui::TimerOptions{.interval = 500, .enabled = false,
                                                      .onTimer = [this] { Timer1Timer(); }});
    Timer2 = Add<ui::Timer>("Timer2", ui::TimerOptions{.enabled = false, .onTimer = [this] { Timer2Timer(); }});
    Timer3 = Add<ui::Timer>("Timer3", ui::TimerOptions{.interval = 1000, .enabled = false,
                                                      .onTimer = [this] { Timer3Timer(); }});
}

// ---------------------------------------------------------------- start-up

void Tfrm_Main::FormCreate() {
    if (services_.loadAutoExitSettings) AutoExit = services_.loadAutoExitSettings();
    Timer2->SetInterval(AutoExitPeriod(AutoExit.time));
    AutoExitCountdown = AutoExit.time;
    lbl_AutoExit->SetText("");

    lbl_ITitle1->SetText(texts::kLegendInfected);
    lbl_ITitle2->SetText(texts::kLegendRemnants);
    lbl_ITitle3->SetText(texts::kLegendClean);
    img_ITitle1->SetAccessibleName(texts::kLegendInfected);
    img_ITitle2->SetAccessibleName(texts::kLegendRemnants);
    img_ITitle3->SetAccessibleName(texts::kLegendClean);

    lbl_U1->SetSystemText(Call(services_.computerName));
    lbl_U2->SetSystemText(Call(services_.userName));
    LayOutUserRows();
    lbl_A1->SetText(texts::kProgramName);
    lbl_A2->SetSystemText("v" + (services_.fileVersion ? services_.fileVersion(ui::App().ExeName()) : std::string()));
    lbl_A3->SetText(texts::kCopyright);

    const std::string signature = ScanSignature(kWormProcess);
    if (signature == kCleanSignature) {
        if (AutoExit.enabled) {
            Timer3->SetEnabled(true);
            lbl_AutoExit->Show();
            lbl_AutoExit->SetTop(layout_.bottomTop);
        }
        Timer2->SetEnabled(AutoExit.enabled);
    }
    ShowSignature(signature);
}

// The IP address's lookup starts Winsock and asks the resolver, which loads
// five DLLs: the window is seen with the other facts first, and a reader
// hears the address arrive as the label's name change.
void Tfrm_Main::FormShown() {
    if (services_.onShown) services_.onShown();
    lbl_U3->SetSystemText(Call(services_.localAddress));
    LayOutUserRows();
}

// A fact on two lines moves the rows under it down; the panel grows upward
// into the room the legend leaves under its help link.
void Tfrm_Main::LayOutUserRows() {
    int top = kUserRowsTop, bottom = 0;
    for (const auto& [caption, value] : {std::pair{lbl_UTitle1, lbl_U1}, std::pair{lbl_UTitle2, lbl_U3},
                                         std::pair{lbl_UTitle3, lbl_U2}}) {
        caption->SetTop(top);
        value->SetTop(top);
        const int height = std::max(caption->StatedPlace().height, value->StatedPlace().height);
        bottom = top + height;
        top += std::max(kUserRowStep, height + kUserRowStep - caption->StatedPlace().height);
    }
    const int grow = std::max(0, bottom + 5 - kUserPanelHeight);
    pnl_Info->SetBounds(1, 1, 198, kInfoPanelHeight - grow);
    pnl_User->SetBounds(1, kUserPanelTop - grow, 198, kUserPanelHeight + grow);
}

LRESULT Tfrm_Main::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    const LRESULT result = Form::WndProc(msg, wp, lp);
    // At a new resolution a fact may fit on one line again, or no more.
    if (msg == WM_DPICHANGED) LayOutUserRows();
    return result;
}

std::string Tfrm_Main::ScanSignature(const std::string& processName) { return signature_->Scan(processName); }

// ---------------------------------------------------------------- presentation

namespace {
// Picture index of imageList onto the cleared image, and its name for a
// screen reader. The list has one first-overlay slot for every picture it
// draws: set it to this picture before each draw, or the last one drawn
// would be laid on top.
void DrawListPicture(ui::ImageList& imageList, ui::Picture& image, int index) {
    imageList.SetOverlayImage(index, 1);
    imageList.Draw(image, 0, 0, index, 1);
    image.SetAccessibleName(StatusPictureName(index));
}
}  // namespace

// Cleared before the conversion: a text that is no number leaves it empty,
// and nameless.
void Tfrm_Main::DrawStatusPicture(ui::ImageList& imageList, ui::Picture& image, const std::string& indexText) {
    image.Clear();
    int index = 0;
    try {
        index = StrToInt(indexText);
    } catch (...) {
        image.SetAccessibleName({});
        throw;
    }
    DrawListPicture(imageList, image, index);
}

void Tfrm_Main::DrawStatusPicture(ui::ImageList& imageList, ui::Picture& image, int index) {
    image.Clear();
    DrawListPicture(imageList, image, index);
}

// The row's place, then shown: one move of the window, as each separate
// change is a round trip of its own.
void Tfrm_Main::ShowRowLabel(ui::RichLabel& label, int row) {
    label.SetBounds(kRowLabelLeft, layout_.RowTop(row), kRowLabelWidth, label.StatedPlace().height);
    label.Show();
}

void Tfrm_Main::ShowSignature(const std::string& signature) {
    for (int n = 1; n <= kTraceCount; ++n) {
        const ResultRow& row = Row(n);
        const std::string c = static_cast<size_t>(n) <= signature.size() ? signature.substr(n - 1, 1) : std::string();
        // A trace left for the restart shows the picture of what is not yet
        // wholly removed, the verdict's blue ball.
        if (c == std::string(1, static_cast<char>(TraceState::Pending)))
            DrawStatusPicture(*iml_Status, *row.img_Status, VerdictPicture(Verdict::Remnants));
        else
            DrawStatusPicture(*iml_Status, *row.img_Status, c);
        ui::RichLabel* shown = nullptr;
        switch (StrToInt(c)) {
        case 0:
            shown = row.rtf_StatusOff;
            break;
        case 1:
            shown = row.rtf_StatusOn;
            break;
        case 2:
            shown = row.rtf_StatusDel;
            break;
        case 3:
            shown = row.rtf_StatusPending;  // none for a trace that never is: its labels stay
            break;
        default:
            break;
        }
        if (!shown) continue;
        ShowRowLabel(*shown, n);
        for (ui::RichLabel* label : {row.rtf_StatusOff, row.rtf_StatusOn, row.rtf_StatusDel, row.rtf_StatusPending})
            if (label && label != shown) label->Hide();
    }
    img_Indicator->Show();
    img_Indicator->SetBlank(false);

    // No verdict keeps the earlier picture, blinking and button. It blinks,
    // and the button removes, while a trace is found: one that waits for the
    // restart leaves nothing to press for.
    if (const std::optional<Verdict> verdict = VerdictOf(signature)) {
        const bool found = AnyFound(signature);
        DrawStatusPicture(*iml_Status, *img_Indicator, VerdictPicture(*verdict));
        Timer1->SetEnabled(found);
        btn_DelCSRCS->SetEnabled(found);
    }
}

// The picture blinks in its drawing: it stays a shown, named object, so a
// reader never finds it gone and hears nothing of the blink.
void Tfrm_Main::Timer1Timer() { img_Indicator->SetBlank(!img_Indicator->Blank()); }

// ---------------------------------------------------------------- removal

void Tfrm_Main::RemoveTraces() {
    // Held from the stored signature read to the result stored: a click
    // that arrives during the pause after a kill, or while the run watches
    // for what comes back, starts no second run.
    signature_->RunHeld([this] {
        const std::string stored = StoredSignature();
        const RemovalRecord record{services_.removalDone, stored, this};
        RemovalNotes notes;
        // During the watch after the steps the window paints and answers, and
        // the closing place says that it checks. An error puts back what it
        // showed before.
        ui::Control* before = ShownInClosingPlace();
        std::string signature;
        try {
            signature = RemoveFoundTraces(
                probe_, stored, [](int32_t ms) { WaitWithMessages(ms); }, &notes, [this] {
                    // Shown, not spoken: a reader hears the result right after.
                    ShowInClosingPlace(rtf_Checking);
                    if (IsWindowVisible(Handle())) UpdateWindow(Handle());
                });
        } catch (...) {
            ShowInClosingPlace(before);
            throw;
        }
        StoreSignature(signature);
        // The focus goes to the closing message (or the link in it) before
        // the rows and the button change, so that it moves once.
        ui::RichLabel& result = ClosingMessage(stored, signature, notes);
        ShowInClosingPlace(&result);
        if (IsWindowVisible(Handle())) SetFocus(result.Handle());
        ShowSignature(signature);
        ui::RaiseAlert(result);
    });
}

// "Removed" only when nothing found is left and something was there to
// remove. A trace left for the restart says so, and how to restart now,
// before whatever else is left: the start after the restart shows that.
// A trace found says why, as far as the run can tell.
ui::RichLabel& Tfrm_Main::ClosingMessage(const std::string& stored, const std::string& signature,
                                         const RemovalNotes& notes) {
    if (AnyPending(signature)) return *rtf_ResultRestart;
    if (AnyFound(signature)) {
        rtf_ResultFailed->SetRuns(FailureRuns(notes.cameBack       ? texts::FailureCause::CameBack
                                              : withoutRights_     ? texts::FailureCause::WithoutRights
                                                                   : texts::FailureCause::Other));
        return *rtf_ResultFailed;
    }
    return AnyFound(stored) ? *rtf_Result : *rtf_ResultNothing;
}

// The start again as administrator is offered only where it can be made.
std::vector<ui::Run> Tfrm_Main::FailureRuns(texts::FailureCause cause) {
    const bool offerStart = cause == texts::FailureCause::WithoutRights && services_.startAsAdministrator;
    return texts::ResultFailedRuns(cause, offerStart ? std::function<void()>([this] { rtf_ResultFailedLinkClick(); })
                                                     : std::function<void()>());
}

std::array<ui::Control*, 6> Tfrm_Main::ClosingPlace() const {
    return {lbl_AutoExit, rtf_Result, rtf_ResultFailed, rtf_ResultRestart, rtf_ResultNothing, rtf_Checking};
}

void Tfrm_Main::ShowInClosingPlace(ui::Control* shown) {
    for (ui::Control* control : ClosingPlace())
        if (control != shown) control->Hide();
    if (shown) shown->Show();
}

ui::Control* Tfrm_Main::ShownInClosingPlace() const {
    for (ui::Control* control : ClosingPlace())
        if (control->Visible()) return control;
    return nullptr;
}

void Tfrm_Main::btn_DelCSRCSClick() { RemoveTraces(); }

// ---------------------------------------------------------------- automatic exit

void Tfrm_Main::Timer2Timer() { Close(); }

// Spoken at its first line, then again with 10 and 3 seconds left: each
// second would drown everything else a reader says.
void Tfrm_Main::Timer3Timer() {
    const bool first = lbl_AutoExit->Caption().bytes.empty();
    // The smallest time stays where it is instead of overflowing.
    if (AutoExitCountdown > INT32_MIN) --AutoExitCountdown;
    lbl_AutoExit->SetText(texts::AutoExitCountdown(AutoExitCountdown));
    const bool again = std::find(std::begin(kCountdownSpokenAt), std::end(kCountdownSpokenAt), AutoExitCountdown) !=
                       std::end(kCountdownSpokenAt);
    if ((first || again) && lbl_AutoExit->Visible()) ui::RaiseAlert(*lbl_AutoExit);
}

bool Tfrm_Main::CountdownRunning() const { return Timer2->Enabled() || Timer3->Enabled(); }

void Tfrm_Main::StopCountdown() {
    if (!CountdownRunning()) return;
    Timer2->SetEnabled(false);
    Timer3->SetEnabled(false);
    lbl_AutoExit->SetText(texts::kAutoExitCancelled);
    if (lbl_AutoExit->Visible()) ui::RaiseAlert(*lbl_AutoExit);
}

// The manual window by keyboard: Shift+Ctrl+F10 (the keyboard's right
// click, with the gesture's Shift and Ctrl); with Alt it does nothing, as
// the gesture does not.
bool Tfrm_Main::PreviewKey(const MSG& msg) {
    if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || msg.wParam != VK_F10) return false;
    if (GetKeyState(VK_SHIFT) >= 0 || GetKeyState(VK_CONTROL) >= 0) return false;
    if (GetKeyState(VK_MENU) < 0) return true;
    if (!(msg.lParam & (1L << 30))) ShowDebugWindow(*signature_);
    return true;
}

void Tfrm_Main::btn_OptionClick() {
    Timer2->SetEnabled(false);
    Timer3->SetEnabled(false);
    lbl_AutoExit->SetText(texts::kAutoExitCancelled);
    // A fresh dialog per opening, freed when its modal showing returns or an error leaves it.
    const auto dialog = ui::Form::New<Tfrm_Options>(std::nullopt, services_.openHelp);
    dialog->ShowModal();
}

// Seconds x 1000 as the timer's period. A time whose product is negative or
// beyond the longest period the system takes (USER_TIMER_MAXIMUM) gives 0,
// which never ticks: older systems run such a timer after 1 ms instead, and
// a wrapped product could be any short time, so a damaged settings file
// would close the program at once.
uint32_t AutoExitPeriod(int32_t seconds) {
    const int64_t ms = static_cast<int64_t>(seconds) * 1000;
    return ms < 0 || ms > 0x7FFFFFFF ? 0u : static_cast<uint32_t>(ms);
}

// ---------------------------------------------------------------- help

void Tfrm_Main::OpenHelpTopic(int32_t topic) {
    if (services_.openHelp) services_.openHelp(topic);
}

void Tfrm_Main::lbl_IHelpClick() { OpenHelpTopic(kTopicVerdict); }

void Tfrm_Main::rtf_StatusOnClick(int row) { OpenHelpTopic(TraceAt(row).helpTopic); }

// ---------------------------------------------------------------- restart as administrator

// The new copy must not meet this one's guard: it is let go before the
// start and taken back when no copy started (the user declined, or the
// start failed). Once the new copy runs, this one ends. Not during a
// removal's pause, which the end would cut off halfway.
void Tfrm_Main::rtf_ResultFailedLinkClick() {
    if (signature_->Held() || !services_.startAsAdministrator) return;
    glSingleInstance->Release();
    if (services_.startAsAdministrator(ui::App().ExeName(), Handle())) {
        Close();
        return;
    }
    glSingleInstance->Reacquire();
}

// ---------------------------------------------------------------- restart of Windows

// Asked first, "No" the default: the restart ends every program with
// whatever it has not saved. Not during a removal run, which it would cut off.
void Tfrm_Main::rtf_ResultRestartLinkClick() {
    if (signature_->Held() || !services_.restartWindows) return;
    if (ui::App().MessageBox(ui::Text{texts::kRestartQuestion}, ui::App().TitleText(),
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (!services_.restartWindows())
        ui::App().MessageBox(ui::Text{texts::kRestartRefused}, ui::App().TitleText(), MB_ICONERROR | MB_OK);
}

// ---------------------------------------------------------------- manual removal window

void Tfrm_Main::img_IndicatorMouseUp(const ui::MouseEvent& e) {
    if (!IsDebugGesture(e)) return;
    ShowDebugWindow(*signature_);
}

}  // namespace quellix
