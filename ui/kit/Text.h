#pragma once
// Text through the right API family. The program's own texts are in the code
// page it sets at start (SetProgramText); on the NT family they go through the
// W functions after conversion, so they read right whatever the system's ANSI
// code page; on the 9x family (whose system code page is the program's where
// it is used) through the A functions. System data (paths, host names,
// signatures) are ANSI bytes (CP_ACP).
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "Ascii.h"
#include "Platform.h"

namespace quellix::ui {

inline constexpr UINT kSystemCodePage = CP_ACP;

// The upper half of a single-byte code page: the character of each byte
// 0x80-0xFF (the lower half is ASCII in every such code page).
using UpperHalf = std::array<WCHAR, 128>;

// The code page of the program's own texts and the character set its fonts
// ask for: set by the program once at start, before it makes a window;
// until then the system's ANSI code page and the default character set.
// Given the code page's upper half, the program's texts convert through it
// (Widen, Narrow) instead of the system's table of that code page, which
// then never loads where the code page is not the system's own.
void SetProgramText(UINT codePage, BYTE charset, const UpperHalf* upperHalf = nullptr);
UINT ProgramCodePage();
BYTE ProgramCharset();
// One key of the program's own keyboard layout and the letter it gives, in
// upper and lower case, in the program's code page. An access key answers
// such a letter on its key whatever layout is active, and a caption's
// letter folds case by the same table (ASCII folds by itself).
struct LayoutKey {
    WPARAM key;
    char upper, lower;
};
void SetProgramKeyboard(std::vector<LayoutKey> keys);
const std::vector<LayoutKey>& ProgramKeyboard();
// A letter of the program's texts in lower or upper case, by that rule.
char LowerLetter(char c);
char UpperLetter(char c);
// A caption without its access key's "&" marks ("&&" stays one "&"), and
// the letter that follows the first single "&" (0 when none).
std::string WithoutAccessMarks(const std::string& caption);
char AccessLetter(const std::string& caption);

// A text with the code page its bytes are in.
struct Text {
    std::string bytes;
    UINT codePage = ProgramCodePage();
};

// Component names and font faces compare as system/ compares names.
using quellix::EqualIgnoringAsciiCase;

// Bytes of a code page as UTF-16 and back: the program's code page through
// its upper half where it gave one, any other through the system.
std::wstring Widen(const std::string& bytes, UINT codePage);
// A text with a character the program's table lacks narrows wholly through
// the system (its best fit, "?" for the rest), which gives the table's own
// characters the same bytes.
std::string Narrow(const std::wstring& wide, UINT codePage);

// Wide text of the system's (file names on the NT family, whatever the ANSI
// code page can hold) as a Text: UTF-8 bytes, code page CP_UTF8.
Text WideText(const std::wstring& wide);

// a followed by b. Pieces in different code pages (a program text and a
// file name) meet in UTF-8 on the NT family; the 9x family shows bytes in
// its one code page anyway.
Text Joined(const Text& a, const Text& b);

// The window functions of the family in use (IsNtFamily, system/).
ATOM RegisterWindowClass(const char* className, WNDPROC proc, UINT style, HICON icon, HBRUSH background);
HWND CreateWindowT(DWORD exStyle, const char* className, const Text& text, DWORD style, int x, int y,
                   int width, int height, HWND parent, HMENU menu, void* param);
LRESULT DefWindowProcT(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CallWindowProcT(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
WNDPROC SubclassWindowT(HWND hwnd, WNDPROC proc);
void SetWindowTextT(HWND hwnd, const Text& text);
LRESULT SendMessageT(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL PostMessageT(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
BOOL IsDialogMessageT(HWND dialog, MSG* msg);
int MessageBoxT(HWND owner, const Text& text, const Text& caption, UINT flags);

// Painting text: DrawText and the extent of one line.
int DrawTextT(HDC dc, const Text& text, RECT* rect, UINT format);
SIZE TextExtent(HDC dc, const Text& text);
void TextOutT(HDC dc, int x, int y, const Text& text);
// One line with every character at the advance the DC measures for it, so
// the ink ends where TextExtent says: some renderers (Wine's X11 one) draw a
// plain TextOut narrower than they measure it, which opens gaps between
// pieces that are laid out by their extents.
void TextOutAtExtent(HDC dc, int x, int y, const Text& text);

}  // namespace quellix::ui
