// The run time's way to the forms host and the small exports on top of it: resource strings,
// twips and pixels, system colours, ANSI case tests, control name and instance, memory blocks in
// a segment's local heap, host strings, colour translation, and the routine that re-applies a
// control's window style.
#include <cstring>
#include <w16/taskword.h>
#include "bv_private.h"

namespace {

// INPUTSTRING's result and BVCONTROLNAME's buffer, shared by every caller.
char g_input[256];
char g_name[1024];

// The module whose string table INPUTSTRING and LOADLIST read: the calling task's program.
HINSTANCE string_module() {
    return GetTaskInstance(GetCurrentTask());
}

bool capital(BYTE c) {
    return (c >= 'A' && c <= 'Z') || c == 0xC4 || c == 0xC5 || c == 0xC6 || c == 0xC9 ||
           c == 0xD6 || c == 0xD8 || c == 0xDC;
}

bool small_letter(BYTE c) {
    return (c >= 'a' && c <= 'z') || c == 0xE4 || c == 0xE5 || c == 0xE6 || c == 0xE9 ||
           c == 0xF6 || c == 0xF8 || c == 0xFC;
}

} // namespace

const BVHOSTRTNS* bv_host(void) {
    auto* t = (const BVHOSTRTNS*)GetTaskHostWord();
    return t && t->wInterface == BVHOST_INTERFACE ? t : nullptr;
}

WORD bv_host_version(void) {
    const BVHOSTRTNS* t = bv_host();
    if (!t || t->wEntry == BVHOST_OLDENTRY) return BVHOST_VERSION_OLD;
    auto version = bv_service<BVHSWORDPROC>(BVHS_VERSION);
    return version ? version() : BVHOST_VERSION_OLD;
}

WORD bv_run_mode(void) {
    auto mode = bv_service<BVHSWORDPROC>(BVHS_RUNMODE);
    return mode ? mode() : 0;
}

LPVOID bv_ctl_data(HCTL ctl) {
    auto data = bv_service<BVHSCTLDATAPROC>(BVHS_CTLDATA);
    return data && ctl ? data(ctl) : nullptr;
}

HWND bv_ctl_window(HCTL ctl) {
    auto wnd = bv_service<BVHSCTLWNDPROC>(BVHS_CTLWND);
    return wnd && ctl ? wnd(ctl) : 0;
}

LONG_PTR bv_send(HCTL ctl, WORD msg, WORD wParam, LPARAM lParam) {
    auto send = bv_service<BVHSSENDMSGPROC>(BVHS_SENDMSG);
    return send && ctl ? send(ctl, msg, wParam, lParam) : 0;
}

SHORT bv_twips_to_pixels(bool vertical, LONG twips) {
    auto f = bv_service<BVHSTWIPSTOPIXPROC>(vertical ? BVHS_YTWIPSTOPIX : BVHS_XTWIPSTOPIX);
    return f ? f(twips) : 0;
}

LONG bv_pixels_to_twips(bool vertical, SHORT pixels) {
    auto f = bv_service<BVHSPIXTOTWIPSPROC>(vertical ? BVHS_YPIXTOTWIPS : BVHS_XPIXTOTWIPS);
    return f ? f(pixels) : 0;
}

bool bv_picture(HPIC pic, BVPIC* out) {
    memset(out, 0, sizeof *out);
    WORD version = bv_host_version();
    if (version < BVHOST_VERSION_200) {
        auto get = bv_service<BVHSGETPICPROC>(BVHS_GETPIC);
        return get && get(pic, out) == 0;
    }
    auto get = bv_service<BVHSGETPICEXPROC>(BVHS_GETPICEX);
    return get && get(pic, out, version) == 0;
}

// The string of the calling program's table in a buffer shared by every caller; "" when the
// string is missing.
BVEXPORT LPSTR INPUTSTRING(WORD id) {
    if (LoadString(string_module(), id, g_input, sizeof g_input) <= 0) g_input[0] = 0;
    return g_input;
}

// Fills the list box with the strings first, first + 1, ... of the calling program's table,
// up to the first empty or missing one.
BVEXPORT void LOADLIST(WORD first, HWND listbox) {
    SendMessage(listbox, LB_RESETCONTENT, 0, 0);
    char text[256];
    for (WORD id = first; LoadString(string_module(), id, text, sizeof text) > 0 && text[0]; ++id) {
        SendMessage(listbox, LB_ADDSTRING, 0, (LPARAM)text);
        if (id == 0xFFFF) break;
    }
}

BVEXPORT void BVRECTTWIPSTOPIXELS(LPRECT rc) {
    if (!rc) return;
    rc->left = bv_twips_to_pixels(false, (SHORT)rc->left);
    rc->right = bv_twips_to_pixels(false, (SHORT)rc->right);
    rc->top = bv_twips_to_pixels(true, (SHORT)rc->top);
    rc->bottom = bv_twips_to_pixels(true, (SHORT)rc->bottom);
}

