// Internal declarations of the bitmap engine KD89BMP: the display block with the engine's own
// state after the common header, the tile and zoom records, the flag bits, and the routines its
// files share (tiles and painting, turns, palettes and colour reduction, zoom and scrolling,
// mouse and selection, full screen, clipboard and printing).
#pragma once

#include <initializer_list>
#include <kvchbitmap.h>
#include <kvchtext.h>
#include <kvutil.h>
#include <deshell.h>
#include <kvview.h>

// Tile bitmaps made as chunks arrive, at most.
#define BMP_EAGER 8

// Flags of the display block.
#define BMPF_SCALED 0x0001     // the zoom mapping is in force
#define BMPF_AUTOSCROLL 0x0002 // the band scrolls by itself
#define BMPF_READY 0x0004      // the section is complete and the display live
#define BMPF_ALL 0x0008        // the whole image is selected
#define BMPF_FULLSCREEN 0x0010 // the full-screen view runs
#define BMPF_CUBE 0x0020       // a 24-bit image on a 256-colour display
#define BMPF_COLOUR16 0x0040   // dithering to the 16 standard colours
#define BMPF_ZOOMED 0x0100     // the zoom differs from what the size mode gives
#define BMPF_DITHERAVAIL 0x0200
#define BMPF_PRINTONLY 0x0800 // set up for printing without a display
#define BMPF_LOGPAL 0x1000    // the logical palette is built
#define BMPF_PALINFO 0x2000   // the palette-index drawing information is built

// Turn codes: bit 0 a quarter turn, bit 1 a half turn.
#define BMPTURN_QUARTER 1
#define BMPTURN_HALF 2

// Size modes of VWOPT_BMPSIZEMODE.
#define BMPSIZE_ORIGINAL 1
#define BMPSIZE_WINDOW 2
#define BMPSIZE_HEIGHT 3
#define BMPSIZE_WIDTH 4

// Zoom commands of VWOPT_BMPZOOM.
#define BMPZOOM_IN 1
#define BMPZOOM_OUT 2
#define BMPZOOM_SELECTION 3
#define BMPZOOM_RESET 4

// The zoom record, the value of VWOPT_BMPZOOMRECT: a picture pixel is an image pixel times
// numerator / denominator on each axis.
//   offset size meaning
//   0      4    x numerator
//   4      4    x denominator
//   8      4    y numerator
//   12     4    y denominator
typedef struct tagDEBMPZOOMREC {
    LONG xnum, xden, ynum, yden;
} DEBMPZOOMREC;
static_assert(sizeof(DEBMPZOOMREC) == 16, "DEBMPZOOMREC is 16 bytes");

// One tile: a chunk as a device bitmap, its place in image pixels of the current orientation,
// and the part of it the paint in progress covers.
typedef struct tagDEBMPTILE {
    HBITMAP bitmap; // 0 when it has none
    WORD left, top, width, height;
    WORD part_left, part_top, part_right, part_bottom;
    WORD in_paint;
} DEBMPTILE;
static_assert(sizeof(DEBMPTILE) == 20, "DEBMPTILE is 20 bytes");

// The display block: the common header, the chunk access, then the engine's own state.
typedef struct tagDEBMPBLOCK {
    DEDISPLAYHDR hdr;
    const DECHUNKS* ch;
    DESECINFO sec;                 // copy of the section record
    WORD image_w, image_h;         // the image in its current orientation
    WORD header_w, header_h;       // as the bitmap header gives them
    WORD picture_w, picture_h;     // what zoom, fit and scrolling work with
    WORD header_flags;             // SOBMF_ of the header
    WORD tile_count;               // tiles set up so far, one a chunk
    WORD eager_budget, eager_made; // tile bitmaps made as chunks arrive
    WORD eager_stopped;            // no more are made so
    WORD bits;                     // 1, 4, 8 or 24
    HPALETTE palette;              // 0 when none
    WORD palette_entries;          // entries of it
    WORD colour_usage;             // DIB_RGB_COLORS or DIB_PAL_COLORS
    HGLOBAL image_info;            // BITMAPINFOHEADER and RGB colour table of the image
    HGLOBAL draw_info;             // the tiles' information: image_info, or palette indices
    BITMAPINFO* draw_bi;           // draw_info while tiles are made
    DEBMPTILE* tiles;              // the tile table, locked
    HGLOBAL tile_table;
    DWORD size_mode;              // VWOPT_BMPSIZEMODE
    WORD dithering;               // 1 when on
    DWORD rotation;               // degrees last taken over
    WORD screen_w, screen_h;      // of the display
    WORD display_colours;         // 0 on 24 bits, else palette size or colours
    DEBMPZOOMREC zoom, base_zoom; // in force, and what the size mode gives
    int saved_map_mode;           // the DC's mapping while a paint runs
    SIZE saved_win_ext, saved_view_ext;
    POINT saved_win_org;
    WORD step_x, step_y;       // whole part of the zoom, at least 1
    LONG extent_x, extent_y;   // the picture at the zoom, in pixels
    LONG visible_w, visible_h; // what of it the client area shows
    LONG full_x, full_y;       // full screen: where the picture starts on the screen
    LONG full_scroll_x, full_scroll_y;
    LONG scroll_x, scroll_y; // the client area's top left in the picture extent
    RECT selection;          // image pixels, right and bottom one past
    WORD banding, selected;
    POINT outline[5]; // client coordinates: band or selection, closed
    LONG client_h, vmax, client_w, hmax;
    RECT client;
    HWND full_window;
    WORD flags;         // BMPF_
    WORD closing;       // 0x8000 while the display closes
    WORD turn;          // BMPTURN_ bits
    HLOCAL logpal;      // the LOGPALETTE the palette was made from
    HGLOBAL error_rows; // dithering rows: two, and the carried row behind them
    DWORD error_bytes;  // bytes of one row in it
    BOOL carried;       // the carried row holds a tile's error
} DEBMPBLOCK, *LPDEBMPBLOCK;
DE_CHUNK_BLOCK(DEBMPBLOCK, ch);

