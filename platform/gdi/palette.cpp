// Palettes: logical palettes, their selection and realisation into the system palette of an
// 8-bit screen (exact colours shared, free entries taken, the rest mapped to the nearest), palette
// animation, UpdateColors, the colour look-ups that go through them, and the ordered dither that
// solid brushes of other colours get on 4- and 8-bit surfaces.
#include <cstring>
#include "gdi_private.h"

namespace {

W16PALETTECHANGEDPROC g_changed = nullptr;

// 8 x 8 ordered dither thresholds, 0 to 63.
const uint8_t k_bayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                               {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                               {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                               {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

void refresh(W16SURFACE* s) {
    if (!s->indexed() || s->pal != gdi_system_palette()) return;
    for (size_t i = 0; i < s->px.size(); ++i) s->px[i] = s->pal[s->idx[i]];
}

uint32_t entry_rgb(const PALETTEENTRY& e) {
    return (uint32_t)e.peRed << 16 | (uint32_t)e.peGreen << 8 | e.peBlue;
}

} // namespace

void gdi_system_palette_changed() {
    refresh(gdi_screen());
    gdi_each_bitmap_surface(refresh);
}

W16API void w16_gdi_set_palette_changed_proc(W16PALETTECHANGEDPROC proc) {
    g_changed = proc;
}

bool gdi_palette_index_value(W16DC* dc, int index, uint32_t* v) {
    W16SURFACE* s = dc->surf;
    W16GDIOBJ* pal = gdi_obj(dc->st.palette, GK_PALETTE);
    if (!s || !s->indexed() || !pal || index < 0 || (size_t)index >= pal->palette.size())
        return false;
    if ((size_t)index < pal->palmap.size() && s->pal == gdi_system_palette()) {
        *v = (uint32_t)pal->palmap[(size_t)index] & s->mask();
        return true;
    }
    const PALETTEENTRY& e = pal->palette[(size_t)index];
    *v = (uint32_t)gdi_nearest_index(s->pal, nullptr, s->npal, entry_rgb(e));
    return true;
}

// PALETTERGB on a palette surface: the nearest entry of the DC's logical palette.
bool gdi_palette_rgb_value(W16DC* dc, COLORREF c, uint32_t* v) {
    W16GDIOBJ* pal = gdi_obj(dc->st.palette, GK_PALETTE);
    if (!dc->surf || !dc->surf->indexed() || !pal || pal->palette.empty()) return false;
    std::vector<uint32_t> rgb;
    for (const PALETTEENTRY& e : pal->palette) rgb.push_back(entry_rgb(e));
    int i = gdi_nearest_index(rgb.data(), nullptr, (int)rgb.size(), gdi_rgb_of(c & 0xFFFFFF));
    return gdi_palette_index_value(dc, i, v);
}

bool gdi_dib_palette_value(W16DC* dc, const W16SURFACE* s, uint32_t rgb, uint32_t* v) {
    if (!dc || !s || !s->indexed() || s->npal != 256 || s->pal != gdi_system_palette())
        return false;
    W16GDIOBJ* pal = gdi_obj(dc->st.palette, GK_PALETTE);
    if (!pal || pal->palmap.empty()) return false;
    const bool* statics = gdi_system_palette_static();
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    long best_d = -1;
    uint32_t best = 0;
    auto consider = [&](int k) {
        uint32_t c = s->pal[k];
        int dr = r - (int)((c >> 16) & 0xFF), dg = g - (int)((c >> 8) & 0xFF),
            db = b - (int)(c & 0xFF);
        long d = (long)dr * dr + (long)dg * dg + (long)db * db;
        if (best_d < 0 || d < best_d) best_d = d, best = (uint32_t)k;
    };
    for (int k : pal->palmap)
        if (k >= 0 && k < 256 && best_d != 0) consider(k);
    for (int k = 0; k < 256 && best_d != 0; ++k)
        if (statics[k]) consider(k);
    *v = best;
    return true;
}

// A solid colour that is not one of the surface's colours becomes an ordered dither of them.
bool gdi_dither_brush(W16DC* dc, COLORREF c, W16RBRUSH* out) {
    W16SURFACE* s = dc->surf;
    if (!s || !s->indexed() || (c >> 24) != 0) return false;
    uint32_t rgb = gdi_rgb_of(c);
    uint32_t nearest = gdi_colour_value(s, c);
    if (s->pal[nearest] == rgb) return false;
    out->null = false;
    out->solid = false;
    out->opaque = ~0ull;
    out->orgx = dc->st.brushorg.x;
    out->orgy = dc->st.brushorg.y;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int d = (k_bayer[y][x] - 32) * 2;
            auto ch = [&](int shift) {
                int v = (int)((rgb >> shift) & 0xFF) + d;
                return (uint32_t)(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
            };
            uint32_t t = ch(16) | ch(8) | ch(0);
            out->pat[y * 8 + x] = gdi_colour_value(s, gdi_colorref_of(t));
        }
    return true;
}

W16EXPORT HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palNumEntries == 0 || lp->palNumEntries > 1024 || lp->palVersion != 0x300)
        return 0;
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_PALETTE;
    o->palette.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return gdi_add(o);
}

// Answers the palette the DC had.
W16EXPORT HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL background) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !gdi_obj(pal, GK_PALETTE)) return 0;
    (void)background;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_select(mf, pal);
    HPALETTE old = dc->st.palette;
    dc->st.palette = pal;
    gdi_release_pending(old);
    return old;
}

