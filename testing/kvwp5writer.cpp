// The WordPerfect 5.1 writer of the test kit: function codes, prefix packets and whole files.
#include "kvwp5writer.h"
#include <algorithm>

namespace {

void add(KvBytes& to, const KvBytes& b) {
    to.insert(to.end(), b.begin(), b.end());
}
// Low byte first; bits above the low 16 are dropped, which is why callers with longer values add
// the high word separately.
void add16(KvBytes& to, unsigned v) {
    to.push_back((BYTE)(v & 0xFF));
    to.push_back((BYTE)(v >> 8 & 0xFF));
}
// Twips as WordPerfect units (1/1200 inch).
unsigned wpu(int twips) {
    // An inch is 1440 twips, so 1440 * 5 / 6 gives 1200. The division drops any fraction.
    return (unsigned)(twips * 5 / 6);
}

} // namespace

KvBytes kvwp5_cat(std::initializer_list<KvBytes> parts) {
    return kvrec_join(parts);
}

// Bytes other than tabs pass through as they stand, so a character with the value of a function
// code, such as 0xC3, would come out as that code.
KvBytes kvwp5_text(const std::string& s) {
    KvBytes out;
    for (char c : s) {
        if (c == '\t')
            add(out, kvwp5_tab());
        else if (c == '\n')
            out.push_back(0x0A);
        else if (c == '-')
            out.push_back(0x2D);
        else
            out.push_back((BYTE)c);
    }
    return out;
}

KvBytes kvwp5_attr(int number, bool on) {
    BYTE code = on ? 0xC3 : 0xC4;
    return {code, (BYTE)number, code};
}

// The bytes carry the character number before the set, the reverse of the parameter order.
KvBytes kvwp5_ext(int set, int number) {
    return {0xC0, (BYTE)number, (BYTE)set, 0xC0};
}

KvBytes kvwp5_tab(int flags) {
    return {0xC1, (BYTE)flags, 0, 0, 0, 0, 0, 0, 0xC1};
}

KvBytes kvwp5_indent() {
    return {0xC2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC2};
}

// The length word counts what follows it: the data and the four closing bytes (length again,
// subcode, code). Two bytes of data give 6, and 10 bytes in all. The tail mirrors the head, so
// both length words must agree. They hold 16 bits, which limits the data to 65531 bytes.
KvBytes kvwp5_var(int code, int sub, const KvBytes& data) {
    KvBytes out = {(BYTE)code, (BYTE)sub};
    unsigned len = (unsigned)data.size() + 4;
    add16(out, len);
    add(out, data);
    add16(out, len);
    out.push_back((BYTE)sub);
    out.push_back((BYTE)code);
    return out;
}

// Here right is a position from the left edge of the page, not a margin's width: kvwp5_body turns
// a margin of 1440 into 12240 - 1440 = 10800 twips, stored as 9000.
KvBytes kvwp5_margins(int left, int right) {
    KvBytes d;
    add16(d, 1200);
    add16(d, 9000);
    add16(d, wpu(left));
    add16(d, wpu(right));
    return kvwp5_var(0xD0, 1, d);
}

KvBytes kvwp5_tabset(const std::vector<int>& stops, int margin_left) {
    KvBytes d(100, 0);
    // The table has 40 places whatever the number of stops: unused ones hold 0xFFFF and stops past
    // the fortieth are left out. Stops come relative to the left margin and are stored with it
    // added, so 720 with a margin of 1440 becomes 2160 twips, or 1800 units.
    for (int i = 0; i < 40; ++i)
        add16(d, i < (int)stops.size() ? wpu(stops[i] + margin_left) : 0xFFFF);
    for (int i = 0; i < 20; ++i) d.push_back(0);
    return kvwp5_var(0xD0, 4, d);
}

KvBytes kvwp5_justify(int mode) {
    return kvwp5_var(0xD0, 6, {0, (BYTE)mode});
}

