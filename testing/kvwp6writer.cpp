// The WordPerfect 6.1 writer of the test kit.
#include "kvwp6writer.h"
#include <algorithm>

namespace {

// Builds WordPerfect 6.1 files from byte strings. The small builders for tabs, tables, fonts,
// sizes and justification hand their data to kvwp6_var, which frames it as a variable-length
// function. kvwp6_file lays down the header, index and packets and appends a finished document
// area; kvwp6_document derives both prefix and body from a description. No state outlives a call,
// but functions refer to packets by entry number, so the packet order in kvwp6_file and the count
// in kvwp6_u_entry must agree.
void add(KvBytes& to, const KvBytes& b) {
    to.insert(to.end(), b.begin(), b.end());
}
void add16(KvBytes& to, unsigned v) {
    to.push_back((BYTE)v);
    to.push_back((BYTE)(v >> 8));
}
// Twips are 1/1440 inch and WordPerfect units 1/1200 inch, hence 5/6: 1440 gives 1200. Multiplying
// first leaves one truncation, so 100 gives 83.
unsigned wpu(int twips) {
    return (unsigned)(twips * 5 / 6);
}
// A name as WordPerfect characters: a byte count, then number and set 0 for each.
KvBytes wp_name(const std::string& s) {
    KvBytes b;
    // The count is in bytes, two per character, so "Arial" is preceded by 10. No terminator
    // follows.
    add16(b, (unsigned)(2 * s.size()));
    for (char c : s) {
        b.push_back((BYTE)c);
        b.push_back(0);
    }
    return b;
}

} // namespace

KvBytes kvwp6_cat(std::initializer_list<KvBytes> parts) {
    return kvrec_join(parts);
}

KvBytes kvwp6_text(const std::string& s) {
    KvBytes out;
    for (char c : s) {
        if (c == '\n')
            out.push_back(0xCC);
        else if (c == '\t')
            add(out, kvwp6_var(0xE0, 0x11, {}));
        else if (c == ' ')
            out.push_back(0x80);
        else
            out.push_back((BYTE)c);
    }
    return out;
}

KvBytes kvwp6_attr(int number, bool on) {
    BYTE code = on ? 0xF2 : 0xF3;
    // The code byte closes the function as well as opening it: bold on, number 12, is F2 0C F2.
    return {code, (BYTE)number, code};
}

KvBytes kvwp6_ext(int set, int number) {
    return {0xF0, (BYTE)number, (BYTE)set, 0xF0};
}

KvBytes kvwp6_undo(int sub) {
    return {0xF1, (BYTE)sub, 0, 0, 0xF1};
}

KvBytes kvwp6_var(int code, int sub, const KvBytes& data, const std::vector<unsigned>& prefix,
                  int flags) {
    KvBytes body;
    if (!prefix.empty()) {
        // Bit 0x80 tells that a count byte and prefix words stand before the data size. Without
        // prefix words both the bit and the count are left out.
        flags |= 0x80;
        body.push_back((BYTE)prefix.size());
        for (unsigned w : prefix) add16(body, w);
    }
    add16(body, (unsigned)data.size());
    add(body, data);
    // The size covers the whole function: five bytes before the body (code, subfunction, size
    // word, flags) and three after it (size word, code). A tab without data has a two-byte body,
    // its zero data size, and so a size of 10.
    unsigned size = (unsigned)(body.size() + 8);
    KvBytes out = {(BYTE)code, (BYTE)sub};
    add16(out, size);
    out.push_back((BYTE)flags);
    add(out, body);
    add16(out, size);
    out.push_back((BYTE)code);
    return out;
}

KvBytes kvwp6_table_def(int position, int left, const std::vector<int>& widths) {
    KvBytes on = {0, (BYTE)position};
    add16(on, wpu(left));
    KvBytes out = kvwp6_var(0xD4, 0x2A, on);
    for (int w : widths) {
        // Flags, width, the column's attributes and alignment (none), then fields libwpd reads
        // as well (left as zeros: no attributes of their own).
        KvBytes col = {0};
        add16(col, wpu(w));
        // The flag byte and width word take three bytes; nine zeros fill the rest of the record.
        col.resize(12, 0);
        add(out, kvwp6_var(0xD4, 0x2C, col));
    }
    add(out, kvwp6_var(0xD4, 0x2B, {}));
    return out;
}

