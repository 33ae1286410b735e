// Embedded objects: the engine's VWM_OBJECTSIZE, VWM_OBJECTDRAW and VWM_OBJECTACTIVATE, the
// render cache of five slots in most-recently-used order (a picture is drawn once into a bitmap
// kept in its slot, an OLE object is loaded once through the OLE bridge), and the crossed grey
// placeholder of what cannot be drawn.
#include <cstring>
#include "vw_objects.h"

namespace {

// The record handed over, when it is one: word 0 the graphic-object record's size.
bool vw_obj_record_ok(LPCBYTE rec) {
    return rec && kv_get16(rec + SOOBJ_RECSIZE) == SOOBJ_SIZE;
}

// The engine's rectangle of the object (right and bottom just outside).
RECT vw_obj_rect(LPCBYTE rec) {
    RECT r;
    r.left = (SHORT)kv_get16(rec + DEOBJ_RECT);
    r.top = (SHORT)kv_get16(rec + DEOBJ_RECT + 2);
    r.right = (SHORT)kv_get16(rec + DEOBJ_RECT + 4);
    r.bottom = (SHORT)kv_get16(rec + DEOBJ_RECT + 6);
    return r;
}

// The draw record the engine draws with, null while nothing draws.
LPVWDRAWREC vw_obj_draw_rec(LPVWINSTANCE vi) {
    return vi->block ? vi->block->draw : nullptr;
}

VWOBJCACHE* vw_cache_lock(LPVWINSTANCE vi) {
    if (!vi->objects) {
        vi->objects = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(VWOBJCACHE));
        if (!vi->objects) return nullptr;
        VWOBJCACHE* c = (VWOBJCACHE*)GlobalLock(vi->objects);
        c->head = c->tail = -1;
        for (int i = 0; i < VWOBJ_SLOTS; ++i) c->slots[i].prev = c->slots[i].next = -1;
        return c;
    }
    return (VWOBJCACHE*)GlobalLock(vi->objects);
}

void vw_chain_unlink(VWOBJCACHE* c, SHORT i) {
    VWOBJSLOT* s = &c->slots[i];
    if (s->prev >= 0) c->slots[s->prev].next = s->next;
    if (s->next >= 0) c->slots[s->next].prev = s->prev;
    if (c->head == i) c->head = s->next;
    if (c->tail == i) c->tail = s->prev;
    s->prev = s->next = -1;
}

void vw_chain_front(VWOBJCACHE* c, SHORT i) {
    VWOBJSLOT* s = &c->slots[i];
    s->next = c->head;
    s->prev = -1;
    if (c->head >= 0) c->slots[c->head].prev = i;
    c->head = i;
    if (c->tail < 0) c->tail = i;
}

// Empties a slot: its bitmap and palette deleted, an OLE object freed through the bridge, its
// state cleared (its place in the chain kept).
void vw_slot_empty(LPVWINSTANCE vi, VWOBJCACHE* c, VWOBJSLOT* s) {
    vw_ole_free(vi, c, &s->ole);
    if (s->bitmap) DeleteObject(s->bitmap);
    if (s->palette) DeleteObject(s->palette);
    SHORT prev = s->prev, next = s->next;
    memset(s, 0, sizeof *s);
    s->prev = prev;
    s->next = next;
}

// The slot of an object, moved to the front of the chain: the one holding it, else a free one,
// else the least recently used one, emptied.
VWOBJSLOT* vw_slot_get(LPVWINSTANCE vi, VWOBJCACHE* c, DWORD number) {
    SHORT found = -1, spare = -1;
    for (SHORT i = 0; i < VWOBJ_SLOTS; ++i) {
        if (c->slots[i].used && c->slots[i].number == number) found = i;
        if (!c->slots[i].used && spare < 0) spare = i;
    }
    if (found < 0) {
        found = spare >= 0 ? spare : c->tail;
        if (found < 0) return nullptr;
        if (c->slots[found].used) {
            vw_chain_unlink(c, found);
            vw_slot_empty(vi, c, &c->slots[found]);
        }
        c->slots[found].used = 1;
        c->slots[found].number = number;
        vw_chain_front(c, found);
        return &c->slots[found];
    }
    vw_chain_unlink(c, found);
    vw_chain_front(c, found);
    return &c->slots[found];
}

