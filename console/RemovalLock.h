#pragma once
// Keeps two removals on one machine apart: a named mutex, seen by every
// session where the system has a global namespace.
#include <cstdint>
#include <string>

namespace quellix::console {

// How long a second removal waits for the first.
inline constexpr uint32_t kRemovalWaitMs = 60000;

inline constexpr const char* kRemovalLockBaseName = "QuellixCmd.Removal";

// "Global\" + the base name on the NT family from Windows 2000 on; the bare
// name on the 9x family and NT 4, which have no such namespace.
std::string RemovalLockName(unsigned long platformId, unsigned long majorVersion);
// The name for the running system.
std::string RemovalLockName();

class RemovalLock {
public:
    enum class Result { Held, TimedOut, Failed };

    RemovalLock() = default;
    ~RemovalLock();
    RemovalLock(const RemovalLock&) = delete;
    RemovalLock& operator=(const RemovalLock&) = delete;

    // Waits up to timeoutMs for the lock. A lock left behind by a run that
    // ended without releasing it counts as free.
    Result Acquire(uint32_t timeoutMs = kRemovalWaitMs);
    void Release();
    unsigned long SystemError() const { return error_; }

private:
    void* mutex_ = nullptr;
    bool held_ = false;
    unsigned long error_ = 0;
};

}  // namespace quellix::console
