// The shared exports that need windows or drawing: the monochrome-device test, the busy cursor,
// the help file and its window, the shared 8-point standard fonts, the top-level ancestor of a
// window, and enabling or disabling a task's top-level windows around modal work.
#include "ut_private.h"

namespace {

constexpr int k_font_points = 8;
constexpr int k_help_file_size = 128;

// Help state, set once: the file and the window that asks for help.
struct UtHelp {
    BOOL set;
    HWND hwnd;
    char file[k_help_file_size];
};
UtHelp g_help;

// The standard fonts and how many users hold them.
struct UtFonts {
    UTSTANDARDFONT font;
    WORD uses;
};
UtFonts g_fonts;

// Makes one of the two standard fonts: 8 points on a device of ypixels per inch.
HFONT ut_standard_font(int ypixels, int weight) {
    LPCSTR face = ut_windows_30() ? "Helv" : "MS Sans Serif";
    return CreateFont(-MulDiv(k_font_points, ypixels, 72), 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, face);
}

// Creates both fonts for the window's device and takes the sizes from the regular one's metrics.
void ut_fonts_create(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    if (!dc) {
        hwnd = 0;
        dc = GetDC(0);
    }
    UTSTANDARDFONT& f = g_fonts.font;
    int ypixels = GetDeviceCaps(dc, LOGPIXELSY);
    f.hFont = ut_standard_font(ypixels, FW_NORMAL);
    f.hBoldFont = ut_standard_font(ypixels, FW_BOLD);
    TEXTMETRIC tm = {};
    HGDIOBJ old = SelectObject(dc, f.hFont);
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    f.wHeight = (WORD)tm.tmHeight;
    f.wMaxWidth = (WORD)tm.tmMaxCharWidth;
    f.wAveWidth = (WORD)tm.tmAveCharWidth;
}

} // namespace

// 1 when the device draws with one bit per pixel in all (bits per pixel times planes).
W16EXPORT BOOL UTISDEVICEMONO(HDC hdc) {
    return GetDeviceCaps(hdc, BITSPIXEL) * GetDeviceCaps(hdc, PLANES) == 1;
}

// Shows the hourglass for kind 2 (work under way), the arrow for any other kind.
W16EXPORT void UTSETCURSOR(WORD kind) {
    SetCursor(LoadCursor(0, kind == UTCURSOR_WAIT ? IDC_WAIT : IDC_ARROW));
}

// Keeps the help file and the window that asks for help, unless help is already set for a
// window. A missing name, or one that does not fit the help state, leaves help as it was.
W16EXPORT void UTSETHELPINFO(LPCSTR file, HWND hwnd) {
    if (g_help.set && g_help.hwnd) return;
    int len = file ? ut_bounded_len(file, k_help_file_size) : -1;
    if (len < 0) return;
    hmemcpy(g_help.file, file, len + 1);
    g_help.hwnd = hwnd;
    g_help.set = TRUE;
}

// Opens the help file at a context; a help window that no longer exists is forgotten first.
W16EXPORT void UTHELP(DWORD context) {
    if (!g_help.set || !g_help.file[0]) return;
    if (!IsWindow(g_help.hwnd)) g_help.hwnd = 0;
    WinHelp(g_help.hwnd, g_help.file, HELP_CONTEXT, context);
}

// Copies the standard fonts to the caller, creating them for the first user.
W16EXPORT void UTGETSTANDARDFONT(HWND hwnd, UTSTANDARDFONT* out) {
    if (g_fonts.uses == 0) ut_fonts_create(hwnd);
    ++g_fonts.uses;
    if (out) *out = g_fonts.font;
}

// Gives one use of the standard fonts back; the last user's release deletes them.
W16EXPORT void UTRELEASESTANDARDFONT(void) {
    if (g_fonts.uses == 0) return;
    if (--g_fonts.uses) return;
    DeleteObject(g_fonts.font.hFont);
    DeleteObject(g_fonts.font.hBoldFont);
    g_fonts.font = UTSTANDARDFONT{};
}

// The window itself or its nearest ancestor that is not a child window: the frame a dialog or a
// message box of the window belongs to.
W16EXPORT HWND UTGETTOPPARENT(HWND hwnd) {
    while (GetParent(hwnd) && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
    return hwnd;
}

// Enables or disables one window of the task's list unless it is a child window.
W16EXPORT BOOL UTENUMPROC(HWND hwnd, LPARAM enable) {
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) EnableWindow(hwnd, enable != 0);
    return TRUE;
}

// Enables or disables every top-level window of the current task, around modal work.
W16EXPORT void UTENABLETOPS(WORD enable) {
    EnumTaskWindows(GetCurrentTask(), UTENUMPROC, (LPARAM)enable);
}