// The placeholder: a light-grey rectangle with a black outline and both diagonals.
void vw_placeholder(HDC dc, const RECT& r) {
    if (!dc || r.right <= r.left || r.bottom <= r.top) return;
    int saved = SaveDC(dc);
    HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
    SelectObject(dc, grey);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    MoveTo(dc, r.left, r.top);
    LineTo(dc, r.right - 1, r.bottom - 1);
    MoveTo(dc, r.right - 1, r.top);
    LineTo(dc, r.left, r.bottom - 1);
    RestoreDC(dc, saved);
    DeleteObject(grey);
}

// The object's rectangle in device units of the DC.
RECT vw_device_rect(HDC dc, const RECT& r) {
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    LPtoDP(dc, p, 2);
    RECT d;
    d.left = p[0].x < p[1].x ? p[0].x : p[1].x;
    d.right = p[0].x < p[1].x ? p[1].x : p[0].x;
    d.top = p[0].y < p[1].y ? p[0].y : p[1].y;
    d.bottom = p[0].y < p[1].y ? p[1].y : p[0].y;
    return d;
}

// Draws a picture once into a white bitmap of the device rectangle's size, kept in the slot.
bool vw_slot_render(LPVWINSTANCE vi, LPCBYTE rec, VWOBJSLOT* s, HDC out, const RECT& dev,
                    LONG res) {
    if (s->bitmap) DeleteObject(s->bitmap);
    if (s->palette) DeleteObject(s->palette);
    s->bitmap = 0;
    s->palette = 0;
    s->rendered = 0;
    int w = dev.right - dev.left, h = dev.bottom - dev.top;
    HDC mem = CreateCompatibleDC(out);
    HBITMAP bm = mem ? CreateCompatibleBitmap(out, w, h) : 0;
    if (!bm) {
        if (mem) DeleteDC(mem);
        return false;
    }
    HGDIOBJ old = SelectObject(mem, bm);
    RECT all = {0, 0, w, h};
    FillRect(mem, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    VWOBJTARGET t{mem, VWOUT_DEVICE, res, all};
    HPALETTE pal = 0;
    bool ok = vw_obj_render(vi, rec, &t, &pal);
    SelectObject(mem, old);
    DeleteDC(mem);
    if (!ok) {
        DeleteObject(bm);
        if (pal) DeleteObject(pal);
        return false;
    }
    s->bitmap = bm;
    s->palette = pal;
    s->bm_w = (WORD)w;
    s->bm_h = (WORD)h;
    s->off_x = s->off_y = 0;
    s->kind = VWRK_PICTURE;
    s->rendered = 1;
    return true;
}

// Copies a slot's bitmap to the device rectangle, in MM_TEXT, with its palette realised.
void vw_slot_blit(HDC out, const VWOBJSLOT* s, const RECT& dev) {
    int saved = SaveDC(out);
    SetMapMode(out, MM_TEXT);
    SetWindowOrg(out, 0, 0);
    SetViewportOrg(out, 0, 0);
    HDC mem = CreateCompatibleDC(out);
    if (mem) {
        if (s->palette) {
            SelectPalette(out, s->palette, FALSE);
            RealizePalette(out);
            SelectPalette(mem, s->palette, FALSE);
            RealizePalette(mem);
        }
        HGDIOBJ old = SelectObject(mem, s->bitmap);
        BitBlt(out, dev.left + s->off_x, dev.top + s->off_y, s->bm_w, s->bm_h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    RestoreDC(out, saved);
}

// An OLE object of the slot loaded through the bridge: asked once while the slot holds it.
bool vw_slot_ole(LPVWINSTANCE vi, VWOBJCACHE* c, VWOBJSLOT* s, LPCBYTE rec, HDC dc) {
    if (s->kind == VWRK_OLE && s->rendered) return true;
    if (s->ole_tried || !vw_ole_object(rec)) return false;
    s->ole_tried = 1;
    if (!vw_ole_load(vi, c, rec, &s->ole, dc)) return false;
    s->kind = VWRK_OLE;
    s->rendered = 1;
    return true;
}

// The size of an OLE object drawn by the bridge, in pixels of 90 to the inch: its natural size
// (twips), 0 on a side it gives none.
void vw_ole_size(LPCBYTE rec, WORD* w, WORD* h) {
    DWORD ow = kv_get32(rec + SOOBJ_OWNWIDTH), oh = kv_get32(rec + SOOBJ_OWNHEIGHT);
    const DWORD most = 0x7FFFu * (1440 / VWOBJ_SIZERES);
    *w = (WORD)((ow > most ? most : ow) / (1440 / VWOBJ_SIZERES));
    *h = (WORD)((oh > most ? most : oh) / (1440 / VWOBJ_SIZERES));
}

// The largest device rectangle a picture is drawn into at once.
#define VWOBJ_MAXSIDE 8192

} // namespace

// VWM_OBJECTSIZE: the object measured when it has no slot yet; with the size-wanted flag its
// size (the natural size, or 64 x 64 when nothing can be rendered; scaled by the output's
// resolution / 90 off the screen) goes into the record. Answers whether it can be rendered.
LRESULT vw_object_size(LPVWINSTANCE vi, LPBYTE rec) {
    if (!vw_obj_record_ok(rec)) return 0;
    LPVWDRAWREC d = vw_obj_draw_rec(vi);
    WORD out_kind = d && d->out_kind ? d->out_kind : VWOUT_SCREEN;
    bool ok = false;
    WORD w = VWOBJ_DEFAULTSIZE, h = VWOBJ_DEFAULTSIZE;
    if (out_kind != VWOUT_METAFILE) {
        VWOBJCACHE* c = vw_cache_lock(vi);
        VWOBJSLOT* s = c ? vw_slot_get(vi, c, kv_get32(rec + DEOBJ_NUMBER)) : nullptr;
        if (s && !s->failed && !s->measured &&
            vw_slot_ole(vi, c, s, rec, d ? d->out_dc : (HDC)0)) {
            vw_ole_size(rec, &s->width, &s->height);
            if (!s->width || !s->height) s->width = s->height = VWOBJ_DEFAULTSIZE;
            s->measured = 1;
        }
        if (s && !s->failed && !s->measured) {
            if (vw_obj_measure(vi, rec, &s->width, &s->height))
                s->measured = 1;
            else
                s->failed = 1;
        }
        if (s && s->measured) {
            ok = true;
            w = s->width;
            h = s->height;
        }
        if (c) GlobalUnlock(vi->objects);
    }
    if (kv_get16(rec + SOOBJ_FLAGS) & SOOBJF_PIXELS) {
        LONG sw = w, sh = h;
        if (out_kind != VWOUT_SCREEN && d && d->layout_res > 0) {
            sw = (LONG)((long long)w * d->layout_res / VWOBJ_SIZERES);
            sh = (LONG)((long long)h * d->layout_res / VWOBJ_SIZERES);
        }
        kv_put32(rec + SOOBJ_WIDTH, (DWORD)sw);
        kv_put32(rec + SOOBJ_HEIGHT, (DWORD)sh);
        LONG left = (SHORT)kv_get16(rec + DEOBJ_RECT), top = (SHORT)kv_get16(rec + DEOBJ_RECT + 2);
        kv_put16(rec + DEOBJ_RECT + 4, (WORD)(left + sw));
        kv_put16(rec + DEOBJ_RECT + 6, (WORD)(top + sh));
    }
    return ok ? 1 : 0;
}

// VWM_OBJECTDRAW: the object drawn in its rectangle: on a device page straight onto it, on the
// screen from the slot's bitmap (rendered when the slot has none of that size); the placeholder
// when nothing can be drawn, always in a metafile. Answers 1.
LRESULT vw_object_draw(LPVWINSTANCE vi, LPBYTE rec) {
    if (!vw_obj_record_ok(rec)) return 1;
    LPVWDRAWREC d = vw_obj_draw_rec(vi);
    if (!d || !d->out_dc) return 1;
    HDC out = d->out_dc;
    RECT r = vw_obj_rect(rec);
    if (d->out_kind == VWOUT_METAFILE) {
        vw_placeholder(out, r);
        return 1;
    }
    RECT dev = vw_device_rect(out, r);
    int w = dev.right - dev.left, h = dev.bottom - dev.top;
    if (w <= 0 || h <= 0) return 1;
    bool drawn = false;
    VWOBJCACHE* c = w <= VWOBJ_MAXSIDE && h <= VWOBJ_MAXSIDE ? vw_cache_lock(vi) : nullptr;
    VWOBJSLOT* s = c ? vw_slot_get(vi, c, kv_get32(rec + DEOBJ_NUMBER)) : nullptr;
    if (s && !s->failed && vw_slot_ole(vi, c, s, rec, out)) {
        drawn = vw_ole_draw(vi, c, rec, &s->ole, out);
    } else if (s && !s->failed) {
        if (d->out_kind == VWOUT_DEVICE) {
            s->kind = VWRK_PICTURE;
            VWOBJTARGET t{out, VWOUT_DEVICE, d->layout_res > 0 ? d->layout_res : d->screen_res,
                          dev};
            drawn = vw_obj_render(vi, rec, &t, nullptr);
        } else {
            LONG res = d->screen_res > 0 ? d->screen_res : 96;
            drawn = (s->rendered && s->bm_w == w && s->bm_h == h) ||
                    vw_slot_render(vi, rec, s, out, dev, res);
            if (drawn) vw_slot_blit(out, s, dev);
        }
        if (!drawn) s->failed = 1;
    }
    if (c) GlobalUnlock(vi->objects);
    if (!drawn) vw_placeholder(out, r);
    return 1;
}

// VWM_OBJECTACTIVATE: an OLE object runs its primary verb through the OLE bridge (answering 1);
// when that cannot be, a stored picture is shown as a file of its own, answering what the
// parent answered to the file, 0 when none was made.
LRESULT vw_object_activate(LPVWINSTANCE vi, LPBYTE rec) {
    if (!vw_obj_record_ok(rec)) return 0;
    DWORD kind = kv_get32(rec + SOOBJ_KIND);
    if (kind & (SOOBJK_OLE1 | SOOBJK_OLE2)) {
        LPVWDRAWREC d = vw_obj_draw_rec(vi);
        VWOBJCACHE* c = vw_cache_lock(vi);
        bool active = c && vw_ole_activate(vi, c, rec, d ? d->out_dc : (HDC)0);
        if (c) GlobalUnlock(vi->objects);
        if (active) return 1;
    }
    if (!(kind & SOOBJK_FILE)) return 0;
    return vw_obj_show_file(vi, rec);
}

// Frees the render cache at file close: every slot emptied, the activation chain freed, OLE
// shut down, the cache block freed.
void vw_objects_free(LPVWINSTANCE vi) {
    if (!vi->objects) return;
    if (VWOBJCACHE* c = (VWOBJCACHE*)GlobalLock(vi->objects)) {
        for (int i = 0; i < VWOBJ_SLOTS; ++i) vw_slot_empty(vi, c, &c->slots[i]);
        vw_ole_close(vi, c);
        GlobalUnlock(vi->objects);
    }
    GlobalFree(vi->objects);
    vi->objects = 0;
}
