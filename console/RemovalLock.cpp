#include "RemovalLock.h"

#include <windows.h>

#include <cstring>

#include "Platform.h"
#include "RunTimeImports.h"

namespace quellix::console {
namespace {

// S-1-5-18 and S-1-5-32-544, as the system lays a SID out.
const BYTE kSystemSid[] = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};
const BYTE kAdministratorsSid[] = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 0x02, 0, 0};

bool IsSid(PSID sid, const BYTE* expected, size_t size) {
    if (!sid) return false;
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return 8u + 4u * bytes[1] == size && std::memcmp(bytes, expected, size) == 0;
}

// SYSTEM and the Administrators may do everything with it, nobody else
// anything: not even wait on it, which is how a mutex is taken.
constexpr const char* kAdministratorsOnly = "D:(A;;GA;;;SY)(A;;GA;;;BA)";
// The same, owned by the Administrators, which only one of them can set.
constexpr const char* kOwnedByAdministrators = "O:BAD:(A;;GA;;;SY)(A;;GA;;;BA)";

// A security descriptor from its words, freed with the object; null where
// the system cannot make one (NT 4), and the object then gets the default.
class Descriptor {
public:
    explicit Descriptor(const char* sddl) {
        if (auto convert = DynConvertStringSecurityDescriptorToSecurityDescriptorA.get())
            if (convert(sddl, 1 /* SDDL_REVISION_1 */, &descriptor_, nullptr)) attributes_.lpSecurityDescriptor = descriptor_;
    }
    ~Descriptor() {
        if (descriptor_) LocalFree(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    SECURITY_ATTRIBUTES* Attributes() { return descriptor_ ? &attributes_ : nullptr; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    SECURITY_ATTRIBUTES attributes_{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
};

// "PC01\bob", or what can be told of an owner that has no name.
std::string AccountName(PSID sid) {
    if (!sid) return "nobody (it has no owner)";
    char name[256], domain[256];
    DWORD nameSize = sizeof name, domainSize = sizeof domain;
    SID_NAME_USE use;
    auto lookup = DynLookupAccountSidA.get();
    if (!lookup || !lookup(nullptr, sid, name, &nameSize, domain, &domainSize, &use)) return "an unknown account";
    return domainSize ? std::string(domain) + "\\" + name : std::string(name);
}

}  // namespace

std::string RemovalLockName(unsigned long platformId, unsigned long majorVersion) {
    if (platformId == VER_PLATFORM_WIN32_NT && majorVersion >= 5)
        return std::string("Global\\") + kRemovalLockBaseName;
    return kRemovalLockBaseName;
}

std::string RemovalLockName() {
    const WindowsVersion& running = RunningWindows();
    return RemovalLockName(running.platformId, running.major);
}

NamespaceCalls SystemNamespaceCalls() {
    NamespaceCalls calls;
    const auto createBoundary = DynCreateBoundaryDescriptorW.get();
    const auto addSid = DynAddSIDToBoundaryDescriptor.get();
    const auto create = DynCreatePrivateNamespaceW.get();
    const auto open = DynOpenPrivateNamespaceW.get();
    const auto close = DynClosePrivateNamespace.get();
    const auto deleteBoundary = DynDeleteBoundaryDescriptor.get();
    if (!createBoundary || !addSid || !create || !open || !close || !deleteBoundary) return calls;
    calls.createBoundaryDescriptor = [createBoundary](const wchar_t* name) -> void* { return createBoundary(name, 0); };
    calls.addSidToBoundaryDescriptor = [addSid](void** boundary, void* sid) {
        return addSid(reinterpret_cast<HANDLE*>(boundary), sid) != FALSE;
    };
    calls.createPrivateNamespace = [create](void* attributes, void* boundary, const wchar_t* alias) -> void* {
        return create(static_cast<LPSECURITY_ATTRIBUTES>(attributes), boundary, alias);
    };
    calls.openPrivateNamespace = [open](void* boundary, const wchar_t* alias) -> void* { return open(boundary, alias); };
    calls.closePrivateNamespace = [close](void* space) { close(space, 0); };
    calls.deleteBoundaryDescriptor = [deleteBoundary](void* boundary) { deleteBoundary(boundary); };
    return calls;
}

RemovalLock::RemovalLock(NamespaceCalls calls) : calls_(std::move(calls)) {}

RemovalLock::~RemovalLock() {
    Release();
    if (mutex_) CloseHandle(static_cast<HANDLE>(mutex_));
    if (namespace_) calls_.closePrivateNamespace(namespace_);
    if (boundary_) calls_.deleteBoundaryDescriptor(boundary_);
}

// Only a process whose token holds the Administrators group enabled is in
// the boundary; the namespace's own descriptor keeps everyone else from
// opening it. Each run keeps its handle on the namespace while it runs, so
// the namespace lives as long as any run needs it.
bool RemovalLock::OpenInNamespace() {
    boundary_ = calls_.createBoundaryDescriptor(kRemovalNamespace);
    if (!boundary_ || !calls_.addSidToBoundaryDescriptor(&boundary_, const_cast<BYTE*>(kAdministratorsSid))) {
        error_ = GetLastError();
        return false;
    }
    Descriptor only(kAdministratorsOnly);
    // Made by another run: opened. Closed by its last run in between: made.
    for (int round = 0; round < 3 && !namespace_; ++round) {
        namespace_ = calls_.createPrivateNamespace(only.Attributes(), boundary_, kRemovalNamespace);
        if (namespace_ || GetLastError() != ERROR_ALREADY_EXISTS) break;
        namespace_ = calls_.openPrivateNamespace(boundary_, kRemovalNamespace);
    }
    if (!namespace_) {
        error_ = GetLastError();
        return false;
    }
    char alias[32];
    WideCharToMultiByte(CP_ACP, 0, kRemovalNamespace, -1, alias, sizeof alias, nullptr, nullptr);
    mutexName_ = std::string(alias) + "\\" + kRemovalLockBaseName;
    mutex_ = CreateMutexA(only.Attributes(), FALSE, mutexName_.c_str());
    if (!mutex_) error_ = GetLastError();
    return mutex_ != nullptr;
}

// The name is everyone's: a mutex under it is the lock only when its owner
// is SYSTEM or the Administrators, an owner no other account can give it.
bool RemovalLock::OpenOwnerChecked() {
    mutexName_ = RemovalLockName();
    const auto notHonoured = [this](const std::string& why) {
        free_ = true;
        warning_ = "the removal lock's name " + mutexName_ + " " + why + ": it counts as free";
        return true;
    };
    Descriptor owned(kOwnedByAdministrators);
    HANDLE mutex = CreateMutexA(owned.Attributes(), FALSE, mutexName_.c_str());
    // A run of an account that may not give that owner: its own mutex.
    if (!mutex && GetLastError() == ERROR_INVALID_OWNER) mutex = CreateMutexA(nullptr, FALSE, mutexName_.c_str());
    if (mutex && GetLastError() != ERROR_ALREADY_EXISTS) {
        mutex_ = mutex;
        return true;
    }
    if (!mutex) {
        const DWORD error = GetLastError();
        // The name taken by an object of another kind, or a mutex that
        // shuts this run out: the lock's own lets SYSTEM and the
        // Administrators in.
        if (error == ERROR_INVALID_HANDLE) return notHonoured("is taken by an object of another kind");
        if (error != ERROR_ACCESS_DENIED) {
            error_ = error;
            return false;
        }
        mutex = OpenMutexA(SYNCHRONIZE | READ_CONTROL, FALSE, mutexName_.c_str());
        if (!mutex) return notHonoured("is held by a mutex that this run may not open");
    }
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const auto getSecurity = DynGetSecurityInfo.get();
    // NT 4 cannot tell: the mutex is taken as the lock, as ever.
    if (!getSecurity) {
        mutex_ = mutex;
        return true;
    }
    const DWORD read = getSecurity(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                   nullptr, &descriptor);
    const bool honoured = read == ERROR_SUCCESS && (IsSid(owner, kSystemSid, sizeof kSystemSid) ||
                                                    IsSid(owner, kAdministratorsSid, sizeof kAdministratorsSid));
    const std::string account = read == ERROR_SUCCESS ? AccountName(owner) : "an account that cannot be read";
    if (descriptor) LocalFree(descriptor);
    if (honoured) {
        mutex_ = mutex;
        return true;
    }
    CloseHandle(mutex);
    return notHonoured("is held by a mutex of " + account + ", not of SYSTEM or the Administrators");
}

RemovalLock::Result RemovalLock::Acquire(uint32_t timeoutMs) {
    if (!mutex_ && !free_) {
        bool opened = false;
        if (!IsNtFamily()) {
            // The 9x family: no owners, no namespaces.
            mutexName_ = RemovalLockName();
            mutex_ = CreateMutexA(nullptr, FALSE, mutexName_.c_str());
            if (!mutex_) error_ = GetLastError();
            opened = mutex_ != nullptr;
        } else {
            opened = calls_.Complete() ? OpenInNamespace() : OpenOwnerChecked();
        }
        if (!opened) return Result::Failed;
    }
    if (free_) return Result::Held;
    switch (WaitForSingleObject(static_cast<HANDLE>(mutex_), timeoutMs)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        held_ = true;
        return Result::Held;
    case WAIT_TIMEOUT:
        return Result::TimedOut;
    default:
        error_ = GetLastError();
        return Result::Failed;
    }
}

void RemovalLock::Release() {
    if (held_ && mutex_) ReleaseMutex(static_cast<HANDLE>(mutex_));
    held_ = false;
}

}  // namespace quellix::console
