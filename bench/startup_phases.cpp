// Where the start-up time of the main window goes: the entry's steps run as
// Quellix.exe runs them, with a clock around each, and the HostProbe and the
// host facts wrapped in clocks of their own. Prints one "phase ms" per line.
// A diagnostic for the start-up figure of ./quellix bench; ships nowhere.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Application.h"
#include "Main.h"
#include "Service.h"
#include "SystemLibrary.h"
#include "Texts.h"
#include "WindowsHostProbe.h"

namespace {

LARGE_INTEGER g_frequency;
double Now() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(g_frequency.QuadPart);
}

double g_probeMs = 0, g_factsMs = 0;

template <class F>
auto Timed(double& sum, F&& f) {
    const double t = Now();
    auto result = f();
    sum += Now() - t;
    return result;
}

class TimedProbe : public quellix::WindowsHostProbe {
public:
    bool IsProcessRunning(const std::string& n, bool f) override {
        return Timed(g_probeMs, [&] { return WindowsHostProbe::IsProcessRunning(n, f); });
    }
    std::string GetWindowsDirectoryPath() override {
        return Timed(g_probeMs, [&] { return WindowsHostProbe::GetWindowsDirectoryPath(); });
    }
    std::string FileFlagIn(quellix::RegistryView w, const std::string& f, const std::string& d) override {
        return Timed(g_probeMs, [&] { return WindowsHostProbe::FileFlagIn(w, f, d); });
    }
    std::string GetSystemDirectoryPath() override {
        return Timed(g_probeMs, [&] { return WindowsHostProbe::GetSystemDirectoryPath(); });
    }
    bool HasNativeRegistryView() override {
        return Timed(g_probeMs, [&] { return WindowsHostProbe::HasNativeRegistryView(); });
    }
    bool RegValueMatches(quellix::RegistryView w, const std::string& k, const std::string& v,
                         const quellix::ValueTest& t) override {
        return Timed(g_probeMs, [&] { return WindowsHostProbe::RegValueMatches(w, k, v, t); });
    }
};

