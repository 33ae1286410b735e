// Device contexts: the DC table, DCs for windows and the screen (asking USER which part of the
// screen a window may draw on), memory DCs with their selected bitmap, information contexts,
// SaveDC/RestoreDC, SelectObject, device capabilities, the clip rectangles every drawing call
// draws through, and the DC's drawing attributes (colours, modes, brush origin, text spacing).
#include <cstring>
#include "gdi_private.h"
#include <w16/impl/kernel_impl.h>

namespace {

struct DcState {
    w16::HandleTable<W16DC> table{w16::HT_DC_FIRST, w16::HT_DC_STEP, w16::HT_DC_COUNT};
    W16WINDOWAREAPROC area_proc = nullptr;
};

DcState& ds() {
    static DcState* s = new DcState;
    return *s;
}

void init_state(W16DCSTATE* st) {
    st->pen = GetStockObject(BLACK_PEN);
    st->brush = GetStockObject(WHITE_BRUSH);
    st->font = GetStockObject(SYSTEM_FONT);
    st->bitmap = 0;
    st->palette = GetStockObject(DEFAULT_PALETTE);
    st->text = RGB(0, 0, 0);
    st->bk = RGB(255, 255, 255);
    st->bkmode = OPAQUE;
    st->rop2 = R2_COPYPEN;
    st->polyfill = ALTERNATE;
    st->stretch = BLACKONWHITE;
    st->mapmode = MM_TEXT;
    st->wo = st->vo = POINT{0, 0};
    st->we = st->ve = SIZE{1, 1};
    st->cur = st->brushorg = POINT{0, 0};
    st->textalign = 0;
    st->charextra = 0;
    st->break_extra = st->break_count = st->break_err = 0;
    st->has_clip = false;
    st->clip.rects.clear();
}

W16DC* new_dc(int kind) {
    W16DC* dc = new W16DC;
    dc->kind = kind;
    init_state(&dc->st);
    dc->dpi_x = dc->dpi_y = gdi_screen_dpi();
    dc->handle = ds().table.add(dc);
    if (!dc->handle) {
        delete dc;
        return nullptr;
    }
    return dc;
}

// Asks USER again which part of the screen the window DC may draw on.
void refresh_window_vis(W16DC* dc) {
    W16SURFACE* s = gdi_screen();
    dc->surf = s;
    dc->vis_stale = false;
    if (!dc->hwnd) {
        dc->origin = POINT{0, 0};
        dc->bounds = RECT{0, 0, s->w, s->h};
        rgn_set_rect(&dc->vis, 0, 0, s->w, s->h);
    } else {
        W16WINDOWAREA area{};
        if (!ds().area_proc || !ds().area_proc(dc->hwnd, dc->client, dc->clip_children, &area)) {
            dc->vis.rects.clear();
            return;
        }
        dc->origin = area.origin;
        dc->bounds = area.bounds;
        W16REGION v, b;
        for (int i = 0; i < area.nvisible; ++i) {
            W16REGION one;
            rgn_set_rect(&one, area.visible[i].left, area.visible[i].top, area.visible[i].right,
                         area.visible[i].bottom);
            rgn_combine(&v, v, one, RGN_OR);
        }
        rgn_set_rect(&b, area.bounds.left, area.bounds.top, area.bounds.right, area.bounds.bottom);
        rgn_combine(&dc->vis, v, b, RGN_AND);
    }
    if (!dc->paint_clip.empty()) {
        W16REGION c;
        for (const RECT& r : dc->paint_clip) {
            W16REGION one;
            rgn_set_rect(&one, r.left, r.top, r.right, r.bottom);
            rgn_combine(&c, c, one, RGN_OR);
        }
        rgn_combine(&dc->vis, dc->vis, c, RGN_AND);
    }
}

void free_dc(W16DC* dc) {
    std::vector<HGDIOBJ> held;
    auto note = [&](const W16DCSTATE& st) {
        held.push_back(st.pen);
        held.push_back(st.brush);
        held.push_back(st.font);
        held.push_back(st.palette);
        if (st.bitmap) held.push_back(st.bitmap);
    };
    note(dc->st);
    for (const W16DCSTATE& st : dc->saved) note(st);
    if (W16GDIOBJ* bm = gdi_obj(dc->st.bitmap, GK_BITMAP))
        if (bm->selected_in == dc) bm->selected_in = nullptr;
    ds().table.remove(dc->handle);
    for (HGDIOBJ h : held) gdi_release_pending(h);
    delete dc;
}

// Puts the bitmap into the memory DC as its surface.
void attach_bitmap(W16DC* dc, HBITMAP h) {
    W16GDIOBJ* bm = gdi_obj(h, GK_BITMAP);
    if (W16GDIOBJ* old = gdi_obj(dc->st.bitmap, GK_BITMAP))
        if (old->selected_in == dc) old->selected_in = nullptr;
    dc->st.bitmap = h;
    bm->selected_in = bm->stock ? nullptr : dc;
    dc->surf = bm->surf;
    dc->origin = POINT{0, 0};
    rgn_set_rect(&dc->vis, 0, 0, bm->surf->w, bm->surf->h);
    gdi_dc_clip_changed(dc);
}

} // namespace

