// The Word for DOS and Write writer of the test kit.
#include "kvmswwriter.h"
#include "kvwmf.h"

namespace {

// Stores the low 16 bits of v, low byte first. The buffer grows with zeros when the word lies past
// its end, so a call with at equal to the size appends.
void put16(std::vector<BYTE>& b, size_t at, unsigned v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = (BYTE)v;
    b[at + 1] = (BYTE)(v >> 8);
}

// One run of a property page: its end and its block.
struct PageRun {
    // The file offset just past the run. It counts the 128-byte header, so the first run of 10
    // characters ends at 138.
    DWORD lim;
    std::vector<BYTE> block;
};

// Property pages from runs: entries from byte 4, the blocks packed down from the page's end.
std::vector<BYTE> pages_of(const std::vector<PageRun>& runs, DWORD first) {
    std::vector<BYTE> out;
    size_t i = 0;
    while (i < runs.size()) {
        std::vector<BYTE> page(128, 0);
        kvrec_store(page.data(), first, 4, false);
        // top is the lowest byte taken by blocks so far. Byte 127 is kept for the number of
        // entries, so the first block ends at byte 126.
        size_t top = 127, n = 0;
        while (i < runs.size() && n < 20) {
            const PageRun& r = runs[i];
            // A block takes one byte more than its contents, for the count in front of it. A run
            // without properties takes no room beyond its entry.
            size_t need = r.block.empty() ? 0 : r.block.size() + 1;
            // The entries grow up and the blocks grow down, and the page is full when they would
            // meet. With 4-byte character blocks a run costs 6 + 5 bytes, so 11 runs fit: the
            // twelfth would need 4 + 72 + 5 = 81, and top is down to 72.
            if (4 + 6 * (n + 1) + need > top) break;
            kvrec_store(page.data() + 4 + 6 * n, r.lim, 4, false);
            unsigned prop = 0xFFFF;
            if (need) {
                top -= need;
                page[top] = (BYTE)r.block.size();
                for (size_t k = 0; k < r.block.size(); ++k) page[top + 1 + k] = r.block[k];
                // The block's place is counted from byte 4, where the entries begin. The first
                // 4-byte block starts at 122 and is entered as 118. 0xFFFF stays for a run without
                // a block.
                prop = (unsigned)(top - 4);
            }
            kvrec_store(page.data() + 8 + 6 * n, prop, 2, false);
            // The next page must open with the offset at which this run ended, so that the pages
            // cover the text without a gap.
            first = r.lim;
            ++n, ++i;
        }
        page[127] = (BYTE)n;
        out.insert(out.end(), page.begin(), page.end());
    }
    // With no runs there is still one page, with a count of 0, so the page numbers worked out in
    // kvmsw_file give the table a page of its own.
    if (out.empty()) {
        std::vector<BYTE> page(128, 0);
        kvrec_store(page.data(), first, 4, false);
        out = page;
    }
    return out;
}

} // namespace

// The head and the data become the text of a single run, so kvmsw_file lays a picture down like
// any other paragraph and its offsets need no special case. No line end is added.
KvMswPara kvmsw_write_picture(int kind, int width, int height, int scale_x, int scale_y,
                              const std::vector<BYTE>& data) {
    std::vector<BYTE> head(40, 0);
    put16(head, 0, (unsigned)kind);
    put16(head, 6, kind == 228 ? 1 : 0);
    put16(head, 10, (unsigned)width);
    put16(head, 12, (unsigned)height);
    if (kind == 228) kvrec_store(head.data() + 16, (DWORD)data.size(), 4, false);
    put16(head, 30, 40);
    kvrec_store(head.data() + 32, (DWORD)data.size(), 4, false);
    put16(head, 36, (unsigned)scale_x);
    put16(head, 38, (unsigned)scale_y);
    // Built from a byte range and not from a C string, since the head holds zero bytes that must
    // be kept.
    std::string text(head.begin(), head.end());
    text.append(data.begin(), data.end());
    std::vector<BYTE> pap = kvmsw_pap(0, 0);
    if (pap.size() < 17) pap.resize(17, 0);
    pap[16] |= 0x10;
    return {{{text, kvmsw_chp(0, 24, 0)}}, pap};
}

std::vector<BYTE> kvmsw_chp(unsigned attrs, int height, int font, bool hidden) {
    // The font number sits above the two attribute bits, which leaves it six bits, 0 to 63. Bold
    // in font 3 gives 1 | 12 = 13.
    BYTE b1 = (BYTE)((attrs & KVA_BOLD ? 1 : 0) | (attrs & KVA_ITALIC ? 2 : 0) | (font << 2));
    BYTE b3 = (BYTE)((attrs & KVA_UNDERLINE ? 1 : 0) | (hidden ? 0x80 : 0));
    return {0, b1, (BYTE)height, b3};
}

