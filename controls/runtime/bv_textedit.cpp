// The text-edit engine, editing: deleting and replacing the selection in the caller's 1,024-byte
// text buffer, clipboard copy and paste, custom carets, the display rectangle's insets, and the
// parsing of numbers. No text ever grows past BVTEXT_MAX characters and its NUL.
#include <cstring>
#include "bv_private.h"

namespace {

// The head and the tail of a text around the selection, shared by every caller.
char g_head[BVTEXT_MAX + 1];
char g_tail[BVTEXT_MAX + 1];

// The length of a caller's text, which holds at most BVTEXT_MAX characters.
LONG text_len(LPCSTR text) {
    const void* nul = memchr(text, 0, BVTEXT_MAX + 1);
    return nul ? (LONG)((const char*)nul - text) : BVTEXT_MAX;
}

// The selection's ends: start and start + length in order, held to the text.
void bounds(LPCSTR text, LONG start, LONG length, LONG* from, LONG* to) {
    LONG a = length > 0 ? start : start + length, b = length > 0 ? start + length : start;
    LONG n = text_len(text);
    *from = a < 0 ? 0 : a > n ? n : a;
    *to = b < 0 ? 0 : b > n ? n : b;
}

// Copies the head before from and the tail from to into the library's buffers.
void split(LPCSTR text, LONG from, LONG to) {
    LONG n = text_len(text);
    memcpy(g_head, text, (size_t)from);
    g_head[from] = 0;
    memcpy(g_tail, text + to, (size_t)(n - to));
    g_tail[n - to] = 0;
}

// Writes the parts one after another into the zeroed buffer, cut at BVTEXT_MAX characters;
// answers how many characters of the first two parts were written.
LONG join(LPSTR text, LPCSTR a, LPCSTR b, LPCSTR c) {
    BVCLEARTEXT(text, BVTEXT_MAX + 1);
    LPCSTR parts[3] = {a, b, c};
    LONG at = 0, caret = 0;
    for (int i = 0; i < 3; ++i) {
        for (LPCSTR p = parts[i]; p && *p && at < BVTEXT_MAX; ++p) text[at++] = *p;
        if (i < 2) caret = at;
    }
    return caret;
}

} // namespace

// Puts the selected characters on the clipboard as text (an empty selection, an empty text).
BVEXPORT BOOL BVCBCOPY(HWND owner, LPCSTR text, LONG start, LONG length) {
    LONG from, to;
    bounds(text, start, length, &from, &to);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (DWORD)(to - from) + 1);
    if (!h) return FALSE;
    memcpy(GlobalLock(h), text + from, (size_t)(to - from));
    GlobalUnlock(h);
    if (!OpenClipboard(owner)) {
        GlobalFree(h);
        return FALSE;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, h);
    return CloseClipboard();
}

// Replaces the selection with the clipboard's text, cut so that the text stays below maximum
// characters (and below 1,024 whatever the maximum); 0 when the clipboard holds no text. The
// clipboard's block is read only up to its size.
BVEXPORT BOOL BVCBPASTE(HWND owner, LPSTR text, LONG start, LONG length, LONG maximum) {
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(owner)) return 0;
    LONG from, to;
    bounds(text, start, length, &from, &to);
    HGLOBAL clip = GetClipboardData(CF_TEXT);
    DWORD size = clip ? GlobalSize(clip) : 0;
    const char* src = clip ? (const char*)GlobalLock(clip) : nullptr;
    HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 1);
    char* pasted = own ? (char*)GlobalLock(own) : nullptr;
    if (pasted && src) memcpy(pasted, src, size);
    if (src) GlobalUnlock(clip);
    if (pasted) {
        BVDELETESELTEXT(text, from, to - from);
        LONG n = text_len(text), add = (LONG)strlen(pasted);
        LONG room = (maximum > BVTEXT_MAX + 1 ? BVTEXT_MAX + 1 : maximum) - 1 - n;
        if (add > room) add = room > 0 ? room : 0;
        memmove(text + from + add, text + from, (size_t)(n - from + 1));
        memcpy(text + from, pasted, (size_t)add);
        GlobalUnlock(own);
    }
    if (own) GlobalFree(own);
    return CloseClipboard();
}

// Deletes the selection (a zero length deletes nothing).
BVEXPORT void BVDELETESELTEXT(LPSTR text, LONG start, LONG length) {
    if (length == 0 || !text) return;
    LONG from, to;
    bounds(text, start, length, &from, &to);
    split(text, from, to);
    join(text, g_head, nullptr, g_tail);
}

