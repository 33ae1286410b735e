// The player's caches of fonts, pens and brushes: the elements of the records that made them in
// most-recently-used order, each with its object, so that a drawing that changes between a few
// pens makes each pen once a pass.
#include <cstring>
#include "met_private.h"

namespace {

// A font of an item's 16-bit LOGFONT.
HGDIOBJ met_make_font(const BYTE* e) {
    LOGFONT lf{};
    lf.lfHeight = (SHORT)kv_get16(e);
    lf.lfWidth = (SHORT)kv_get16(e + 2);
    lf.lfEscapement = (SHORT)kv_get16(e + SOVLF_ESCAPEMENT);
    lf.lfOrientation = (SHORT)kv_get16(e + 6);
    lf.lfWeight = (SHORT)kv_get16(e + SOVLF_WEIGHT);
    memcpy(&lf.lfItalic, e + 10, 8);
    memcpy(lf.lfFaceName, e + SOVLF_FACE, LF_FACESIZE);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return CreateFontIndirect(&lf);
}

// A pen of an item's 16-bit LOGPEN.
HGDIOBJ met_make_pen(const BYTE* e) {
    LOGPEN lp{};
    lp.lopnStyle = kv_get16(e);
    lp.lopnWidth.x = (SHORT)kv_get16(e + 2);
    lp.lopnColor = kv_get32(e + SOVLP_COLOUR);
    return CreatePenIndirect(&lp);
}

// A brush of an item's 16-bit LOGBRUSH. A pattern brush's handle means nothing outside the
// program that made it, so such a brush is made hollow.
HGDIOBJ met_make_brush(const BYTE* e) {
    LOGBRUSH lb{};
    lb.lbStyle = kv_get16(e);
    lb.lbColor = kv_get32(e + SOVLB_COLOUR);
    lb.lbHatch = (SHORT)kv_get16(e + 6);
    if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_HATCHED) lb.lbStyle = BS_NULL, lb.lbHatch = 0;
    return CreateBrushIndirect(&lb);
}

void met_cache_init(METCACHE* c, WORD size, WORD capacity, METCREATEFN create) {
    memset(c, 0, sizeof *c);
    c->elem_size = size;
    c->capacity = capacity;
    c->create = create;
    c->elems = GlobalAlloc(GHND, (DWORD)size * capacity);
}

void met_cache_free(METCACHE* c) {
    for (WORD i = 0; i < c->count; ++i)
        if (c->handles[i]) DeleteObject(c->handles[i]);
    if (c->elems) GlobalFree(c->elems);
    memset(c, 0, sizeof *c);
}

} // namespace

void met_caches_start(METPLAYER* pl, HDC dc) {
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // A pass that a bail-out cut short left its caches behind.
    met_caches_end(pl, 0);
    met_cache_init(&pl->fonts, SOVLOGFONT_SIZE, MET_FONTS, met_make_font);
    met_cache_init(&pl->brushes, SOVLOGBRUSH_SIZE, MET_BRUSHES, met_make_brush);
    met_cache_init(&pl->pens, SOVLOGPEN_SIZE, MET_PENS, met_make_pen);
}

void met_caches_end(METPLAYER* pl, HDC dc) {
    if (dc) {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
    }
    met_cache_free(&pl->fonts);
    met_cache_free(&pl->brushes);
    met_cache_free(&pl->pens);
}

void met_cache_select(METCACHE* c, HDC dc, const BYTE* elem) {
    BYTE* e = c->elems ? (BYTE*)GlobalLock(c->elems) : nullptr;
    if (!e) return;
    WORD size = c->elem_size, at = 0;
    while (at < c->count && memcmp(e + (DWORD)at * size, elem, size) != 0) ++at;
    if (at == c->count) {
        if (c->count == c->capacity) {
            --c->count;
            if (c->handles[c->count]) DeleteObject(c->handles[c->count]);
            c->handles[c->count] = 0;
        }
        HGDIOBJ obj = c->create(elem);
        if (!obj) {
            GlobalUnlock(c->elems);
            return;
        }
        at = c->count++;
        c->handles[at] = obj;
        memcpy(e + (DWORD)at * size, elem, size);
    }
    SelectObject(dc, c->handles[at]);
    if (at) {
        BYTE keep[SOVLOGFONT_SIZE];
        HGDIOBJ h = c->handles[at];
        memcpy(keep, e + (DWORD)at * size, size);
        memmove(e + size, e, (DWORD)at * size);
        memmove(&c->handles[1], &c->handles[0], at * sizeof(HGDIOBJ));
        memcpy(e, keep, size);
        c->handles[0] = h;
    }
    GlobalUnlock(c->elems);
}

const BYTE* met_cache_current(METCACHE* c) {
    if (!c->count || !c->elems) return nullptr;
    return (const BYTE*)GlobalLock(c->elems);
}

void met_cache_unlock(METCACHE* c) {
    if (c->elems) GlobalUnlock(c->elems);
}
