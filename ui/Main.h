#pragma once
// The main window: the tool bar with the title and the verdict picture, the
// service panel (options, legend, user, about), and a result row per trace with
// the removal button. It owns the current status signature (kept as the hint
// of img_About) with the HostProbe that the scan, the removal and the manual
// removal window share.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CurrentSignature.h"
#include "FlatButton.h"
#include "FontGuard.h"
#include "Form.h"
#include "HeaderBar.h"
#include "HelpTopics.h"
#include "HostProbe.h"
#include "ImageList.h"
#include "Label.h"
#include "Panel.h"
#include "Picture.h"
#include "Removal.h"
#include "RichLabel.h"
#include "MainRows.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "Texts.h"
#include "Timer.h"

namespace quellix {

// Facts and settings the window shows and reads at start, besides the probe.
struct MainServices {
    std::function<std::string()> computerName;
    std::function<std::string()> userName;
    std::function<std::string()> localAddress;
    std::function<std::string(const std::string& path)> fileVersion;
    // The automatic exit's switch and time from the settings file.
    std::function<AutoExitSettings()> loadAutoExitSettings;
    // Another copy of the program runs (the guard's event name); empty: go on.
    std::function<void(const std::string& eventName)> onSecondCopy;
    // The program runs without the administrator's rights: the failure
    // sentence then offers to start it again with them (both needed).
    std::function<bool()> runsWithoutAdministratorRights;
    // Starts the program file at path again as administrator, the prompt
    // owned by ownerWindow; true once the new copy has started.
    std::function<bool(const std::string& path, HWND ownerWindow)> startAsAdministrator;
    // Told once the window has been shown and painted with its rows, before
    // the IP address is looked up.
    std::function<void()> onShown;
    // Opens the help file at a topic: the help links of this window and of
    // the options dialog.
    OpenHelp openHelp;
    // Told after each removal, however it ended, with the signatures before
    // and after it (after one that stopped with an error, the stored one).
    std::function<void(const std::string& before, const std::string& after)> removalDone;
    // A removal left a trace for the restart: the program starts once more
    // at the next logon, to show what the restart left.
    std::function<void()> startOnceAtNextLogon;
    // Restarts Windows; true when the system took the request.
    std::function<bool()> restartWindows;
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
    // Picture number indexText (a decimal text) of imageList into image.
    void DrawStatusPicture(ui::ImageList& imageList, ui::Picture& image, const std::string& indexText);
    void DrawStatusPicture(ui::ImageList& imageList, ui::Picture& image, int index);

    // The current status signature, shared with the manual removal window.
    CurrentSignature& Signature() { return *signature_; }
    std::string StoredSignature() const { return signature_->Stored(); }
    void StoreSignature(const std::string& signature) { signature_->Store(signature); }

    AutoExitSettings AutoExit{false, kDefaultExitTime};  // from the settings file
    int32_t AutoExitCountdown = 0;               // the seconds lbl_AutoExit shows

