// The metafile filter's objects and window: the object table of the creating records' file
// positions, the objects re-read from their records when selected (pens, brushes, fonts), and
// the changes of the window origin and extent given to the engine as window transforms.
//   pen      style, width x, width y, colour (dword)
//   brush    style, colour (dword), hatch
//   font     height, width, escapement, orientation, weight, 8 attribute bytes, face name
#include <cstdlib>
#include <cstring>
#include "wmf_private.h"

namespace {

// The slot of an object index, or -1 for none of the table.
LONG wmf_slot(WMFSTATE* st, WORD index) {
    LONG slot = (LONG)index - st->save.index_base;
    if (slot == -1) {
        st->save.index_base = 0;
        slot = 0;
    }
    return slot >= 0 && (DWORD)slot < st->object_count ? slot : -1;
}

// The pen of a pen record: its style kept when it is one of the six, else solid.
void wmf_pen(WMFSTATE* st) {
    WORD style = vw_get16(st->r);
    SHORT wx = (SHORT)vw_get16(st->r);
    vw_get16(st->r);
    DWORD c = vw_get32(st->r);
    SOVLOGPEN& p = st->save.pen;
    p = {(WORD)(style >= 1 && style <= 6 ? style : 0), wx, wx, wmf_colour(st, c)};
    wmf_item(st, SOVA_PEN, &p, sizeof p);
}

// The brush of a brush record: solid and hatched kept, anything else hollow.
void wmf_brush(WMFSTATE* st) {
    WORD style = vw_get16(st->r);
    DWORD c = vw_get32(st->r);
    WORD hatch = vw_get16(st->r);
    SOVLOGBRUSH& b = st->save.brush;
    b = {(WORD)(style == BS_SOLID || style == BS_HATCHED ? style : BS_NULL), wmf_colour(st, c),
         (SHORT)(hatch <= 4 ? hatch : 5)};
    wmf_item(st, SOVA_BRUSH, &b, sizeof b);
}

// The font of a font record, its height and width scaled from the current window extent to the
// base extent.
void wmf_font(WMFSTATE* st) {
    SOVLOGFONT& f = st->save.font;
    memset(&f, 0, sizeof f);
    LONG h = (SHORT)vw_get16(st->r), w = (SHORT)vw_get16(st->r);
    f.escapement = (SHORT)vw_get16(st->r);
    f.orientation = (SHORT)vw_get16(st->r);
    f.weight = (SHORT)vw_get16(st->r);
    vw_read_block(st->r, &f.italic, 8);
    vw_read_block(st->r, f.faceName, 32);
    size_t n = strnlen(f.faceName, sizeof f.faceName - 1);
    memset(f.faceName + n, 0, sizeof f.faceName - n);
    if (st->save.ext_y) h = h * st->base_y / st->save.ext_y;
    if (st->save.ext_x) w = w * st->base_x / st->save.ext_x;
    f.height = (SHORT)(h > 32767 ? 32767 : h < -32768 ? -32768 : h);
    f.width = (SHORT)(w > 32767 ? 32767 : w < -32768 ? -32768 : w);
    wmf_item(st, SOVA_FONT, &f, sizeof f);
}

// Sends the window transform records in force.
void wmf_send_transforms(WMFSTATE* st) {
    BYTE d[2 + 2 * SOVTRANSFORM_SIZE];
    WORD n = st->save.transforms;
    kv_put16(d, n);
    memcpy(d + 2, &st->save.a, SOVTRANSFORM_SIZE);
    memcpy(d + 2 + SOVTRANSFORM_SIZE, &st->save.b, SOVTRANSFORM_SIZE);
    wmf_item(st, SOVA_OBJECTTRANSFORM, d, (WORD)(2 + n * SOVTRANSFORM_SIZE));
}

BOOL wmf_in_force(const SOVTRANSFORM& t) {
    return !(t.bFlags & WMFX_OFF);
}

// Takes a kind of window record (offset or scale) out of force, or answers FALSE when none is.
BOOL wmf_take_out(WMFSTATE* st, BYTE kind) {
    WMFSAVE* s = &st->save;
    if (s->transforms == 2 && wmf_in_force(s->b) && (s->b.bFlags & kind)) {
        s->b.bFlags = WMFX_OFF;
        s->transforms = 1;
        return TRUE;
    }
    if (wmf_in_force(s->a) && (s->a.bFlags & kind)) {
        if (s->transforms == 2 && wmf_in_force(s->b)) {
            s->a = s->b;
            s->b.bFlags = WMFX_OFF;
            s->transforms = 1;
        } else {
            s->a.bFlags = WMFX_OFF;
        }
        return TRUE;
    }
    return FALSE;
}

// Puts a window record in force as A, the one of the other kind moving to B. The engine applies
// the records in their order and the window maps a point by its origin before its extent, so
// with both in force the offset record goes first whichever came last.
void wmf_put_in(WMFSTATE* st, const SOVTRANSFORM& t, BYTE kind) {
    WMFSAVE* s = &st->save;
    if (wmf_in_force(s->a) && !(s->a.bFlags & kind)) {
        s->b = s->a;
        s->transforms = 2;
    }
    s->a = t;
    if (s->transforms == 2 && (s->a.bFlags & WMFX_SCALE) && wmf_in_force(s->b) &&
        (s->b.bFlags & WMFX_OFFSET))
        std::swap(s->a, s->b);
    wmf_send_transforms(st);
}

} // namespace