HDC gdi_new_dc(int kind) {
    W16DC* dc = new_dc(kind);
    return dc ? dc->handle : 0;
}

W16DC* gdi_dc(HDC h) {
    W16DC* dc = ds().table.get(h);
    if (dc && dc->kind == DC_WINDOW && (dc->vis_stale || dc->surf != gdi_screen())) {
        refresh_window_vis(dc);
        dc->eff_dirty = true;
    }
    return dc;
}

void gdi_dc_clip_changed(W16DC* dc) {
    dc->eff_dirty = true;
}

const std::vector<RECT>& gdi_dc_clip(W16DC* dc) {
    if (!dc->eff_dirty) return dc->eff;
    dc->eff_dirty = false;
    W16REGION r = dc->vis;
    if (dc->surf) {
        W16REGION b;
        rgn_set_rect(&b, 0, 0, dc->surf->w, dc->surf->h);
        rgn_combine(&r, r, b, RGN_AND);
    } else {
        r.rects.clear();
    }
    if (dc->st.has_clip) {
        W16REGION c = dc->st.clip;
        rgn_offset(&c, dc->origin.x, dc->origin.y);
        rgn_combine(&r, r, c, RGN_AND);
    }
    dc->eff.swap(r.rects);
    return dc->eff;
}

bool gdi_dc_clip_bound(W16DC* dc, RECT* out) {
    const std::vector<RECT>& clip = gdi_dc_clip(dc);
    *out = RECT{0, 0, 0, 0};
    for (const RECT& r : clip) UnionRect(out, out, &r);
    return !IsRectEmpty(out);
}

bool gdi_dc_uses(HGDIOBJ h) {
    bool used = false;
    ds().table.each([&](uint16_t, W16DC* dc) {
        auto in = [&](const W16DCSTATE& st) {
            return st.pen == h || st.brush == h || st.font == h || st.bitmap == h ||
                   st.palette == h;
        };
        if (in(dc->st)) used = true;
        for (const W16DCSTATE& st : dc->saved)
            if (in(st)) used = true;
    });
    return used;
}

W16API int w16_gdi_dc_count() {
    return (int)ds().table.count();
}

W16API void w16_gdi_set_window_area_proc(W16WINDOWAREAPROC proc) {
    ds().area_proc = proc;
    ds().table.each([](uint16_t, W16DC* dc) {
        if (dc->kind == DC_WINDOW) dc->vis_stale = true;
    });
}

W16API void w16_gdi_window_moved(HWND hwnd) {
    ds().table.each([&](uint16_t, W16DC* dc) {
        if (dc->kind == DC_WINDOW && (hwnd == 0 || dc->hwnd == hwnd)) dc->vis_stale = true;
    });
}

W16API HDC w16_gdi_window_dc(HWND hwnd, BOOL client, BOOL clip_children, const RECT* clip,
                             int nclip) {
    if (hwnd && !ds().area_proc) return 0;
    W16DC* dc = new_dc(DC_WINDOW);
    if (!dc) return 0;
    dc->hwnd = hwnd;
    dc->client = client;
    dc->clip_children = clip_children;
    for (int i = 0; clip && i < nclip; ++i) dc->paint_clip.push_back(clip[i]);
    if (hwnd) {
        W16WINDOWAREA area{};
        if (!ds().area_proc(hwnd, client, clip_children, &area)) {
            free_dc(dc);
            return 0;
        }
    }
    refresh_window_vis(dc);
    return dc->handle;
}

