// The watch after a removal: time passes in short steps through the caller's
// wait, and after each one the engine looks whether a removed trace is back.
// On the NT family each watched key carries a change notification, so the
// values are read again only when a key changed; the 9x family has none and
// reads them at every step.
#include <windows.h>

#include <memory>
#include <vector>

#include "LocalMachineKey.h"
#include "Platform.h"
#include "RunTimeImports.h"
#include "ScopedHandle.h"
#include "Service.h"

namespace quellix {
namespace {

// One key with its armed notification; signalled once the key changed.
class KeyNotification {
public:
    explicit KeyNotification(const WatchedKey& watched)
        : key_(Open(watched)), event_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {
        armed_ = key_.ok() && event_.ok() && Arm();
    }
    // The key changed since the last look; the notification is armed again.
    bool Changed() {
        if (!armed_) return true;
        if (WaitForSingleObject(event_.get(), 0) != WAIT_OBJECT_0) return false;
        armed_ = Arm();
        return true;
    }

private:
    static HKEY Open(const WatchedKey& watched) {
        if (!DynRegNotifyChangeKeyValue.get()) return nullptr;
        return OpenLocalMachineKey(watched.view, watched.key, KEY_NOTIFY);
    }
    bool Arm() {
        return DynRegNotifyChangeKeyValue.get()(key_.get(), FALSE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                                                event_.get(), TRUE) == ERROR_SUCCESS;
    }
    KeyHandle key_;
    KernelHandle event_;
    bool armed_ = false;
};

}  // namespace

void WatchForReturn(const std::vector<WatchedKey>& keys, int32_t milliseconds, const std::function<void(int32_t)>& wait,
                    const std::function<bool(bool keysChanged)>& back) {
    std::vector<std::unique_ptr<KeyNotification>> notifications;
    if (IsNtFamily())
        for (const WatchedKey& key : keys) notifications.push_back(std::make_unique<KeyNotification>(key));
    const bool told = IsNtFamily() && !keys.empty();
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= static_cast<DWORD>(milliseconds)) return;
        const DWORD left = static_cast<DWORD>(milliseconds) - elapsed;
        wait(static_cast<int32_t>(left < kWatchStepMs ? left : kWatchStepMs));
        bool changed = !told;
        // Every notification is looked at, so each is armed again.
        for (const auto& notification : notifications)
            if (notification->Changed()) changed = true;
        if (back(changed)) return;
    }
}

}  // namespace quellix