namespace {
// The data of a cell or row code: no data that may be dropped, then the spans when a cell spans.
KvBytes cell_data(int cols, int rows) {
    KvBytes d = {0, 0};
    // A plain cell carries just the empty leading word. One spanning two columns and one row adds
    // 85 02 01.
    if (cols > 1 || rows > 1) add(d, {0x85, (BYTE)cols, (BYTE)rows});
    return d;
}
} // namespace

KvBytes kvwp6_row(int cols, int rows) {
    return kvwp6_var(0xD0, 0x0B, cell_data(cols, rows));
}

KvBytes kvwp6_cell(int cols, int rows) {
    return kvwp6_var(0xD0, 0x0A, cell_data(cols, rows));
}

KvBytes kvwp6_table_off() {
    return kvwp6_var(0xD0, 0x11, {0, 0});
}

KvBytes kvwp6_table(const std::vector<std::vector<std::string>>& rows,
                    const std::vector<int>& widths) {
    KvBytes out = kvwp6_table_def(0, 0, widths);
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c) {
            // The row code opens the row together with its first cell, so the cell code serves
            // from the second column on. A row without cells leaves no bytes.
            add(out, c ? kvwp6_cell() : kvwp6_row());
            add(out, kvwp6_text(row[c]));
        }
    add(out, kvwp6_table_off());
    return out;
}

KvBytes kvwp6_tabset(const std::vector<int>& stops) {
    // The stop count is a single byte, which limits a list to 255 stops. Each stop then takes
    // three bytes: a zero and its position word.
    KvBytes d = {0, 0, 0, (BYTE)stops.size()};
    for (int s : stops) {
        d.push_back(0);
        add16(d, wpu(s));
    }
    return kvwp6_var(0xD3, 4, d);
}

KvBytes kvwp6_justify(int mode) {
    return kvwp6_var(0xD3, 5, {(BYTE)mode});
}

KvBytes kvwp6_font(unsigned entry) {
    // The packet entry travels as a prefix word, not as data, so kvwp6_var sets the prefix flag
    // for it.
    return kvwp6_var(0xD4, 0x1A, {0, 0}, {entry});
}

KvBytes kvwp6_size(int half_points) {
    KvBytes d;
    // Sizes are in 1/3600 inch, 25 to a half point: 24 half points, which is 12 points, give 600.
    add16(d, (unsigned)half_points * 25);
    return kvwp6_var(0xD4, 0x1B, d);
}

unsigned kvwp6_u_entry(const KvWp6Prefix& p) {
    // Entry 0 is the index header itself, so packets count from 1. Fonts take two entries
    // (descriptors and pool) and the summary one, all ahead of the "U" fonts: with both present
    // the first "U" font is entry 4.
    unsigned e = 1;
    if (!p.fonts.empty()) e += 2;
    if (!p.summary.empty()) e += 1;
    return e;
}

