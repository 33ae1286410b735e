// Test helper: the older compressors of the ZIP writer, after the archive format's note: shrink
// (LZW with partial clearing), reduce (repeats as DLE sequences under follower sets) and implode
// (a sliding dictionary with Shannon-Fano trees).
#include <algorithm>
#include <unordered_map>
#include "kvzipbits.h"
#include "kvzipwriter.h"

namespace {

constexpr int k_first_free = 257;
constexpr int k_table = 8192;

// The LZW table of the shrinker: each code's prefix and last byte, and the look-up of a string
// by its prefix code and next byte.
struct ShrinkTable {
    std::vector<int> prefix = std::vector<int>(k_table, -1);
    std::vector<BYTE> suffix = std::vector<BYTE>(k_table, 0);
    std::unordered_map<unsigned, int> find;
    int next = k_first_free;

    static unsigned key(int prefix, BYTE b) { return (unsigned)prefix << 8 | b; }
    void advance() {
        while (next < k_table && prefix[(size_t)next] != -1) ++next;
    }
    void add(int pre, BYTE b) {
        prefix[(size_t)next] = pre;
        suffix[(size_t)next] = b;
        find[key(pre, b)] = next;
        advance();
    }
    // Frees every code below the next free one that no other code has as its prefix, as the
    // decoder's partial clear does.
    void partial_clear() {
        std::vector<bool> parent((size_t)k_table, false);
        for (int c = k_first_free; c < next; ++c)
            if (prefix[(size_t)c] >= k_first_free) parent[(size_t)prefix[(size_t)c]] = true;
        for (int c = k_first_free; c < next; ++c) {
            if (parent[(size_t)c] || prefix[(size_t)c] == -1) continue;
            find.erase(key(prefix[(size_t)c], suffix[(size_t)c]));
            prefix[(size_t)c] = -1;
        }
        next = k_first_free;
        advance();
    }
};

} // namespace

std::vector<BYTE> kvzip_shrink(const std::vector<BYTE>& data, int* clears) {
    if (clears) *clears = 0;
    KvBitWriter w;
    if (data.empty()) return {};
    ShrinkTable t;
    int size = 9;
    auto emit = [&](int code) {
        while (code >= (1 << size)) {
            w.put(256, size);
            w.put(1, size);
            ++size;
        }
        w.put((unsigned long)code, size);
    };
    // Once the last free code is taken, the next code sent is a byte's own (which no clear
    // frees), and the table is partly cleared right after it: the decoder, one entry behind,
    // then holds the same table, and the entry made next never has a freed prefix.
    int cur = data[0];
    bool clear_next = false;
    for (size_t i = 1; i < data.size(); ++i) {
        BYTE c = data[i];
        if (!clear_next) {
            auto f = t.find.find(ShrinkTable::key(cur, c));
            if (f != t.find.end()) {
                cur = f->second;
                continue;
            }
        }
        emit(cur);
        if (clear_next) {
            w.put(256, size);
            w.put(2, size);
            t.partial_clear();
            clear_next = false;
            if (clears) ++*clears;
        }
        if (t.next < k_table) {
            t.add(cur, c);
            clear_next = t.next >= k_table;
        }
        cur = c;
    }
    emit(cur);
    return w.done();
}

// ---- reduce ----

namespace {

constexpr int k_dle = 144;

// The bits needed for n - 1, at least 1.
int follower_bits(int n) {
    int b = 1;
    while ((1 << b) < n) ++b;
    return b;
}

// The intermediate stream of the repeats: literals (144 doubled as 144, 0) and copies as 144,
// V, [extra length], low distance byte.
std::vector<BYTE> dle_stream(const std::vector<KvReduceToken>& tokens, int factor) {
    std::vector<BYTE> out;
    int mask = 127 >> (factor - 1);
    for (const KvReduceToken& t : tokens) {
        if (t.literal >= 0) {
            out.push_back((BYTE)t.literal);
            if (t.literal == k_dle) out.push_back(0);
            continue;
        }
        int d = t.distance - 1, n = t.length - 3;
        int v = (d >> 8) << (8 - factor) | std::min(n, mask);
        out.push_back(k_dle);
        out.push_back((BYTE)v);
        if (n >= mask) out.push_back((BYTE)(n - mask));
        out.push_back((BYTE)d);
    }
    return out;
}

// The follower-set coding of the intermediate stream: each byte's most frequent followers (at
// most 32), sent from byte 255 down to 0, then every byte by its place in the set of the byte
// before it, or whole.
std::vector<BYTE> follower_code(const std::vector<BYTE>& s) {
    std::vector<std::vector<unsigned long>> count(256, std::vector<unsigned long>(256, 0));
    int last = 0;
    for (BYTE b : s) {
        ++count[(size_t)last][b];
        last = b;
    }
    std::vector<std::vector<BYTE>> sets(256);
    for (int j = 0; j < 256; ++j) {
        std::vector<int> order;
        for (int b = 0; b < 256; ++b)
            if (count[(size_t)j][(size_t)b]) order.push_back(b);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return count[(size_t)j][(size_t)a] > count[(size_t)j][(size_t)b];
        });
        if (order.size() > 32) order.resize(32);
        for (int b : order) sets[(size_t)j].push_back((BYTE)b);
    }
    KvBitWriter w;
    for (int j = 255; j >= 0; --j) {
        w.put(sets[(size_t)j].size(), 6);
        for (BYTE b : sets[(size_t)j]) w.put(b, 8);
    }
    last = 0;
    for (BYTE b : s) {
        const std::vector<BYTE>& set = sets[(size_t)last];
        auto at = std::find(set.begin(), set.end(), b);
        if (set.empty()) {
            w.put(b, 8);
        } else if (at == set.end()) {
            w.put(1, 1);
            w.put(b, 8);
        } else {
            w.put(0, 1);
            w.put((unsigned long)(at - set.begin()), follower_bits((int)set.size()));
        }
        last = b;
    }
    return w.done();
}

} // namespace

