#pragma once
// The manual removal window: single removal steps by hand, a new search, a
// preview of any typed signature, and the registry editor at the keys of the
// worm's autostart values. It keeps no signature of its own: it works on the
// main window's stored signature, its probe and its presentation, reached
// through DebugHost. Created at the first opening gesture, then only hidden
// and shown again.
#include <functional>
#include <string>

#include "Bevel.h"
#include "CheckBox.h"
#include "FontGuard.h"
#include "Form.h"
#include "HostProbe.h"
#include "Label.h"
#include "MaskEdit.h"
#include "SpeedButton.h"

namespace quellix {

// What the window needs of the main window.
struct DebugHost {
    std::function<std::string()> storedSignature;
    std::function<void(const std::string& signature)> storeSignature;
    // Scans and stores the signature.
    std::function<std::string(const std::string& processName)> scanSignature;
    // Shows any signature without storing it.
    std::function<void(const std::string& signature)> showSignature;
    HostProbe* probe = nullptr;
    // Walks the registry editor to a key; empty: OpenRegEditAt.
    std::function<void(const std::string& keyPath)> openRegEditAt;
};

class Tfrm_Debug : public ui::Form {
public:
    explicit Tfrm_Debug(DebugHost host);
    ~Tfrm_Debug() override;

    // The key a registry button opens, for trace position 3 to 7:
    // "HKEY_LOCAL_MACHINE\" followed by the trace's key.
    static std::string RegistryKeyOf(int position);

    // Components, in creation order.
    ui::SpeedButton* btn_Refresh;
    ui::Label* lbl_Signatur;
    ui::MaskEdit* mtd_Signatur;
    ui::SpeedButton* btn_Signatur;
    ui::Bevel* Bevel1;
    ui::SpeedButton* btn_KillTask;
    ui::CheckBox* chk_KillTask;
    ui::SpeedButton* btn_DeleteFile;
    ui::CheckBox* chk_DeleteFile;
    ui::SpeedButton* btn_RegEdit3;
    ui::SpeedButton* btn_RegEdit4;
    ui::SpeedButton* btn_RegEdit5;
    ui::SpeedButton* btn_RegEdit6;
    ui::SpeedButton* btn_RegEdit7;

    // Event handlers.
    void btn_RefreshClick();
    void btn_SignaturClick();
    void btn_KillTaskClick();
    void btn_DeleteFileClick();
    void btn_RegEdit3Click();
    void btn_RegEdit5Click();
    void btn_RegEdit6Click();
    void btn_RegEdit7Click();

protected:
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void OpenRegEdit(int position);

    DebugHost host_;
};

// The one instance once the first gesture has made it; null before.
extern Tfrm_Debug* frm_Debug;

// The opening gesture: the right button released with exactly Shift and Ctrl
// held (no Alt, no other button down, no double click).
bool IsDebugGesture(const ui::MouseEvent& e);

// Makes frm_Debug on first use (owned by the application object) and shows
// it modeless, which also brings a shown one to the front.
Tfrm_Debug& ShowDebugWindow(const DebugHost& host);

}  // namespace quellix