KvRec kvwp6_file(const KvWp6Prefix& p, const KvBytes& body) {
    struct Packet {
        unsigned type;
        KvBytes data;
    };
    std::vector<Packet> packets;
    if (!p.fonts.empty()) {
        KvBytes desc, pool;
        for (const std::string& f : p.fonts) {
            KvBytes d(123, 0);
            // The descriptor points at its name by the pool's size before the entry is added, so
            // this must come before the pool grows. The first font gets 0; if that is "Arial", its
            // entry takes 22 + 2 + 10 bytes and the second font gets 34.
            d[22] = (BYTE)pool.size();
            d[23] = (BYTE)(pool.size() >> 8);
            add(desc, d);
            KvBytes entry(15, 0);
            entry.push_back(0); // flags
            entry.push_back(0); // attributes
            entry.resize(entry.size() + 5, 0);
            add(entry, wp_name(f));
            add(pool, entry);
        }
        packets.push_back({0x22, desc});
        packets.push_back({0x20, pool});
    }
    if (!p.summary.empty()) {
        KvBytes s;
        for (const auto& [tag, value] : p.summary) {
            KvBytes rec;
            add16(rec, 0);
            add16(rec, tag);
            add16(rec, 0);
            for (char c : std::string("Name")) add16(rec, (BYTE)c);
            add16(rec, 0);
            // The cast to BYTE keeps a character above 0x7F from being sign-extended into the high
            // byte.
            for (char c : value) add16(rec, (BYTE)c);
            add16(rec, 0);
            // The record's length includes its own word, so it is filled in last. A value of two
            // characters makes a record of 22 bytes.
            rec[0] = (BYTE)rec.size();
            rec[1] = (BYTE)(rec.size() >> 8);
            add(s, rec);
        }
        packets.push_back({0x12, s});
    }
    for (const std::string& f : p.u_fonts) {
        KvBytes d(15, 0);
        d.push_back(0);
        d.resize(d.size() + 5, 0);
        add(d, wp_name(f));
        packets.push_back({0x55, d});
    }
    size_t n = packets.size() + 1;
    // Packets start behind the 16-byte header and n slots of 14 bytes, the index header being one
    // of them. Three packets make n 4 and the first offset 72; the entry loop then adds up the
    // packet sizes.
    size_t offset = 16 + 14 * n;
    KvRec r;
    r.hex("FF 57 50 43").mark("doc_offset").le32(0).hex("01 0A 02 01").mark("encryption").le16(0);
    r.le16(16);
    r.mark("index").u8(2).u8(0xFF).mark("index_count").le16((unsigned)n).pad(10);
    r.mark("entries");
    for (const Packet& k : packets) {
        r.u8(0).u8(k.type).le16(1).le16(0).le32((DWORD)k.data.size()).le32((DWORD)offset);
        offset += k.data.size();
    }
    for (const Packet& k : packets) r.bytes(k.data);
    // The document offset is the size reached here, so it has to be stored after the packets and
    // before the body goes in.
    r.put_le32(r.at("doc_offset"), (DWORD)r.size());
    r.mark("body").bytes(body);
    return r;
}

KvRec kvwp6_document(const KvTextDoc& d) {
    KvWp6Prefix p;
    p.fonts = d.fonts;
    // The title decides whether there is a summary; once there is, author and subject are written
    // even when empty.
    if (!d.title.empty()) p.summary = {{0x11, d.title}, {0x05, d.author}, {0x2E, d.subject}};
    KvBytes b;
    for (const KvPara& para : d.paras) {
        if (!para.cells.empty()) {
            size_t cols = 0;
            for (const auto& row : para.cells) cols = std::max(cols, row.size());
            // A page is taken as 12240 twips wide with the left margin on both sides. A margin of
            // 1440 leaves 9360, or 3120 for each of three columns.
            int width = 12240 - 2 * d.margin_left;
            add(b, kvwp6_table(para.cells, std::vector<int>(cols, width / (int)cols)));
            continue;
        }
        if (!para.tabs.empty()) {
            std::vector<int> abs;
            // The description counts tab stops from the margin, kvwp6_tabset from the page edge:
            // 720 with a margin of 1440 becomes 2160.
            for (int t : para.tabs) abs.push_back(t + d.margin_left);
            add(b, kvwp6_tabset(abs));
        }
        if (para.align) add(b, kvwp6_justify(para.align == 1 ? 2 : para.align == 2 ? 3 : 1));
        for (const KvRun& run : para.runs) {
            static const struct {
                unsigned bit;
                int number;
            } k_attrs[] = {{KVA_BOLD, 12}, {KVA_ITALIC, 8}, {KVA_UNDERLINE, 14}};
            for (const auto& a : k_attrs)
                if (run.attrs & a.bit) add(b, kvwp6_attr(a.number, true));
            add(b, kvwp6_text(run.text));
            for (const auto& a : k_attrs)
                if (run.attrs & a.bit) add(b, kvwp6_attr(a.number, false));
        }
        add(b, kvwp6_text("\n"));
        // Justification stays in force until changed, so it goes back to left for a following
        // paragraph that writes no code of its own.
        if (para.align) add(b, kvwp6_justify(0));
    }
    return kvwp6_file(p, b);
}