// Maps the DC's palette into the system palette of an 8-bit surface: an entry whose colour is
// there already shares it (unless PC_NOCOLLAPSE or PC_RESERVED), otherwise it takes a free entry,
// or the nearest when none is free. Answers the entries that changed the system palette.
W16EXPORT UINT RealizePalette(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    GDI_MF(hdc, META_REALIZEPALETTE);
    W16GDIOBJ* pal = gdi_obj(dc->st.palette, GK_PALETTE);
    W16SURFACE* s = dc->surf;
    if (!pal || !s || !s->indexed() || s->npal != 256 || s->pal != gdi_system_palette()) return 0;
    uint32_t* sys = gdi_system_palette();
    bool* used = gdi_system_palette_used();
    bool* statics = gdi_system_palette_static();
    memcpy(gdi_system_palette_before(), sys, 256 * sizeof(uint32_t));
    UINT changed = 0;
    std::vector<int> before = pal->palmap;
    pal->palmap.assign(pal->palette.size(), 0);
    for (size_t i = 0; i < pal->palette.size(); ++i) {
        const PALETTEENTRY& e = pal->palette[i];
        uint32_t rgb = entry_rgb(e);
        if (e.peFlags & PC_EXPLICIT) {
            pal->palmap[i] = (e.peRed | e.peGreen << 8) & 0xFF;
            continue;
        }
        int found = -1;
        // An entry realised before keeps its system entry while that still shows its colour.
        if (i < before.size() && used[before[i]] && sys[before[i]] == rgb) found = before[i];
        if (found < 0 && !(e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED)))
            for (int k = 0; k < 256 && found < 0; ++k)
                if (used[k] && sys[k] == rgb) found = k;
        if (found < 0)
            for (int k = 10; k < 246 && found < 0; ++k)
                if (!used[k] && !statics[k]) found = k;
        if (found >= 0 && !used[found]) {
            used[found] = true;
            sys[found] = rgb;
            ++changed;
        }
        if (found < 0) found = gdi_nearest_index(sys, used, 256, rgb);
        pal->palmap[i] = found;
    }
    if (changed) {
        gdi_system_palette_changed();
        if (g_changed) g_changed(w16_gdi_dc_window(hdc));
    }
    return changed;
}