KvBytes kvwp5_font(int half_points, int number, int attrs) {
    KvBytes d(25, 0);
    // The size is in 3600ths of an inch, 25 to a half point: 24 half points (12 points) give 600,
    // stored as 0x58, 0x02.
    unsigned size = (unsigned)half_points * 25;
    d[1] = (BYTE)size;
    d[2] = (BYTE)(size >> 8);
    d[22] = (BYTE)number;
    d[24] = (BYTE)attrs;
    return kvwp5_var(0xD1, 1, d);
}

// The body is already encoded and lies inside this function's data, so its size counts towards the
// 16-bit length.
KvBytes kvwp5_footnote(const KvBytes& body) {
    KvBytes d = {0, 1, 0};
    add(d, body);
    return kvwp5_var(0xD9, 2, d);
}

KvBytes kvwp5_table_def(const std::vector<int>& widths) {
    KvBytes d = {0, 0};
    add16(d, (unsigned)widths.size());
    d.resize(d.size() + 8, 0);
    add16(d, 100);
    add16(d, 100);
    add16(d, 0);
    // Three arrays follow, each with an entry per column: widths, words of 0 and bytes of 0. With
    // the 18 bytes ahead of them, three columns make 33 bytes of data.
    for (int w : widths) add16(d, wpu(w));
    for (size_t i = 0; i < widths.size(); ++i) add16(d, 0);
    for (size_t i = 0; i < widths.size(); ++i) d.push_back(0);
    return kvwp5_var(0xD2, 11, d);
}

KvBytes kvwp5_cell(int column) {
    return kvwp5_var(0xDC, 0, {0, (BYTE)column, 1, 1, 0, 0, 0});
}

KvBytes kvwp5_row() {
    // A single line round every cell: one group of up to 127 cells.
    return kvwp5_var(0xDC, 1, {0, 0, 0, 0xFF, 0x49, 0x02, 0});
}

KvBytes kvwp5_table_end() {
    return kvwp5_var(0xDC, 2, {0});
}

KvBytes kvwp5_box(const KvWp5Box& b) {
    KvBytes d(14, 0);
    d.push_back((BYTE)b.content);
    // The name field is always 21 bytes, filled up with zeros; a longer name is cut, and one of 21
    // characters has no closing zero.
    for (size_t i = 0; i < 21; ++i) d.push_back(i < b.name.size() ? (BYTE)b.name[i] : 0);
    for (int v : {b.x, b.y, b.width, b.height}) add16(d, wpu(v));
    d.push_back((BYTE)b.hscale);
    d.push_back((BYTE)b.vscale);
    add16(d, (unsigned)b.graphic);
    return kvwp5_var(0xDA, b.sub, d);
}

KvBytes kvwp5_box_options(int sub, unsigned borders) {
    KvBytes d(64, 0);
    add16(d, borders);
    return kvwp5_var(0xD2, sub, d);
}

KvBytes kvwp5_line(bool vertical, int x, int y, int length, int thickness, int shading) {
    KvBytes d = {(BYTE)(vertical ? 1 : 0)};
    for (int v : {x, y, length, thickness}) add16(d, wpu(v));
    d.push_back((BYTE)shading);
    return kvwp5_var(0xDA, 5, d);
}

KvBytes kvwp5_columns_def(int count, bool parallel, const std::vector<std::pair<int, int>>& cols) {
    // 97 bytes of data come before the new definition: the old one.
    KvBytes d(97, 0);
    // The count takes the low five bits, and 0x40 is set for columns that are not parallel: two
    // such columns give 0x42, two parallel ones 0x02.
    d.push_back((BYTE)((count & 0x1F) | (parallel ? 0 : 0x40)));
    for (const auto& c : cols) {
        // These pairs are written as given, without the conversion from twips that margins and tab
        // stops get.
        add16(d, (unsigned)c.first);
        add16(d, (unsigned)c.second);
    }
    return kvwp5_var(0xD2, 1, d);
}

KvBytes kvwp5_columns_on() {
    return {0x87};
}

KvBytes kvwp5_columns_off() {
    return {0x88};
}

