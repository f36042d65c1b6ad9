#pragma once
// The manual removal window: single removal steps by hand, a new search, a
// preview of any typed signature, and the registry editor at the keys of the
// worm's autostart values. It keeps no signature of its own: it works on the
// main window's current signature (its scan, its probe and its
// presentation). Created at the first opening gesture, then only hidden and
// shown again. While a removal run holds the signature, its search and steps
// are greyed and do nothing.
#include <functional>
#include <string>

#include "Bevel.h"
#include "CheckBox.h"
#include "CurrentSignature.h"
#include "FontGuard.h"
#include "Form.h"
#include "Label.h"
#include "MaskEdit.h"
#include "SpeedButton.h"

namespace quellix {

// Walks the registry editor to a key; empty: OpenRegEditAt.
using RegEditWalk = std::function<void(const std::string& keyPath)>;

class Tfrm_Debug : public ui::Form {
public:
    explicit Tfrm_Debug(CurrentSignature& signature, RegEditWalk openRegEditAt = {});
    ~Tfrm_Debug() override;

    // The key a registry button opens, for trace position 3 to 7:
    // "HKEY_LOCAL_MACHINE\" followed by the trace's key.
    static std::string RegistryKeyOf(int position);

    // Components, in creation order.
    ui::SpeedButton* btn_Refresh;     // a new search, shown and stored
    ui::Label* lbl_Signatur;          // the caption over the typed signature
    ui::MaskEdit* mtd_Signatur;       // the typed signature, seven digits or blanks
    ui::SpeedButton* btn_Signatur;    // shows the typed signature, stores nothing
    ui::Bevel* Bevel1;                // the line under the preview
    ui::SpeedButton* btn_KillTask;    // ends the worm's process
    ui::CheckBox* chk_KillTask;       // whether the last kill succeeded
    ui::SpeedButton* btn_DeleteFile;  // wipes and deletes the worm's file
    ui::CheckBox* chk_DeleteFile;     // whether the last delete succeeded
    ui::SpeedButton* btn_RegEdit3;    // the registry editor at position 3's key
    ui::SpeedButton* btn_RegEdit4;    // the same key, position 4's value
    ui::SpeedButton* btn_RegEdit5;    // the registry editor at position 5's key
    ui::SpeedButton* btn_RegEdit6;    // the registry editor at position 6's key
    ui::SpeedButton* btn_RegEdit7;    // the registry editor at position 7's key

    // Event handlers.
    void btn_RefreshClick();
    void btn_SignaturClick();
    void btn_KillTaskClick();
    void btn_DeleteFileClick();
    void btn_RegEdit3Click();  // btn_RegEdit3 and btn_RegEdit4
    void btn_RegEdit5Click();
    void btn_RegEdit6Click();
    void btn_RegEdit7Click();

private:
    void CreateRegistryButtons();
    // The search and the two steps, which store a signature.
    void EnableSteps(bool enabled);
    void OpenRegEdit(int position);

    CurrentSignature& signature_;
    RegEditWalk openRegEditAt_;
};

// The one instance once the first gesture has made it; null before.
extern Tfrm_Debug* frm_Debug;

// The opening gesture: the right button released with exactly Shift and Ctrl
// held (no Alt, no other button down, no double click).
bool IsDebugGesture(const ui::MouseEvent& e);

// Makes frm_Debug on first use (owned by the application object) and shows
// it modeless, which also brings a shown one to the front.
Tfrm_Debug& ShowDebugWindow(CurrentSignature& signature, const RegEditWalk& openRegEditAt = {});

}  // namespace quellix
