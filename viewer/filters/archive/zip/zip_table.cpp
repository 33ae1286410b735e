// KS89ZIP's prefix-code tables, shared by inflate and explode: codes made from bit lengths
// (deflate's canonical ones, or the imploding method's Shannon-Fano ones), checked for
// over-subscription, and laid out as a first-level table with sub-tables for the longer codes,
// indexed by the next bits as they come (lowest first).
#include "zip_private.h"

namespace {

constexpr int k_most_bits = 16;

// The low n bits of v in reverse order: a code, highest bit first, as the bits come.
DWORD zip_reverse(DWORD v, int n) {
    DWORD r = 0;
    for (int i = 0; i < n; ++i) r |= ((v >> i) & 1u) << (n - 1 - i);
    return r;
}

// Canonical codes: shorter codes first, codes of one length in symbol order.
void zip_canonical(const BYTE* len, int n, const int* count, DWORD* code) {
    DWORD next[k_most_bits + 2] = {};
    DWORD c = 0;
    for (int b = 1; b <= k_most_bits; ++b) {
        c = (c + (DWORD)count[b - 1]) << 1;
        next[b] = c;
    }
    for (int s = 0; s < n; ++s)
        if (len[s]) code[s] = next[len[s]]++;
}

// Shannon-Fano codes of the imploding method: the lengths in ascending order (equal ones in
// their own order), codes counted up from 0 over them from the last, each the top bits of a
// 16-bit value.
void zip_shannon_fano(const BYTE* len, int n, DWORD* code) {
    // Symbols by length, then by symbol: a counting sort keeps equal lengths in order.
    WORD order[256];
    int at = 0;
    for (int b = 1; b <= k_most_bits; ++b)
        for (int s = 0; s < n; ++s)
            if (len[s] == b) order[at++] = (WORD)s;
    DWORD c = 0, step = 0;
    int last = 0;
    for (int k = at; k-- > 0;) {
        int s = order[k];
        c += step;
        if (len[s] != last) {
            last = len[s];
            step = 1u << (k_most_bits - last);
        }
        code[s] = (c & 0xFFFF) >> (k_most_bits - len[s]);
    }
}

// Puts one symbol into every entry its code reaches; false when an entry is taken already (the
// code is over-subscribed).
bool zip_place(ZIPCODE* e, DWORD first, DWORD span, DWORD step, WORD symbol, int bits) {
    for (DWORD i = first; i < span; i += step) {
        if (e[i].kind != ZIPCODE_NONE) return false;
        e[i] = {symbol, (BYTE)bits, ZIPCODE_SYMBOL};
    }
    return true;
}

} // namespace

int zip_table_build(ZIPTABLE* t, const BYTE* len, int n, int codes) {
    if (n > 288) return -1;
    int count[k_most_bits + 1] = {};
    for (int s = 0; s < n; ++s) {
        if (len[s] > k_most_bits) return -1;
        ++count[len[s]];
    }
    count[0] = 0;
    DWORD kraft = 0;
    for (int b = 1; b <= k_most_bits; ++b) kraft += (DWORD)count[b] << (k_most_bits - b);
    if (kraft > (1u << k_most_bits)) return -1;
    DWORD code[288] = {};
    if (codes == ZIPCODES_CANONICAL)
        zip_canonical(len, n, count, code);
    else
        zip_shannon_fano(len, n, code);
    // The sub-table each first-level entry needs: the most bits of the codes beyond it.
    const int root = t->root;
    const DWORD first = 1u << root;
    BYTE sub_bits[1u << 10] = {};
    if (root > 10) return -1;
    for (int s = 0; s < n; ++s) {
        if (len[s] <= root) continue;
        DWORD p = zip_reverse(code[s], len[s]) & (first - 1);
        if (len[s] - root > sub_bits[p]) sub_bits[p] = (BYTE)(len[s] - root);
    }
    DWORD total = first;
    for (DWORD p = 0; p < first; ++p)
        if (sub_bits[p]) total += 1u << sub_bits[p];
    if (total > t->capacity) return -1;
    ZIPCODE* e = t->entries;
    for (DWORD i = 0; i < total; ++i) e[i] = {0, 0, ZIPCODE_NONE};
    DWORD next_sub = first;
    DWORD sub_at[1u << 10] = {};
    for (DWORD p = 0; p < first; ++p) {
        if (!sub_bits[p]) continue;
        e[p] = {(WORD)next_sub, sub_bits[p], ZIPCODE_SUB};
        sub_at[p] = next_sub;
        next_sub += 1u << sub_bits[p];
    }
    for (int s = 0; s < n; ++s) {
        int l = len[s];
        if (!l) continue;
        DWORD r = zip_reverse(code[s], l);
        bool ok;
        if (l <= root) {
            ok = zip_place(e, r, first, 1u << l, (WORD)s, l);
        } else {
            DWORD p = r & (first - 1);
            ok = zip_place(e + sub_at[p], r >> root, 1u << sub_bits[p], 1u << (l - root), (WORD)s, l);
        }
        if (!ok) return -1;
    }
    return kraft == (1u << k_most_bits) ? 1 : 0;
}

int zip_decode(ZIPX* x, const ZIPTABLE* t) {
    zipx_need(x, t->root);
    ZIPCODE e = t->entries[x->bits & ((1u << t->root) - 1)];
    if (e.kind == ZIPCODE_SUB) {
        zipx_need(x, t->root + e.bits);
        e = t->entries[e.value + ((x->bits >> t->root) & ((1u << e.bits) - 1))];
    }
    if (e.kind != ZIPCODE_SYMBOL) return -1;
    x->bits >>= e.bits;
    x->nbits -= e.bits;
    return e.value;
}