BOOL wmf_objects_alloc(WMFSTATE* st, DWORD count) {
    st->h_objects = GlobalAlloc(GHND, count * sizeof(DWORD));
    st->objects = st->h_objects ? (DWORD*)GlobalLock(st->h_objects) : nullptr;
    st->object_count = st->objects ? count : 0;
    return st->objects != nullptr;
}

void wmf_objects_clear(WMFSTATE* st) {
    if (st->objects) memset(st->objects, 0, st->object_count * sizeof(DWORD));
}

// Puts a creating record's position into the first free slot; a full table grows by 128 slots,
// so it never holds more than the records that create objects need.
void wmf_object_add(WMFSTATE* st, DWORD at) {
    if (!st->objects) return;
    DWORD i = 0;
    while (i < st->object_count && st->objects[i]) ++i;
    if (i == st->object_count) {
        DWORD count = st->object_count + WMF_OBJECTSTEP;
        GlobalUnlock(st->h_objects);
        HGLOBAL h = GlobalReAlloc(st->h_objects, count * sizeof(DWORD), GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (h) st->h_objects = h;
        st->objects = (DWORD*)GlobalLock(st->h_objects);
        if (!h || !st->objects) return;
        st->object_count = count;
    }
    st->objects[i] = at;
}

void wmf_object_delete(WMFSTATE* st, WORD index) {
    LONG slot = wmf_slot(st, index);
    if (slot >= 0) st->objects[slot] = 0;
}

// Selects an object: its creating record read again as a record of its own, and the reading back
// where it was. The caller has ended the record that selects it.
void wmf_object_select(WMFSTATE* st, WORD index) {
    LONG slot = wmf_slot(st, index);
    if (slot < 0 || !st->objects[slot]) return;
    VWBUFREADER* r = st->r;
    DWORD back = VWIOBUFTELL(r);
    VWIOBUFSEEK(r, (LONG)st->objects[slot], IOSEEK_SET);
    DWORD size = 0;
    WORD function = 0;
    if (wmf_record(st, &size, &function)) {
        switch (function) {
        case WMF_CREATEPENINDIRECT: wmf_pen(st); break;
        case WMF_CREATEBRUSHINDIRECT: wmf_brush(st); break;
        case WMF_CREATEFONTINDIRECT: wmf_font(st); break;
        case WMF_DIBCREATEPATTERNBRUSH:
        case WMF_CREATEPATTERNBRUSH: {
            SOVLOGBRUSH b = {BS_NULL, st->save.brush.colour, st->save.brush.hatch};
            wmf_item(st, SOVA_BRUSH, &b, sizeof b);
            break;
        }
        default: break;
        }
        vw_rec_end(r);
    }
    VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
}

void wmf_window_origin(WMFSTATE* st, SHORT x, SHORT y) {
    if (x == st->header.left && y == st->header.top) {
        if (wmf_take_out(st, WMFX_OFFSET)) wmf_send_transforms(st);
        return;
    }
    SOVTRANSFORM t{};
    t.bFlags = WMFX_OFFSET;
    t.tx = (SHORT)(st->header.left - x);
    t.ty = (SHORT)(st->header.top - y);
    wmf_put_in(st, t, WMFX_OFFSET);
}

void wmf_window_extent(WMFSTATE* st, SHORT x, SHORT y) {
    WMFSAVE* s = &st->save;
    if (x == st->base_x && y == st->base_y) {
        s->ext_x = s->ext_y = 0;
        if (wmf_take_out(st, WMFX_SCALE)) wmf_send_transforms(st);
        return;
    }
    if (!x || !y) return;
    SOVTRANSFORM t{};
    t.bFlags = WMFX_SCALE;
    // About the box's top-left, where the base window's origin lies.
    t.px = st->header.left;
    t.py = st->header.top;
    t.xxDen = (SHORT)abs(x);
    t.xxNum = (SHORT)(x < 0 ? -st->base_x : st->base_x);
    t.yyDen = (SHORT)abs(y);
    t.yyNum = (SHORT)(y < 0 ? -st->base_y : st->base_y);
    s->ext_x = x, s->ext_y = y;
    wmf_put_in(st, t, WMFX_SCALE);
}
