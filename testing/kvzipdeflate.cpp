// Test helper: the deflate compressor of the ZIP writer (stored, fixed and dynamic blocks as the
// deflate format gives them), with what the compressors share: the match finder, the bit lengths
// of a limited prefix code and the canonical codes.
#include <algorithm>
#include <queue>
#include "kvzipbits.h"
#include "kvzipwriter.h"

// Compresses bytes into a deflate stream in two passes. The first turns the data into tokens,
// literals or matches found by KvMatcher; the second cuts the token list into blocks and writes
// them as stored, fixed or dynamic, in the turn the options give. A dynamic block counts its
// symbols, gets limited code lengths and canonical codes from them, and sends the lengths ahead of
// its tokens. One matcher and one bit writer serve the whole run, so matches may reach into
// earlier blocks and a block may start in the middle of a byte.
KvMatcher::KvMatcher(const std::vector<BYTE>& d, size_t w)
    : data(d), window(w), head(1 << 16, -1), prev(d.size(), -1) {}

namespace {

size_t hash3(const BYTE* p) {
    // The result indexes the 65,536 chain heads. Different triples can share a slot, 00 10 00 and
    // 01 00 00 both giving 0x100, so find compares the bytes themselves.
    return ((size_t)p[0] << 8 ^ (size_t)p[1] << 4 ^ p[2]) & 0xFFFF;
}

} // namespace

void KvMatcher::find(size_t i, int min_len, int max_len, int* length, int* distance) {
    // Positions inside an earlier match are entered here as well. Position i itself is not, which
    // keeps distances at 1 or more; i must not go back between calls.
    for (; inserted < i; ++inserted) {
        // The last two positions have no three bytes to hash.
        if (inserted + 3 > data.size()) continue;
        size_t h = hash3(&data[inserted]);
        prev[inserted] = head[h];
        head[h] = (long)inserted;
    }
    *length = 0;
    *distance = 0;
    if (i + 3 > data.size()) return;
    // The length stops at the end of the data, but a match may overlap position i: in "aaaa",
    // position 1 matches at distance 1 for 3 bytes.
    long limit = (long)std::min<size_t>((size_t)max_len, data.size() - i);
    int probes = 256;
    for (long j = head[hash3(&data[i])]; j >= 0 && probes-- > 0; j = prev[(size_t)j]) {
        size_t dist = i - (size_t)j;
        // Chains run from the newest position to older ones, so the first one outside the window
        // ends the search. The same order makes the nearest of equally long matches win.
        if (dist > window) break;
        long n = 0;
        while (n < limit && data[(size_t)j + (size_t)n] == data[i + (size_t)n]) ++n;
        if (n > *length) {
            *length = (int)n;
            *distance = (int)dist;
            if (n == limit) break;
        }
    }
    if (*length < min_len) *length = *distance = 0;
}

std::vector<int> kvzip_code_lengths(const std::vector<unsigned long>& freq_in, int limit) {
    std::vector<unsigned long> freq = freq_in;
    size_t n = freq.size();
    for (;;) {
        std::vector<int> len(n, 0);
        // Nodes: leaves first, then inner nodes; parent links give each leaf's depth.
        std::vector<long> parent;
        // Pairs compare by frequency and then by node number, so ties are settled the same way on
        // each run.
        typedef std::pair<unsigned long, long> Node;
        std::priority_queue<Node, std::vector<Node>, std::greater<Node>> q;
        for (size_t s = 0; s < n; ++s)
            if (freq[s]) {
                q.push({freq[s], (long)parent.size()});
                parent.push_back(-1);
            }
        // A lone symbol has no parent and would come out with length 0, which means unused; it
        // gets one bit instead.
        if (parent.size() == 1) {
            for (size_t s = 0; s < n; ++s)
                if (freq[s]) len[s] = 1;
            return len;
        }
        while (q.size() > 1) {
            Node a = q.top();
            q.pop();
            Node b = q.top();
            q.pop();
            long id = (long)parent.size();
            parent.push_back(-1);
            parent[(size_t)a.second] = id;
            parent[(size_t)b.second] = id;
            q.push({a.first + b.first, id});
        }
        int longest = 0;
        size_t leaf = 0;
        for (size_t s = 0; s < n; ++s) {
            if (!freq[s]) continue;
            int d = 0;
            // Leaves were numbered in symbol order, skipping unused symbols, so leaf advances in
            // step with the used ones. The depth is the number of links up to the root.
            for (long p = parent[leaf++]; p >= 0; p = parent[(size_t)p]) ++d;
            len[s] = d;
            longest = std::max(longest, d);
        }
        // Halving and adding one narrows the spread while used symbols stay above zero: 1000, 10
        // and 1 become 501, 6 and 1. The limit must leave room for the used symbols, at most
        // 2^limit of them, or the loop would not end.
        if (longest <= limit) return len;
        // Too deep: flatten the frequencies and build again.
        for (unsigned long& f : freq)
            if (f) f = f / 2 + 1;
    }
}

