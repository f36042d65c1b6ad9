#include "Text.h"

#include <algorithm>
#include <vector>

namespace quellix::ui {

namespace {
struct ProgramText {
    UINT codePage = CP_ACP;
    BYTE charset = DEFAULT_CHARSET;
    bool hasUpperHalf = false;
    UpperHalf upperHalf{};
    std::vector<LayoutKey> keyboard;
};
ProgramText& Program() {
    static ProgramText program;
    return program;
}
}  // namespace

void SetProgramText(UINT codePage, BYTE charset, const UpperHalf* upperHalf) {
    Program().codePage = codePage;
    Program().charset = charset;
    Program().hasUpperHalf = upperHalf != nullptr;
    Program().upperHalf = upperHalf ? *upperHalf : UpperHalf{};
}
void SetProgramKeyboard(std::vector<LayoutKey> keys) { Program().keyboard = std::move(keys); }
const std::vector<LayoutKey>& ProgramKeyboard() { return Program().keyboard; }

char LowerLetter(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    for (const LayoutKey& k : Program().keyboard)
        if (k.upper == c) return k.lower;
    return c;
}

char UpperLetter(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    for (const LayoutKey& k : Program().keyboard)
        if (k.lower == c) return k.upper;
    return c;
}

std::string WithoutAccessMarks(const std::string& caption) {
    std::string plain;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

char AccessLetter(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return LowerLetter(caption[i + 1]);
        ++i;
    }
    return 0;
}
UINT ProgramCodePage() { return Program().codePage; }
BYTE ProgramCharset() { return Program().charset; }

namespace {
// The program's own table for this code page, if it gave one.
const UpperHalf* TableOf(UINT codePage) {
    const ProgramText& program = Program();
    return program.hasUpperHalf && codePage == program.codePage ? &program.upperHalf : nullptr;
}
}  // namespace

std::wstring Widen(const std::string& bytes, UINT codePage) {
    if (bytes.empty()) return {};
    if (const UpperHalf* table = TableOf(codePage)) {
        std::wstring wide(bytes.size(), L'\0');
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            wide[i] = byte < 0x80 ? static_cast<WCHAR>(byte) : (*table)[byte - 0x80];
        }
        return wide;
    }
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
    return wide;
}

std::string Narrow(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) return {};
    if (const UpperHalf* table = TableOf(codePage)) {
        std::string bytes(wide.size(), '\0');
        size_t i = 0;
        for (; i < wide.size(); ++i) {
            const WCHAR c = wide[i];
            if (c < 0x80) {
                bytes[i] = static_cast<char>(c);
                continue;
            }
            const auto at = std::find(table->begin(), table->end(), c);
            if (at == table->end()) break;
            bytes[i] = static_cast<char>(0x80 + (at - table->begin()));
        }
        if (i == wide.size()) return bytes;
    }
    const int length = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(codePage, 0, wide.data(), length, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

Text WideText(const std::wstring& wide) {
    Text text{std::string(), CP_UTF8};
    if (wide.empty()) return text;
    const int length = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return text;
    text.bytes.resize(static_cast<size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.bytes.data(), n, nullptr, nullptr);
    return text;
}

Text Joined(const Text& a, const Text& b) {
    if (a.codePage == b.codePage || !IsNtFamily()) return Text{a.bytes + b.bytes, a.codePage};
    return WideText(Widen(a.bytes, a.codePage) + Widen(b.bytes, b.codePage));
}

namespace {
// The class of name once for the run, the same for the W and the A record.
template <class WndClass, class Char>
ATOM RegisterOnce(const Char* name, WNDPROC proc, UINT style, HICON icon, HBRUSH background,
                  BOOL(WINAPI* getInfo)(HINSTANCE, const Char*, WndClass*), ATOM(WINAPI* registerClass)(const WndClass*)) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    WndClass wc{};
    if (getInfo(instance, name, &wc)) return 1;
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return registerClass(&wc);
}
}  // namespace

ATOM RegisterWindowClass(const char* className, WNDPROC proc, UINT style, HICON icon, HBRUSH background) {
    if (IsNtFamily())
        return RegisterOnce<WNDCLASSW>(Widen(className, CP_ACP).c_str(), proc, style, icon, background, GetClassInfoW,
                                       RegisterClassW);
    return RegisterOnce<WNDCLASSA>(className, proc, style, icon, background, GetClassInfoA, RegisterClassA);
}

HWND CreateWindowT(DWORD exStyle, const char* className, const Text& text, DWORD style, int x, int y,
                   int width, int height, HWND parent, HMENU menu, void* param) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (IsNtFamily()) {
        return CreateWindowExW(exStyle, Widen(className, CP_ACP).c_str(), Widen(text.bytes, text.codePage).c_str(),
                               style, x, y, width, height, parent, menu, instance, param);
    }
    return CreateWindowExA(exStyle, className, text.bytes.c_str(), style, x, y, width, height, parent, menu,
                           instance, param);
}

