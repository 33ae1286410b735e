// The Word 6/7 style sheet: the default character and paragraph records, the style index read
// at open time, and the resolution of a style through its base chain into the 40-slot cache.
#include <cstring>
#include "w6_private.h"

namespace {

#define W6_STDMAX 2048 // bytes of one style descriptor read

// A descriptor's base style; W6_NOSTYLE when none or not a style of the sheet.
WORD w6_base_of(const W6STATE* st, WORD istd) {
    WORD base = (WORD)(st->index[istd].w1 >> 4);
    return base < st->cstd ? base : W6_NOSTYLE;
}

// Loads one style on top of its base's result: the paragraph group (after its style index) of a
// paragraph style, then the character group.
//   descriptor: 0 identifier and flags, 2 kind (low 4 bits) and base (high 12), 4 group count
//   (low 4 bits), 8 name length t, 9 the name and a zero, then from the next even offset the
//   groups, each a 16-bit length and its bytes
void w6_load_one(W6STATE* st, WORD istd, W6STYLE* s) {
    const W6STDINDEX* e = &st->index[istd];
    s->istd = istd;
    if (!e->offset) return;
    BYTE d[W6_STDMAX];
    w6_seek(st, st->fcStshf + e->offset);
    WORD len = vw_get16(st->r);
    if (len > W6_STDMAX) len = W6_STDMAX;
    DWORD got = vw_read_block(st->r, d, len);
    if (got < 10) return;
    WORD kind = (WORD)(kv_get16(d + 2) & 15);
    WORD groups = (WORD)(kv_get16(d + 4) & 15);
    DWORD at = 9 + (DWORD)d[8] + 1;
    if (at & 1) ++at;
    W6CTX ctx{st, &s->chp, &s->pap, nullptr, nullptr, nullptr, &s->chp};
    W6CHP base_chp = s->chp;
    ctx.ref = &base_chp;
    for (WORD g = 0; g < groups && g < 2 && at + 2 <= got; ++g) {
        DWORD glen = kv_get16(d + at);
        at += 2;
        if (glen > got - at) glen = got - at;
        const BYTE* p = d + at;
        at += glen;
        if (at & 1) ++at;
        if (kind == 1 && g == 0) {
            // The paragraph group: its style index, then sprms.
            if (glen < 2) continue;
            w6_apply(&ctx, p + 2, glen - 2, FALSE);
            s->pap.istd = istd;
        } else if (kind == 2 || g == 1) {
            w6_apply(&ctx, p, glen, FALSE);
        }
    }
}

// Takes the next cache slot for a resolved style, the style that held it no longer cached.
void w6_cache_put(W6STATE* st, const W6STYLE* s) {
    if (!st->cache_slots) return;
    WORD slot = st->next_slot;
    st->next_slot = (WORD)((slot + 1) % st->cache_slots);
    W6STYLE* c = &st->cache[slot];
    if (c->istd < st->cstd) st->index[c->istd].slot = W6_STYLECACHE;
    *c = *s;
    st->index[s->istd].slot = slot;
}

} // namespace

void w6_default_chp(W6CHP* chp) {
    memset(chp, 0, sizeof *chp);
    chp->hps = 20;
}

void w6_default_pap(W6PAP* pap) {
    memset(pap, 0, sizeof *pap);
    pap->dyaLine = 240;
}

// The style index: the header's style count, then each descriptor's place and first two words.
// Without memory for it the document is read without styles.
BOOL w6_load_styles(W6STATE* st) {
    VWBUFREADER* r = st->r;
    w6_seek(st, st->fcStshf);
    WORD hlen = vw_get16(r);
    WORD cstd = vw_get16(r);
    if (vw_ended(r) || hlen < 2) return FALSE;
    // Each descriptor takes at least its length word.
    if (cstd > st->lcbStshf / 2) cstd = (WORD)(st->lcbStshf / 2);
    if (cstd >= W6_NOSTYLE) cstd = W6_NOSTYLE - 1;
    if (!cstd) return FALSE;
    WORD slots = cstd < W6_STYLECACHE ? cstd : W6_STYLECACHE;
    if (VWGLOBALALLOCLOCK((DWORD)cstd * sizeof(W6STDINDEX), &st->index_h, (LPVOID*)&st->index,
                          &st->index_alloc) ||
        VWGLOBALALLOCLOCK((DWORD)slots * sizeof(W6STYLE), &st->cache_h, (LPVOID*)&st->cache,
                          &st->cache_alloc)) {
        w6_free_styles(st);
        return FALSE;
    }
    DWORD off = (DWORD)hlen + 2;
    for (WORD i = 0; i < cstd; ++i) {
        W6STDINDEX* e = &st->index[i];
        // An empty or unreadable descriptor is a slot without a style and without a base.
        e->offset = 0;
        e->w0 = 0;
        e->w1 = 0xFFFF;
        e->slot = W6_STYLECACHE;
        w6_seek(st, st->fcStshf + off);
        WORD len = vw_get16(r);
        if (vw_ended(r) || off >= st->lcbStshf || off > 0xFFFFFF) continue;
        if (len) {
            e->offset = off;
            e->w0 = vw_get16(r);
            e->w1 = vw_get16(r);
        }
        off += (DWORD)len + 2;
    }
    for (WORD i = 0; i < slots; ++i) st->cache[i].istd = W6_NOSTYLE;
    st->cstd = cstd;
    st->cache_slots = slots;
    st->next_slot = 0;
    return TRUE;
}

void w6_free_styles(W6STATE* st) {
    vw_global_release(st->index_h, &st->index_alloc);
    vw_global_release(st->cache_h, &st->cache_alloc);
    st->index = nullptr;
    st->cache = nullptr;
    st->cstd = 0;
    st->cache_slots = 0;
}

// Resolves a style: a cached one is copied; otherwise its base chain is followed up to a cached
// style, "no base", or a chain as long as the sheet (a cycle): that chain ends as "no base".
// Then each style of the chain is loaded on its base's result, from the root down, and cached.
BOOL w6_style(W6STATE* st, WORD istd, W6STYLE* out) {
    if (istd >= st->cstd || !st->index) return FALSE;
    if (st->index[istd].slot < st->cache_slots) {
        *out = st->cache[st->index[istd].slot];
        return TRUE;
    }
    if (st->resolving > 1) return FALSE;
    ++st->resolving;
    WORD chain[W6_STYLECACHE];
    WORD n = 0;
    W6STYLE cur;
    w6_default_chp(&cur.chp);
    w6_default_pap(&cur.pap);
    cur.istd = W6_NOSTYLE;
    WORD s = istd;
    WORD steps = 0;
    // The chain from the style towards its root; one longer than the cache holds starts from
    // the defaults at its last kept style.
    for (;;) {
        chain[n++] = s;
        WORD base = w6_base_of(st, s);
        if (base == W6_NOSTYLE || ++steps >= st->cstd || n == W6_STYLECACHE) break;
        if (st->index[base].slot < st->cache_slots) {
            cur = st->cache[st->index[base].slot];
            break;
        }
        s = base;
    }
    for (int i = n - 1; i >= 0; --i) {
        w6_load_one(st, chain[i], &cur);
        w6_cache_put(st, &cur);
    }
    --st->resolving;
    *out = cur;
    return TRUE;
}
