#pragma once
// The main window: the tool bar with the title and the verdict picture, the
// service panel (options, legend, user, about), and the seven result rows with
// the removal button. It holds the current status signature as the hint of
// img_About and the HostProbe that the scan, the removal and the manual
// removal window share.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FlatButton.h"
#include "FontGuard.h"
#include "Form.h"
#include "HeaderBar.h"
#include "HostProbe.h"
#include "ImageList.h"
#include "Label.h"
#include "Panel.h"
#include "Picture.h"
#include "Removal.h"
#include "RichLabel.h"
#include "SingleInstance.h"
#include "Timer.h"

namespace quellix {

// Facts and settings the window shows and reads at start, besides the probe.
struct MainServices {
    std::function<std::string()> computerName;
    std::function<std::string()> userName;
    std::function<std::string()> localAddress;
    std::function<std::string(const std::string& path)> fileVersion;
    // Sets the automatic exit switch and time from the settings file.
    std::function<void(bool& enabled, int32_t& seconds)> loadAutoExitSettings;
    // Another copy of the program runs (the guard's event name); empty: go on.
    std::function<void(const std::string& eventName)> onSecondCopy;
};

class Tfrm_Main : public ui::Form {
public:
    Tfrm_Main(HostProbe& probe, MainServices services);
    ~Tfrm_Main() override;

    // Engine routines over the window's probe; both store the signature.
    std::string ScanSignature(const std::string& processName);
    void RemoveTraces();
    // Presentation of any signature (not stored).
    void ShowSignature(const std::string& signature);
    void DrawStatusPicture(ui::ImageList& imageList, ui::Picture& image, const std::string& indexText);

    // The current status signature: the hint of img_About.
    std::string StoredSignature() const { return img_About->Hint(); }
    void StoreSignature(const std::string& signature) { img_About->SetHint(signature); }

    bool AutoExitEnabled = false;
    int32_t AutoExitTime = 60;
    int32_t AutoExitCountdown = 0;

    // Components, in creation order.
    ui::Panel* pnl_ToolBar;
    ui::Picture* img_About;
    ui::RichLabel* rtf_Name;
    ui::Picture* img_Indicator;
    ui::Panel* pnl_Service;
    ui::Panel* pnl_Info;
    ui::FlatButton* btn_Option;
    ui::HeaderBar* gwh_Title2;
    ui::Picture* img_ITitle1;
    ui::Picture* img_ITitle2;
    ui::Picture* img_ITitle3;
    ui::Label* lbl_ITitle1;
    ui::Label* lbl_ITitle2;
    ui::Label* lbl_ITitle3;
    ui::Label* lbl_IHelp;
    ui::Panel* pnl_User;
    ui::HeaderBar* gwh_Title3;
    ui::Label* lbl_UTitle1;
    ui::Label* lbl_UTitle2;
    ui::Label* lbl_UTitle3;
    ui::Label* lbl_U1;
    ui::Label* lbl_U3;
    ui::Label* lbl_U2;
    ui::Panel* pnl_CopyRight;
    ui::HeaderBar* gwh_Title4;
    ui::Label* lbl_A1;
    ui::Label* lbl_A2;
    ui::Label* lbl_A3;
    ui::LinkLabel* lbl_agURL;
    ui::LinkLabel* lbl_agMail;
    ui::Panel* pnl_Main;
    ui::HeaderBar* gwh_Title1;
    // The result rows, one per trace (img_Status1, rtf_StatusOff1, ...).
    struct ResultRow {
        ui::Picture* img_Status;
        ui::RichLabel* rtf_StatusOff;
        ui::RichLabel* rtf_StatusOn;
        ui::RichLabel* rtf_StatusDel;
    };
    // Row n, 1 to kTraceCount.
    const ResultRow& Row(int n) const { return rows_[static_cast<size_t>(n - 1)]; }
    ui::RichLabel* rtf_Result;
    ui::RichLabel* rtf_ResultFailed;
    ui::Label* lbl_AutoExit;
    ui::FlatButton* btn_DelCSRCS;
    ui::SingleInstance* glSingleInstance;
    ui::FontGuard* glSmallFontsDefence;
    ui::ImageList* iml_Status;
    ui::Timer* Timer1;
    ui::Timer* Timer2;
    ui::Timer* Timer3;

    // Event handlers.
    void btn_DelCSRCSClick();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void btn_OptionClick();
    void lbl_IHelpClick();
    void rtf_StatusOnClick(int row);
    void img_IndicatorMouseUp(const ui::MouseEvent& e);

protected:
    void FormCreate() override;

private:
    void CreateToolBar();
    void CreateServicePanel();
    void CreateMainPanel();
    void CreateNonVisual();
    void ShowRowLabel(ui::RichLabel& label, int top);

    HostProbe& probe_;
    MainServices services_;
    RemovalProcedure removal_;
    std::vector<ResultRow> rows_;
};

// The one instance while it exists.
extern Tfrm_Main* frm_Main;

// The period of Timer2 for an exit time in seconds (0: never ticks).
uint32_t AutoExitPeriod(int32_t seconds);

}  // namespace quellix
