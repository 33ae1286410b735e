// What the files of the GDI family share: surfaces (the screen and bitmaps), regions as banded
// rectangle lists, the object and DC records of the handle tables, realised pens and brushes, and
// the raster core's entry points. Device coordinates here are those of the DC; "surface
// coordinates" are pixels of the surface the DC draws on (the screen for a window's DC).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include <w16/gdi.h>
#include <w16/kernel.h>
#include <w16/impl/bytes.h>
#include <w16/impl/handles.h>
#include <w16/impl/screen.h>
#include <w16/impl/gdi_impl.h>

// ---- surfaces ----
// Pixels are held as 0x00RRGGBB; a surface with a palette (a 4- or 8-bit screen) also holds the
// index of every pixel, and raster operations then work on the indices as the hardware did.
struct W16SURFACE {
    int w = 0, h = 0;
    int bits = 24;                 // 1, 4, 8 or 24 (the format GetBitmapBits and DIBs see)
    std::vector<uint32_t> px;      // w * h colours
    std::vector<uint8_t> idx;      // w * h palette indices, empty on a direct-colour surface
    const uint32_t* pal = nullptr; // 0x00RRGGBB of each index when idx is used
    std::vector<uint8_t> hole;     // decoded RLE images: 1 where the data set no pixel
    int npal = 0;
    uint32_t mask() const { return !idx.empty() ? (uint32_t)npal - 1 : 0xFFFFFFu; }
    bool indexed() const { return !idx.empty(); }
    // The raster value (index or colour) of a pixel.
    uint32_t get(size_t i) const { return indexed() ? idx[i] : px[i]; }
    void put(size_t i, uint32_t v) {
        if (indexed()) {
            idx[i] = (uint8_t)v;
            px[i] = pal[v];
        } else {
            px[i] = v;
        }
    }
};