std::vector<unsigned long> kvzip_canonical_codes(const std::vector<int>& lengths) {
    int most = 0;
    for (int l : lengths) most = std::max(most, l);
    std::vector<unsigned long> count((size_t)most + 2, 0), next((size_t)most + 2, 0);
    for (int l : lengths)
        if (l) ++count[(size_t)l];
    unsigned long code = 0;
    for (int b = 1; b <= most; ++b) {
        // Each length starts after the last code of the one before, with a bit added. Lengths 2,
        // 1, 3, 3 give starts 0, 2 and 6, so the codes are 10, 0, 110 and 111. Zero lengths were
        // not counted, which keeps count[0] at 0 for the first step.
        code = (code + count[(size_t)b - 1]) << 1;
        next[(size_t)b] = code;
    }
    std::vector<unsigned long> codes(lengths.size(), 0);
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) codes[s] = next[(size_t)lengths[s]]++;
    return codes;
}

namespace {

// The length and distance codes of deflate: base values and extra bits.
const int k_len_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int k_len_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int k_dist_base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                             33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int k_dist_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                              6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are sent.
const int k_cl_order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct Token {
    int length;   // 0 for a literal
    int value;    // the literal, or the distance
    size_t start; // where its bytes start in the data
};

int len_code(int len) {
    // Searching from the top gives length 258 its own code without extra bits, although the code
    // before it could reach 258 too. Lengths must be at least 3.
    int c = 28;
    while (k_len_base[c] > len) --c;
    return c;
}
int dist_code(int dist) {
    int c = 29;
    while (k_dist_base[c] > dist) --c;
    return c;
}

// The literal/length and distance codes of one block, and how each token goes out.
struct BlockCodes {
    std::vector<int> lit_len, dist_len;
    std::vector<unsigned long> lit, dist;
    void make() {
        lit = kvzip_canonical_codes(lit_len);
        dist = kvzip_canonical_codes(dist_len);
    }
};

void put_tokens(KvBitWriter& w, const std::vector<Token>& t, size_t from, size_t to,
                const BlockCodes& c) {
    for (size_t i = from; i < to; ++i) {
        if (!t[i].length) {
            w.put_code(c.lit[(size_t)t[i].value], c.lit_len[(size_t)t[i].value]);
            continue;
        }
        int lc = len_code(t[i].length);
        w.put_code(c.lit[257 + (size_t)lc], c.lit_len[257 + (size_t)lc]);
        // Extra bits go out lowest first, unlike the codes. Length 20 has base 19, so symbol 269
        // is followed by 1 in two bits; distance 100 has base 97, so code 13 is followed by 3 in
        // five bits.
        w.put((unsigned long)(t[i].length - k_len_base[lc]), k_len_extra[lc]);
        int dc = dist_code(t[i].value);
        w.put_code(c.dist[(size_t)dc], c.dist_len[(size_t)dc]);
        w.put((unsigned long)(t[i].value - k_dist_base[dc]), k_dist_extra[dc]);
    }
    // Symbol 256 ends the block. No token stands for it, so dynamic_codes counts it separately to
    // give it a code.
    w.put_code(c.lit[256], c.lit_len[256]);
}

BlockCodes fixed_codes() {
    BlockCodes c;
    // All 288 lengths are needed although symbols 286 and 287 never occur: the number of 8-bit
    // codes decides where the 9-bit ones start.
    c.lit_len.assign(288, 8);
    for (int s = 144; s < 256; ++s) c.lit_len[(size_t)s] = 9;
    for (int s = 256; s < 280; ++s) c.lit_len[(size_t)s] = 7;
    c.dist_len.assign(30, 5);
    c.make();
    return c;
}

// A dynamic block's codes from its tokens, every symbol that occurs given a length; a list with
// fewer than two symbols in use gets its last ones, so that every code is complete.
BlockCodes dynamic_codes(const std::vector<Token>& t, size_t from, size_t to) {
    std::vector<unsigned long> lf(286, 0), df(30, 0);
    for (size_t i = from; i < to; ++i) {
        if (!t[i].length) {
            ++lf[(size_t)t[i].value];
        } else {
            ++lf[257 + (size_t)len_code(t[i].length)];
            ++df[(size_t)dist_code(t[i].value)];
        }
    }
    ++lf[256];
    auto two = [](std::vector<unsigned long>& f) {
        int used = 0;
        for (unsigned long v : f) used += v != 0;
        for (size_t s = f.size(); used < 2 && s-- > 0;)
            if (!f[s]) f[s] = 1, ++used;
    };
    two(lf);
    // A block without matches uses no distance code, so symbols 29 and 28 get one bit each.
    two(df);
    BlockCodes c;
    c.lit_len = kvzip_code_lengths(lf, 15);
    c.dist_len = kvzip_code_lengths(df, 15);
    c.make();
    return c;
}

// The run-length coding of a dynamic block's 316 lengths: (symbol, extra value) pairs.
std::vector<std::pair<int, int>> length_runs(const std::vector<int>& all, bool* crossed) {
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < all.size();) {
        size_t j = i;
        while (j < all.size() && all[j] == all[i]) ++j;
        size_t run = j - i;
        size_t at = i;
        auto note = [&](size_t count) {
            // Literal and distance lengths form one sequence, and deflate lets a repeat run across
            // the border at 286. The caller's flag is set when one does and is not cleared here.
            if (crossed && at < 286 && at + count > 286) *crossed = true;
            at += count;
        };
        if (all[i] == 0) {
            while (run >= 11) {
                // Symbol 18 covers 11 to 138 zeros and 17 covers 3 to 10. A run of 145 goes out as
                // 18 with extra 127, then 17 with extra 4.
                size_t n = std::min<size_t>(run, 138);
                out.push_back({18, (int)n - 11});
                note(n);
                run -= n;
            }
            if (run >= 3) {
                out.push_back({17, (int)run - 3});
                note(run);
                run = 0;
            }
        } else {
            // Symbol 16 repeats the length before it, so the value is sent once first. Eight
            // lengths of 5 become 5, then 16 with extra 3 for six more, then a plain 5.
            out.push_back({all[i], 0});
            note(1);
            --run;
            while (run >= 3) {
                size_t n = std::min<size_t>(run, 6);
                out.push_back({16, (int)n - 3});
                note(n);
                run -= n;
            }
        }
        for (; run > 0; --run) {
            out.push_back({all[i], 0});
            note(1);
        }
        i = j;
    }
    return out;
}