KvRec kvwp5_file(const KvWp5Prefix& p, const KvBytes& body) {
    // Packets, in the order they follow the index block.
    KvBytes summary;
    // Each string ends in a zero byte, so an empty one still keeps its place and the later ones
    // their order.
    for (const std::string& f : p.summary) {
        summary.insert(summary.end(), f.begin(), f.end());
        summary.push_back(0);
    }
    KvBytes pool, descriptors;
    for (size_t i = 0; i < p.fonts.size(); ++i) {
        KvBytes d(86, 0);
        d[0] = (BYTE)i;
        unsigned size5 = (unsigned)p.first_size * 5;
        d[8] = (BYTE)size5;
        d[9] = (BYTE)(size5 >> 8);
        // Read before the name joins the pool, so this is where the name starts: "Arial" and then
        // "Symbol" get 0 and 6, the closing zero included.
        d[18] = (BYTE)pool.size();
        d[19] = (BYTE)(pool.size() >> 8);
        add(descriptors, d);
        pool.insert(pool.end(), p.fonts[i].begin(), p.fonts[i].end());
        pool.push_back(0);
    }
    KvBytes graphics, box_names;
    add16(graphics, (unsigned)p.graphics.size());
    for (const KvBytes& g : p.graphics) {
        // A 32-bit size, low word first. All the sizes come before the first graphic's bytes.
        add16(graphics, (unsigned)g.size());
        add16(graphics, (unsigned)(g.size() >> 16));
    }
    for (const KvBytes& g : p.graphics) add(graphics, g);
    add16(box_names, 0);
    add16(box_names, 0);
    add16(box_names, (unsigned)p.box_names.size());
    for (const auto& n : p.box_names) {
        add16(box_names, (unsigned)n.first.size());
        box_names.insert(box_names.end(), n.first.begin(), n.first.end());
        add16(box_names, (unsigned)n.second.size());
        add16(box_names, (unsigned)(n.second.size() >> 16));
        add(box_names, n.second);
    }
    struct Packet {
        unsigned type;
        const KvBytes* data;
        const char* mark;
    };
    std::vector<Packet> packets;
    if (!p.summary.empty()) packets.push_back({1, &summary, "summary"});
    // Descriptors and pool can be left out separately; the one that stays is written unchanged, so
    // descriptors may hold offsets into a pool the file lacks.
    if (!p.fonts.empty() && !p.no_descriptors) packets.push_back({15, &descriptors, "descriptors"});
    if (!p.fonts.empty() && !p.no_pool) packets.push_back({7, &pool, "pool"});
    if (!p.initial.empty()) packets.push_back({3, &p.initial, "initial"});
    if (!p.graphics.empty()) packets.push_back({8, &graphics, "graphics"});
    if (!p.box_names.empty()) packets.push_back({21, &box_names, "box_names"});
    size_t blocks = packets.size() > 4 ? 2 : 1;
    // The header is 16 bytes and an index block 50: 10 of its own and four entries of 10. The
    // first packet therefore lies at 66, or at 116 with two blocks. A file without packets still
    // gets one block of empty entries.
    size_t offset = 16 + 50 * blocks;
    KvRec r;
    r.hex("FF 57 50 43").mark("doc_offset").le32(0).hex("01 0A 00 01").mark("encryption");
    // Only this word changes for an encrypted file; the body is written as given.
    r.le16(p.encrypted ? 0x1234 : 0).le16(0);
    for (size_t b = 0; b < blocks; ++b) {
        if (b == 0) r.mark("index");
        r.le16(0xFFFB).le16(5).le16(50);
        if (b == 0) r.mark("next_block");
        r.le32(b + 1 < blocks ? (DWORD)(16 + 50 * (b + 1)) : 0);
        for (size_t i = 4 * b; i < 4 * b + 4; ++i) {
            if (i < packets.size()) {
                r.le16(packets[i].type);
                if (packets[i].type == 15) r.mark("descriptors_len");
                // The graphics entry's length is 2; its offset names the count word.
                DWORD len = packets[i].type == 8 ? 2 : (DWORD)packets[i].data->size();
                r.le32(len).le32((DWORD)offset);
                // The offset moves on by the full size, also for graphics, whose entry states 2;
                // otherwise the box names after them would be misplaced.
                offset += packets[i].data->size();
            } else {
                r.le16(0).le32(0).le32(0);
            }
        }
    }
    // Packets must be written in index order and without padding, since the offsets above were
    // summed that way.
    for (const Packet& k : packets) {
        r.mark(k.mark);
        // Comparing addresses picks out the two packets that are split, so that a mark can fall
        // just past the graphics count, or on the box name count behind its two zero words.
        if (k.data == &graphics) {
            r.bytes(KvBytes(graphics.begin(), graphics.begin() + 2)).mark("graphic_sizes");
            r.bytes(KvBytes(graphics.begin() + 2, graphics.end()));
        } else if (k.data == &box_names) {
            r.bytes(KvBytes(box_names.begin(), box_names.begin() + 4)).mark("box_name_count");
            r.bytes(KvBytes(box_names.begin() + 4, box_names.end()));
        } else {
            r.bytes(*k.data);
        }
    }
    // The size before the body is added is the body's position, so this must stay ahead of the
    // next line.
    r.put_le32(r.at("doc_offset"), (DWORD)r.size());
    r.mark("body").bytes(body);
    return r;
}

