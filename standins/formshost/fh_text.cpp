// The 3-D text box of the forms-host stand-in, as a product's text control is built on the run
// time: typed characters, Backspace, Delete, the arrows, Home and End (extending the selection
// with Shift), Ctrl+C, Ctrl+X, Ctrl+V and clicks become the run time's text exports; it paints
// with GTXTDRAWBUTN and makes its caret with BVCREATECARET.
#include <cstring>
#include <borun500.h>
#include "fh_private.h"

namespace {

const char k_text_class[] = "FHTEXT";

struct TextState {
    BVTEXTBLOCK block{};
    HBITMAP caret = 0;
};

HCTL ctl_of(HWND h) {
    return (HCTL)GetWindowLong(h, 0);
}

BVTEXTDATA* data_of(HCTL ctl) {
    return (BVTEXTDATA*)fh_control_data(ctl);
}

LONG length(const BVTEXTDATA* d) {
    return (LONG)strnlen(d->text->text, BVTEXT_MAX);
}

// Sets the caret and the selection: the anchor is start + length and stays, the caret moves.
void place(BVTEXTDATA* d, LONG caret, bool extend) {
    LONG n = length(d);
    caret = caret < 0 ? 0 : caret > n ? n : caret;
    LONG anchor = d->selStart + d->selLength;
    d->selStart = caret;
    d->selLength = extend ? anchor - caret : 0;
}

// Inserts a character at the caret itself when nothing is selected (BVREPLACESELTEXT leaves a
// text with an empty selection alone), or replaces the selection with it.
void type_char(BVTEXTDATA* d, char ch) {
    char s[2] = {ch, 0};
    if (d->selLength) {
        d->selStart = BVREPLACESELTEXT(d->text->text, d->selStart, d->selLength, s);
        d->selLength = 0;
        return;
    }
    LONG n = length(d), at = d->selStart;
    if (n >= BVTEXT_MAX) return;
    memmove(d->text->text + at + 1, d->text->text + at, (size_t)(n - at + 1));
    d->text->text[at] = ch;
    d->selStart = at + 1;
}

// Deletes the selection, or the character before (back) or after the caret.
void erase(BVTEXTDATA* d, bool back) {
    LONG from = d->selLength > 0 ? d->selStart : d->selStart + d->selLength;
    if (d->selLength) {
        BVDELETESELTEXT(d->text->text, d->selStart, d->selLength);
    } else if (back && d->selStart > 0) {
        BVDELETESELTEXT(d->text->text, d->selStart, -1);
        from = d->selStart - 1;
    } else if (!back) {
        BVDELETESELTEXT(d->text->text, d->selStart, 1);
    }
    d->selStart = from;
    d->selLength = 0;
}

void paste(HWND h, BVTEXTDATA* d) {
    LONG from = d->selLength > 0 ? d->selStart : d->selStart + d->selLength;
    LONG kept = length(d) - (d->selLength < 0 ? -d->selLength : d->selLength);
    if (!BVCBPASTE(h, d->text->text, d->selStart, d->selLength, BVTEXT_MAX + 1)) return;
    d->selStart = from + (length(d) - kept);
    d->selLength = 0;
}

bool key(HWND h, BVTEXTDATA* d, UINT vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (vk) {
    case VK_LEFT: place(d, d->selStart - 1, shift); return true;
    case VK_RIGHT: place(d, d->selStart + 1, shift); return true;
    case VK_HOME: place(d, 0, shift); return true;
    case VK_END: place(d, length(d), shift); return true;
    case VK_DELETE: erase(d, false); return true;
    case 'C':
    case 'X':
        if (!ctrl) return false;
        BVCBCOPY(h, d->text->text, d->selStart, d->selLength);
        if (vk == 'X') erase(d, false);
        return true;
    case 'V':
        if (!ctrl) return false;
        paste(h, d);
        return true;
    default: return false;
    }
}

LRESULT text_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    HCTL ctl = ctl_of(h);
    BVTEXTDATA* d = ctl ? data_of(ctl) : nullptr;
    if (!d) return DefWindowProc(h, msg, wp, lp);
    auto* st = (TextState*)fh_ctl(ctl)->ext;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        GTXTDRAWBUTN(h, ctl, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
        d->hasFocus = 1;
        BVCREATECARET(h, (SHORT)d->caretHeight, (SHORT)d->caretWidth, d->textColor,
                      d->caretTriangle ? (WORD)(d->caretShape == 2 ? 2 : 1) : 0, 0, d->faceColor,
                      &st->caret);
        d->caretShown = 0;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        d->hasFocus = 0;
        DestroyCaret();
        d->caretShown = 0;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (!key(h, d, (UINT)wp)) break;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_CHAR:
        if (wp == VK_BACK)
            erase(d, true);
        else if (wp >= 32 && wp != 127)
            type_char(d, (char)wp);
        else
            return 0;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        place(d, TXTWHICHCHAR(ctl, (SHORT)LOWORD(lp)), (wp & MK_SHIFT) != 0);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    default: break;
    }
    return DefWindowProc(h, msg, wp, lp);
}

void free_text(FHCONTROL* c) {
    auto* st = (TextState*)c->ext;
    if (IsWindow(c->hwnd)) DestroyWindow(c->hwnd);
    if (st->caret) DeleteObject(st->caret);
    delete st;
}

} // namespace

HCTL fh_text_control_new(HWND parent, const RECT& rc, HFONT font) {
    WNDCLASS wc{};
    if (!GetClassInfo(fh_host_instance(), k_text_class, &wc)) {
        wc.lpfnWndProc = text_proc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hInstance = fh_host_instance();
        wc.hCursor = LoadCursor(0, IDC_IBEAM);
        wc.lpszClassName = k_text_class;
        RegisterClass(&wc);
    }
    HWND h = CreateWindow(k_text_class, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc.left, rc.top,
                          rc.right - rc.left, rc.bottom - rc.top, parent, 0, fh_host_instance(),
                          nullptr);
    HCTL ctl = fh_control_new("Text1", 0, sizeof(BVTEXTDATA), h);
    auto* st = new TextState;
    fh_ctl(ctl)->ext = st;
    fh_ctl(ctl)->free_ext = free_text;
    BVTEXTDATA* d = data_of(ctl);
    d->vAlign = 2;
    d->bevelWidth = 2;
    d->borderKind = 1;
    d->frameColor = RGB(0, 0, 0);
    d->frameStyle = 1;
    d->faceColor = RGB(255, 255, 255);
    d->effectA = RGB(128, 128, 128);
    d->effectB = RGB(255, 255, 255);
    d->textColor = RGB(0, 0, 0);
    d->font = font;
    d->caretWanted = 1;
    d->text = &st->block;
    SetWindowLong(h, 0, (LONG_PTR)ctl);
    return ctl;
}

BVTEXTDATA* fh_text_data(HCTL text) {
    return data_of(text);
}

void fh_text_set(HCTL text, const char* s) {
    BVTEXTDATA* d = data_of(text);
    BVCLEARTEXT(d->text->text, BVTEXT_MAX + 1);
    strncpy(d->text->text, s, BVTEXT_MAX);
    d->selStart = (LONG)strnlen(d->text->text, BVTEXT_MAX);
    d->selLength = 0;
    d->firstVisible = 0;
    InvalidateRect(fh_control_window(text), nullptr, FALSE);
}