    // Components, in creation order.
    ui::Panel* pnl_ToolBar;         // the white bar along the top
    ui::Picture* img_About;         // the program's icon; its hint is the current signature
    ui::RichLabel* rtf_Name;        // the title
    ui::Picture* img_Indicator;     // the verdict picture; the gesture on it opens the manual window
    ui::Panel* pnl_Service;         // the panel on the right
    ui::Panel* pnl_Info;            // the options button and the legend
    ui::FlatButton* btn_Option;     // opens the options dialog
    ui::HeaderBar* gwh_Title2;      // the legend's header
    ui::Picture* img_ITitle1;       // legend: the red ball
    ui::Picture* img_ITitle2;       // legend: the blue ball
    ui::Picture* img_ITitle3;       // legend: the green ball
    ui::Label* lbl_ITitle1;         // legend: what red means
    ui::Label* lbl_ITitle2;         // legend: what blue means
    ui::Label* lbl_ITitle3;         // legend: what green means
    ui::Label* lbl_IHelp;           // the legend's help link
    ui::Panel* pnl_User;            // the host facts
    ui::HeaderBar* gwh_Title3;      // their header
    ui::Label* lbl_UTitle1;         // caption: the computer's name
    ui::Label* lbl_UTitle2;         // caption: the IP address
    ui::Label* lbl_UTitle3;         // caption: the user
    ui::Label* lbl_U1;              // the computer's name
    ui::Label* lbl_U3;              // the IP address
    ui::Label* lbl_U2;              // the user's name
    ui::Panel* pnl_CopyRight;       // about the program
    ui::HeaderBar* gwh_Title4;      // its header
    ui::Label* lbl_A1;              // the program's name
    ui::Label* lbl_A2;              // its version
    ui::Label* lbl_A3;              // the copyright line
    ui::LinkLabel* lbl_agURL;       // the web site link
    ui::LinkLabel* lbl_agMail;      // the mail link
    ui::Panel* pnl_Main;            // the result rows and the removal button
    ui::HeaderBar* gwh_Title1;      // their header
    // The result rows, one per trace (img_Status1, rtf_StatusOff1, ...).
    struct ResultRow {
        ui::Picture* img_Status;
        ui::RichLabel* rtf_StatusOff;
        ui::RichLabel* rtf_StatusOn;
        ui::RichLabel* rtf_StatusDel;
        ui::RichLabel* rtf_StatusPending;  // left for the restart; null for a trace that never is
    };
    // Where the rows lie now, for the window's screen (MainRows.h).
    const main_rows::Layout& Rows() const { return layout_; }
    // Row n, 1 to kTraceCount.
    const ResultRow& Row(int n) const { return rows_[static_cast<size_t>(n - 1)]; }
    ui::RichLabel* rtf_Result;               // after a removal that left nothing found
    ui::RichLabel* rtf_ResultFailed;         // after a removal that left a trace found
    ui::RichLabel* rtf_ResultRestart;        // after a removal that left a trace for the restart
    ui::RichLabel* rtf_ResultNothing;        // after a removal that had nothing to remove
    ui::RichLabel* rtf_Checking;             // while a removal watches for what comes back
    ui::Label* lbl_AutoExit;                 // the countdown of the automatic exit
    ui::FlatButton* btn_DelCSRCS;            // removes what was found
    ui::SingleInstance* glSingleInstance;    // ends a second copy of the program
    ui::FontGuard* glSmallFontsDefence;      // Arial for MS Sans Serif off 96 dpi
    ui::ImageList* iml_Status;               // the six status pictures
    ui::Timer* Timer1;                       // blinks the verdict picture
    ui::Timer* Timer2;                       // closes the window when the exit time is up
    ui::Timer* Timer3;                       // counts the seconds down in lbl_AutoExit

    // Event handlers.
    void btn_DelCSRCSClick();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void btn_OptionClick();
    void lbl_IHelpClick();
    void rtf_StatusOnClick(int row);
    void img_IndicatorMouseUp(const ui::MouseEvent& e);
    // The words "от имени администратора" of the failure sentence, a link
    // while the program runs without the administrator's rights.
    void rtf_ResultFailedLinkClick();
    // The words "Перезагрузить сейчас" of the restart sentence: asks, then
    // restarts Windows.
    void rtf_ResultRestartLinkClick();

    // What the closing place under the rows shows (the countdown, a closing
    // message, the check), if anything.
    ui::Control* ShownInClosingPlace() const;

    // The countdown of the automatic exit runs; Esc stops it, as the options button does.
    bool CountdownRunning() const;
    void StopCountdown();

protected:
    void FormCreate() override;
    bool PreviewKey(const MSG& msg) override;
    void FormShown() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // The rows' layout for the screen at dpi (MainRows.h).
    void LayOutForDpi(int dpi) override;

private:
    // A help link: what the entry handed the window, if anything.
    void OpenHelpTopic(int32_t topic);
    void LayOutUserRows();
    void CreateToolBar();
    void CreateServicePanel();
    void CreateMainPanel();
    void CreateNonVisual();
    void ShowRowLabel(ui::RichLabel& label, int row);
    // What the closing place shows after a removal from stored to signature.
    ui::RichLabel& ClosingMessage(const std::string& stored, const std::string& signature,
                                  const RemovalNotes& notes);
    // The closing place's texts, one shown at a time; shown: the one to show
    // (or none).
    void ShowInClosingPlace(ui::Control* shown);
    std::array<ui::Control*, 6> ClosingPlace() const;
    // The failure sentence for cause, with the link where it can start.
    std::vector<ui::Run> FailureRuns(texts::FailureCause cause);

    HostProbe& probe_;
    MainServices services_;
    std::vector<ResultRow> rows_;
    // The rows' places: their natural step until the window is laid out for its screen.
    main_rows::Layout layout_ = main_rows::Fitted(kTraceCount, ui::kBaseDpi, 0);
    std::optional<CurrentSignature> signature_;  // made with img_About
    bool withoutRights_ = false;  // the program runs without the administrator's rights
};

// The period of Timer2 for an exit time in seconds (0: never ticks).
uint32_t AutoExitPeriod(int32_t seconds);

}  // namespace quellix