// Replaces the selection by the new text; answers the caret after it (start for a zero length,
// which changes nothing).
BVEXPORT LONG BVREPLACESELTEXT(LPSTR text, LONG start, LONG length, LPCSTR insert) {
    if (length == 0 || !text) return start;
    LONG from, to;
    bounds(text, start, length, &from, &to);
    split(text, from, to);
    return join(text, g_head, insert, g_tail);
}

BVEXPORT WORD BVCLEARTEXT(LPSTR buffer, WORD count) {
    if (buffer) memset(buffer, 0, count);
    return count;
}

// Narrows the rectangle by the border: kind 3 (a shadow at the bottom right) by the frame at the
// top and left and the bevel and frame at the bottom and right, kind 4 the other way round,
// other kinds by both on every side. Answers the new right edge.
BVEXPORT int BVADJUSTDISPLAYRECT(LPRECT rc, WORD kind, WORD bevel, WORD frame) {
    if (!rc) return 0;
    int b = (SHORT)bevel, f = (SHORT)frame;
    int lead = kind == 3 ? f : b + f, trail = kind == 4 ? f : b + f;
    rc->left += lead;
    rc->top += lead;
    rc->right -= trail;
    rc->bottom -= trail;
    return rc->right;
}

// The unsigned value of up to 5 characters, every non-digit replaced by '0' in the text; 0 for a
// longer text. 16-bit arithmetic.
BVEXPORT SHORT BVSTRTOINTC(LPSTR text) {
    size_t n = strnlen(text, 6);
    if (n > 5) return 0;
    WORD v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') text[i] = '0';
        v = (WORD)(v * 10 + (text[i] - '0'));
    }
    return (SHORT)v;
}

// The value of up to 11 characters: a '-' anywhere makes it negative and counts as a 0 digit,
// other non-digits are replaced by '0' in the text; 0 for a longer text.
BVEXPORT LONG BVSTRTOLONGC(LPSTR text) {
    size_t n = strnlen(text, 12);
    if (n > 11) return 0;
    DWORD v = 0;
    bool negative = false;
    for (size_t i = 0; i < n; ++i) {
        int digit = 0;
        if (text[i] == '-') {
            negative = true;
        } else {
            if (text[i] < '0' || text[i] > '9') text[i] = '0';
            digit = text[i] - '0';
        }
        v = v * 10 + (DWORD)digit;
    }
    return negative ? -(LONG)v : (LONG)v;
}

// Makes a caret of a bitmap: a bar, or a triangle with its apex at the top (shape 1) or the
// bottom (shape 2), in colour A XOR colour B on black, so that the caret XORed onto a window
// shows colour A where B was and B where A was. The previous bitmap in the slot is deleted and
// the new one kept there. Answers the blink time before (a blink of 0 keeps it).
BVEXPORT UINT BVCREATECARET(HWND hwnd, SHORT height, SHORT width, COLORREF a, WORD shape,
                            WORD blink, COLORREF b, HBITMAP* slot) {
    if (slot && *slot) {
        DeleteObject(*slot);
        *slot = 0;
    }
    int h = height, w = width;
    if (h <= 0) {
        HDC dc = GetDC(hwnd);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        ReleaseDC(hwnd, dc);
        h = shape ? tm.tmHeight / 2 : tm.tmHeight;
    }
    if (w <= 0) w = GetSystemMetrics(SM_CXBORDER);
    if (shape) w = h;
    if (h <= 0) h = 1;
    if (w <= 0) w = 1;
    HDC screen = GetDC(0);
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, bm);
    RECT all{0, 0, w, h};
    FillRect(mem, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    FrameRect(mem, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    COLORREF x = (BVGETVBSYSCOLORS(a) ^ BVGETVBSYSCOLORS(b)) & 0xFFFFFF;
    HPEN pen = CreatePen(PS_SOLID, 1, x);
    HGDIOBJ old_pen = SelectObject(mem, pen);
    if (shape == 1 || shape == 2) {
        int half = w / 2;
        for (int i = 1; i < half; ++i) {
            int y = shape == 1 ? i : h - 1 - i;
            MoveTo(mem, half - i, y);
            LineTo(mem, w + i - half, y);
        }
    } else {
        for (int col = 0; col < w; ++col) {
            MoveTo(mem, col, 0);
            LineTo(mem, col, h);
        }
    }
    SelectObject(mem, old_pen);
    DeleteObject(pen);
    SelectObject(mem, old);
    DeleteDC(mem);
    CreateCaret(hwnd, bm, w, h);
    UINT old_blink = GetCaretBlinkTime();
    if (blink) SetCaretBlinkTime(blink);
    if (slot)
        *slot = bm;
    else
        DeleteObject(bm);
    return old_blink;
}