std::vector<BYTE> kvzip_reduce_tokens(const std::vector<KvReduceToken>& tokens, int factor) {
    return follower_code(dle_stream(tokens, factor));
}

std::vector<BYTE> kvzip_reduce(const std::vector<BYTE>& data, int factor) {
    int mask = 127 >> (factor - 1);
    KvMatcher m(data, (size_t)256 << factor);
    std::vector<KvReduceToken> tokens;
    for (size_t i = 0; i < data.size();) {
        int len = 0, dist = 0;
        m.find(i, 3, mask + 255 + 3, &len, &dist);
        // A copy of 3 bytes from at most 256 back would be V = 0, the doubled DLE.
        if (len && !(len == 3 && dist <= 256)) {
            tokens.push_back({-1, dist, len});
            i += (size_t)len;
        } else {
            tokens.push_back({data[i], 0, 0});
            ++i;
        }
    }
    return kvzip_reduce_tokens(tokens, factor);
}

// ---- implode ----

namespace {

// The Shannon-Fano codes of bit lengths as the format's note makes them: the lengths sorted
// ascending (equal ones in their order), codes counted up from 0 over them from the last, each a
// 16-bit value whose top bits are the code; answered as codes of their own length.
std::vector<unsigned long> shannon_fano_codes(const std::vector<int>& len) {
    std::vector<size_t> order(len.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return len[a] < len[b]; });
    std::vector<unsigned long> codes(len.size(), 0);
    unsigned long code = 0, step = 0;
    int last = 0;
    for (size_t k = order.size(); k-- > 0;) {
        size_t s = order[k];
        code += step;
        if (len[s] != last) {
            last = len[s];
            step = 1ul << (16 - last);
        }
        codes[s] = (code & 0xFFFF) >> (16 - len[s]);
    }
    return codes;
}

// A tree's description: its byte count less one, then runs of equal lengths, each byte the run
// length less one in its high half and the bit length less one in its low half.
void put_tree(KvBitWriter& w, const std::vector<int>& len) {
    std::vector<BYTE> runs;
    for (size_t i = 0; i < len.size();) {
        size_t j = i;
        while (j < len.size() && len[j] == len[i] && j - i < 16) ++j;
        runs.push_back((BYTE)((j - i - 1) << 4 | (size_t)(len[i] - 1)));
        i = j;
    }
    w.put(runs.size() - 1, 8);
    for (BYTE b : runs) w.put(b, 8);
}

// Bit lengths for every symbol of a tree, each at least 1 and at most 16.
std::vector<int> all_lengths(std::vector<unsigned long> freq) {
    for (unsigned long& f : freq) ++f;
    return kvzip_code_lengths(freq, 16);
}

} // namespace

WORD kvzip_implode_flags(bool dict8k, bool literals) {
    return (WORD)((dict8k ? 2 : 0) | (literals ? 4 : 0));
}

std::vector<BYTE> kvzip_implode(const std::vector<BYTE>& data, bool dict8k, bool literals) {
    int low = dict8k ? 7 : 6;
    int min_len = literals ? 3 : 2;
    struct Tok {
        int length, value;
    };
    std::vector<Tok> tokens;
    KvMatcher m(data, dict8k ? 8192 : 4096);
    std::vector<unsigned long> lf(256, 0), nf(64, 0), df(64, 0);
    for (size_t i = 0; i < data.size();) {
        int len = 0, dist = 0;
        m.find(i, 3, min_len + 63 + 255, &len, &dist);
        if (len) {
            tokens.push_back({len, dist});
            ++nf[(size_t)std::min(len - min_len, 63)];
            ++df[(size_t)((dist - 1) >> low)];
            i += (size_t)len;
        } else {
            tokens.push_back({0, data[i]});
            ++lf[data[i]];
            ++i;
        }
    }
    std::vector<int> ll = all_lengths(lf), nl = all_lengths(nf), dl = all_lengths(df);
    std::vector<unsigned long> lc = shannon_fano_codes(ll), nc = shannon_fano_codes(nl),
                               dc = shannon_fano_codes(dl);
    KvBitWriter w;
    if (literals) put_tree(w, ll);
    put_tree(w, nl);
    put_tree(w, dl);
    for (const Tok& t : tokens) {
        if (!t.length) {
            w.put(1, 1);
            if (literals)
                w.put_code(lc[(size_t)t.value], ll[(size_t)t.value]);
            else
                w.put((unsigned long)t.value, 8);
            continue;
        }
        w.put(0, 1);
        int d = t.value - 1;
        w.put((unsigned long)(d & ((1 << low) - 1)), low);
        w.put_code(dc[(size_t)(d >> low)], dl[(size_t)(d >> low)]);
        int n = t.length - min_len;
        w.put_code(nc[(size_t)std::min(n, 63)], nl[(size_t)std::min(n, 63)]);
        if (n >= 63) w.put((unsigned long)(n - 63), 8);
    }
    return w.done();
}
