// A prototype for the start-up figure, not the product: the main window as a
// kit with windowless labels and pictures would make it. The form, its six
// panels and its two buttons are windows (9 instead of 64); every label,
// rich-text sentence, header bar and picture is an item its panel paints.
// It runs what Quellix.exe runs before its rows show (the real scan over the
// Windows probe, the host facts but the IP address), sets the bench's ready
// event (QUELLIX_BENCH_READY) once painted, then looks the IP address up.
// What it leaves out, and a real kit would have to add: the reader's view
// (each panel's accessible object answering for its items as child ids),
// the names automation finds, the mouse and keyboard routing to the items,
// layout at other resolutions.
#include <windows.h>

#include <string>
#include <vector>

#include "ArtIds.h"
#include "ReadyEvent.h"
#include "Scan.h"
#include "Service.h"
#include "WindowsHostProbe.h"

namespace {

enum Font { kNormal, kBold, kTitle, kLink, kFontCount };
HFONT g_fonts[kFontCount];

struct Item {
    int panel;  // index into kPanels
    int x, y, w, h;
    std::wstring text;
    Font font = kNormal;
    int picture = 0;     // a bitmap resource, -1 the program's icon, or 0
    bool header = false; // a header bar: a band with its caption
};

struct PanelPlace {
    const char* name;
    int x, y, w, h;
};
// The panels as the main window places them (the service column flattened).
constexpr PanelPlace kPanels[] = {{"pnl_ToolBar", 0, 0, 663, 44},   {"pnl_Main", 0, 44, 463, 379},
                                  {"pnl_Info", 464, 45, 198, 173},  {"pnl_User", 464, 218, 198, 90},
                                  {"pnl_CopyRight", 464, 308, 198, 114}, {"pnl_Service", 463, 44, 200, 379}};
constexpr int kPanelCount = 6;

std::vector<Item> g_items;
HWND g_panels[kPanelCount];
std::wstring g_address;

std::wstring Wide(const std::string& ansi) {
    std::wstring w(ansi.size(), L'\0');
    w.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), w.data(), static_cast<int>(w.size()))));
    return w;
}

void Paint(HWND hwnd, int panel) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all;
    GetClientRect(hwnd, &all);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    HDC pictures = CreateCompatibleDC(dc);
    for (const Item& item : g_items) {
        if (item.panel != panel) continue;
        RECT r{item.x, item.y, item.x + item.w, item.y + item.h};
        if (item.header) {
            HBRUSH band = CreateSolidBrush(RGB(0x2E, 0x5E, 0xAA));
            FillRect(dc, &r, band);
            DeleteObject(band);
            SetTextColor(dc, RGB(255, 255, 255));
            r.left += 8;
        } else {
            SetTextColor(dc, item.font == kLink ? RGB(0, 0, 255) : RGB(0, 0, 0));
        }
        if (item.picture < 0) {
            if (HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, 32, 32, 0))) {
                DrawIconEx(dc, item.x, item.y, icon, 32, 32, 0, nullptr, DI_NORMAL);
                DestroyIcon(icon);
            }
            continue;
        }
        if (item.picture) {
            if (HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr),
                                                                 MAKEINTRESOURCEA(item.picture), IMAGE_BITMAP, 0, 0,
                                                                 LR_CREATEDIBSECTION))) {
                HGDIOBJ old = SelectObject(pictures, bitmap);
                BitBlt(dc, item.x, item.y, item.w, item.h, pictures, 0, 0, SRCCOPY);
                SelectObject(pictures, old);
                DeleteObject(bitmap);
            }
            continue;
        }
        SelectObject(dc, g_fonts[item.font]);
        const std::wstring& text = item.text.empty() && panel == 3 && item.y == 56 ? g_address : item.text;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_LEFT | DT_WORDBREAK | (item.header ? DT_VCENTER | DT_SINGLELINE : 0));
    }
    DeleteDC(pictures);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Paint(hwnd, static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Name(HWND hwnd, const char* name) {
    SetPropA(hwnd, "Name", reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(GlobalAddAtomA(name))));
}

