// What USER and GDI share: the virtual screen's framebuffer, and the question which part of the
// screen a window's device context may draw on. USER answers it for its windows; GDI asks it when
// it makes a DC for a window, so the two families meet only through this header.
#pragma once

#include <cstdint>
#include "../types.h"

// ---- the framebuffer (GDI) ----
// One screen per session: default 1024 x 768, 24 bits, 96 dpi (settings W16_SCREEN=WxH,
// W16_SCREEN_BITS=4|8|24, W16_SCREEN_DPI). Pixels are 0x00RRGGBB, top-down, one row after the
// other with no padding; on a 4- or 8-bit screen they hold the colour of the system palette entry.
W16API int w16_screen_width();
W16API int w16_screen_height();
W16API int w16_screen_bits();
W16API uint32_t* w16_screen_pixels();

// ---- the part of the screen a window draws on (USER answers, GDI asks) ----
typedef struct tagW16WINDOWAREA {
    POINT origin;        // screen position of the DC's logical origin (window or client top left)
    RECT bounds;         // screen rectangle of the window, or of its client area
    const RECT* visible; // what of bounds is not covered by windows above it (nor by children when
    int nvisible;        // clip_children), as disjoint screen rectangles; valid until the next call
} W16WINDOWAREA;

// Fills area for the window and answers TRUE, or FALSE for a window that does not exist.
typedef BOOL (*W16WINDOWAREAPROC)(HWND hwnd, BOOL client, BOOL clip_children, W16WINDOWAREA* area);
// USER registers its answer at session start; without it only the whole screen (hwnd 0) has a DC.
W16API void w16_gdi_set_window_area_proc(W16WINDOWAREAPROC proc);

// A DC that draws on the window (hwnd 0: the whole screen), clipped to its visible part and, when
// nclip > 0, further to the given screen rectangles (BeginPaint passes the update region). USER's
// GetDC, GetWindowDC, BeginPaint build on it; ReleaseDC and EndPaint give it back.
W16API HDC w16_gdi_window_dc(HWND hwnd, BOOL client, BOOL clip_children, const RECT* clip,
                             int nclip);
W16API int w16_gdi_release_window_dc(HDC hdc);
// Points a window DC made by w16_gdi_window_dc at the window (or its client area) again, with a
// new set of clip rectangles as there, keeping its selected objects, attributes and clipping
// region: the DC a window or class owns. FALSE for a DC that is not a window's or a window that
// does not exist.
W16API BOOL w16_gdi_reuse_window_dc(HDC hdc, HWND hwnd, BOOL client, BOOL clip_children,
                                    const RECT* clip, int nclip);
// The window a DC was made for (0 for the screen or a DC that is not a window's).
W16API HWND w16_gdi_dc_window(HDC hdc);
// USER calls this when a window moves, changes size or stacking, or shows or hides (hwnd 0: any
// window): DCs made for it ask the window area again before they next draw.
W16API void w16_gdi_window_moved(HWND hwnd);

// USER registers this to hear that a DC's RealizePalette changed the system palette (it then
// sends WM_PALETTECHANGED naming the window, 0 for a DC that is not a window's).
typedef void (*W16PALETTECHANGEDPROC)(HWND realizing);
W16API void w16_gdi_set_palette_changed_proc(W16PALETTECHANGEDPROC proc);

// USER registers its system colours so that FillRect takes (HBRUSH)(COLOR_xxx + 1) as Windows
// does: a brush value from 1 to 32 that is no GDI object paints the colour the proc answers for
// index value - 1.
typedef COLORREF (*W16SYSCOLORPROC)(int index);
W16API void w16_gdi_set_sys_color_proc(W16SYSCOLORPROC proc);
