#pragma once
// The current status signature, the one state the main window and the
// manual removal window share. The main window owns it; it keeps the
// signature as the hint of img_About (its tooltip shows it), and both
// windows read and write it only here. It also carries what acts on the
// signature: the scan over the window's probe, and the main window's
// presentation of any signature.
#include <functional>
#include <string>

#include "Control.h"
#include "HostProbe.h"

namespace quellix {

class CurrentSignature {
public:
    using Presentation = std::function<void(const std::string& signature)>;

    using ScanListener = std::function<void(const std::string& signature)>;

    // holder: the control whose hint holds the signature (img_About);
    // scanned, when given, is told each signature a scan stored.
    CurrentSignature(ui::Control& holder, HostProbe& probe, Presentation show, ScanListener scanned = {});

    std::string Stored() const;
    void Store(const std::string& signature);
    // Position (1..) marked removed in the stored signature.
    void MarkRemoved(int position);
    // Scans for processName over the probe and stores the result.
    std::string Scan(const std::string& processName);

    // Shows a signature on the main window without storing it.
    void Show(const std::string& signature) const;
    void ShowStored() const { Show(Stored()); }

    HostProbe& Probe() const { return probe_; }

    // A removal run holds the signature from its start until it has stored
    // its result. Its pauses let other handlers run, and a signature they
    // stored meanwhile would be overwritten from the run's older copy: while
    // held, nothing else stores one (the manual window's steps and search
    // do nothing).
    bool Held() const { return held_; }
    // Runs work holding the signature; false, running nothing, when it is
    // held already. What work raises passes through, the hold released.
    bool RunHeld(const std::function<void()>& work);
    // Told when the hold begins (true) and ends (false). One listener, which
    // removes itself (an empty function) before it goes.
    void SetOnHeldChanged(std::function<void(bool held)> listener) { onHeldChanged_ = std::move(listener); }
    // Told each signature stored, by a scan, a removal or a manual step.
    void SetOnStored(std::function<void(const std::string& signature)> listener) { onStored_ = std::move(listener); }

private:
    void SetHeld(bool held);

    ui::Control& holder_;
    HostProbe& probe_;
    Presentation show_;
    ScanListener scanned_;
    bool held_ = false;
    std::function<void(bool held)> onHeldChanged_;
    std::function<void(const std::string& signature)> onStored_;
};

}  // namespace quellix
