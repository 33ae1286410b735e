// The entry access of the PowerPoint filter: the object directory, windows on its entries (read
// through the buffered reader at the entry's offset, or from the entry's bytes loaded whole on
// first use and kept to the close), values in the file's byte order and bit fields, the lists
// of the index-list form, the slide records and the slide table.
#include <cstring>
#include "ppt_private.h"

BOOL pp_directory(PPSTATE* st, WORD count, DWORD at) {
    st->count = 0;
    st->dir = (PPSLOT*)pp_alloc(&st->h_dir, (DWORD)(count ? count : 1) * sizeof(PPSLOT));
    if (!st->dir) return FALSE;
    PPCUR c = {nullptr, at, st->size > at ? st->size - at : 0, 0};
    BYTE raw[8];
    for (WORD i = 0; i < count; ++i) {
        pp_bytes(st, &c, raw, 8);
        DWORD len = st->big ? kv_get32be(raw) : kv_get32(raw);
        DWORD off = st->big ? kv_get32be(raw + 4) : kv_get32(raw + 4);
        len &= PP_MASK30, off &= PP_MASK30;
        // Every entry lies inside the stream.
        if (off > st->size) off = st->size;
        if (len > st->size - off) len = st->size - off;
        st->dir[i].len = len;
        st->dir[i].off = off;
    }
    st->count = count;
    return TRUE;
}

BOOL pp_entry(PPSTATE* st, DWORD index, PPCUR* c) {
    *c = {nullptr, 0, 0, 0};
    if (index >= st->count) return FALSE;
    PPSLOT* s = &st->dir[index];
    if (!pp_variant.loaded) {
        c->base = s->off;
        c->len = s->len;
        return TRUE;
    }
    if (!(s->flags & PPSLOT_LOADED)) {
        if (!s->p && s->len) {
            s->p = (BYTE*)pp_alloc(&s->h, s->len);
            if (!s->p) return FALSE;
            DWORD got = 0;
            if (VWIOSEEK(st->data, IOSEEK_SET, (LONG)s->off) == 0)
                got = vw_io_read_all(st->data, s->p, s->len);
            s->len = got;
        }
        s->flags |= PPSLOT_LOADED | PPSLOT_PINNED;
        ++s->loads;
    }
    c->mem = s->p;
    c->len = s->p ? s->len : 0;
    return TRUE;
}

void pp_unload(PPSTATE* st, DWORD index) {
    if (!pp_variant.loaded || index >= st->count) return;
    PPSLOT* s = &st->dir[index];
    pp_free(&s->h);
    s->p = nullptr;
    s->flags &= (BYTE) ~(PPSLOT_LOADED | PPSLOT_PINNED);
}

// Reads n bytes at offset at of the stream through the reader's window, which always starts at a
// multiple of its size: what a damaged stream gives for a byte then does not depend on where
// earlier reads began. Bytes the stream does not give read as zeros.
void pp_stream_bytes(VWBUFREADER* r, DWORD at, BYTE* out, DWORD n) {
    while (n) {
        if (at < r->base || at - r->base >= r->filled || r->base % VWBUF_SIZE) {
            r->filled = 0;
            r->left = 0;
            r->current = r->window;
            DWORD a = at - at % VWBUF_SIZE;
            if (VWIOBUFSEEK(r, (LONG)a, IOSEEK_SET) != 0 || VWIOGETC(r) < 0 || r->base != a ||
                at - a >= r->filled) {
                memset(out, 0, n);
                return;
            }
        }
        DWORD k = r->filled - (at - r->base);
        if (k > n) k = n;
        memcpy(out, r->window + (at - r->base), k);
        out += k, at += k, n -= k;
    }
}

void pp_bytes(PPSTATE* st, PPCUR* c, BYTE* out, DWORD n) {
    DWORD have = c->pos < c->len ? c->len - c->pos : 0;
    DWORD take = n < have ? n : have;
    if (take) {
        if (c->mem)
            memcpy(out, c->mem + c->pos, take);
        else
            pp_stream_bytes(st->r, c->base + c->pos, out, take);
    }
    if (take < n) memset(out + take, 0, n - take);
    c->pos = n > 0xFFFFFFFFu - c->pos ? 0xFFFFFFFFu : c->pos + n;
}

BYTE pp_u8(PPSTATE* st, PPCUR* c) {
    BYTE b = 0;
    pp_bytes(st, c, &b, 1);
    return b;
}

