// The session's screen: its framebuffer (size, depth and resolution from the settings), the
// system palette of 4- and 8-bit screens, the mapping of logical colours onto a surface's raster
// values, and saving pixels (a DC's, a bitmap's, the screen's) as PNG through libpng.
#include <png.h>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <w16/impl/kernel_impl.h>
#include "gdi_private.h"

namespace {

struct ScreenState {
    W16SURFACE* surf = nullptr;
    int dpi = 96;
    uint32_t syspal[256]{};
    bool used[256]{};       // entries holding a static colour or a realised palette's colour
    bool statics[256]{};    // the static colours plain RGB colours map onto
    uint32_t before[256]{}; // the system palette before its last change (for UpdateColors)
};

ScreenState& scr() {
    static ScreenState* s = new ScreenState;
    return *s;
}

int parse_int(const std::string& s, int def) {
    if (s.empty()) return def;
    char* end = nullptr;
    long v = strtol(s.c_str(), &end, 10);
    return end && *end == 0 && v > 0 && v < 100000 ? (int)v : def;
}

void make_screen(int w, int h, int bits, int dpi) {
    ScreenState& s = scr();
    if (w < 1 || w > 8192) w = 1024;
    if (h < 1 || h > 8192) h = 768;
    if (bits != 4 && bits != 8) bits = 24;
    if (dpi < 24 || dpi > 1200) dpi = 96;
    W16SURFACE* n = new W16SURFACE;
    n->w = w;
    n->h = h;
    n->bits = bits;
    n->px.assign((size_t)w * h, 0);
    for (int i = 0; i < 256; ++i) {
        s.syspal[i] = 0;
        s.used[i] = s.statics[i] = false;
    }
    if (bits == 4) {
        for (int i = 0; i < 16; ++i) {
            s.syspal[i] = gdi_vga_colours[i];
            s.used[i] = s.statics[i] = true;
        }
    } else if (bits == 8) {
        for (int i = 0; i < 10; ++i) {
            s.syspal[i] = gdi_static_colours[i];
            s.syspal[246 + i] = gdi_static_colours[10 + i];
            s.used[i] = s.used[246 + i] = s.statics[i] = s.statics[246 + i] = true;
        }
    }
    if (bits != 24) {
        n->idx.assign((size_t)w * h, 0);
        n->pal = s.syspal;
        n->npal = bits == 4 ? 16 : 256;
    }
    // DCs made on the old screen go through gdi_dc, which moves window DCs to the new one before
    // they draw, so the old pixels can go.
    delete s.surf;
    s.surf = n;
    s.dpi = dpi;
}

} // namespace