void put_dynamic_header(KvBitWriter& w, const BlockCodes& c, bool* crossed) {
    std::vector<int> all(c.lit_len.begin(), c.lit_len.begin() + 286);
    all.insert(all.end(), c.dist_len.begin(), c.dist_len.end());
    std::vector<std::pair<int, int>> runs = length_runs(all, crossed);
    std::vector<unsigned long> cf(19, 0);
    for (auto& r : runs) ++cf[(size_t)r.first];
    // These lengths are sent in three bits each, hence the limit of 7.
    std::vector<int> cl = kvzip_code_lengths(cf, 7);
    std::vector<unsigned long> cc = kvzip_canonical_codes(cl);
    // Unused lengths at the end of the sending order are dropped, but at least four are sent, as
    // the field holds the count less four.
    int hclen = 19;
    while (hclen > 4 && cl[(size_t)k_cl_order[hclen - 1]] == 0) --hclen;
    w.put(286 - 257, 5);
    w.put(30 - 1, 5);
    w.put((unsigned long)(hclen - 4), 4);
    for (int i = 0; i < hclen; ++i) w.put((unsigned long)cl[(size_t)k_cl_order[i]], 3);
    static const int extra_bits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    for (auto& r : runs) {
        w.put_code(cc[(size_t)r.first], cl[(size_t)r.first]);
        w.put((unsigned long)r.second, extra_bits[r.first]);
    }
}

} // namespace