W16SURFACE* gdi_screen();
int gdi_screen_dpi();
// The twenty static colours of an 8-bit screen (0x00RRGGBB): the first ten lie at the bottom of
// the system palette and the last ten at the top, so that an index and its complement show
// complementary colours. They are also the default palette.
extern const uint32_t gdi_static_colours[20];
// The sixteen colours of a 4-bit screen in their hardware order.
extern const uint32_t gdi_vga_colours[16];
uint32_t* gdi_system_palette();
bool* gdi_system_palette_used();
bool* gdi_system_palette_static();
uint32_t* gdi_system_palette_before();
// Shows a change of the system palette: every indexed surface on it takes its new colours.
void gdi_system_palette_changed();
// Calls fn for every bitmap's surface.
void gdi_each_bitmap_surface(void (*fn)(W16SURFACE*));
int gdi_nearest_index(const uint32_t* pal, const bool* used, int n, uint32_t rgb);
// The raster value of a logical colour on the surface: a nearest colour or palette index.
uint32_t gdi_colour_value(const W16SURFACE* s, COLORREF c);
// The logical colour a raster value shows.
COLORREF gdi_value_colour(const W16SURFACE* s, uint32_t v);
// Little-endian words and dwords of file and record bytes, widened for the arithmetic of sizes.
inline uint32_t gdi_rd16(const uint8_t* p) {
    return w16::get_word(p);
}
inline uint32_t gdi_rd32(const uint8_t* p) {
    return w16::get_dword(p);
}
// 0x00BBGGRR from 0x00RRGGBB and back.
inline uint32_t gdi_rgb_of(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF gdi_colorref_of(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// ---- regions ----
// Disjoint rectangles in bands: sorted by top, then left; all rectangles of one band share top
// and bottom, no two in a band touch, and bands never overlap.
struct W16REGION {
    std::vector<RECT> rects;
};
void rgn_set_rect(W16REGION* r, int l, int t, int rr, int b);
void rgn_combine(W16REGION* dst, const W16REGION& a, const W16REGION& b, int mode);
void rgn_offset(W16REGION* r, int dx, int dy);
void rgn_box(const W16REGION& r, RECT* box);
int rgn_type(const W16REGION& r);
bool rgn_contains(const W16REGION& r, int x, int y);
// A region from spans: rows[y - top] holds sorted disjoint [x0, x1) pairs for that row.
void rgn_from_rows(W16REGION* r, int top, const std::vector<std::vector<int>>& rows);

// ---- objects ----
enum GdiKind {
    GK_PEN = 1,
    GK_BRUSH,
    GK_FONT,
    GK_BITMAP,
    GK_REGION,
    GK_PALETTE,
    GK_METAFILE,
    GK_ICON
};

struct W16FONTREAL;
struct W16DC;

struct W16GDIOBJ {
    int kind = 0;
    bool stock = false;
    LOGPEN pen{};
    LOGBRUSH brush{};
    W16SURFACE* pattern = nullptr; // pattern brushes: an 8 x 8 (or larger) copy of the bitmap
    bool pattern_mono = false;
    LOGFONT font{};
    bool delete_pending = false; // deleted while selected: freed when no DC holds it
    W16SURFACE* surf = nullptr;  // bitmaps; the image of icons
    W16SURFACE* mask = nullptr;  // icons: white where the screen shows through
    W16DC* selected_in = nullptr;
    SIZE dimension{};
    W16REGION rgn;
    std::vector<PALETTEENTRY> palette;
    std::vector<int> palmap;   // realised: the system palette index of each entry
    std::vector<uint8_t> data; // metafiles: the records
    std::string path;          // disk metafiles
};

// The object behind a handle when it is of the kind (0: any kind), else nullptr.
W16GDIOBJ* gdi_obj(HGDIOBJ h, int kind);
HGDIOBJ gdi_add(W16GDIOBJ* o);
HBITMAP gdi_new_bitmap(int w, int h, int bits);
// A bitmap of the format; 4- and 8-bit ones hold system palette indices.
HBITMAP gdi_make_bitmap(int w, int h, int bits);
W16GDIOBJ* gdi_stock(int index);
// Frees an object whose deletion waited for it to leave every DC.
void gdi_release_pending(HGDIOBJ h);
// Whether any DC has the object selected, now or in a saved state.
bool gdi_dc_uses(HGDIOBJ h);
// The default 1 x 1 monochrome bitmap of new memory DCs.
HBITMAP gdi_default_bitmap();

// ---- device contexts ----
enum DcKind { DC_WINDOW = 1, DC_MEMORY, DC_INFO, DC_PRINTER, DC_METAFILE };

// What SaveDC keeps and RestoreDC puts back.
struct W16DCSTATE {
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    HBITMAP bitmap;
    HPALETTE palette;
    COLORREF text, bk;
    int bkmode, rop2, polyfill, stretch, mapmode;
    POINT wo, vo;
    SIZE we, ve;
    POINT cur;
    POINT brushorg;
    UINT textalign;
    int charextra;
    int break_extra, break_count, break_err;
    bool has_clip;
    W16REGION clip; // device coordinates
};

struct W16DC {
    int kind = 0;
    HDC handle = 0;
    HWND hwnd = 0;
    BOOL client = FALSE, clip_children = FALSE;
    std::vector<RECT> paint_clip; // screen rectangles the window DC is further limited to
    bool vis_stale = false;
    W16SURFACE* surf = nullptr;
    POINT origin{}; // surface position of device point (0, 0)
    RECT bounds{};  // window DCs: the screen rectangle of the window or its client area
    W16REGION vis;  // surface coordinates
    W16DCSTATE st{};
    std::vector<W16DCSTATE> saved;
    std::vector<RECT> eff; // vis and clip together, surface coordinates
    bool eff_dirty = true;
    // device resolution (printers differ from the screen)
    int dpi_x = 96, dpi_y = 96;
    int dev_w = 0, dev_h = 0;
    void* ext = nullptr; // printer or metafile record of the DC
};

W16DC* gdi_dc(HDC h);
// Icons: of a directory of images (the group resource or the icon file's header: reserved word,
// type, count, then count entries of entry_size bytes, width first, bits per pixel at 6), the
// entry that suits the screen best (32 x 32, the most colours the screen shows), -1 for none;
// an icon from one image (colour rows, then the one-bit AND mask), 0 when it is not one.
int gdi_icon_best(const uint8_t* dir, size_t size, int entry_size);
HICON gdi_icon_image(const uint8_t* p, size_t size);
// Notes a run of text drawn on a printer DC's page for the PDF's text layer (printer.cpp): the
// surface point where its baseline starts, its device width, the characters and the font; clip,
// when given, is the surface rectangle the run is cut to.
struct W16FONTREAL;
void gdi_printer_text(W16DC* dc, POINT baseline, int width, const char* s, int n,
                      const W16FONTREAL* f, const RECT* clip);
// Whether the StretchDIBits asked of a printer DC is the one its job is to fail (printer.cpp).
bool gdi_printer_fail_stretch(W16DC* dc);
// Copies a field of the DC's state out, for the Get...Ex calls.
template <class T> BOOL gdi_get_ex(HDC hdc, T W16DCSTATE::*field, T* out) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !out) return FALSE;
    *out = dc->st.*field;
    return TRUE;
}
// The clip rectangles in surface coordinates, brought up to date.
const std::vector<RECT>& gdi_dc_clip(W16DC* dc);
void gdi_dc_clip_changed(W16DC* dc);
// The surface rectangle holding every clip rectangle; false when nothing can be drawn.
bool gdi_dc_clip_bound(W16DC* dc, RECT* out);
// Logical to device (and surface) coordinates.
POINT gdi_lp_to_dp(const W16DC* dc, POINT p);
POINT gdi_dp_to_lp(const W16DC* dc, POINT p);
int gdi_lx_to_dx_len(const W16DC* dc, int len);
int gdi_ly_to_dy_len(const W16DC* dc, int len);
// A device distance along x (or y) in logical units, negative where the logical axis runs the
// other way: the distance between the logical points that its two ends map to.
int gdi_dx_to_lx(const W16DC* dc, int len);
int gdi_dy_to_ly(const W16DC* dc, int len);
RECT gdi_lrect_to_surface(const W16DC* dc, int l, int t, int r, int b);