// Twips are kept as 16-bit values, as the record held them.
BVEXPORT void BVRECTPIXELSTOTWIPS(LPRECT rc) {
    if (!rc) return;
    rc->left = (SHORT)bv_pixels_to_twips(false, (SHORT)rc->left);
    rc->right = (SHORT)bv_pixels_to_twips(false, (SHORT)rc->right);
    rc->top = (SHORT)bv_pixels_to_twips(true, (SHORT)rc->top);
    rc->bottom = (SHORT)bv_pixels_to_twips(true, (SHORT)rc->bottom);
}

// A host system colour (0x80000000 + n, n from 0 to 18) becomes the system's colour.
BVEXPORT COLORREF BVGETVBSYSCOLORS(COLORREF colour) {
    if (colour >= 0x80000000 && colour <= 0x80000012) return GetSysColor((int)(colour & 0xFF));
    return colour;
}

BVEXPORT WORD BVISUPPER(WORD ch) {
    return capital((BYTE)ch) ? 1 : 0;
}

BVEXPORT WORD BVISLOWER(WORD ch) {
    return small_letter((BYTE)ch) ? 1 : 0;
}

BVEXPORT WORD BVTOUPPER(WORD ch) {
    BYTE c = (BYTE)ch;
    return small_letter(c) ? (BYTE)(c - 32) : c;
}

BVEXPORT WORD BVTOLOWER(WORD ch) {
    BYTE c = (BYTE)ch;
    return capital(c) ? (BYTE)(c + 32) : c;
}

// The control's name as a host string result (the host frees it).
BVEXPORT HLSTR BVCONTROLNAME(HCTL ctl) {
    g_name[0] = 0;
    auto name = bv_service<BVHSCTLNAMEPROC>(BVHS_CTLNAME);
    if (name && ctl) name(ctl, g_name);
    g_name[sizeof g_name - 1] = 0;
    auto result = bv_service<BVHSMAKESTRPROC>(BVHS_STRRESULT);
    return result ? result(g_name, (WORD)strlen(g_name)) : 0;
}

BVEXPORT HINSTANCE BVGETHINSTANCE(void) {
    auto inst = bv_service<BVHSHINSTANCEPROC>(BVHS_HINSTANCE);
    return inst ? inst() : 0;
}

// A zero-filled moveable block in the local heap of the segment; the local handle in the low
// word, 0 when the segment names no heap or it is full.
BVEXPORT DWORD BVMEMALLOC(WORD size, WORD seg, WORD) {
    return MAKELONG(LocalSegAlloc(seg, LMEM_MOVEABLE | LMEM_ZEROINIT, size), 0);
}

BVEXPORT DWORD BVMEMREALLOC(WORD handle, WORD size, WORD seg, WORD) {
    return MAKELONG(LocalSegReAlloc(seg, handle, size, LMEM_MOVEABLE | LMEM_ZEROINIT), 0);
}

BVEXPORT WORD BVMEMFREE(WORD handle, WORD seg, WORD) {
    return LocalSegFree(seg, handle);
}

// A zero-terminated copy of a host string in a new moveable global block; 0 when out of memory.
BVEXPORT HGLOBAL COPYHLSTR(HLSTR str) {
    auto len_of = bv_service<BVHSSTRLENPROC>(BVHS_STRLEN);
    auto text_of = bv_service<BVHSSTRTEXTPROC>(BVHS_STRTEXT);
    WORD len = len_of && str ? len_of(str) : 0;
    const char* text = len && text_of ? text_of(str) : nullptr;
    if (!text) len = 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (DWORD)len + 1);
    if (!h) return 0;
    char* p = (char*)GlobalLock(h);
    if (len) memcpy(p, text, len);
    GlobalUnlock(h);
    return h;
}

// A plain RGB colour stays; otherwise the old host's system colour of the low word, or the
// host's own translation from version 0x200 on.
BVEXPORT COLORREF BVVBTRANSLATECOLOR(HCTL ctl, COLORREF colour) {
    if ((colour & 0xFF000000) == 0) return colour;
    if (bv_host_version() < BVHOST_VERSION_200) return GetSysColor(LOWORD(colour));
    auto translate = bv_service<BVHSTRANSLATECOLORPROC>(BVHS_TRANSLATECOLOR);
    return translate ? translate(ctl, colour) : colour;
}

BVEXPORT void BVSCRMONOPERK(WORD, WORD, WORD, DWORD) {}

// Re-applies a control's window style: hidden, asked for its new style (BVM_GETSTYLE), then shown
// again with its frame recomputed. Kept for the controls' own use; nothing exported calls it.
void bv_restyle(HCTL ctl) {
    HWND hwnd = bv_ctl_window(ctl);
    if (!hwnd) return;
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE);
    SetWindowLong(hwnd, GWL_STYLE, (LONG)SendMessage(hwnd, BVM_GETSTYLE, 0, 0));
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
}