LRESULT DefWindowProcT(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return IsNtFamily() ? DefWindowProcW(hwnd, msg, wp, lp) : DefWindowProcA(hwnd, msg, wp, lp);
}

LRESULT CallWindowProcT(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return IsNtFamily() ? CallWindowProcW(proc, hwnd, msg, wp, lp) : CallWindowProcA(proc, hwnd, msg, wp, lp);
}

WNDPROC SubclassWindowT(HWND hwnd, WNDPROC proc) {
    const LONG_PTR value = reinterpret_cast<LONG_PTR>(proc);
    return reinterpret_cast<WNDPROC>(IsNtFamily() ? SetWindowLongPtrW(hwnd, GWLP_WNDPROC, value)
                                                  : SetWindowLongPtrA(hwnd, GWLP_WNDPROC, value));
}

void SetWindowTextT(HWND hwnd, const Text& text) {
    if (IsNtFamily())
        SetWindowTextW(hwnd, Widen(text.bytes, text.codePage).c_str());
    else
        SetWindowTextA(hwnd, text.bytes.c_str());
}

LRESULT SendMessageT(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return IsNtFamily() ? SendMessageW(hwnd, msg, wp, lp) : SendMessageA(hwnd, msg, wp, lp);
}

BOOL PostMessageT(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return IsNtFamily() ? PostMessageW(hwnd, msg, wp, lp) : PostMessageA(hwnd, msg, wp, lp);
}

BOOL IsDialogMessageT(HWND dialog, MSG* msg) {
    return IsNtFamily() ? IsDialogMessageW(dialog, msg) : IsDialogMessageA(dialog, msg);
}

int MessageBoxT(HWND owner, const Text& text, const Text& caption, UINT flags) {
    if (IsNtFamily()) {
        return MessageBoxW(owner, Widen(text.bytes, text.codePage).c_str(),
                           Widen(caption.bytes, caption.codePage).c_str(), flags);
    }
    return MessageBoxA(owner, text.bytes.c_str(), caption.bytes.c_str(), flags);
}

int DrawTextT(HDC dc, const Text& text, RECT* rect, UINT format) {
    if (IsNtFamily()) {
        const std::wstring wide = Widen(text.bytes, text.codePage);
        return DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), rect, format);
    }
    return DrawTextA(dc, text.bytes.c_str(), static_cast<int>(text.bytes.size()), rect, format);
}

SIZE TextExtent(HDC dc, const Text& text) {
    SIZE size{0, 0};
    if (IsNtFamily()) {
        const std::wstring wide = Widen(text.bytes, text.codePage);
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    } else {
        GetTextExtentPoint32A(dc, text.bytes.c_str(), static_cast<int>(text.bytes.size()), &size);
    }
    return size;
}

void TextOutT(HDC dc, int x, int y, const Text& text) {
    if (IsNtFamily()) {
        const std::wstring wide = Widen(text.bytes, text.codePage);
        TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
    } else {
        TextOutA(dc, x, y, text.bytes.c_str(), static_cast<int>(text.bytes.size()));
    }
}

namespace {
// Advances from the cumulative extents of GetTextExtentExPoint.
std::vector<INT> Advances(std::vector<INT> fit) {
    for (size_t i = fit.size(); i-- > 1;) fit[i] -= fit[i - 1];
    return fit;
}
}  // namespace

void TextOutAtExtent(HDC dc, int x, int y, const Text& text) {
    SIZE size{0, 0};
    if (IsNtFamily()) {
        const std::wstring wide = Widen(text.bytes, text.codePage);
        const int n = static_cast<int>(wide.size());
        std::vector<INT> fit(wide.size());
        if (n == 0 || !GetTextExtentExPointW(dc, wide.c_str(), n, 0, nullptr, fit.data(), &size)) {
            TextOutW(dc, x, y, wide.c_str(), n);
            return;
        }
        ExtTextOutW(dc, x, y, 0, nullptr, wide.c_str(), static_cast<UINT>(n), Advances(std::move(fit)).data());
        return;
    }
    const int n = static_cast<int>(text.bytes.size());
    std::vector<INT> fit(text.bytes.size());
    if (n == 0 || !GetTextExtentExPointA(dc, text.bytes.c_str(), n, 0, nullptr, fit.data(), &size)) {
        TextOutA(dc, x, y, text.bytes.c_str(), n);
        return;
    }
    ExtTextOutA(dc, x, y, 0, nullptr, text.bytes.c_str(), static_cast<UINT>(n), Advances(std::move(fit)).data());
}

}  // namespace quellix::ui