W16API int w16_gdi_release_window_dc(HDC hdc) {
    W16DC* dc = ds().table.get(hdc);
    if (!dc || dc->kind != DC_WINDOW) return 0;
    free_dc(dc);
    return 1;
}

W16API BOOL w16_gdi_reuse_window_dc(HDC hdc, HWND hwnd, BOOL client, BOOL clip_children,
                                    const RECT* clip, int nclip) {
    W16DC* dc = ds().table.get(hdc);
    if (!dc || dc->kind != DC_WINDOW || !dc->hwnd || !hwnd || !ds().area_proc) return FALSE;
    W16WINDOWAREA area{};
    if (!ds().area_proc(hwnd, client, clip_children, &area)) return FALSE;
    dc->hwnd = hwnd;
    dc->client = client;
    dc->clip_children = clip_children;
    dc->paint_clip.clear();
    for (int i = 0; clip && i < nclip; ++i) dc->paint_clip.push_back(clip[i]);
    refresh_window_vis(dc);
    gdi_dc_clip_changed(dc);
    return TRUE;
}

W16API HWND w16_gdi_dc_window(HDC hdc) {
    W16DC* dc = ds().table.get(hdc);
    return dc && dc->kind == DC_WINDOW ? dc->hwnd : 0;
}

// A memory DC takes the format and resolution of hdc (the screen when 0) and starts with a
// 1 x 1 monochrome bitmap.
W16EXPORT HDC CreateCompatibleDC(HDC hdc) {
    W16DC* like = hdc ? gdi_dc(hdc) : nullptr;
    if (hdc && !like) return 0;
    W16DC* dc = new_dc(DC_MEMORY);
    if (!dc) return 0;
    if (like) {
        dc->dpi_x = like->dpi_x;
        dc->dpi_y = like->dpi_y;
    }
    attach_bitmap(dc, gdi_default_bitmap());
    return dc->handle;
}

// "DISPLAY" gives a DC of the whole screen (CreateDC) or an information context (CreateIC).
static HDC create_display(bool info) {
    if (info) {
        W16DC* dc = new_dc(DC_INFO);
        return dc ? dc->handle : 0;
    }
    return w16_gdi_window_dc(0, FALSE, FALSE, nullptr, 0);
}

HDC gdi_create_printer_dc(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init, bool info);

W16EXPORT HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init) {
    if (driver && !strcasecmp(driver, "DISPLAY")) return create_display(false);
    return gdi_create_printer_dc(driver, device, output, init, false);
}

W16EXPORT HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init) {
    if (driver && !strcasecmp(driver, "DISPLAY")) return create_display(true);
    return gdi_create_printer_dc(driver, device, output, init, true);
}

void gdi_printer_dc_free(W16DC* dc);

W16EXPORT BOOL DeleteDC(HDC hdc) {
    W16DC* dc = ds().table.get(hdc);
    if (!dc) return FALSE;
    if (dc->kind == DC_PRINTER) gdi_printer_dc_free(dc);
    if (dc->kind == DC_METAFILE) gdi_mf_dc_freed(dc);
    free_dc(dc);
    return TRUE;
}

// Answers the new depth of the saved-state stack.
W16EXPORT int SaveDC(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    GDI_MF(hdc, META_SAVEDC);
    dc->saved.push_back(dc->st);
    return (int)dc->saved.size();
}

// Restores state number saved (counted from 1), or the saved-th last when negative.
W16EXPORT BOOL RestoreDC(HDC hdc, int saved) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || saved == 0) return FALSE;
    GDI_MF(hdc, META_RESTOREDC, saved);
    int n = (int)dc->saved.size();
    int level = saved < 0 ? n + saved + 1 : saved;
    if (level < 1 || level > n) return FALSE;
    W16DCSTATE before = dc->st;
    W16DCSTATE st = dc->saved[(size_t)level - 1];
    dc->saved.resize((size_t)level - 1);
    HBITMAP bm = st.bitmap;
    dc->st = st;
    dc->st.bitmap = before.bitmap;
    if (dc->kind == DC_MEMORY && bm && bm != before.bitmap && gdi_obj(bm, GK_BITMAP))
        attach_bitmap(dc, bm);
    gdi_dc_clip_changed(dc);
    for (HGDIOBJ h : {before.pen, before.brush, before.font, before.palette, before.bitmap})
        gdi_release_pending(h);
    return TRUE;
}

