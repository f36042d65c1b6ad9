#pragma once
// The options dialog: autostart with Windows, the automatic exit
// when no virus is found and its time. Filled from the settings file when
// it is created; Ok writes the autostart value and the file, then closes.
// Made afresh for every opening, shown modally and freed.
#include <optional>

#include "CheckBox.h"
#include "FlatButton.h"
#include "FontGuard.h"
#include "Form.h"
#include "GroupBox.h"
#include "HeaderBar.h"
#include "HelpTopics.h"
#include "Label.h"
#include "Settings.h"
#include "SpinEdit.h"

namespace quellix {

class Tfrm_Options : public ui::Form {
public:
    // Without a place, the running program's settings file and autostart
    // value, looked up at every load and save. The help link calls openHelp.
    explicit Tfrm_Options(std::optional<SettingsPlace> place = std::nullopt, OpenHelp openHelp = {});

    // The settings file's values into the controls, and back.
    void ShowStoredSettings();
    void StoreShownSettings();
    void UpdateAutoExitControls();

    // Components, in the order of declaration.
    ui::HeaderBar* gwh_Title;         // the header
    ui::FlatButton* btn_Ok;           // saves the settings and closes
    ui::FlatButton* btn_Cancel;       // closes without saving
    ui::CheckBox* chk_LoadWindows;    // start with Windows (the autostart value)
    ui::GroupBox* grb_Option1;        // the automatic exit's group
    ui::CheckBox* chk_AutoExit;       // the automatic exit when no virus is found
    ui::SpinEdit* ted_TimeExit;       // its time in seconds, 3 to 600
    ui::Label* lbl_TimeExit;          // the time's caption
    ui::Label* lbl_OHelp;             // the help link of the settings

    // Event handlers.
    void btn_CancelClick();
    void btn_OkClick();
    void chk_AutoExitClick();
    void lbl_OHelpClick();

protected:
    void FormCreate() override;

private:
    SettingsPlace Place() const;
    SettingsValues ShownSettings() const;
    template <class Fn>
    void ForEachSetting(SettingsValues& values, Fn fn) const;

    std::optional<SettingsPlace> place_;
    OpenHelp openHelp_;
};

}  // namespace quellix
