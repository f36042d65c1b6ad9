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
#include <vector>

#include "Bevel.h"
#include "CheckBox.h"
#include "CurrentSignature.h"
#include "FontGuard.h"
#include "Form.h"
#include "Label.h"
#include "MaskEdit.h"
#include "SpeedButton.h"
#include "Traces.h"

namespace quellix {

// Walks the registry editor to a key; empty: OpenRegEditAt.
using RegEditWalk = std::function<void(const std::string& keyPath)>;

class Tfrm_Debug : public ui::Form {
public:
    explicit Tfrm_Debug(CurrentSignature& signature, RegEditWalk openRegEditAt = {});
    ~Tfrm_Debug() override;

    // The key a registry button opens, for a registry trace's position:
    // "HKEY_LOCAL_MACHINE\" followed by the trace's key.
    static std::string RegistryKeyOf(int position);

    // Components, in creation order.
    ui::SpeedButton* btn_Refresh;     // a new search, shown and stored
    ui::Label* lbl_Signatur;          // the caption over the typed signature
    ui::MaskEdit* mtd_Signatur;       // the typed signature, a digit or blank per trace
    ui::SpeedButton* btn_Signatur;    // shows the typed signature, stores nothing
    ui::Bevel* Bevel1;                // the line under the preview
    ui::SpeedButton* btn_KillTask;    // ends the worm's process
    ui::CheckBox* chk_KillTask;       // whether the last kill succeeded
    ui::SpeedButton* btn_DeleteFile;  // wipes and deletes the worm's file
    ui::CheckBox* chk_DeleteFile;     // whether the last delete succeeded
    // Then btn_RegEdit<position> for each registry trace, in trace order: the
    // registry editor at that trace's key (null for another position).
    ui::SpeedButton* RegEditButton(int position) const;

    // Event handlers.
    void btn_RefreshClick();
    void btn_SignaturClick();
    void btn_KillTaskClick();
    void btn_DeleteFileClick();

private:
    void CreateRegistryButtons();
    // The search and the two steps, which store a signature.
    void EnableSteps(bool enabled);
    // A registry button's click.
    void OpenRegEdit(int position);

    CurrentSignature& signature_;
    RegEditWalk openRegEditAt_;
    ui::SpeedButton* regEditButtons_[kTraceCount] = {};  // by position - 1
};

// The registry buttons' captions, one per registry trace of traces in their
// order: the key below CurrentVersion (without the Policies level) and the
// value name; the access key on the first free letter of what tells the
// button apart (the value name when another button shows the same key, else
// the key), a word's start first; none when every letter there is taken.
std::vector<std::string> RegEditCaptions(const std::vector<Trace>& traces);

// The one instance once the first gesture has made it; null before.
extern Tfrm_Debug* frm_Debug;

// The opening gesture: the right button released with exactly Shift and Ctrl
// held (no Alt, no other button down, no double click).
bool IsDebugGesture(const ui::MouseEvent& e);

// Makes frm_Debug on first use (owned by the application object) and shows
// it modeless, which also brings a shown one to the front.
Tfrm_Debug& ShowDebugWindow(CurrentSignature& signature, const RegEditWalk& openRegEditAt = {});

}  // namespace quellix
