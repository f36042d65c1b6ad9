#include "CurrentSignature.h"

#include <utility>

#include "Scan.h"
#include "Signature.h"

namespace quellix {

CurrentSignature::CurrentSignature(ui::Control& holder, HostProbe& probe, Presentation show, ScanListener scanned)
    : holder_(holder), probe_(probe), show_(std::move(show)), scanned_(std::move(scanned)) {}

std::string CurrentSignature::Stored() const { return holder_.Hint(); }

void CurrentSignature::Store(const std::string& signature) {
    holder_.SetHint(signature);
    if (onStored_) onStored_(signature);
}

void CurrentSignature::MarkRemoved(int position) { Store(quellix::MarkRemoved(Stored(), position)); }

std::string CurrentSignature::Scan(const std::string& processName) {
    const std::string signature = ScanTraces(probe_, processName);
    Store(signature);
    if (scanned_) scanned_(signature);
    return signature;
}

bool CurrentSignature::RunHeld(const std::function<void()>& work) {
    if (held_) return false;
    SetHeld(true);
    struct Release {
        CurrentSignature& signature;
        ~Release() { signature.SetHeld(false); }
    } release{*this};
    work();
    return true;
}

void CurrentSignature::SetHeld(bool held) {
    held_ = held;
    if (onHeldChanged_) onHeldChanged_(held);
}

void CurrentSignature::Show(const std::string& signature) const {
    if (show_) show_(signature);
}

}  // namespace quellix