int gdi_select_clip(W16DC* dc, const W16REGION* rgn);

// Selects a pen, brush, font or bitmap and answers the one it replaces; a region becomes the
// clip region and the answer is its type.
W16EXPORT HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    W16DC* dc = gdi_dc(hdc);
    W16GDIOBJ* o = gdi_obj(obj, 0);
    if (!dc || !o || o->delete_pending) return 0;
    if (W16MFREC* mf = gdi_mf(hdc)) gdi_mf_select(mf, obj);
    HGDIOBJ old = 0;
    switch (o->kind) {
    case GK_PEN:
        old = dc->st.pen;
        dc->st.pen = obj;
        break;
    case GK_BRUSH:
        old = dc->st.brush;
        dc->st.brush = obj;
        break;
    case GK_FONT:
        old = dc->st.font;
        dc->st.font = obj;
        break;
    case GK_BITMAP:
        if (dc->kind != DC_MEMORY) return 0;
        if (o->selected_in && o->selected_in != dc) return 0;
        if (o->surf->bits != 1 && o->surf->bits != gdi_screen()->bits && o->surf->bits != 24)
            return 0;
        old = dc->st.bitmap;
        attach_bitmap(dc, obj);
        break;
    case GK_REGION: return (HGDIOBJ)gdi_select_clip(dc, &o->rgn);
    default: return 0;
    }
    gdi_release_pending(old);
    return old;
}

W16EXPORT HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    switch (type) {
    case OBJ_PEN: return dc->st.pen;
    case OBJ_BRUSH: return dc->st.brush;
    default: return 0;
    }
}

// The screen position of the DC's device origin.
W16EXPORT DWORD GetDCOrg(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    return (DWORD)MAKELONG(dc->origin.x, dc->origin.y);
}

int gdi_printer_caps(W16DC* dc, int index, bool* known);

W16EXPORT int GetDeviceCaps(HDC hdc, int index) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    if (dc->kind == DC_METAFILE && index == TECHNOLOGY) return DT_METAFILE;
    if (dc->kind == DC_PRINTER) {
        bool known = false;
        int v = gdi_printer_caps(dc, index, &known);
        if (known) return v;
    }
    W16SURFACE* s = gdi_screen();
    int bits = dc->kind == DC_MEMORY && dc->surf ? dc->surf->bits : s->bits;
    if (dc->kind != DC_MEMORY) bits = s->bits;
    int w = s->w, h = s->h;
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return (w * 254 + dc->dpi_x * 5) / (dc->dpi_x * 10);
    case VERTSIZE: return (h * 254 + dc->dpi_y * 5) / (dc->dpi_y * 10);
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 20 : -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 20 : -1;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7E00;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB | RC_OP_DX_OUTPUT |
               (bits == 8 ? RC_PALETTE : 0);
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dc->dpi_x;
    case LOGPIXELSY: return dc->dpi_y;
    case SIZEPALETTE: return bits == 8 ? 256 : 0;
    case NUMRESERVED: return bits == 8 ? 20 : 0;
    case COLORRES: return bits == 8 ? 18 : bits == 24 ? 24 : 0;
    case CAPS1: return w16_setting("W16_CAPS1_TRANSPARENT", "") == "1" ? C1_TRANSPARENT : 0;
    default: return 0;
    }
}

namespace {

// Sets an attribute of the DC and answers the old value, or fail when the DC does not exist.
template <class T, class V> T swap_attr(HDC hdc, T W16DCSTATE::*field, V value, T fail) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return fail;
    T old = dc->st.*field;
    dc->st.*field = (T)value;
    return old;
}

template <class T> T get_attr(HDC hdc, T W16DCSTATE::*field, T fail) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? dc->st.*field : fail;
}

} // namespace

W16EXPORT COLORREF SetTextColor(HDC hdc, COLORREF color) {
    GDI_MF_COLOUR(hdc, META_SETTEXTCOLOR, color);
    return swap_attr(hdc, &W16DCSTATE::text, color, (COLORREF)CLR_INVALID);
}

W16EXPORT COLORREF GetTextColor(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::text, (COLORREF)0);
}