// Frees the system palette entries no realised palette should keep: every non-static entry.
W16API void w16_gdi_reset_system_palette() {
    bool* used = gdi_system_palette_used();
    bool* statics = gdi_system_palette_static();
    for (int k = 0; k < 256; ++k) used[k] = statics[k];
}

W16EXPORT UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT n, LPPALETTEENTRY out) {
    W16GDIOBJ* o = gdi_obj(pal, GK_PALETTE);
    if (!o) return 0;
    if (!out) return (UINT)o->palette.size();
    if (start >= o->palette.size()) return 0;
    if (n > o->palette.size() - start) n = (UINT)(o->palette.size() - start);
    memcpy(out, o->palette.data() + start, n * sizeof(PALETTEENTRY));
    return n;
}

W16EXPORT UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT n, const PALETTEENTRY* in) {
    W16GDIOBJ* o = gdi_obj(pal, GK_PALETTE);
    if (!o || o->stock || !in || start >= o->palette.size()) return 0;
    if (n > o->palette.size() - start) n = (UINT)(o->palette.size() - start);
    memcpy(o->palette.data() + start, in, n * sizeof(PALETTEENTRY));
    return n;
}

// Changes PC_RESERVED entries of a realised palette in place: the system palette entries they
// hold change at once, and with them every pixel showing them.
W16EXPORT void AnimatePalette(HPALETTE pal, UINT start, UINT n, const PALETTEENTRY* in) {
    W16GDIOBJ* o = gdi_obj(pal, GK_PALETTE);
    if (!o || !in || start >= o->palette.size()) return;
    if (n > o->palette.size() - start) n = (UINT)(o->palette.size() - start);
    uint32_t* sys = gdi_system_palette();
    bool any = false;
    for (UINT i = 0; i < n; ++i) {
        PALETTEENTRY& e = o->palette[start + i];
        if (!(e.peFlags & PC_RESERVED)) continue;
        e.peRed = in[i].peRed;
        e.peGreen = in[i].peGreen;
        e.peBlue = in[i].peBlue;
        if (start + i < o->palmap.size()) {
            sys[o->palmap[start + i]] = entry_rgb(e);
            any = true;
        }
    }
    if (any) gdi_system_palette_changed();
}

W16EXPORT UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c) {
    W16GDIOBJ* o = gdi_obj(pal, GK_PALETTE);
    if (!o || o->palette.empty()) return 0;
    std::vector<uint32_t> rgb;
    for (const PALETTEENTRY& e : o->palette) rgb.push_back(entry_rgb(e));
    return (UINT)gdi_nearest_index(rgb.data(), nullptr, (int)rgb.size(), gdi_rgb_of(c & 0xFFFFFF));
}

// The system palette of a palette device; 0 on others.
W16EXPORT UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT n, LPPALETTEENTRY out) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || gdi_screen()->bits != 8 || start >= 256) return 0;
    if (!out) return 256;
    if (n > 256 - start) n = 256 - start;
    const uint32_t* sys = gdi_system_palette();
    for (UINT i = 0; i < n; ++i) {
        uint32_t c = sys[start + i];
        out[i] = PALETTEENTRY{(BYTE)(c >> 16), (BYTE)(c >> 8), (BYTE)c, 0};
    }
    return n;
}

// Gives the DC's pixels the system palette entries nearest to the colours they showed before the
// system palette last changed, as Windows does for windows in the background.
W16EXPORT int UpdateColors(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    W16SURFACE* s = dc ? dc->surf : nullptr;
    if (!s || !s->indexed() || s->pal != gdi_system_palette()) return 0;
    const uint32_t* before = gdi_system_palette_before();
    int map[256];
    for (int k = 0; k < 256; ++k)
        map[k] = gdi_nearest_index(s->pal, gdi_system_palette_used(), 256, before[k]);
    for (const RECT& r : gdi_dc_clip(dc))
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                size_t i = (size_t)y * s->w + x;
                s->put(i, (uint32_t)map[s->idx[i]]);
            }
    return 1;
}
