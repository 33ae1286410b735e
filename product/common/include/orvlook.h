// The installer look that SETUP and REMORV share: 3-D frames around dialog controls, the striped
// background with its dark-red panel, the title painters, bitmaps drawn with a transparent colour,
// centring, the Meter progress control, and the bounded waits both programs use.
#pragma once

#include <w16/w16.h>

// Meter messages: the range and the position travel in lParam as 32-bit values.
#define MTM_SETRANGE 0x400
#define MTM_GETRANGE 0x401
#define MTM_SETPOS 0x402
#define MTM_GETPOS 0x403

// Drawing modes of a blit request.
#define BLIT_NATURAL 1
#define BLIT_TILED 2
#define BLIT_STRETCHED 3

// A blit request for look_blit_bitmap: the destination rectangle (inclusive), the drawing mode,
// the fit flag, the bitmap, the destination DC and the window a fit may resize.
typedef struct tagBLITREQUEST {
    int left, top, right, bottom;
    int mode;
    BOOL fit;
    HBITMAP bitmap;
    HDC dc;
    HWND window;
} BLITREQUEST;

// ---- frames and placement (look_frames.cpp) ----
// Sets the mono flag when the display has fewer than 3 colours.
void look_test_mono_display(void);
BOOL look_is_mono(void);
void look_set_mono(BOOL mono);
// Sunken (indent) and raised frames just outside a dialog item, drawn on the item's own DC; an
// item that does not exist gets none.
W16EXPORT void DRAWINDENT(HWND dlg, int id);
void look_draw_raised(HWND dlg, int id);
// The sunken frame's lines around rectangle r, on a DC; two pixels wide unless mono.
void look_indent_lines(HDC dc, const RECT* r, BOOL mono);
// Centres the window on its parent's client area (on the screen without a parent), then moves it
// down by offset.
void look_center_window(HWND hwnd, int offset);
// The background: black with yellow diagonal bands a fortieth of the width wide.
void look_paint_stripes(HWND hwnd, HDC dc);

// ---- painters and bitmaps (look_paint.cpp) ----
// WM_PAINT of SETUP's main window: stripes, panel, the billboard (118 while the counter of
// handled archives is below 6, 117 from then on, none at 0) and the title text.
void look_paint_setup_window(HWND hwnd, HINSTANCE inst, int billboard_counter, LPCSTR title);
// WM_PAINT of REMORV's main window: stripes, panel and the shadowed title.
void look_paint_remorv_window(HWND hwnd, LPCSTR title);
// Draws bitmap resource id into the window over what it shows, its transparent colour letting
// that through. halign/valign: 0 left/top, 1 right/bottom, other centred; both -1 take rect.
void look_draw_bitmap_aligned(HWND hwnd, HINSTANCE inst, int id, int mode, BOOL fit, int halign,
                              int valign, const RECT* rect);
void look_blit_bitmap(const BLITREQUEST* req);
// The rectangle a bitmap resource covers at natural size with those alignments; FALSE when it
// does not load.
BOOL look_bitmap_rect(HWND hwnd, HINSTANCE inst, int id, int halign, int valign, RECT* out);
// The transparent drawing settings: on, pure green, unless changed.
void look_set_blit_transparent(BOOL on);
void look_set_blit_transparent_color(COLORREF colour);

// ---- the Meter (meter.cpp) ----
// Registers the window class "Meter"; answers FALSE when it cannot.
BOOL meter_register_class(HINSTANCE inst);

// ---- windows and dialogs (look_dialogs.cpp) ----
// Registers a program's main class under name (class and menu name).
BOOL look_register_main_class(HINSTANCE inst, LPCSTR name, WNDPROC proc);
// WM_PAINT of a dialog: nothing of its own, then its frames through the command given.
BOOL look_dialog_paint(HWND hdlg, UINT frames_command);
// WM_CTLCOLOR of a dialog: yellow on red for the title control, the button face for the rest.
BOOL look_dialog_ctlcolor(WPARAM wParam, LPARAM lParam, int title_id, HBRUSH red, HBRUSH face);
// Reads a WIN.INI value whole into a locked global block; look_free_text gives it back.
LPSTR look_profile_text(LPCSTR section, LPCSTR key, HGLOBAL* block);
void look_free_text(HGLOBAL block);

// ---- waits (waits.cpp) ----
// Dispatches the task's messages until done(data) holds, or until bound_ms of the session clock
// have passed (0: no bound); a timer wakes the wait so that both are seen even when no message
// comes. Answers whether done held. WM_QUIT ends the wait and is posted again.
typedef BOOL (*LOOKDONEPROC)(LPARAM data);
BOOL look_wait_until(LOOKDONEPROC done, LPARAM data, DWORD bound_ms);