std::vector<BYTE> kvmsw_pap(int align, int left, const std::vector<int>& tabs) {
    std::vector<BYTE> b(22, 0);
    b[1] = (BYTE)align;
    put16(b, 6, (unsigned)left);
    put16(b, 10, 240);
    for (size_t i = 0; i < tabs.size(); ++i) {
        // The tab stops start behind the fixed 22 bytes and take 4 bytes each. Storing the zero
        // word matters because it grows the block to the full entry: two stops make 30 bytes.
        put16(b, 22 + 4 * i, (unsigned)tabs[i]);
        put16(b, 24 + 4 * i, 0);
    }
    return b;
}

std::vector<BYTE> kvmsw_cell_pap(int position, int width, bool ends_cell) {
    std::vector<BYTE> b = kvmsw_pap(0, 0);
    // At 102 bytes and its count byte, a cell's block leaves no room in a 128-byte page for a
    // second one, so a table takes a property page for each cell.
    b.resize(102, 0);
    b[1] = ends_cell ? 0x80 : 0;
    b[2] = 0x80;
    b[16] = 32;
    b[17] = 0x0F; // a line on every side
    put16(b, 94, (unsigned)width);
    put16(b, 96, (unsigned)position);
    put16(b, 98, 216);
    return b;
}

// The text is gathered first, because the run ends, the page numbers and the header's fields all
// follow from its length. The record is put together last, in the same order as the page numbers
// were given out.
KvRec kvmsw_file(const KvMswFile& f) {
    std::vector<BYTE> text;
    std::vector<PageRun> chp, pap;
    for (const KvMswPara& p : f.paras) {
        for (const KvMswRun& r : p.runs) {
            text.insert(text.end(), r.text.begin(), r.text.end());
            chp.push_back({(DWORD)(128 + text.size()), r.chp});
        }
        pap.push_back({(DWORD)(128 + text.size()), p.pap});
    }
    DWORD eot = (DWORD)(128 + text.size());
    std::vector<BYTE> chp_pages = pages_of(chp, 128), pap_pages = pages_of(pap, 128);
    // Rounds up to the page after the text. An eot of 300 gives page 3, offset 384, which is where
    // the align(128) behind the text below has to end.
    unsigned pn_char = (eot + 127) / 128;
    unsigned pn_para = pn_char + (unsigned)chp_pages.size() / 128;
    unsigned pn_after = pn_para + (unsigned)pap_pages.size() / 128;
    // Sections: a page of section properties (a length byte and that many bytes, one block for
    // every section) and the section table's page: a count and a word, then entries {end as a
    // text position, a word, the properties' file offset}.
    std::vector<BYTE> sep, setb;
    unsigned pn_sep = pn_after, pn_setb = pn_after, pn_pgtb = pn_after;
    if (!f.sections.empty()) {
        sep.assign(128, 0);
        sep[0] = 8;
        setb.assign(128, 0);
        std::vector<DWORD> ends;
        size_t para = 0;
        DWORD at = 0;
        for (size_t n : f.sections) {
            for (size_t i = 0; i < n && para < f.paras.size(); ++i, ++para)
                for (const KvMswRun& r : f.paras[para].runs) at += (DWORD)r.text.size();
            // Section ends count from the start of the text, unlike the run ends above, which are
            // file offsets.
            ends.push_back(at);
        }
        // The last section is not in f.sections, so a list of one number makes two sections.
        ends.push_back((DWORD)text.size());
        put16(setb, 0, (unsigned)ends.size());
        put16(setb, 2, (unsigned)ends.size());
        for (size_t i = 0; i < ends.size() && 4 + 10 * i + 10 <= 128; ++i) {
            size_t e = 4 + 10 * i;
            put16(setb, e, ends[i] & 0xFFFF);
            put16(setb, e + 2, ends[i] >> 16);
            // The entries share one block of section properties, at the start of page pn_after.
            // This relies on pn_after not being moved on until the table is filled.
            put16(setb, e + 6, (pn_after * 128) & 0xFFFF);
            put16(setb, e + 8, (pn_after * 128) >> 16);
        }
        pn_sep = pn_after;
        pn_setb = pn_after + 1;
        pn_pgtb = pn_after + 2;
        pn_after += 2;
    }
    // The last pages: the summary (Word) or the font table (Write).
    std::vector<BYTE> last(128, 0);
    if (f.variant == KVMSW_WRITE) {
        last.clear();
        put16(last, 0, (unsigned)f.fonts.size());
        for (const std::string& n : f.fonts) {
            size_t at = last.size();
            // The length covers the family byte, the name and its closing zero, but not the length
            // word itself: a name of 4 letters gives 6 and takes 8 bytes.
            put16(last, at, (unsigned)(n.size() + 2));
            last.push_back(2); // roman
            last.insert(last.end(), n.begin(), n.end());
            last.push_back(0);
        }
        last.resize((last.size() + 127) / 128 * 128, 0);
    } else {
        static const int k_words[4] = {0, 2, 6, 8};
        size_t at = 10;
        for (size_t i = 0; i < f.summary.size() && i < 4; ++i) {
            // A string that is empty or does not fit is skipped and its word stays 0. A shorter
            // one after it may still be placed.
            if (f.summary[i].empty() || at + f.summary[i].size() + 1 > 128) continue;
            last[k_words[i]] = (BYTE)at;
            for (char c : f.summary[i]) last[at++] = (BYTE)c;
            last[at++] = 0;
        }
    }
    KvRec r;
    r.hex("31 BE 00 00 00 AB 00 00 00 00 00 00 00 00").mark("eot").le32(eot);
    r.le16(pn_para).le16(pn_sep).le16(pn_sep).le16(pn_setb).le16(pn_pgtb).le16(pn_after);
    r.mark("sheet_name");
    // Cut to 63 characters so that the 64-byte field keeps at least one zero behind the name.
    std::string name = f.sheet.substr(0, 63);
    r.text(name).pad(64 - name.size());
    r.pad_to(96).le16(f.variant == KVMSW_WRITE ? pn_after + (unsigned)last.size() / 128 : 0);
    // Word 4 and Write both have 0 here. The word at 96 tells them apart: it is 0 for Word, and
    // the page after the font table for Write.
    r.pad_to(116).u8(f.variant == KVMSW_WRITE   ? 0
                     : f.variant == KVMSW_WORD6 ? 8
                     : f.variant == KVMSW_WORD5 ? 3
                                                : 0);
    r.pad_to(128).mark("text").bytes(text).align(128);
    r.mark("chp_pages").bytes(chp_pages).mark("pap_pages").bytes(pap_pages);
    if (!sep.empty()) {
        // The page is written in two pieces only so that the mark can stand at the first entry,
        // behind the count and its word.
        r.mark("sep").bytes(sep).mark("setb").bytes(KvBytes(setb.begin(), setb.begin() + 4));
        r.mark("setb_entry").bytes(KvBytes(setb.begin() + 4, setb.end()));
    }
    r.mark(f.variant == KVMSW_WRITE ? "fonts" : "summary").bytes(last).mark("end");
    return r;
}

