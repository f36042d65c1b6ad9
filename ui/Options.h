#pragma once
// The options dialog "Настройка": autostart with Windows, the automatic exit
// when no virus is found and its time. Filled from the settings file when
// it is created; Ok writes the autostart value and the file, then closes.
// Made afresh for every opening, shown modally and freed.
#include <optional>

#include "CheckBox.h"
#include "FlatButton.h"
#include "Form.h"
#include "GroupBox.h"
#include "HeaderBar.h"
#include "Label.h"
#include "Settings.h"
#include "SpinEdit.h"

namespace quellix {

class Tfrm_Options : public ui::Form {
public:
    // Without a place, the running program's settings file and autostart
    // value, looked up at every load and save.
    explicit Tfrm_Options(std::optional<SettingsPlace> place = std::nullopt);

    // The settings file's values into the controls, and back.
    void ShowStoredSettings();
    void StoreShownSettings();
    void UpdateAutoExitControls();

    // Components, in the order of declaration.
    ui::HeaderBar* gwh_Title;
    ui::FlatButton* btn_Ok;
    ui::FlatButton* btn_Cancel;
    ui::CheckBox* chk_LoadWindows;
    ui::GroupBox* grb_Option1;
    ui::CheckBox* chk_AutoExit;
    ui::SpinEdit* ted_TimeExit;
    ui::Label* lbl_TimeExit;
    ui::Label* lbl_OHelp;

    // Event handlers.
    void btn_CancelClick();
    void btn_OkClick();
    void chk_AutoExitClick();
    void lbl_OHelpClick();

protected:
    void FormCreate() override;

private:
    SettingsPlace Place() const;

    std::optional<SettingsPlace> place_;
};

}  // namespace quellix