std::vector<BYTE> kvzip_deflate(const std::vector<BYTE>& data, const KvDeflateOptions& o,
                                bool* crossed) {
    if (crossed) *crossed = false;
    std::vector<Token> t;
    KvMatcher m(data, 32768);
    for (size_t i = 0; i < data.size();) {
        int len = 0, dist = 0;
        if (o.matches) m.find(i, 3, 258, &len, &dist);
        if (len) {
            t.push_back({len, dist, i});
            i += (size_t)len;
        } else {
            t.push_back({0, data[i], i});
            ++i;
        }
    }
    KvBitWriter w;
    std::string kinds = o.kinds.empty() ? "d" : o.kinds;
    size_t block = std::max<size_t>(o.block_bytes, 1);
    size_t from = 0, n = 0;
    do {
        // Block size is measured in data bytes, a match counting with its full length, not in
        // tokens or output.
        size_t to = from;
        size_t start = from < t.size() ? t[from].start : data.size();
        while (to < t.size() &&
               t[to].start + (t[to].length ? (size_t)t[to].length : 1) - start <= block)
            ++to;
        // A match longer than the block size still goes out whole; without this the loop would not
        // advance.
        if (to == from && to < t.size()) ++to;
        size_t end = to < t.size() ? t[to].start : data.size();
        char kind = kinds[n++ % kinds.size()];
        // The loop body runs once even for empty data, so the stream still gets its final block.
        bool last = to == t.size();
        if (kind == 's') {
            // A stored block holds at most 65,535 bytes: a longer stretch is split.
            for (size_t at = start;;) {
                size_t len = std::min<size_t>(end - at, 65535);
                // The final bit belongs to the last piece of the last block: 100,000 bytes there
                // go out as 65,535 without it and 34,465 with it.
                bool more = at + len < end;
                w.put(last && !more ? 1 : 0, 1);
                w.put(0, 2);
                // The length field of a stored block starts on a byte boundary, so the bits after
                // the three header bits are filled with zeros.
                w.align();
                w.put((unsigned long)len, 16);
                w.put((unsigned long)(~len & 0xFFFF), 16);
                // The bytes come from the data, not the tokens, so matches in this stretch are
                // written out in full.
                for (size_t k = 0; k < len; ++k) w.put(data[at + k], 8);
                at += len;
                if (!more) break;
            }
        } else if (kind == 'f') {
            w.put(last ? 1 : 0, 1);
            w.put(1, 2);
            put_tokens(w, t, from, to, fixed_codes());
        } else {
            w.put(last ? 1 : 0, 1);
            w.put(2, 2);
            BlockCodes c = dynamic_codes(t, from, to);
            put_dynamic_header(w, c, crossed);
            put_tokens(w, t, from, to, c);
        }
        from = to;
    } while (from < t.size());
    return w.done();
}
