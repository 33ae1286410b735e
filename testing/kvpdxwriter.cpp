// The Paradox table writer: header, descriptors and names, then the data blocks in file order,
// each with its chain links, and the memo file with one run of 256-byte units per memo.
#include "kvpdxwriter.h"
#include <cstring>
#include <stdexcept>

namespace {

#define PDXW_ALIGN 2048 // the header is rounded up to it, as Paradox 3.5 and 4 write it
#define PDXW_NAMEAREA 79
#define PDXW_TABLEPTR 0x0100
#define PDXW_UNIT 256
#define PDXW_FMEMO_SKIP 44
#define PDXW_FMEMO_HEAD 166

// The value's bytes in a field of size n: the value's, zero-filled or cut.
std::vector<BYTE> sized(const std::vector<BYTE>& b, size_t n) {
    std::vector<BYTE> out = b;
    out.resize(n, 0);
    return out;
}

// Writes a memo's text into the memo file at a fresh run of units; answers its block byte.
BYTE put_memo(std::vector<BYTE>& mb, const std::string& text, bool formatted) {
    if (mb.empty()) mb.assign(PDXW_UNIT, 0);
    size_t b = mb.size() / PDXW_UNIT;
    if (b > 255) throw std::runtime_error("the memo file's blocks are numbered by a byte");
    size_t skip = formatted ? PDXW_FMEMO_SKIP : 0;
    size_t units = (16 + skip + text.size() + PDXW_UNIT - 1) / PDXW_UNIT;
    mb.resize(mb.size() + units * PDXW_UNIT, 0);
    BYTE* base = &mb[b * PDXW_UNIT];
    base[12] = 1; // memo 0 of the block: its text at 16 x 1
    memcpy(base + 16 + skip, text.data(), text.size());
    return (BYTE)b;
}

// A record's bytes, its memos put into the memo file.
std::vector<BYTE> record_bytes(const KvPdxTable& t, const std::vector<KvPdxValue>& values,
                               size_t recsize, std::vector<BYTE>& mb) {
    std::vector<BYTE> r;
    for (size_t i = 0; i < t.fields.size(); ++i) {
        const KvPdxField& f = t.fields[i];
        KvPdxValue v = i < values.size() ? values[i] : kvpdx_blank();
        if (!v.memo || f.size < 10) {
            std::vector<BYTE> b = sized(v.bytes, f.size);
            r.insert(r.end(), b.begin(), b.end());
            continue;
        }
        const std::string& lead = v.own ? v.own_text : v.text;
        std::vector<BYTE> b(lead.begin(), lead.end());
        b = sized(b, f.size - 10u);
        BYTE tail[10] = {};
        if (!v.text.empty()) {
            bool formatted = f.type == 14;
            tail[1] = put_memo(mb, v.text, formatted);
            size_t len = v.text.size() + (formatted ? PDXW_FMEMO_HEAD : 0);
            tail[4] = (BYTE)len;
            tail[5] = (BYTE)(len >> 8);
        }
        b.insert(b.end(), tail, tail + 10);
        r.insert(r.end(), b.begin(), b.end());
    }
    r.resize(recsize, 0);
    return r;
}

} // namespace

KvPdxValue kvpdx_alpha(const std::string& text) {
    return {std::vector<BYTE>(text.begin(), text.end())};
}

KvPdxValue kvpdx_date(DWORD day) {
    if (!day) return kvpdx_blank();
    DWORD v = day | 0x80000000u;
    return {{(BYTE)(v >> 24), (BYTE)(v >> 16), (BYTE)(v >> 8), (BYTE)v}};
}

KvPdxValue kvpdx_short(SHORT v) {
    WORD s = (WORD)((int)v + 0x8000);
    return {{(BYTE)(s >> 8), (BYTE)s}};
}

KvPdxValue kvpdx_real(double v) {
    BYTE le[8];
    memcpy(le, &v, 8);
    std::vector<BYTE> b(8);
    bool negative = (le[7] & 0x80) != 0;
    for (int i = 0; i < 8; ++i) b[i] = negative ? (BYTE)~le[7 - i] : le[7 - i];
    if (!negative) b[0] |= 0x80;
    return {b};
}

KvPdxValue kvpdx_memo(const std::string& text) {
    KvPdxValue v;
    v.memo = true;
    v.text = text;
    return v;
}