// ---- the raster core ----
// A pen or brush made ready for one DC: raster values and, for patterns, a transparent mask.
struct W16RBRUSH {
    bool null = true;
    bool solid = true;
    uint32_t v = 0;
    uint32_t pat[64]{};
    uint64_t opaque = ~0ull; // bit y * 8 + x set where the pattern draws
    int orgx = 0, orgy = 0;  // surface position of the pattern's origin
};
struct W16RPEN {
    bool null = true;
    uint32_t v = 0;
    int style = PS_SOLID;
    int width = 1; // device pixels
    uint32_t bkv = 0;
    bool bk_opaque = false;
};

void gdi_realise_brush(W16DC* dc, HBRUSH h, W16RBRUSH* out);
void gdi_realise_pen(W16DC* dc, W16RPEN* out);
// A solid brush of one colour value.
W16RBRUSH gdi_solid(uint32_t v);

// Applies a binary raster operation (R2_*) to pen p and destination d, within the mask.
inline uint32_t gdi_rop2(int rop2, uint32_t p, uint32_t d, uint32_t m) {
    uint32_t r = 0, code = (uint32_t)(rop2 - 1) & 15;
    if (code & 1) r |= ~p & ~d;
    if (code & 2) r |= ~p & d;
    if (code & 4) r |= p & ~d;
    if (code & 8) r |= p & d;
    return r & m;
}
// Applies a ternary raster operation (the high byte of a ROP3 code) to pattern, source, dest.
inline uint32_t gdi_rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d, uint32_t m) {
    uint32_t r = 0, code = (rop >> 16) & 0xFF;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        uint32_t t = (i & 4) ? p : ~p;
        t &= (i & 2) ? s : ~s;
        t &= (i & 1) ? d : ~d;
        r |= t;
    }
    return r & m;
}
// The binary operation equal to a ROP3 that does not use the source.
int gdi_rop3_to_rop2(DWORD rop);
bool gdi_rop3_uses_src(DWORD rop);
bool gdi_rop3_uses_pat(DWORD rop);

// Fills [x0, x1) of row y (surface coordinates) with the brush under rop2, within the DC's clip.
void gdi_span(W16DC* dc, int y, int x0, int x1, const W16RBRUSH& b, int rop2);
// Fills a surface rectangle (right and bottom excluded).
void gdi_fill_rect(W16DC* dc, RECT r, const W16RBRUSH& b, int rop2);
// Sets one surface pixel under rop2 when it lies in the clip.
void gdi_plot(W16DC* dc, int x, int y, uint32_t v, int rop2);
bool gdi_in_clip(W16DC* dc, int x, int y);
// A line in surface coordinates with the pen, its last pixel left out.
void gdi_line(W16DC* dc, int x0, int y0, int x1, int y1, const W16RPEN& pen, int rop2,
              int* style_pos);