KvMswFile kvmsw_document(const KvTextDoc& d, int variant) {
    KvMswFile f;
    f.variant = variant;
    f.fonts = d.fonts;
    f.summary = {d.title, d.author, d.keywords, d.comments};
    static const int k_align[4] = {0, 1, 2, 3};
    for (const KvPara& p : d.paras) {
        // A paragraph with cells is written as its cells, row by row, and its own runs are not
        // used.
        if (!p.cells.empty()) {
            for (const auto& row : p.cells)
                for (size_t c = 0; c < row.size(); ++c) {
                    int w = c < p.widths.size() ? p.widths[c] : 1440;
                    f.paras.push_back({{{row[c] + "\r\n", kvmsw_chp(0, 24, 0)}},
                                       kvmsw_cell_pap((int)c, w, true)});
                }
            continue;
        }
        KvMswPara out;
        for (const KvRun& r : p.runs)
            out.runs.push_back({r.text, kvmsw_chp(r.attrs, r.size ? r.size : 24, r.font)});
        // A paragraph without runs gets an empty one, because the line end below is added to the
        // last run.
        if (out.runs.empty()) out.runs.push_back({"", kvmsw_chp(0, 24, 0)});
        out.runs.back().text += "\r\n";
        out.pap = kvmsw_pap(k_align[p.align & 3], p.indent, p.tabs);
        f.paras.push_back(out);
    }
    return f;
}

KvRec kvmsw_style_sheet(int height, int font) {
    KvMswFile f;
    f.variant = KVMSW_WORD5;
    std::string entry(32, ' ');
    entry[0] = 30;
    // The style is a paragraph whose text is the 32-byte entry, with no line end, and whose run
    // carries the style's character block. The empty paragraph block is written as a run without
    // properties.
    f.paras.push_back({{{entry, kvmsw_chp(0, height, font)}}, {}});
    f.paras[0].pap = {};
    return kvmsw_file(f);
}

KvMswFile kvmsw_write_pictures() {
    KvMswFile f;
    f.variant = KVMSW_WRITE;
    f.paras.push_back({{{"Before\r\n", kvmsw_chp(0, 24, 0)}}, kvmsw_pap(0, 0)});
    // A red square metafile of 1,440 twips shown at half its width and full height.
    KvWmf red;
    red.rec(0x020C, {100, 100}); // SetWindowExt(100, 100)
    // Metafile records hold their parameters last one first, so the rectangle is given as bottom,
    // right, top, left.
    red.brush(0, 0x0000FF).select(0).rec(0x041B, {100, 100, 0, 0}); // Rectangle(0, 0, 100, 100)
    // A horizontal scale of 500 per mille makes the 1440 twips 720 wide; 1000 leaves the height
    // alone.
    f.paras.push_back(kvmsw_write_picture(136, 1440, 1440, 500, 1000, red.bytes()));
    f.paras.push_back(kvmsw_write_picture(228, 720, 360, 1000, 1000, std::vector<BYTE>(64, 0x4F)));
    f.paras.push_back(kvmsw_write_picture(99, 720, 360, 1000, 1000, {1, 2, 3}));
    f.paras.push_back({{{"After\r\n", kvmsw_chp(0, 24, 0)}}, kvmsw_pap(0, 0)});
    return f;
}