W16EXPORT COLORREF SetBkColor(HDC hdc, COLORREF color) {
    GDI_MF_COLOUR(hdc, META_SETBKCOLOR, color);
    return swap_attr(hdc, &W16DCSTATE::bk, color, (COLORREF)CLR_INVALID);
}

W16EXPORT COLORREF GetBkColor(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::bk, (COLORREF)0);
}

W16EXPORT int SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE && mode != NEWTRANSPARENT) return 0;
    GDI_MF(hdc, META_SETBKMODE, mode);
    return swap_attr(hdc, &W16DCSTATE::bkmode, mode, 0);
}

W16EXPORT int GetBkMode(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::bkmode, 0);
}

W16EXPORT int SetROP2(HDC hdc, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    GDI_MF(hdc, META_SETROP2, rop2);
    return swap_attr(hdc, &W16DCSTATE::rop2, rop2, 0);
}

W16EXPORT int GetROP2(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::rop2, 0);
}

W16EXPORT int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    GDI_MF(hdc, META_SETPOLYFILLMODE, mode);
    return swap_attr(hdc, &W16DCSTATE::polyfill, mode, 0);
}

W16EXPORT int GetPolyFillMode(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::polyfill, 0);
}

W16EXPORT int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    GDI_MF(hdc, META_SETSTRETCHBLTMODE, mode);
    return swap_attr(hdc, &W16DCSTATE::stretch, mode, 0);
}

W16EXPORT int GetStretchBltMode(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::stretch, 0);
}

W16EXPORT UINT SetTextAlign(HDC hdc, UINT align) {
    GDI_MF(hdc, META_SETTEXTALIGN, (int)align);
    return swap_attr(hdc, &W16DCSTATE::textalign, align, (UINT)0);
}

W16EXPORT UINT GetTextAlign(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::textalign, (UINT)0);
}

// The extra spacing is given in logical units and kept in device pixels.
W16EXPORT int SetTextCharacterExtra(HDC hdc, int extra) {
    GDI_MF(hdc, META_SETTEXTCHAREXTRA, extra);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0x8000;
    int old = dc->st.charextra;
    dc->st.charextra = extra < 0 ? -gdi_lx_to_dx_len(dc, -extra) : gdi_lx_to_dx_len(dc, extra);
    return old;
}

W16EXPORT int GetTextCharacterExtra(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::charextra, 0x8000);
}

// Spreads extra pixels over the break characters of the next runs of text; 0 breaks resets it.
W16EXPORT int SetTextJustification(HDC hdc, int extra, int breaks) {
    GDI_MF(hdc, META_SETTEXTJUSTIFICATION, breaks, extra);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    if (breaks <= 0 || extra == 0) {
        dc->st.break_extra = dc->st.break_count = dc->st.break_err = 0;
        return 1;
    }
    dc->st.break_extra = gdi_lx_to_dx_len(dc, extra < 0 ? -extra : extra) * (extra < 0 ? -1 : 1);
    dc->st.break_count = breaks;
    dc->st.break_err = 0;
    return 1;
}

// The brush origin is a surface position (the screen for a window's DC), as in Windows 3.1.
W16EXPORT DWORD SetBrushOrg(HDC hdc, int x, int y) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    DWORD old = (DWORD)MAKELONG(dc->st.brushorg.x, dc->st.brushorg.y);
    dc->st.brushorg = POINT{x, y};
    return old;
}

W16EXPORT DWORD GetBrushOrg(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? (DWORD)MAKELONG(dc->st.brushorg.x, dc->st.brushorg.y) : 0;
}

W16EXPORT BOOL GetBrushOrgEx(HDC hdc, LPPOINT out) {
    return gdi_get_ex(hdc, &W16DCSTATE::brushorg, out);
}

W16EXPORT COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return CLR_INVALID;
    W16SURFACE* s = dc->surf ? dc->surf : gdi_screen();
    return gdi_value_colour(s, gdi_dc_value(dc, color));
}

W16EXPORT DWORD SetMapperFlags(HDC hdc, DWORD flags) {
    (void)flags;
    return gdi_dc(hdc) ? 0 : (DWORD)-1;
}

W16EXPORT DWORD GetAspectRatioFilter(HDC hdc) {
    return gdi_dc(hdc) ? (DWORD)MAKELONG(0, 0) : 0;
}