// Spans gathered row by row before they are drawn once (so overlaps are not drawn twice).
struct W16ROWS {
    int top = 0;
    std::vector<std::vector<int>> rows;
};
void gdi_rows_add(W16ROWS* r, int y, int x0, int x1);
// Sorts and merges each row's spans.
void gdi_rows_normalise(W16ROWS* r);
// Scan-converts polygons in surface coordinates into spans (shapes.cpp); with a bound, only the
// rows of the polygon inside the bound's rows.
void gdi_polygon_rows(const POINT* pts, const int* counts, int npolys, int mode, W16ROWS* out,
                      const RECT* bound = nullptr);
// The raster value of a logical colour in the DC (PALETTEINDEX through its palette).
uint32_t gdi_dc_value(W16DC* dc, COLORREF c);
// The system palette index a realised logical palette entry stands for on an indexed surface.
bool gdi_palette_index_value(W16DC* dc, int index, uint32_t* v);
bool gdi_palette_rgb_value(W16DC* dc, COLORREF c, uint32_t* v);
// The value a DIB's colour takes on a bitmap compatible with an 8-bit screen, as the DC's
// realized logical palette gives it: the nearest of that palette's system entries and the static
// colours, so that DIB_PAL_COLORS and palette images keep their colours; false when the DC has no
// realized palette or the surface is not the screen's kind.
bool gdi_dib_palette_value(W16DC* dc, const W16SURFACE* s, uint32_t rgb, uint32_t* v);
// Makes an ordered dither for a solid colour the palette surface does not hold.
bool gdi_dither_brush(W16DC* dc, COLORREF c, W16RBRUSH* out);
// Fills spans: rows[i] holds [x0, x1) pairs of row top + i, surface coordinates.
void gdi_fill_rows(W16DC* dc, int top, const std::vector<std::vector<int>>& rows,
                   const W16RBRUSH& b, int rop2);

// Transfers source pixels onto a device rectangle of dst (see blt.cpp).
bool gdi_blt(W16DC* dst, int dx, int dy, int dw, int dh, const W16SURFACE* src, int sx, int sy,
             int sw, int sh, uint32_t src_bk, DWORD rop, int stretch_mode);

// Writes a surface area as a PNG file at a host path (png.cpp); answers 0 or -1.
int gdi_write_png(const W16SURFACE* s, RECT area, const char* path);

// ---- DIBs (dib.cpp) ----
struct W16DIBINFO {
    int w = 0, h = 0;
    bool topdown = false;
    int bits = 0, compression = 0, ncolors = 0;
    uint32_t colors[256]{}; // 0x00RRGGBB
    size_t header_size = 0; // header and colour table
    size_t stride = 0;      // bytes of a BI_RGB row
    size_t image_size = 0;  // bytes of the image
};
// Bytes readable from p: to the end of its global block, or SIZE_MAX when w16 did not allocate it.
size_t gdi_avail(const void* p);
// Reads and checks a BITMAPINFO or BITMAPCOREHEADER of at most avail bytes; DIB_PAL_COLORS
// tables go through the DC's palette.
bool gdi_dib_info(const void* bmi, size_t avail, UINT usage, W16DC* dc, W16DIBINFO* di);
// Decodes the first rows rows of the image (all of it for RLE) into a top-down 24-bit surface.
bool gdi_dib_decode(const W16DIBINFO& di, const void* bits, size_t avail, int rows, W16SURFACE* s);
int gdi_dib_table(int bits, W16SURFACE* like, uint32_t* table);
// Pixel x of a packed row, most significant bits first: the colour index at 1, 4 and 8 bits, the
// colour (0x00RRGGBB) at 16 bits (5-5-5), 32 bits and otherwise 24 bits (blue, green, red).
uint32_t gdi_row_pixel(const uint8_t* row, int x, int bits);
void gdi_dib_encode_row(const uint32_t* px, int w, int bits, const uint32_t* table, int n,
                        uint8_t* row);