const uint32_t gdi_static_colours[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                         0x800080, 0x008080, 0xC0C0C0, 0xC0DCC0, 0xA6CAF0,
                                         0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000, 0x00FF00,
                                         0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
const uint32_t gdi_vga_colours[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

W16SURFACE* gdi_screen() {
    ScreenState& s = scr();
    if (!s.surf) {
        std::string size = w16_setting("W16_SCREEN", "1024x768");
        int w = 1024, h = 768;
        size_t x = size.find('x');
        if (x != std::string::npos) {
            w = parse_int(size.substr(0, x), 1024);
            h = parse_int(size.substr(x + 1), 768);
        }
        make_screen(w, h, parse_int(w16_setting("W16_SCREEN_BITS", "24"), 24),
                    parse_int(w16_setting("W16_SCREEN_DPI", "96"), 96));
    }
    return s.surf;
}

int gdi_screen_dpi() {
    gdi_screen();
    return scr().dpi;
}

uint32_t* gdi_system_palette() {
    gdi_screen();
    return scr().syspal;
}

bool* gdi_system_palette_used() {
    gdi_screen();
    return scr().used;
}

bool* gdi_system_palette_static() {
    gdi_screen();
    return scr().statics;
}

uint32_t* gdi_system_palette_before() {
    gdi_screen();
    return scr().before;
}

W16API void w16_gdi_reset_screen(int width, int height, int bits, int dpi) {
    make_screen(width, height, bits, dpi);
}

W16API int w16_screen_width() {
    return gdi_screen()->w;
}

W16API int w16_screen_height() {
    return gdi_screen()->h;
}

W16API int w16_screen_bits() {
    return gdi_screen()->bits;
}

W16API uint32_t* w16_screen_pixels() {
    return gdi_screen()->px.data();
}

// The index of the used palette entry closest to rgb (squared distance, lowest index on ties).
int gdi_nearest_index(const uint32_t* pal, const bool* used, int n, uint32_t rgb) {
    int best = 0;
    long bestd = -1;
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    for (int i = 0; i < n; ++i) {
        if (used && !used[i]) continue;
        int dr = r - (int)((pal[i] >> 16) & 0xFF), dg = g - (int)((pal[i] >> 8) & 0xFF),
            db = b - (int)(pal[i] & 0xFF);
        long d = (long)dr * dr + (long)dg * dg + (long)db * db;
        if (bestd < 0 || d < bestd) {
            bestd = d;
            best = i;
            if (d == 0) break;
        }
    }
    return best;
}

// Monochrome surfaces take white for colours at least half as bright as white.
uint32_t gdi_colour_value(const W16SURFACE* s, COLORREF c) {
    uint32_t rgb = gdi_rgb_of(c & 0xFFFFFF);
    if (s->bits == 1) {
        int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return r * 30 + g * 59 + b * 11 >= 12800 ? 0xFFFFFF : 0;
    }
    if (s->indexed())
        return (uint32_t)gdi_nearest_index(s->pal, s->pal == scr().syspal ? scr().statics : nullptr,
                                           s->npal, rgb);
    return rgb;
}

COLORREF gdi_value_colour(const W16SURFACE* s, uint32_t v) {
    if (s->indexed()) return gdi_colorref_of(s->pal[v & s->mask()]);
    return gdi_colorref_of(v & 0xFFFFFF);
}

// PALETTEINDEX names an entry of the DC's logical palette; other colours map onto the surface.
uint32_t gdi_dc_value(W16DC* dc, COLORREF c) {
    W16SURFACE* s = dc->surf ? dc->surf : gdi_screen();
    if ((c >> 24) == 1) {
        W16GDIOBJ* pal = gdi_obj(dc->st.palette, GK_PALETTE);
        DWORD i = c & 0xFFFF;
        if (pal && i < pal->palette.size()) {
            if (uint32_t v; gdi_palette_index_value(dc, (int)i, &v)) return v;
            const PALETTEENTRY& e = pal->palette[i];
            c = RGB(e.peRed, e.peGreen, e.peBlue);
        } else {
            c = 0;
        }
    }
    if ((c >> 24) == 2)
        if (uint32_t v; gdi_palette_rgb_value(dc, c, &v)) return v;
    return gdi_colour_value(s, c & 0xFFFFFF);
}

namespace {

// Writes the area of the surface (clipped to it) to path; answers 0 or -1.
int write_png(const W16SURFACE* s, RECT area, const char* path) {
    if (!s || !path) return -1;
    RECT all{0, 0, s->w, s->h};
    if (!IntersectRect(&area, &area, &all)) return -1;
    int w = area.right - area.left, h = area.bottom - area.top;
    FILE* f = fopen(path, "wb");
    if (!f) return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return -1;
    }
    std::vector<png_byte> row((size_t)w * 3);
    // libpng reports its errors by a long jump back to here; no C++ object is created between
    // this point and the calls that may jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return -1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = s->px.data() + (size_t)(area.top + y) * s->w + area.left;
        for (int x = 0; x < w; ++x) {
            row[(size_t)x * 3] = (png_byte)(src[x] >> 16);
            row[(size_t)x * 3 + 1] = (png_byte)(src[x] >> 8);
            row[(size_t)x * 3 + 2] = (png_byte)src[x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0 ? 0 : -1;
}

} // namespace

int gdi_write_png(const W16SURFACE* s, RECT area, const char* path) {
    return write_png(s, area, path);
}

W16API int w16_save_png_dc(HDC hdc, const RECT* area, const char* host_path) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !dc->surf) return -1;
    RECT box;
    if (area) {
        box = *area;
        OffsetRect(&box, dc->origin.x, dc->origin.y);
    } else if (dc->kind == DC_WINDOW) {
        box = dc->bounds;
    } else {
        rgn_box(dc->vis, &box);
    }
    return write_png(dc->surf, box, host_path);
}

W16API int w16_save_png_window(HWND hwnd, BOOL client, const char* host_path) {
    HDC hdc = w16_gdi_window_dc(hwnd, client, FALSE, nullptr, 0);
    if (!hdc) return -1;
    int rc = w16_save_png_dc(hdc, nullptr, host_path);
    w16_gdi_release_window_dc(hdc);
    return rc;
}

W16API int w16_save_png_bitmap(HBITMAP bitmap, const char* host_path) {
    W16GDIOBJ* o = gdi_obj(bitmap, GK_BITMAP);
    if (!o || !o->surf) return -1;
    return write_png(o->surf, RECT{0, 0, o->surf->w, o->surf->h}, host_path);
}

W16API int w16_save_png_screen(const RECT* area, const char* host_path) {
    W16SURFACE* s = gdi_screen();
    return write_png(s, area ? *area : RECT{0, 0, s->w, s->h}, host_path);
}
