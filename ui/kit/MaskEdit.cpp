/*
 * Holds a string with one character per mask position and uses the system's EDIT window to display
 * it. WndProc takes typed characters, editing keys and clipboard messages before the window acts
 * on them. An edit changes edit_ first, then Update() writes the whole string to the window, and
 * SetCursor() moves on to a digit position. The selection is not stored but read back from the
 * window when needed. One selected character stands for the cursor, so only a longer selection
 * counts as a range.
 */
#include "MaskEdit.h"

#include "Form.h"

#include <cstring>

namespace quellix::ui {

namespace {
// The text is taken out here because the window must not be made with text that has not passed the
// mask; the constructor fills it in from its own, untouched args.
CreateArgs EditArgs(CreateArgs args) {
    args.systemClass = "EDIT";
    args.style |= WS_TABSTOP | ES_AUTOHSCROLL;
    args.exStyle |= WS_EX_CLIENTEDGE;
    args.text.clear();
    return args;
}

bool IsDigit(unsigned ch) { return ch >= '0' && ch <= '9'; }
}  // namespace

MaskEdit::MaskEdit(Form& owner, const CreateArgs& args, const MaskEditOptions& options)
    : Control(owner, EditArgs(args)) {
    // For "99/99;0;#" the first ";" is at 5 and the second at 7: the mask is "99/99", save is "0"
    // and blank is "#". Parts left out keep the defaults, literals saved and "_" as the blank.
    const std::string& m = options.editMask;
    const size_t first = m.find(';');
    mask_ = m.substr(0, first);
    if (first != std::string::npos) {
        const size_t second = m.find(';', first + 1);
        const std::string save = m.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        saveLiterals_ = save != "0";
        if (second != std::string::npos && second + 1 < m.size()) blank_ = m[second + 1];
    }
    // Literals go in once, here; later edits write only to digit positions, so edit_ keeps the
    // mask's length.
    edit_.assign(mask_.size(), blank_);
    for (int i = 0; i < MaxLength(); ++i)
        if (!IsSlot(i)) edit_[i] = mask_[i];
    SendMessageT(Handle(), EM_LIMITTEXT, mask_.size(), 0);
    SetMaskedText(args.text);
}

// With mask "99/99" and "1_/3_" shown, this gives "1 /3 " when literals are saved and "1 3 " when
// they are not. SetMaskedText() reads the same form back.
std::string MaskEdit::MaskedText() const {
    std::string text;
    for (int i = 0; i < MaxLength(); ++i) {
        if (IsSlot(i)) text += edit_[i] == blank_ ? ' ' : edit_[i];
        else if (saveLiterals_) text += mask_[i];
    }
    return text;
}

void MaskEdit::SetMaskedText(const std::string& text) {
    size_t from = 0;
    for (int i = 0; i < MaxLength(); ++i) {
        if (!IsSlot(i)) {
            // Text with saved literals has a character here, which is skipped without being
            // compared with the mask.
            if (saveLiterals_) ++from;
            continue;
        }
        // Text shorter than the mask leaves the remaining positions empty.
        const char ch = from < text.size() ? text[from] : ' ';
        ++from;
        edit_[i] = IsDigit(static_cast<unsigned char>(ch)) ? ch : blank_;
    }
    Update();
    SetCursor(0);
}

// Replacing an edit's text resets its selection, so the selection is read before and put back
// after.
void MaskEdit::Update() {
    int start = 0, end = 0;
    Selection(start, end);
    SetCaption({edit_, kSystemCodePage});
    SendMessageT(Handle(), EM_SETSEL, start, end);
}

void MaskEdit::Selection(int& start, int& end) const {
    DWORD s = 0, e = 0;
    SendMessageT(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

int MaskEdit::CursorPosition() const {
    int start = 0, end = 0;
    Selection(start, end);
    return start;
}

// The cursor sits on a position, shown as that one character selected
// (typing overwrites it); past the last position nothing is selected.
void MaskEdit::SetCursor(int position) {
    // Left at position 0 asks for -1. Literals are passed going forward: in "99/99", position 2
    // becomes 3.
    if (position < 0) position = 0;
    while (position < MaxLength() && !IsSlot(position)) ++position;
    if (position >= MaxLength()) {
        SendMessageT(Handle(), EM_SETSEL, MaxLength(), MaxLength());
    } else {
        SendMessageT(Handle(), EM_SETSEL, position, position + 1);
    }
}

void MaskEdit::ClearRange(int start, int end) {
    for (int i = start; i < end && i < MaxLength(); ++i)
        if (IsSlot(i)) edit_[i] = blank_;
}

// In "99/99" a digit typed at 1 is stored there and the cursor goes to 3, past the literal.
// Returns false when no digit position is left at or after the cursor.
bool MaskEdit::TypeDigit(char digit) {
    int start = 0, end = 0;
    Selection(start, end);
    // Typing over a range empties all of it first; a selection of one is just the cursor, whose
    // character is overwritten anyway.
    if (end - start > 1) ClearRange(start, end);
    int at = start;
    while (at < MaxLength() && !IsSlot(at)) ++at;
    if (at >= MaxLength()) {
        // The range was already emptied in edit_, so the window must show that even though the
        // digit found no place.
        if (end - start > 1) Update();
        return false;
    }
    edit_[at] = digit;
    Update();
    SetCursor(at + 1);
    return true;
}

void MaskEdit::Backspace() {
    int start = 0, end = 0;
    Selection(start, end);
    if (end - start > 1) {
        ClearRange(start, end);
        Update();
        SetCursor(start);
        return;
    }
    // Literals are passed going backward: in "99/99" with the cursor at 3, position 1 is emptied
    // and the cursor lands there. With no digit position before the cursor nothing changes.
    int at = start - 1;
    while (at >= 0 && !IsSlot(at)) --at;
    if (at < 0) return;
    edit_[at] = blank_;
    Update();
    SetCursor(at);
}

void MaskEdit::Delete() {
    int start = 0, end = 0;
    Selection(start, end);
    // Without a selection the one position at the cursor is emptied. ClearRange() stops at the
    // mask's end, so start + 1 may lie past it.
    ClearRange(start, end > start ? end : start + 1);
    Update();
    SetCursor(start);
}

// Another program may put text there without its terminating NUL: read no
// further than the block.
std::string MaskEdit::ClipboardText(HANDLE block) {
    std::string text;
    if (const char* chars = static_cast<const char*>(GlobalLock(block))) {
        text.assign(chars, strnlen(chars, GlobalSize(block)));
        GlobalUnlock(block);
    }
    return text;
}

void MaskEdit::Paste() {
    if (!OpenClipboard(Handle())) return;
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) text = ClipboardText(data);
    // The block belongs to the clipboard, so its text is copied before closing and used only
    // afterwards.
    CloseClipboard();
    // Digits go in as if typed. The first other character, or a digit with no place left, ends the
    // paste with a beep; what went in before stays, so "12a4" enters 1 and 2.
    for (char ch : text) {
        if (!IsDigit(static_cast<unsigned char>(ch)) || !TypeDigit(ch)) {
            MessageBeep(0);
            break;
        }
    }
}

// A digit fills the position under the cursor, the editing keys act on the
// positions, anything else printable is refused with a beep.
bool MaskEdit::OnChar(WPARAM ch) {
    if (IsDigit(static_cast<unsigned>(ch))) {
        if (!TypeDigit(static_cast<char>(ch))) MessageBeep(0);
        return true;
    }
    switch (ch) {
    case 0x08:  // Backspace
        Backspace();
        return true;
    case 0x03:  // Ctrl+C: the edit copies
        return false;
    case 0x16:  // Ctrl+V
        Paste();
        return true;
    case 0x18:  // Ctrl+X
        SendMessageT(Handle(), WM_COPY, 0, 0);
        Delete();
        return true;
    default:
        // Other control characters are swallowed silently, so that the edit does not act on them.
        if (ch >= 0x20) MessageBeep(0);
        return true;
    }
}

// Delete and Shift+Insert edit the positions; the plain arrows, Home and
// End move between them (a selection of more than one collapses to its edge).
bool MaskEdit::OnKeyDown(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    int start = 0, end = 0;
    Selection(start, end);
    switch (key) {
    case VK_DELETE:
        if (shift) SendMessageT(Handle(), WM_COPY, 0, 0);  // Shift+Del cuts
        Delete();
        return true;
    case VK_INSERT:
        if (shift) Paste();
        // Without Shift the key is left to the edit, whose Ctrl+Insert copies.
        return shift;
    case VK_LEFT:
        if (!shift) SetCursor(end - start > 1 ? start : start - 1);
        // With Shift held the arrows, Home and End go to the edit, which extends the selection
        // itself.
        return !shift;
    case VK_RIGHT:
        if (!shift) SetCursor(end - start > 1 ? end : start + 1);
        return !shift;
    case VK_HOME:
        if (!shift) SetCursor(0);
        return !shift;
    case VK_END:
        if (!shift) SetCursor(MaxLength());
        return !shift;
    default:
        return false;
    }
}

LRESULT MaskEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CHAR:
        if (OnChar(wp)) return 0;
        break;
    case WM_KEYDOWN:
        if (OnKeyDown(wp)) return 0;
        break;
    // These messages also come from the edit's own context menu, and would change its text without
    // edit_ knowing.
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CUT:
        SendMessageT(Handle(), WM_COPY, 0, 0);
        Delete();
        return 0;
    case WM_CLEAR:
        Delete();
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return 0;  // the edit's own undo knows nothing of the mask
    case WM_SETFOCUS:
    case WM_LBUTTONUP: {
        // The edit places its caret first; only then can a bare caret be turned into a selected
        // position. A range dragged with the mouse is left as it is.
        const LRESULT result = Control::WndProc(msg, wp, lp);
        int start = 0, end = 0;
        Selection(start, end);
        if (start == end) SetCursor(start);
        return result;
    }
    default:
        break;
    }
    return Control::WndProc(msg, wp, lp);
}

}  // namespace quellix::ui