void AddItems(const std::string& signature, const std::wstring& computer, const std::wstring& user,
              const std::wstring& version) {
    auto text = [](int panel, int x, int y, int w, int h, std::wstring t, Font f = kNormal) {
        g_items.push_back({panel, x, y, w, h, std::move(t), f});
    };
    auto picture = [](int panel, int x, int y, int size, int id) { g_items.push_back({panel, x, y, size, size, {}, kNormal, id}); };
    auto header = [](int panel, int y, int w, std::wstring t) {
        g_items.push_back({panel, 0, y, w, 36, std::move(t), kBold, 0, true});
    };
    picture(0, 8, 6, 32, -1);
    picture(0, 624, 6, 32, IDB_STATUS5);
    text(0, 48, 10, 560, 24, L"Удаление Trojan-Downloader.Win32.AutoIt.fn (CSRCS.exe)", kTitle);
    header(1, 1, 461, L"Результаты поиска и удаления CSRCS");
    for (int n = 1; n <= static_cast<int>(signature.size()); ++n) {
        const int top = 48 + 40 * (n - 1);
        picture(1, 8, top, 32, IDB_STATUS0 + (signature[n - 1] - '0'));
        text(1, 48, top, 400, 32,
             signature[n - 1] == '0' ? L"В системном каталоге не найден вирусный файл CSRCS.exe, строка " +
                                           std::to_wstring(n)
                                     : L"Найден след вируса CSRCS.exe Подробнее...");
    }
    header(2, 32, 198, L"Информация");
    const wchar_t* legend[] = {L"Компьютер заражен", L"Не до конца удаленный вирус", L"Вирус не найден"};
    for (int i = 0; i < 3; ++i) {
        picture(2, 8, 72 + 20 * i, 16, IDB_LEGEND_RED + i);
        text(2, 32, 72 + 20 * i, 160, 16, legend[i]);
    }
    text(2, 126, 128, 65, 13, L"Подробнее...", kLink);
    header(3, 0, 198, L"Пользователь");
    text(3, 8, 40, 96, 16, L"Имя компьютера:");
    text(3, 8, 56, 96, 16, L"IP Адрес:");
    text(3, 8, 72, 96, 16, L"Пользователь:");
    text(3, 104, 40, 94, 16, computer, kBold);
    text(3, 104, 56, 94, 16, L"", kBold);  // the IP address, after the first paint
    text(3, 104, 72, 94, 16, user, kBold);
    header(4, 0, 198, L"О программе");
    text(4, 8, 40, 96, 16, L"Quellix", kBold);
    text(4, 104, 40, 94, 16, L"v" + version, kBold);
    text(4, 8, 56, 170, 30, L"© Quellix authors");
    text(4, 4, 94, 100, 16, L"example.com", kLink);
    text(4, 105, 94, 93, 16, L"info@example.net", kLink);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    quellix::WindowsHostProbe probe;
    const std::string signature = quellix::ScanTraces(probe, "csrcs.exe");
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    AddItems(signature, Wide(quellix::GetComputerNameText()), Wide(quellix::GetUserNameText()),
             Wide(quellix::GetFileVersionText(exe)));

    g_fonts[kNormal] = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    g_fonts[kBold] = CreateFontA(-11, 0, 0, 0, FW_BOLD, 0, 0, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    g_fonts[kTitle] = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, "Arial");
    g_fonts[kLink] = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 1, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, "MS Sans Serif");

    WNDCLASSA wc = {};
    wc.lpfnWndProc = FormProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "QuellixWindowless";
    RegisterClassA(&wc);
    wc.lpfnWndProc = PanelProc;
    wc.hbrBackground = nullptr;
    wc.lpszClassName = "QuellixWindowlessPanel";
    RegisterClassA(&wc);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT r = {0, 0, 663, 423};
    AdjustWindowRect(&r, style, FALSE);
    HWND form = CreateWindowA("QuellixWindowless", "Quellix", style, CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    Name(form, "frm_Main");
    // The service column first: the three panels inside it are drawn over it.
    for (int i = kPanelCount - 1; i >= 0; --i) {
        const PanelPlace& p = kPanels[i];
        g_panels[i] = CreateWindowA("QuellixWindowlessPanel", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, p.x, p.y,
                                    p.w, p.h, form, nullptr, instance, nullptr);
        SetWindowLongPtrA(g_panels[i], GWLP_USERDATA, i);
        Name(g_panels[i], p.name);
    }
    SetWindowPos(g_panels[5], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND option = CreateWindowW(L"BUTTON", L"Настройки программы", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 468, 49,
                                189, 25, form, nullptr, instance, nullptr);
    HWND remove = CreateWindowW(L"BUTTON", L"Удалить CSRCS", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, 344,
                                388, 110, 25, form, nullptr, instance, nullptr);
    for (HWND button : {option, remove}) {
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(g_fonts[kBold]), FALSE);
        SetWindowPos(button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    Name(option, "btn_Option");
    Name(remove, "btn_DelCSRCS");

    ShowWindow(form, show);
    RedrawWindow(form, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SetBenchReady();
    g_address = Wide(quellix::GetLocalIPAddress());
    InvalidateRect(g_panels[3], nullptr, FALSE);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
