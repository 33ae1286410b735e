// KS89ZIP's inflate (method 8, the deflate format): stored, fixed and dynamic blocks into the
// 32 KB window. Damaged data (LEN and NLEN that disagree, block type 3, codes out of range,
// incomplete or over-subscribed codes, a repeat past the lengths, output beyond the member's
// size) end the member with error 2.
#include "zip_private.h"

namespace {

const WORD k_len_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const BYTE k_len_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const WORD k_dist_base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                              33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const BYTE k_dist_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order of the code-length code's lengths.
const BYTE k_cl_order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

constexpr int k_lit_root = 10;
constexpr int k_dist_root = 8;
constexpr int k_cl_root = 7;

// The tables of one block, in the three work blocks.
struct Codes {
    ZIPTABLE lit, dist;
};

ZIPTABLE zip_table_in(BYTE* block, DWORD size, int root) {
    return {(ZIPCODE*)block, size / (DWORD)sizeof(ZIPCODE), root};
}

void zip_damaged(ZIPX* x) {
    x->error = ZIPX_DAMAGED;
}

// Whether a code is usable: complete, or (for the literal/length and distance codes) a code of
// one symbol of one bit, as deflate allows.
bool zip_code_ok(int built, const BYTE* len, int n) {
    if (built == 1) return true;
    if (built < 0) return false;
    int used = 0, one = 0;
    for (int s = 0; s < n; ++s) used += len[s] != 0, one += len[s] == 1;
    return used == 0 || (used == 1 && one == 1);
}

// Builds a block's tables from its lengths; false (error 2) for an unusable code.
bool zip_block_codes(ZIPX* x, Codes* c, const BYTE* lit_len, int nlit, const BYTE* dist_len,
                     int ndist) {
    c->lit = zip_table_in(x->work[0], ZIPX_WORK1, k_lit_root);
    c->dist = zip_table_in(x->work[2], ZIPX_WORK3, k_dist_root);
    int a = zip_table_build(&c->lit, lit_len, nlit, ZIPCODES_CANONICAL);
    int b = zip_table_build(&c->dist, dist_len, ndist, ZIPCODES_CANONICAL);
    if (zip_code_ok(a, lit_len, nlit) && zip_code_ok(b, dist_len, ndist)) return true;
    zip_damaged(x);
    return false;
}

bool zip_fixed_codes(ZIPX* x, Codes* c) {
    // All 32 distance codes of 5 bits make the code whole; 30 and 31 decode as damaged data.
    BYTE lit[288], dist[32];
    for (int s = 0; s < 288; ++s) lit[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    for (int s = 0; s < 32; ++s) dist[s] = 5;
    return zip_block_codes(x, c, lit, 288, dist, 32);
}

// The code lengths of a dynamic block, through its code-length code.
bool zip_dynamic_codes(ZIPX* x, Codes* c) {
    int nlit = (int)zipx_bits(x, 5) + 257, ndist = (int)zipx_bits(x, 5) + 1;
    int ncl = (int)zipx_bits(x, 4) + 4;
    if (nlit > 286 || ndist > 30) {
        zip_damaged(x);
        return false;
    }
    BYTE cl[19] = {};
    for (int i = 0; i < ncl; ++i) cl[k_cl_order[i]] = (BYTE)zipx_bits(x, 3);
    ZIPTABLE clt = zip_table_in(x->work[1], ZIPX_WORK2, k_cl_root);
    if (zip_table_build(&clt, cl, 19, ZIPCODES_CANONICAL) != 1) {
        zip_damaged(x);
        return false;
    }
    BYTE len[286 + 30] = {};
    for (int i = 0; i < nlit + ndist;) {
        int sym = zip_decode(x, &clt);
        if (sym < 0 || zipx_done(x)) {
            if (sym < 0) zip_damaged(x);
            return false;
        }
        if (sym < 16) {
            len[i++] = (BYTE)sym;
            continue;
        }
        int repeat = sym == 16 ? 3 + (int)zipx_bits(x, 2)
                     : sym == 17 ? 3 + (int)zipx_bits(x, 3)
                                 : 11 + (int)zipx_bits(x, 7);
        BYTE value = sym == 16 ? (i ? len[i - 1] : 0) : 0;
        if (i + repeat > nlit + ndist) {
            zip_damaged(x);
            return false;
        }
        while (repeat--) len[i++] = value;
    }
    return zip_block_codes(x, c, len, nlit, len + nlit, ndist);
}

// The symbols of one block with its codes, until its end code.
void zip_block(ZIPX* x, const Codes& c) {
    for (;;) {
        int sym = zip_decode(x, &c.lit);
        if (zipx_done(x)) return;
        if (sym < 0 || sym > 285) return zip_damaged(x);
        if (sym < 256) {
            if ((unsigned long long)x->written + x->win_count >= x->size) return zip_damaged(x);
            zipx_put(x, (BYTE)sym);
            continue;
        }
        if (sym == 256) return;
        int lc = sym - 257;
        DWORD length = k_len_base[lc] + zipx_bits(x, k_len_extra[lc]);
        int dc = zip_decode(x, &c.dist);
        if (zipx_done(x)) return;
        if (dc < 0 || dc > 29) return zip_damaged(x);
        DWORD distance = k_dist_base[dc] + zipx_bits(x, k_dist_extra[dc]);
        if (zipx_done(x)) return;
        if ((unsigned long long)x->written + x->win_count + length > x->size)
            return zip_damaged(x);
        zipx_copy(x, distance, length);
    }
}

// A stored block: aligned, its length and the length's complement, then its bytes.
void zip_stored_block(ZIPX* x) {
    zipx_align(x);
    DWORD len = zipx_bits(x, 16), nlen = zipx_bits(x, 16);
    if (zipx_done(x)) return;
    if ((len ^ 0xFFFF) != nlen) return zip_damaged(x);
    if ((unsigned long long)x->written + x->win_count + len > x->size) return zip_damaged(x);
    while (len-- && !zipx_done(x)) zipx_put(x, (BYTE)zipx_bits(x, 8));
}

} // namespace

void zip_inflate(ZIPX* x) {
    for (;;) {
        DWORD last = zipx_bits(x, 1), type = zipx_bits(x, 2);
        if (zipx_done(x)) return;
        Codes c;
        if (type == 0) {
            zip_stored_block(x);
        } else if (type == 1) {
            if (zip_fixed_codes(x, &c)) zip_block(x, c);
        } else if (type == 2) {
            if (zip_dynamic_codes(x, &c)) zip_block(x, c);
        } else {
            zip_damaged(x);
        }
        if (last || zipx_done(x)) return;
    }
}