// ---- bmp_deproc.cpp ----
LONG_PTR bmp_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block);
DWORD bmp_get_option(LPDEBMPBLOCK b, WORD id);
void bmp_set_option(LPDEBMPBLOCK b, WORD id, DWORD value);
void bmp_setup(LPDEBMPBLOCK b, WORD flags);
void bmp_close(LPDEBMPBLOCK b);
void bmp_wait_cursor(LPDEBMPBLOCK b, bool wait);

// ---- bmp_tiles.cpp: tiles and painting ----
void bmp_new_chunks(LPDEBMPBLOCK b);
void bmp_drop_tiles(LPDEBMPBLOCK b);
void bmp_paint(LPDEBMPBLOCK b, const RECT* r);
void bmp_draw_tiles(LPDEBMPBLOCK b, HDC dc, const RECT* area);
void bmp_select_palette(LPDEBMPBLOCK b, HDC dc);
CHBMPTILE bmp_chunk_tile(LPDEBMPBLOCK b, WORD chunk);

// ---- bmp_turn.cpp: turns ----
WORD bmp_turn_code(DWORD degrees);
void bmp_turn_tile(LPDEBMPBLOCK b, DEBMPTILE* t);
HGLOBAL bmp_quarter_turn(HGLOBAL rows, WORD w, WORD h, WORD depth);
void bmp_mirror_bitmap(HBITMAP bm, WORD w, WORD h);
void bmp_mirror_rows(BYTE* rows, WORD w, WORD h, WORD depth);
RECT bmp_unturn_rect(LPDEBMPBLOCK b, const RECT& r);
void bmp_turn_change(LPDEBMPBLOCK b);

// ---- bmp_colour.cpp: palettes and colour reduction ----
WORD bmp_palette_setup(LPDEBMPBLOCK b, HDC dc);
bool bmp_image_info(LPDEBMPBLOCK b);
void bmp_free_colours(LPDEBMPBLOCK b);
HGLOBAL bmp_cube_rows(LPDEBMPBLOCK b, const BYTE* rows, const CHBMPTILE& t, bool dither);
HGLOBAL bmp_dither16_rows(LPDEBMPBLOCK b, const BYTE* rows, const CHBMPTILE& t);
WORD bmp_nearest16(int red, int green, int blue);
BYTE bmp_cube_index(BYTE blue, BYTE green, BYTE red);
void bmp_dither_switch(LPDEBMPBLOCK b);

// ---- bmp_zoom.cpp: zoom and scrolling ----
void bmp_apply_zoom(LPDEBMPBLOCK b);
DEBMPZOOMREC bmp_base_zoom(LPDEBMPBLOCK b);
bool bmp_zoom_equal(const DEBMPZOOMREC& a, const DEBMPZOOMREC& c);
void bmp_store_zoom(LPDEBMPBLOCK b, const DEBMPZOOMREC& z);
void bmp_take_zoom(LPDEBMPBLOCK b);
void bmp_zoom_command(LPDEBMPBLOCK b, DWORD command, const POINT* at);
void bmp_size_mode(LPDEBMPBLOCK b);
void bmp_scroll_bars(LPDEBMPBLOCK b);
void bmp_bars_off(LPDEBMPBLOCK b);
void bmp_scroll(LPDEBMPBLOCK b, bool vertical, WORD code, LONG amount);
void bmp_convert(LPDEBMPBLOCK b, POINT* pts, int n, bool to_picture);
void bmp_size(LPDEBMPBLOCK b, const RECT* r);

// ---- bmp_mouse.cpp: band, selection and click zoom ----
void bmp_mouse(LPDEBMPBLOCK b, WORD msg, WORD keys, POINT at);
void bmp_clear_selection(LPDEBMPBLOCK b);
void bmp_select_all(LPDEBMPBLOCK b);
void bmp_draw_outline(LPDEBMPBLOCK b, HDC dc);
void bmp_move_outline(LPDEBMPBLOCK b, LONG dx, LONG dy);

// ---- bmp_full.cpp: the full-screen view ----
void bmp_full_screen(LPDEBMPBLOCK b);
W16EXPORT LRESULT LXBWFULLSCREENWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// ---- bmp_output.cpp: clipboard rendering and printing ----
LONG_PTR bmp_render_clip(LPDEBMPBLOCK b, LPARAM lparam);
LONG_PTR bmp_print(LPDEBMPBLOCK b, WORD msg, LPARAM lparam);