KvBytes kvwp5_body(const KvTextDoc& d) {
    KvBytes b;
    // Size and font last set, kept across paragraphs so that a font code appears only on a change.
    // A first run of size 24 in font 0 gets none.
    int size = 24;
    int font = 0;
    if (d.margin_left != 1440 || d.margin_right != 1440)
        add(b, kvwp5_margins(d.margin_left, 12240 - d.margin_right));
    for (const KvPara& p : d.paras) {
        if (!p.cells.empty()) {
            add(b, kvwp5_table_def(p.widths));
            for (size_t r = 0; r < p.cells.size(); ++r) {
                add(b, kvwp5_row());
                for (size_t c = 0; c < p.cells[r].size(); ++c) {
                    add(b, kvwp5_cell((int)c));
                    add(b, kvwp5_text(p.cells[r][c]));
                }
            }
            add(b, kvwp5_table_end());
            // A table takes none of the paragraph steps below, not even the closing line end.
            continue;
        }
        if (!p.tabs.empty()) add(b, kvwp5_tabset(p.tabs, d.margin_left));
        if (p.align) add(b, kvwp5_justify(p.align == 1 ? 2 : p.align == 2 ? 3 : 1));
        // Whole steps of 720 twips only: 1440 gives two indents, 700 none.
        for (int i = 0; i < p.indent / 720; ++i) add(b, kvwp5_indent());
        for (const KvRun& r : p.runs) {
            if ((r.size && r.size != size) || r.font != font) {
                // A run of size 0 keeps the current size, so a change of font alone repeats it in
                // the new code.
                size = r.size ? r.size : size;
                font = r.font;
                add(b, kvwp5_font(size, font));
            }
            static const struct {
                unsigned bit;
                int number;
            } k_attrs[] = {{KVA_BOLD, 12}, {KVA_ITALIC, 8}, {KVA_UNDERLINE, 14}};
            // Attributes are opened and closed around each run, so none carries over into the next
            // run, the footnote or the next paragraph.
            for (const auto& a : k_attrs)
                if (r.attrs & a.bit) add(b, kvwp5_attr(a.number, true));
            add(b, kvwp5_text(r.text));
            for (const auto& a : k_attrs)
                if (r.attrs & a.bit) add(b, kvwp5_attr(a.number, false));
        }
        if (!p.footnote.empty()) add(b, kvwp5_footnote(kvwp5_text(p.footnote)));
        b.push_back(0x0A);
        // Justification lasts until changed, so it goes back to 0 after the line end; the next
        // paragraph emits a code only if it has an alignment of its own.
        if (p.align) add(b, kvwp5_justify(0));
    }
    return b;
}

KvRec kvwp5_document(const KvTextDoc& d) {
    KvWp5Prefix p;
    p.fonts = d.fonts;
    if (!d.title.empty() || !d.author.empty())
        p.summary = {"", d.title, d.subject, d.author, "", d.comments, "", d.keywords};
    return kvwp5_file(p, kvwp5_body(d));
}
