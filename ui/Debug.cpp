#include "Debug.h"

#include <vector>

#include "Application.h"
#include "ArtIds.h"
#include "Ascii.h"
#include "Look.h"
#include "RegEdit.h"
#include "Removal.h"
#include "Signature.h"
#include "Texts.h"
#include "Traces.h"

namespace quellix {

Tfrm_Debug* frm_Debug = nullptr;

namespace {

using look::kFormFont;
using look::kWhite;
using ui::CreateArgs;

// A registry button for every registry trace, in trace order, 32 apart
// from 160 down; each is named after its trace.
constexpr int kRegistryButtonsTop = 160;
constexpr int kRegistryButtonStep = 32;

// A registry key as its button names it: the part below CurrentVersion,
// without the Policies level ("Run", "Explorer\\Run", "Winlogon").
std::string ShownKeyName(const std::string& key) {
    std::string name = key;
    const std::string below = "CurrentVersion\\";
    if (const size_t at = name.rfind(below); at != std::string::npos) name.erase(0, at + below.size());
    const std::string policies = "Policies\\";
    if (name.compare(0, policies.size(), policies) == 0) name.erase(0, policies.size());
    return name;
}

bool IsLetter(char c) { return AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z'; }

// Where in `words` the access key goes: the first letter that starts a word
// (the first, or a capital) and that no earlier button took, else the first
// letter not taken; npos when every letter is taken.
size_t FreeLetterIn(const std::string& words, const std::string& taken) {
    auto free = [&](size_t i) { return IsLetter(words[i]) && taken.find(AsciiLower(words[i])) == std::string::npos; };
    for (size_t i = 0; i < words.size(); ++i)
        if (free(i) && (i == 0 || (words[i] >= 'A' && words[i] <= 'Z'))) return i;
    for (size_t i = 0; i < words.size(); ++i)
        if (free(i)) return i;
    return std::string::npos;
}

}  // namespace

std::vector<std::string> RegEditCaptions(const std::vector<Trace>& traces) {
    std::vector<const Trace*> registry;
    for (const Trace& trace : traces)
        if (trace.key) registry.push_back(&trace);
    std::vector<std::string> captions;
    std::string taken;
    for (const Trace* trace : registry) {
        const std::string keyName = ShownKeyName(trace->key);
        bool keyShared = false;
        for (const Trace* other : registry)
            keyShared |= other != trace && ShownKeyName(other->key) == keyName;
        std::string caption = texts::RegEditCaption(keyName, trace->valueName);
        const std::string part = keyShared ? std::string(trace->valueName) : keyName;
        const size_t partAt = keyShared ? caption.rfind(part) : caption.find(part);
        if (const size_t at = FreeLetterIn(part, taken); at != std::string::npos) {
            taken += AsciiLower(part[at]);
            caption.insert(partAt + at, "&");
        }
        captions.push_back(std::move(caption));
    }
    return captions;
}

namespace {

// The typed signature: one optional digit per trace.
std::string SignatureMask() { return std::string(static_cast<size_t>(kTraceCount), '9') + ";1;_"; }

}  // namespace

Tfrm_Debug::Tfrm_Debug(CurrentSignature& signature, RegEditWalk openRegEditAt)
    : Form(ui::FormArgs{.className = "Tfrm_Debug",
                        .name = "frm_Debug",
                        .caption = texts::kDebugCaption,
                        .clientWidth = 191,
                        .clientHeight = 423,
                        .position = ui::FormPosition::MainFormCenter,
                        .color = kWhite,
                        .font = kFormFont}),
      signature_(signature),
      openRegEditAt_(std::move(openRegEditAt)) {
    const ui::SpeedButtonOptions link{.link = true, .takesFocus = true};

    btn_Refresh = Add<ui::SpeedButton>(CreateArgs{.name = "btn_Refresh", .left = 8, .top = 8, .width = 175,
                                                  .height = 22, .text = texts::kRefreshButton,
                                                  .hint = texts::kRefreshHint, .showHint = true,
                                                  .onClick = [this] { btn_RefreshClick(); }},
                                       ui::SpeedButtonOptions{.glyph = IDB_BTN_REFRESH, .takesFocus = true});
    lbl_Signatur = Add<ui::Label>(CreateArgs{.name = "lbl_Signatur", .left = 8, .top = 40,
                                             .text = texts::kSignatureCaption},
                                  ui::LabelOptions{.accessKey = true});
    mtd_Signatur = Add<ui::MaskEdit>(CreateArgs{.name = "mtd_Signatur", .left = 8, .top = 56, .width = 145,
                                                .height = 21, .text = kCleanSignature},
                                     ui::MaskEditOptions{.editMask = SignatureMask()});
    btn_Signatur = Add<ui::SpeedButton>(CreateArgs{.name = "btn_Signatur", .left = 159, .top = 56, .width = 23,
                                                   .height = 22, .hint = texts::kShowSignatureHint, .showHint = true,
                                                   .onClick = [this] { btn_SignaturClick(); }},
                                        ui::SpeedButtonOptions{.glyph = IDB_BTN_RUN, .takesFocus = true});
    Bevel1 = Add<ui::Bevel>(CreateArgs{.name = "Bevel1", .left = 8, .top = 88, .width = 175, .height = 2});
    btn_KillTask = Add<ui::SpeedButton>(CreateArgs{.name = "btn_KillTask", .left = 8, .top = 96, .width = 145,
                                                   .height = 22, .text = texts::kKillButton,
                                                   .onClick = [this] { btn_KillTaskClick(); }},
                                        link);
    chk_KillTask = Add<ui::CheckBox>(CreateArgs{.name = "chk_KillTask", .left = 168, .top = 96, .width = 16,
                                                  .height = 17, .enabled = false});
    btn_DeleteFile = Add<ui::SpeedButton>(CreateArgs{.name = "btn_DeleteFile", .left = 8, .top = 128, .width = 145,
                                                     .height = 22, .text = texts::kDeleteFileButton,
                                                     .onClick = [this] { btn_DeleteFileClick(); }},
                                          link);
    chk_DeleteFile = Add<ui::CheckBox>(CreateArgs{.name = "chk_DeleteFile", .left = 168, .top = 128, .width = 16,
                                                    .height = 17, .enabled = false});
    CreateRegistryButtons();
    // The field and the two boxes without a caption are named by what they belong to.
    mtd_Signatur->SetAccessibleName(lbl_Signatur->AccessibleName().bytes);
    chk_KillTask->SetAccessibleName(btn_KillTask->AccessibleName().bytes);
    chk_DeleteFile->SetAccessibleName(btn_DeleteFile->AccessibleName().bytes);
    // By keyboard: Tab top to bottom through the field and every button,
    // the focus first in the field; Enter there shows the typed signature,
    // as the green arrow does; Esc closes the window.
    SetLabelFor(lbl_Signatur, mtd_Signatur);
    std::vector<ui::Control*> tabOrder = {btn_Refresh, mtd_Signatur, btn_Signatur, btn_KillTask, btn_DeleteFile};
    for (ui::SpeedButton* button : regEditButtons_)
        if (button) tabOrder.push_back(button);
    SetTabOrder(std::move(tabOrder));
    SetFirstFocus(mtd_Signatur);
    SetDefaultButton(btn_Signatur);
    SetCancelAction([this] { Close(); });
    // Greyed while a removal run holds the signature.
    signature_.SetOnHeldChanged([this](bool held) { EnableSteps(!held); });
    EnableSteps(!signature_.Held());
    // As on the main window: no coarse bitmap face away from 96 dpi.
    Add<ui::FontGuard>("glSmallFontsDefence");
}

void Tfrm_Debug::EnableSteps(bool enabled) {
    for (ui::SpeedButton* button : {btn_Refresh, btn_KillTask, btn_DeleteFile}) button->SetEnabled(enabled);
}

void Tfrm_Debug::CreateRegistryButtons() {
    const ui::SpeedButtonOptions link{.link = true, .takesFocus = true};
    const std::vector<std::string> captions = RegEditCaptions({std::begin(kTraces), std::end(kTraces)});
    size_t next = 0;
    int top = kRegistryButtonsTop;
    for (const Trace& trace : kTraces) {
        if (!trace.key) continue;
        const int position = trace.position;
        regEditButtons_[position - 1] = Add<ui::SpeedButton>(
            CreateArgs{.name = "btn_RegEdit" + std::to_string(position), .left = 8, .top = top, .width = 145,
                       .height = 22, .text = captions[next++],
                       .onClick = [this, position] { OpenRegEdit(position); }},
            link);
        top += kRegistryButtonStep;
    }
}

Tfrm_Debug::~Tfrm_Debug() {
    signature_.SetOnHeldChanged(nullptr);
    if (frm_Debug == this) frm_Debug = nullptr;
}

// ---------------------------------------------------------------- search and preview

// The search and the steps store a signature: not while a removal run holds
// it. Its pause lets clicks in, and a program can still send one to a
// greyed button.
void Tfrm_Debug::btn_RefreshClick() {
    if (signature_.Held()) return;
    signature_.Show(signature_.Scan(kWormProcess));
}

void Tfrm_Debug::btn_SignaturClick() { signature_.Show(mtd_Signatur->MaskedText()); }

// ---------------------------------------------------------------- single steps

// Each step runs whatever its position holds; the kill has no pause here.
void Tfrm_Debug::btn_KillTaskClick() {
    if (signature_.Held()) return;
    const bool ok = RemoveTrace(signature_.Probe(), kProcessTrace, HostFacts{}, nullptr) == StepResult::Removed;
    chk_KillTask->SetChecked(ok);
    if (ok) signature_.MarkRemoved(kProcessTrace);
    signature_.ShowStored();
}

void Tfrm_Debug::btn_DeleteFileClick() {
    if (signature_.Held()) return;
    HostProbe& probe = signature_.Probe();
    const StepResult result = RemoveTrace(probe, kFileTrace, HostFacts::Of(probe), nullptr);
    // Attributes that could not be cleared leave the box, the signature and the display alone.
    if (result == StepResult::NotTried) return;
    // A file deleted at the restart is done with here: '3'.
    const bool ok = result == StepResult::Removed || result == StepResult::Scheduled;
    chk_DeleteFile->SetChecked(ok);
    if (ok) signature_.Store(MarkStep(signature_.Stored(), kFileTrace, result));
    signature_.ShowStored();
}

// ---------------------------------------------------------------- registry editor

std::string Tfrm_Debug::RegistryKeyOf(int position) {
    return FullKeyPath(TraceAt(position));
}

ui::SpeedButton* Tfrm_Debug::RegEditButton(int position) const {
    return position >= 1 && position <= kTraceCount ? regEditButtons_[position - 1] : nullptr;
}

void Tfrm_Debug::OpenRegEdit(int position) {
    const std::string key = RegistryKeyOf(position);
    if (openRegEditAt_)
        openRegEditAt_(key);
    else
        OpenRegEditAt(key);
}


// ---------------------------------------------------------------- opening

bool IsDebugGesture(const ui::MouseEvent& e) {
    return e.button == ui::MouseButton::Right && e.shift && e.ctrl && !e.alt && !e.left && !e.right && !e.middle &&
           !e.doubleClick;
}

Tfrm_Debug& ShowDebugWindow(CurrentSignature& signature, const RegEditWalk& openRegEditAt) {
    if (!frm_Debug) frm_Debug = &ui::App().CreateForm<Tfrm_Debug>(signature, openRegEditAt);
    frm_Debug->ShowForm();
    return *frm_Debug;
}

}  // namespace quellix
