// KS89ZIP's decoders of the older methods: unshrink (method 1, LZW with partial clearing),
// unreduce (methods 2-5, follower sets and repeats) and explode (method 6, a sliding dictionary
// with Shannon-Fano trees). Damaged data never take them outside their tables, stack or window:
// a prefix chain longer than the stack, a code size above 13 bits, an unknown control code, a
// tree of too many or too few lengths or one whose codes do not fit end the member with error 2.
#include "zip_private.h"

namespace {

void zip_damaged(ZIPX* x) {
    x->error = ZIPX_DAMAGED;
}

// The bytes the member still takes: a copy never runs past its size.
DWORD zipx_room(const ZIPX* x) {
    unsigned long long out = (unsigned long long)x->written + x->win_count;
    return out >= x->size ? 0 : (DWORD)(x->size - out);
}

// ---- unshrink ----

constexpr int k_shrink_literals = 256;
constexpr int k_shrink_control = 256;
constexpr int k_shrink_first = 257;
constexpr int k_shrink_codes = 8192; // codes of at most 13 bits
constexpr int k_shrink_most_bits = 13;
constexpr SHORT k_shrink_free = -1;

// The shrinker's table in the three work blocks: each code's prefix (-1 free) and last byte,
// and the stack a string is spelled out on, from its end downward.
struct ShrinkTables {
    SHORT* prefix; // k_shrink_codes + 1 entries
    BYTE* suffix;  // k_shrink_codes + 1
    BYTE* stack;   // ZIPX_WORK3 bytes
};

// The first code from 257 (or from `from`) that is free; k_shrink_codes when none is.
int zip_next_free(const ShrinkTables& t, int from) {
    while (from < k_shrink_codes && t.prefix[from] != k_shrink_free) ++from;
    return from;
}

// Frees every code from 257 below the next free one that no code there has as its prefix; the
// stack serves as the marks.
int zip_partial_clear(const ShrinkTables& t, int next_free) {
    BYTE* child = t.stack;
    memset(child, 0, ZIPX_WORK3);
    for (int c = k_shrink_first; c < next_free; ++c) {
        SHORT p = t.prefix[c];
        if (p >= k_shrink_first) child[p] = 1;
    }
    for (int c = k_shrink_first; c < next_free; ++c)
        if (!child[c]) t.prefix[c] = k_shrink_free;
    return zip_next_free(t, k_shrink_first);
}

// Spells out a code's string on the stack: answers where it starts (its first byte there), or
// -1 when the chain meets a free code or is longer than the stack.
int zip_spell(const ShrinkTables& t, int code, int prev, BYTE prev_first) {
    int sp = ZIPX_WORK3;
    if (t.prefix[code] == k_shrink_free) {
        t.stack[--sp] = prev_first;
        code = prev;
    }
    while (code >= k_shrink_first) {
        if (t.prefix[code] == k_shrink_free || sp == 1) return -1;
        t.stack[--sp] = t.suffix[code];
        code = t.prefix[code];
    }
    t.stack[--sp] = (BYTE)code;
    return sp;
}

} // namespace

void zip_unshrink(ZIPX* x) {
    ShrinkTables t = {(SHORT*)x->work[0], x->work[1], x->work[2]};
    for (int c = 0; c <= k_shrink_codes; ++c) {
        t.prefix[c] = c < k_shrink_literals ? 0 : k_shrink_free;
        t.suffix[c] = (BYTE)c;
    }
    int size = 9, next_free = k_shrink_first;
    if (zipx_full(x)) return;
    int prev = (int)zipx_bits(x, size);
    if (zipx_done(x)) return;
    if (prev >= k_shrink_literals) return zip_damaged(x);
    BYTE prev_first = (BYTE)prev;
    zipx_put(x, prev_first);
    while (!zipx_full(x) && !zipx_done(x)) {
        int code = (int)zipx_bits(x, size);
        while (code == k_shrink_control && !zipx_done(x)) {
            DWORD op = zipx_bits(x, size);
            if (zipx_done(x)) return;
            if (op == 1 && size < k_shrink_most_bits)
                ++size;
            else if (op == 2)
                next_free = zip_partial_clear(t, next_free);
            else
                return zip_damaged(x);
            code = (int)zipx_bits(x, size);
        }
        if (zipx_done(x)) return;
        int sp = zip_spell(t, code, prev, prev_first);
        if (sp < 0) return zip_damaged(x);
        BYTE first = t.stack[sp];
        for (DWORD n = zipx_room(x); sp < ZIPX_WORK3 && n; --n) zipx_put(x, t.stack[sp++]);
        if (next_free < k_shrink_codes) {
            t.prefix[next_free] = (SHORT)prev;
            t.suffix[next_free] = first;
            next_free = zip_next_free(t, next_free + 1);
        }
        prev = code;
        prev_first = first;
    }
}

