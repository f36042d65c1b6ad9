// A small Win32 GUI program of the kind the product is, built with the
// product's compiler and flags, only so that its import table can be checked:
// it calls what such a program typically imports from user32, gdi32, comctl32,
// advapi32, shell32, version, wsock32, kernel32 and (through the C and C++
// runtime) msvcrt. The NT-only calls sit behind a platform check, as the
// allowlist beside this file says.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>
#include <winsock.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool IsNtFamily() {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    return GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// On NT the debug privilege lets the program end other users' processes.
void EnableDebugPrivilege() {
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &privileges.Privileges[0].Luid))
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

int CountProcesses(const char* name) {
    int count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, name) == 0) {
            ++count;
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID)) {
                TerminateProcess(process, 1);
                CloseHandle(process);
            }
        }
    CloseHandle(snapshot);
    return count;
}

std::string FileVersion(const char* path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0) return "";
    std::vector<char> data(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(path, 0, size, data.data()) ||
        !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length))
        return "";
    char text[64];
    std::snprintf(text, sizeof(text), "%u.%u", static_cast<unsigned>(HIWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned>(LOWORD(fixed->dwFileVersionMS)));
    return text;
}

std::string LocalAddress() {
    WSADATA wsa;
    std::string address;
    if (WSAStartup(MAKEWORD(1, 1), &wsa) != 0) return address;
    char host[256];
    if (gethostname(host, sizeof(host)) == 0)
        if (hostent* entry = gethostbyname(host))
            address = inet_ntoa(*reinterpret_cast<in_addr*>(entry->h_addr_list[0]));
    WSACleanup();
    return address;
}

bool RegistryValueIs(const char* key, const char* value, const char* expected) {
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_SET_VALUE, &handle) != ERROR_SUCCESS)
        return false;
    char data[512];
    DWORD size = sizeof(data), type = 0;
    bool same = RegQueryValueExA(handle, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) ==
                    ERROR_SUCCESS && lstrcmpA(data, expected) == 0;
    if (same) RegDeleteValueA(handle, value);
    else RegSetValueExA(handle, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(expected),
                        lstrlenA(expected) + 1);
    RegCloseKey(handle);
    return same;
}

void WipeFile(const char* path) {
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char zeros[4096] = {};
        DWORD written;
        for (DWORD left = GetFileSize(file, nullptr); left > 0; left -= written)
            if (!WriteFile(file, zeros, left < sizeof(zeros) ? left : sizeof(zeros), &written, nullptr) ||
                written == 0)
                break;
        FlushFileBuffers(file);
        CloseHandle(file);
    }
    DeleteFileA(path);
}

HIMAGELIST g_images;
HFONT g_font;

void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HGDIOBJ old = SelectObject(dc, g_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawTextA(dc, "Status", -1, &area, DT_CENTER | DT_SINGLELINE);
    static const wchar_t kWide[] = L"\x0421\x0442\x0430\x0442\x0443\x0441";
    SIZE extent;
    GetTextExtentPoint32W(dc, kWide, 6, &extent);
    TextOutW(dc, (area.right - extent.cx) / 2, area.bottom - extent.cy, kWide, 6);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 16, 16);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
    RECT square = {0, 0, 16, 16};
    FillRect(memory, &square, brush);
    BitBlt(dc, 4, 4, 16, 16, memory, 0, 0, SRCCOPY);
    ImageList_Draw(g_images, 0, dc, 24, 4, ILD_NORMAL);
    SelectObject(memory, oldBitmap);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(memory);
    SelectObject(dc, old);
    EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        SetPropA(window, "Name", reinterpret_cast<HANDLE>(1));
        CreateWindowExA(0, "BUTTON", "Remove", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 40, 100, 24,
                        window, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        SetTimer(window, 1, 1000, nullptr);
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, window, 0};
        _TrackMouseEvent(&track);
        return 0;
    }
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_TIMER: {
        char title[128];
        wsprintfA(title, "%d running", CountProcesses("csrcs.exe"));
        SetWindowTextA(window, title);
        if (IsNtFamily()) {
            wchar_t wide[128];
            MultiByteToWideChar(1251, 0, title, -1, wide, 128);
            SetWindowTextW(window, wide);
        }
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == 1) {
            char windows[MAX_PATH];
            GetWindowsDirectoryA(windows, MAX_PATH);
            std::string path = std::string(windows) + "\\system32\\csrcs.exe";
            if (MessageBoxA(window, path.c_str(), "Quellix", MB_YESNO | MB_ICONQUESTION) == IDYES) {
                WipeFile(path.c_str());
                RegistryValueIs("Software\\Microsoft\\Windows\\CurrentVersion\\Run", "csrcs", path.c_str());
            }
            EnableWindow(GetDlgItem(window, 1), FALSE);
        }
        return 0;
    case WM_DESTROY:
        KillTimer(window, 1);
        RemovePropA(window, "Name");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, "QuellixSampleOnce");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxW(nullptr, L"\x0423\x0436\x0435 \x0437\x0430\x043f\x0443\x0449\x0435\x043d\x0430", L"Quellix",
                    MB_OK);
        return 0;
    }
    if (IsNtFamily()) EnableDebugPrivilege();
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    g_images = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
    ImageList_AddIcon(g_images, LoadIconA(nullptr, IDI_APPLICATION));
    LOGFONTA font = {};
    font.lfHeight = -12;
    font.lfCharSet = RUSSIAN_CHARSET;
    lstrcpyA(font.lfFaceName, "MS Sans Serif");
    g_font = CreateFontIndirectA(&font);

    char computer[MAX_COMPUTERNAME_LENGTH + 1], user[256];
    DWORD size = sizeof(computer);
    GetComputerNameA(computer, &size);
    size = sizeof(user);
    GetUserNameA(user, &size);
    std::string about = std::string(computer) + " / " + user + " / " + LocalAddress() + " / " +
                        FileVersion("kernel32.dll");

    if (HMODULE psapi = LoadLibraryA("psapi.dll")) {
        FARPROC memoryInfo = GetProcAddress(psapi, "GetProcessMemoryInfo");
        (void)memoryInfo;
        FreeLibrary(psapi);
    }
    char folder[MAX_PATH];
    SHGetSpecialFolderPathA(nullptr, folder, CSIDL_APPDATA, FALSE);

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "QuellixSample";
    RegisterClassExA(&windowClass);
    HWND window = CreateWindowExA(0, "QuellixSample", about.c_str(), WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, GetSystemMetrics(SM_CXSCREEN) / 3,
                                  GetSystemMetrics(SM_CYSCREEN) / 3, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (message.wParam == 2) ShellExecuteA(nullptr, "open", folder, nullptr, nullptr, SW_SHOWNORMAL);
    ImageList_Destroy(g_images);
    DeleteObject(g_font);
    CloseHandle(mutex);
    return static_cast<int>(message.wParam);
}
