#include "Options.h"

#include "Application.h"
#include "HelpTopics.h"
#include "Look.h"
#include "Texts.h"

namespace quellix {

namespace {

using ui::CreateArgs;

using look::kFormFont;
using look::kLinkFont;
using look::kWhite;

// The buttons and the help link along the bottom.
constexpr int kBottomRowTop = 128;

// A setting's value into its control, and the control's value out.
void Put(ui::CheckBox& control, bool value) { control.SetChecked(value); }
void Put(ui::SpinEdit& control, int32_t value) { control.SetValue(value); }
void Take(const ui::CheckBox& control, bool& value) { value = control.Checked(); }
void Take(const ui::SpinEdit& control, int32_t& value) { value = control.Value(); }

}  // namespace

// Each setting's control with its field: the one list both directions read.
template <class Fn>
void Tfrm_Options::ForEachSetting(SettingsValues& values, Fn fn) const {
    fn(*chk_LoadWindows, values.loadWindows);
    fn(*chk_AutoExit, values.autoExit.enabled);
    fn(*ted_TimeExit, values.autoExit.time);
}

Tfrm_Options::Tfrm_Options(std::optional<SettingsPlace> place, OpenHelp openHelp)
    : Form(ui::FormArgs{.className = "Tfrm_Options",
                        .name = "frm_Options",
                        .caption = texts::kOptionsCaption,
                        .clientWidth = 375,
                        .clientHeight = 160,
                        .position = ui::FormPosition::MainFormCenter,
                        .color = kWhite,
                        .font = kFormFont}),
      place_(std::move(place)),
      openHelp_(std::move(openHelp)) {
    // The members keep the order of declaration.
    gwh_Title = Add<ui::HeaderBar>(CreateArgs{.name = "gwh_Title", .left = 0, .top = 0, .width = 375, .height = 36,
                                              .text = texts::kOptionsHeader},
                                   ui::HeaderBarOptions{.comment = " "});
    btn_Cancel = Add<ui::FlatButton>(CreateArgs{.name = "btn_Cancel", .left = 296, .top = kBottomRowTop, .width = 75,
                                                .height = 25, .text = texts::kCancelButton,
                                                .onClick = [this] { btn_CancelClick(); }},
                                     look::kDialogButton);
    btn_Ok = Add<ui::FlatButton>(CreateArgs{.name = "btn_Ok", .left = 216, .top = kBottomRowTop, .width = 75,
                                            .height = 25, .text = texts::kOkButton, .onClick = [this] { btn_OkClick(); }},
                                 look::kDialogButton);
    chk_LoadWindows = Add<ui::CheckBox>(CreateArgs{.name = "chk_LoadWindows", .left = 16, .top = 40, .width = 353,
                                                   .height = 17, .text = texts::kLoadWithWindows});
    grb_Option1 = Add<ui::GroupBox>(CreateArgs{.name = "grb_Option1", .left = 8, .top = 56, .width = 361,
                                               .height = 62});
    chk_AutoExit = Add<ui::CheckBox>(
        CreateArgs{.parent = grb_Option1, .name = "chk_AutoExit", .left = 8, .top = 12, .width = 348, .height = 17,
                   .text = texts::kAutoExitBox,
                   .onClick = [this] { chk_AutoExitClick(); }});
    ted_TimeExit = Add<ui::SpinEdit>(
        CreateArgs{.parent = grb_Option1, .name = "ted_TimeExit", .left = 184, .top = 32, .width = 60,
                   .height = 20},
        ui::SpinEditOptions{.minValue = 3, .maxValue = 600, .value = kDefaultExitTime, .increment = 1,
                            .border = look::kBlack, .fieldColor = kWhite});
    lbl_TimeExit = Add<ui::Label>(CreateArgs{.parent = grb_Option1, .name = "lbl_TimeExit", .left = 8, .top = 32,
                                             .width = 171, .height = 13, .text = texts::kExitTimeCaption},
                                  ui::LabelOptions{.autoSize = false, .accessKey = true});
    lbl_OHelp = Add<ui::Label>(CreateArgs{.name = "lbl_OHelp", .left = 6, .top = kBottomRowTop, .width = 135,
                                          .height = 13, .text = texts::kSettingsHelp, .font = kLinkFont,
                                          .cursor = ui::Cursor::Hand, .onClick = [this] { lbl_OHelpClick(); }},
                               ui::LabelOptions{.autoSize = false});
    // The field is named by its label, whose access key leads to it.
    ted_TimeExit->SetAccessibleName(lbl_TimeExit->AccessibleName().bytes);
    SetLabelFor(lbl_TimeExit, ted_TimeExit);
    // The group without a caption is named by the box that heads it.
    grb_Option1->SetAccessibleName(chk_AutoExit->AccessibleName().bytes);
    // Tab in reading order, the help link among them; Enter is Ok (unless
    // the focus is on Отмена or the link), Esc is Отмена.
    SetTabOrder({chk_LoadWindows, chk_AutoExit, ted_TimeExit, lbl_OHelp, btn_Ok, btn_Cancel});
    SetReadingOrder({gwh_Title, chk_LoadWindows, grb_Option1, chk_AutoExit, lbl_TimeExit, ted_TimeExit, lbl_OHelp,
                     btn_Ok, btn_Cancel});
    SetDefaultButton(btn_Ok);
    SetCancelAction([this] { btn_CancelClick(); });
    // As on the main window: no coarse bitmap face away from 96 dpi.
    Add<ui::FontGuard>("glSmallFontsDefence");
}

SettingsPlace Tfrm_Options::Place() const { return place_ ? *place_ : CurrentSettingsPlace(); }

void Tfrm_Options::FormCreate() {
    ShowStoredSettings();
    UpdateAutoExitControls();
}

// Each key with the control's state as its default; the spin edit clamps.
void Tfrm_Options::ShowStoredSettings() {
    SettingsValues read = LoadSettings(ShownSettings(), Place().iniPath);
    ForEachSetting(read, [](auto& control, auto& field) { Put(control, field); });
}

void Tfrm_Options::StoreShownSettings() { SaveSettings(ShownSettings(), Place()); }

SettingsValues Tfrm_Options::ShownSettings() const {
    SettingsValues shown{};
    ForEachSetting(shown, [](auto& control, auto& field) { Take(control, field); });
    return shown;
}

void Tfrm_Options::UpdateAutoExitControls() {
    const bool on = chk_AutoExit->Checked();
    ted_TimeExit->SetEnabled(on);
    lbl_TimeExit->SetEnabled(on);
}

void Tfrm_Options::chk_AutoExitClick() { UpdateAutoExitControls(); }

// The press on Ok has already taken the focus from the time field, which
// has clamped its text by then. A failed save leaves the dialog open.
void Tfrm_Options::btn_OkClick() {
    StoreShownSettings();
    Close();
}

void Tfrm_Options::btn_CancelClick() { Close(); }

void Tfrm_Options::lbl_OHelpClick() {
    if (openHelp_) openHelp_(kTopicSettings);
}

}  // namespace quellix