// ---- metafile recording (metafile.cpp) ----
struct W16MFREC;
HDC gdi_new_dc(int kind);
// The recording of a metafile DC, or nullptr for any other DC.
W16MFREC* gdi_mf(HDC hdc);
// Records a function with 16-bit parameters (given in file order).
void gdi_mf_rec(W16MFREC* m, WORD func, std::initializer_list<int> params);
// Records a function whose parameters start with a colour.
void gdi_mf_colour(W16MFREC* m, WORD func, COLORREF c, std::initializer_list<int> after);
void gdi_mf_text(W16MFREC* m, int x, int y, const char* s, int n);
void gdi_mf_exttext(W16MFREC* m, int x, int y, UINT options, const RECT* r, const char* s, int n,
                    const int* dx);
void gdi_mf_poly(W16MFREC* m, WORD func, const POINT* pts, const int* counts, int npolys);
void gdi_mf_select(W16MFREC* m, HGDIOBJ obj);
void gdi_mf_region(W16MFREC* m, WORD func, HRGN rgn, HBRUSH brush, int w, int h);
void gdi_mf_dib(W16MFREC* m, WORD func, std::initializer_list<int> params, const void* bmi,
                const void* bits, UINT usage, int rows);
void gdi_mf_blt(W16MFREC* m, int x, int y, int w, int h, W16DC* src, int xs, int ys, int ws, int hs,
                DWORD rop, bool stretch);
void gdi_mf_deleted(HGDIOBJ h);
void gdi_mf_dc_freed(W16DC* dc);
bool gdi_mf_header_ok(const uint8_t* p, size_t n);
// Records the call on a metafile DC (and goes on: a metafile DC has no pixels to draw on).
#define GDI_MF(hdc, func, ...)                                                                     \
    do {                                                                                           \
        if (W16MFREC* mf_ = gdi_mf(hdc)) gdi_mf_rec(mf_, func, {__VA_ARGS__});                     \
    } while (0)
#define GDI_MF_COLOUR(hdc, func, c, ...)                                                           \
    do {                                                                                           \
        if (W16MFREC* mf_ = gdi_mf(hdc)) gdi_mf_colour(mf_, func, c, {__VA_ARGS__});               \
    } while (0)

// ---- fonts (font.cpp) ----
// A character of a realisation: its advance is measured from the glyph's metrics when the font is
// realised; its one-bit image is rendered only when the character is drawn, and may be dropped
// again to keep the images of all realisations within their byte budget.
struct W16GLYPH {
    int advance = 0;
    int left = 0, top = 0; // bitmap offset from the pen position on the baseline
    int w = 0, h = 0, pitch = 0;
    std::vector<uint8_t> bits; // one bit a pixel, MSB first
    bool rendered = false;
};
struct W16FONTREAL {
    LOGFONT lf{}; // the logical font it realises
    int dpi = 96;
    int key_h = 0, key_w = 0; // the device height and width it was made for
    void* face = nullptr;     // FT_Face
    TEXTMETRIC tm{};
    std::string face_name;
    int ppem = 0;
    int synth_bold = 0; // extra pixels of emboldening
    bool synth_italic = false;
    int underline_pos = 0, underline_thick = 1, strike_pos = 0;
    int charset = ANSI_CHARSET;
    int escapement = 0;     // tenths of a degree, counter-clockwise
    size_t image_bytes = 0; // bytes of the glyph images it holds
    W16GLYPH glyphs[256];
};
// The realisation of the DC's font at the DC's resolution.
W16FONTREAL* gdi_dc_font(W16DC* dc);
// The advance of a character in device pixels (no image is rendered for it).
inline int gdi_glyph_advance(const W16FONTREAL* f, unsigned char c) {
    return f->glyphs[c].advance;
}
// The character with its image, rendered now when it is not held; valid until the next call.
const W16GLYPH& gdi_glyph(W16FONTREAL* f, unsigned char c);
// The Unicode character a byte of the font's character set stands for.
uint32_t gdi_char_code(int charset, unsigned char c);

// ---- text (text.cpp) ----
// Width of a run with the DC's extra spacing, as GetTextExtent measures it.
int gdi_text_width(W16DC* dc, const char* s, int n);