KvPdxValue kvpdx_memo_own(const std::string& text, const std::string& own) {
    KvPdxValue v = kvpdx_memo(text);
    v.own = true;
    v.own_text = own;
    return v;
}

KvPdxValue kvpdx_blank() {
    return {};
}

KvPdxFiles kvpdx_write(const KvPdxTable& t) {
    KvPdxFiles out;
    size_t sum = 0;
    for (const KvPdxField& f : t.fields) sum += f.size;
    size_t recsize = t.record_size ? t.record_size : sum;
    size_t blocksize = (size_t)t.block_k * 1024;
    size_t fit = recsize ? (blocksize - 6) / recsize : 1;
    size_t per = t.per_block && t.per_block < fit ? t.per_block : fit;
    if (!per) per = 1;

    // The chain: block 1 first, then the empty blocks, then the rest of the records.
    std::vector<std::vector<size_t>> chain;
    for (size_t i = 0; i < t.records.size() || chain.empty(); i += per) {
        std::vector<size_t> b;
        for (size_t k = i; k < i + per && k < t.records.size(); ++k) b.push_back(k);
        chain.push_back(b);
        if (chain.size() == 1)
            for (WORD e = 0; e < t.empty_blocks; ++e) chain.push_back({});
    }
    if (t.records.empty() && !t.empty_blocks) chain.clear();
    size_t total = chain.size();
    std::vector<size_t> phys(total);
    for (size_t c = 0; c < total; ++c) phys[c] = (c == 0 || !t.shuffled) ? c + 1 : total - c + 1;

    KvRec& h = out.db;
    bool v9 = t.version == 9;
    h.mark("recsize").le16((unsigned)recsize);
    h.mark("headsize").le16(0);
    h.u8(0).mark("blocksize").u8(t.block_k);
    h.mark("count").le32((DWORD)t.records.size());
    h.le16((unsigned)total).le16((unsigned)total).le16(total ? 1 : 0);
    h.le16(total ? (unsigned)phys[total - 1] : 0);
    h.pad_to(33).mark("fields").le16((unsigned)t.fields.size());
    h.pad_to(37);
    if (!v9) h.mark("crypt").le32(t.encryption);
    h.pad_to(57).mark("version").u8(t.version).pad_to(62).hex("1F 0F");
    if (v9) h.pad_to(92).mark("crypt").le32(t.encryption);
    h.pad_to(v9 ? 120 : 88).mark("descs");
    for (const KvPdxField& f : t.fields) h.u8(f.type).u8(f.size);
    h.mark("tableptr").le32(PDXW_TABLEPTR);
    for (size_t i = 0; i < t.fields.size(); ++i) h.le32(PDXW_TABLEPTR + PDXW_NAMEAREA);
    std::string tn = t.name.substr(0, PDXW_NAMEAREA - 1);
    h.text(tn).pad(PDXW_NAMEAREA - tn.size());
    h.mark("names");
    for (const KvPdxField& f : t.fields) h.text(f.name).u8(0);
    h.align(PDXW_ALIGN);
    size_t headsize = h.size();
    if (headsize > 0xFFFF) throw std::runtime_error("the header is held to a word");
    h.put_le16(h.at("headsize"), (unsigned)headsize);

    // The blocks in file order, each written where its number puts it.
    std::vector<size_t> at_chain(total + 1);
    for (size_t c = 0; c < total; ++c) at_chain[phys[c]] = c;
    std::vector<std::vector<BYTE>> recs;
    for (const auto& r : t.records) recs.push_back(record_bytes(t, r, recsize, out.mb));
    for (size_t p = 1; p <= total; ++p) {
        size_t c = at_chain[p];
        const std::vector<size_t>& b = chain[c];
        h.mark("block." + std::to_string(c));
        h.le16(c + 1 < total ? (unsigned)phys[c + 1] : 0);
        h.le16(c > 0 ? (unsigned)phys[c - 1] : 0);
        h.le16(b.empty() ? (unsigned)(WORD)(-(int)recsize) : (unsigned)((b.size() - 1) * recsize));
        for (size_t k : b) h.mark("record." + std::to_string(k)).bytes(recs[k]);
        h.pad_to(headsize + p * blocksize);
    }
    return out;
}