WORD pp_u16(PPSTATE* st, PPCUR* c) {
    BYTE b[2];
    pp_bytes(st, c, b, 2);
    return st->big ? kv_get16be(b) : kv_get16(b);
}

DWORD pp_u32(PPSTATE* st, PPCUR* c) {
    BYTE b[4];
    pp_bytes(st, c, b, 4);
    return st->big ? kv_get32be(b) : kv_get32(b);
}

void pp_rect(PPSTATE* st, PPCUR* c, SHORT* box) {
    SHORT v[4];
    for (SHORT& x : v) x = pp_s16(st, c);
    if (st->big) {
        box[0] = v[1], box[1] = v[0], box[2] = v[3], box[3] = v[2];
    } else {
        for (int i = 0; i < 4; ++i) box[i] = v[i];
    }
}

void pp_point(PPSTATE* st, PPCUR* c, SHORT* pt) {
    SHORT a = pp_s16(st, c), b = pp_s16(st, c);
    pt[0] = st->big ? b : a;
    pt[1] = st->big ? a : b;
}

WORD pp_field(const PPSTATE* st, WORD w, int lo, int n) {
    int at = st->big ? 16 - lo - n : lo;
    return (WORD)((w >> at) & ((1u << n) - 1));
}

DWORD pp_list_at(PPSTATE* st, PPCUR* list, LONG i, DWORD fixed, DWORD need) {
    pp_at(list, 6);
    SHORT count = pp_s16(st, list);
    if (i < 0 || i >= count) return PP_NONE;
    DWORD stride = fixed;
    if (pp_variant.own_strides) {
        pp_at(list, 12);
        SHORT s = pp_s16(st, list);
        if (s < 0) return PP_NONE;
        stride = (DWORD)s + 2;
    }
    unsigned long long at = 20ull + (unsigned long long)stride * (unsigned long long)i;
    if (at + need > list->len) return PP_NONE;
    return (DWORD)at;
}

DWORD pp_list_index(PPSTATE* st, DWORD list, LONG i) {
    PPCUR c;
    if (!pp_entry(st, list, &c)) return PP_NONE;
    DWORD at = pp_list_at(st, &c, i, 6, 4);
    if (at == PP_NONE) return PP_NONE;
    pp_at(&c, at);
    return pp_u32(st, &c);
}

//   PPSLIDE: text entry, object array (uint32 each), object count, two words, title and body
//   placeholders, flags, scheme index, two words and a point, frame array, polygon entry.
void pp_slide(PPSTATE* st, DWORD index, PPSLIDEREC* s) {
    memset(s, 0, sizeof *s);
    s->title = s->body = -1;
    PPCUR c;
    if (!pp_entry(st, index, &c) || c.len < PP_SLIDE) return;
    s->text = pp_u32(st, &c);
    s->objects = pp_u32(st, &c);
    s->count = pp_s16(st, &c);
    pp_at(&c, 14);
    s->title = pp_s16(st, &c);
    s->body = pp_s16(st, &c);
    s->flags = pp_u16(st, &c);
    s->scheme = pp_s16(st, &c);
    pp_at(&c, 30);
    s->frames = pp_u32(st, &c);
    s->polygons = pp_u32(st, &c);
    s->show_master = pp_field(st, s->flags, 0, 1);
    s->follow_scheme = pp_field(st, s->flags, 1, 1);
}

DWORD pp_slide_index(const PPSTATE* st, WORD n) {
    if (n < 1 || n > st->table_count || !st->slides) return PP_NONE;
    return st->slides[n - 1];
}

WORD pp_slide_number(const PPSTATE* st) {
    return kv_get16(st->save + pp_variant.slide_at);
}

void pp_set_slide_number(PPSTATE* st, WORD n) {
    kv_put16(st->save + pp_variant.slide_at, n);
}

void pp_release(PPSTATE* st) {
    if (st->dir)
        for (WORD i = 0; i < st->count; ++i) pp_free(&st->dir[i].h);
    pp_free(&st->h_dir);
    st->dir = nullptr;
    st->count = 0;
    pp_free(&st->h_slides);
    st->slides = nullptr;
    pp_free(&st->h_objs);
    st->objs = nullptr;
    st->obj_capacity = 0;
    pp_free(&st->h_text);
    st->text = nullptr;
    pp_free(&st->h_piece);
    st->piece = nullptr;
    if (st->r) VWIOBUFCLOSE(st->r);
    st->r = nullptr;
    if (st->stream) st->stream->Close(st->stream);
    st->stream = nullptr;
}