// The time the process was created, on the clock of Now().
double ProcessStartMs() {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    auto ticks = [](const FILETIME& f) {
        return (static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
    };
    return Now() - static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

// Working set and private bytes in KiB, for where the memory grows.
struct MemoryCounters {  // PROCESS_MEMORY_COUNTERS_EX
    DWORD cb;
    DWORD PageFaultCount;
    SIZE_T PeakWorkingSetSize, WorkingSetSize, QuotaPeakPagedPoolUsage, QuotaPagedPoolUsage,
        QuotaPeakNonPagedPoolUsage, QuotaNonPagedPoolUsage, PagefileUsage, PeakPagefileUsage, PrivateUsage;
};
struct Memory {
    double workingSet = 0, privateBytes = 0;
};
Memory MemoryNow() {
    using GetMemoryInfoFn = BOOL(WINAPI*)(HANDLE, MemoryCounters*, DWORD);
    static const auto getMemoryInfo =
        quellix::EntryPoint<GetMemoryInfoFn>(quellix::LoadSystemLibrary("psapi.dll"), "GetProcessMemoryInfo");
    MemoryCounters m{};
    m.cb = sizeof m;
    if (!getMemoryInfo || !getMemoryInfo(GetCurrentProcess(), &m, sizeof m)) return {};
    // Wine leaves PrivateUsage empty and fills PagefileUsage, the private commit charge.
    return {m.WorkingSetSize / 1024.0, (m.PrivateUsage ? m.PrivateUsage : m.PagefileUsage) / 1024.0};
}

BOOL CALLBACK CountChild(HWND, LPARAM n) {
    ++*reinterpret_cast<int*>(n);
    return TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using namespace quellix;
    QueryPerformanceFrequency(&g_frequency);
    const double entered = Now();
    const double created = ProcessStartMs();
    const Memory atEntry = MemoryNow();
    texts::UseProgramLanguage();
    ui::App().Initialize();
    const double initialized = Now();
    const Memory afterInitialize = MemoryNow();
    TimedProbe probe;
    MainServices services{
        .computerName = [] { return Timed(g_factsMs, [] { return GetComputerNameText(); }); },
        .userName = [] { return Timed(g_factsMs, [] { return GetUserNameText(); }); },
        .localAddress = [] { return Timed(g_factsMs, [] { return GetLocalIPAddress(); }); },
        .fileVersion = [](const std::string& p) { return Timed(g_factsMs, [&] { return GetFileVersionText(p); }); },
        .loadAutoExitSettings = nullptr,
    };
    OutputDebugStringA("phase: create form");
    auto& form = ui::App().CreateForm<Tfrm_Main>(probe, services);
    OutputDebugStringA("phase: show");
    const double formDone = Now();
    const Memory afterForm = MemoryNow();
    const double factsBeforeShow = g_factsMs;
    // Shown as Run shows it: painted at once, the IP address after.
    form.ShowForm();
    const double shown = Now();
    const Memory afterShow = MemoryNow();
    OutputDebugStringA("phase: shown");
    ui::App().ProcessMessages();
    const double afterPaint = Now();
    const Memory afterAddress = MemoryNow();
    // What Wine charges for plain child windows: as many STATIC children of
    // a hidden window as the main window has, each named like the program's.
    int children = 0;
    EnumChildWindows(form.Handle(), CountChild, reinterpret_cast<LPARAM>(&children));
    const double plainStart = Now();
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 663, 423, nullptr, nullptr, nullptr, nullptr);
    for (int i = 0; i < children; ++i) {
        HWND child = CreateWindowExA(0, "STATIC", "text", WS_CHILD | WS_VISIBLE, 0, 20 * i, 100, 20, host, nullptr,
                                     nullptr, nullptr);
        const std::string name = "plain" + std::to_string(i);
        SetPropA(child, "Name", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(GlobalAddAtomA(name.c_str()))));
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    const double plainMs = Now() - plainStart;
    DestroyWindow(host);
    std::printf("child-windows %d\n", children);
    std::printf("same-number-of-plain-static-children %.1f\n", plainMs);
    std::printf("process-creation-to-entry %.1f\n", entered - created);
    std::printf("application-initialize %.1f\n", initialized - entered);
    std::printf("components-and-show-signature %.1f\n", formDone - initialized - g_probeMs - factsBeforeShow);
    std::printf("host-facts %.1f\n", factsBeforeShow);
    std::printf("scan %.1f\n", g_probeMs);
    std::printf("show-and-first-paint %.1f\n", shown - formDone);
    std::printf("after-the-paint-ip-address %.1f\n", afterPaint - shown);
    // KiB added by each step (the last one: showing and the first paint).
    std::printf("kib-at-entry-working-set %.0f\n", atEntry.workingSet);
    std::printf("kib-at-entry-private %.0f\n", atEntry.privateBytes);
    std::printf("kib-initialize-working-set %.0f\n", afterInitialize.workingSet - atEntry.workingSet);
    std::printf("kib-initialize-private %.0f\n", afterInitialize.privateBytes - atEntry.privateBytes);
    std::printf("kib-form-working-set %.0f\n", afterForm.workingSet - afterInitialize.workingSet);
    std::printf("kib-form-private %.0f\n", afterForm.privateBytes - afterInitialize.privateBytes);
    std::printf("kib-show-working-set %.0f\n", afterShow.workingSet - afterForm.workingSet);
    std::printf("kib-show-private %.0f\n", afterShow.privateBytes - afterForm.privateBytes);
    std::printf("kib-ip-address-working-set %.0f\n", afterAddress.workingSet - afterShow.workingSet);
    std::printf("kib-ip-address-private %.0f\n", afterAddress.privateBytes - afterShow.privateBytes);
    std::fflush(stdout);
    PostMessageA(form.Handle(), WM_CLOSE, 0, 0);
    ui::App().Run();
    return 0;
}