// ---- unreduce ----

namespace {

constexpr BYTE k_reduce_dle = 144;
constexpr int k_follower_row = 64;

// The bits of an index into a follower set of n bytes: those n - 1 needs, at least 1.
int zip_follower_bits(int n) {
    int b = 1;
    while ((1 << b) < n) ++b;
    return b;
}

} // namespace

void zip_unreduce(ZIPX* x, int factor) {
    BYTE* followers = x->work[0]; // 256 rows of 64
    BYTE count[256];
    for (int j = 255; j >= 0; --j) {
        count[j] = (BYTE)zipx_bits(x, 6);
        for (int k = 0; k < count[j]; ++k)
            followers[j * k_follower_row + k] = (BYTE)zipx_bits(x, 8);
    }
    const DWORD mask = 127u >> (factor - 1);
    int state = 0;
    DWORD v = 0, length = 0;
    BYTE last = 0;
    while (!zipx_full(x) && !zipx_done(x)) {
        BYTE c;
        if (!count[last] || zipx_bits(x, 1))
            c = (BYTE)zipx_bits(x, 8);
        else
            c = followers[last * k_follower_row + zipx_bits(x, zip_follower_bits(count[last]))];
        if (zipx_done(x)) return;
        last = c;
        switch (state) {
        case 0:
            if (c == k_reduce_dle)
                state = 1;
            else
                zipx_put(x, c);
            break;
        case 1:
            if (!c) {
                zipx_put(x, k_reduce_dle);
                state = 0;
            } else {
                v = c;
                length = v & mask;
                state = length == mask ? 2 : 3;
            }
            break;
        case 2:
            length += c;
            state = 3;
            break;
        default: {
            DWORD distance = ((v >> (8 - factor)) & ((1u << factor) - 1)) * 256 + c + 1;
            DWORD n = length + 3, room = zipx_room(x);
            zipx_copy(x, distance, n < room ? n : room);
            state = 0;
        }
        }
    }
}

// ---- explode ----

namespace {

constexpr int k_explode_literals = 256;
constexpr int k_explode_codes = 64;
constexpr int k_explode_root = 8;

// Reads one tree's bit lengths (its byte count, then runs of equal lengths) and builds its
// table; false when the runs do not give exactly n lengths or the code is not whole.
bool zip_explode_tree(ZIPX* x, ZIPTABLE* t, int n) {
    BYTE len[k_explode_literals];
    int have = 0;
    int bytes = (int)zipx_bits(x, 8) + 1;
    while (bytes--) {
        DWORD b = zipx_bits(x, 8);
        int run = (int)(b >> 4) + 1, bits = (int)(b & 15) + 1;
        if (zipx_done(x) || have + run > n) return false;
        while (run--) len[have++] = (BYTE)bits;
    }
    return have == n && zip_table_build(t, len, n, ZIPCODES_SHANNONFANO) == 1;
}

} // namespace

void zip_explode(ZIPX* x) {
    const bool literals = x->flags & ZIPF_IMPLODELIT;
    const int low = x->flags & ZIPF_IMPLODE8K ? 7 : 6;
    const DWORD min_length = literals ? 3 : 2;
    ZIPTABLE lit = {(ZIPCODE*)x->work[0], ZIPX_WORK1 / (DWORD)sizeof(ZIPCODE), k_explode_root};
    ZIPTABLE len = {(ZIPCODE*)x->work[1], ZIPX_WORK2 / (DWORD)sizeof(ZIPCODE), k_explode_root};
    ZIPTABLE dist = {(ZIPCODE*)x->work[2], ZIPX_WORK3 / (DWORD)sizeof(ZIPCODE), k_explode_root};
    if ((literals && !zip_explode_tree(x, &lit, k_explode_literals)) ||
        !zip_explode_tree(x, &len, k_explode_codes) ||
        !zip_explode_tree(x, &dist, k_explode_codes)) {
        if (!zipx_done(x)) zip_damaged(x);
        return;
    }
    while (!zipx_full(x) && !zipx_done(x)) {
        if (zipx_bits(x, 1)) {
            int b = literals ? zip_decode(x, &lit) : (int)zipx_bits(x, 8);
            if (zipx_done(x)) return;
            if (b < 0) return zip_damaged(x);
            zipx_put(x, (BYTE)b);
            continue;
        }
        DWORD d = zipx_bits(x, low);
        int high = zip_decode(x, &dist);
        int n = high < 0 ? -1 : zip_decode(x, &len);
        if (zipx_done(x)) return;
        if (n < 0) return zip_damaged(x);
        DWORD length = (DWORD)n + min_length;
        if (n == k_explode_codes - 1) length += zipx_bits(x, 8);
        if (zipx_done(x)) return;
        DWORD room = zipx_room(x);
        zipx_copy(x, ((DWORD)high << low) + d + 1, length < room ? length : room);
    }
}
