// The Word for Windows 1/2 and Macintosh Word writer: the file laid out from a description, field
// by field, as kvwordwriter.h tells.
#include "kvwordwriter.h"
#include <algorithm>
#include <stdexcept>

// Lays a Word file out from front to back and fills in the information block last, when the
// offsets it holds are known. kvword_document() turns the test kit's document into a KvWordDoc,
// and kvword_file() writes that: it joins the runs into one text, keeps their properties as spans
// of character positions, and maps these to file positions through the piece layout. The family
// sets the byte order and the choice of tables and fields. Sprm bytes are copied as they are, so
// they must be built for the same family as the document.
bool kvword_mac(KvWordFamily f) {
    return f == KVWORD_MAC4 || f == KVWORD_MAC5;
}

KvBytes kvword_sprm_b(BYTE code, BYTE v) {
    return {code, v};
}

// The operand follows the family's byte order: 720 (0x02D0) is stored as 02 D0 for the Macintosh
// and as D0 02 for Windows.
KvBytes kvword_sprm_w(KvWordFamily f, BYTE code, WORD v) {
    if (kvword_mac(f)) return {code, (BYTE)(v >> 8), (BYTE)v};
    return {code, (BYTE)v, (BYTE)(v >> 8)};
}

KvBytes kvword_cat(std::initializer_list<KvBytes> parts) {
    return kvrec_join(parts);
}

namespace {

// Fields in a family's byte order.
struct Out {
    KvRec r;
    bool big;
    // Where the document starts in the output: 128 behind a Macintosh file header, otherwise 0.
    // Positions from pos() and offsets given to p16() and p32() count from here, so they stay the
    // same with or without that header.
    size_t base;
    Out& w16(unsigned v) {
        big ? r.be16(v) : r.le16(v);
        return *this;
    }
    Out& w32(DWORD v) {
        big ? r.be32(v) : r.le32(v);
        return *this;
    }
    void p16(size_t at, unsigned v) { big ? r.put_be16(base + at, v) : r.put_le16(base + at, v); }
    void p32(size_t at, DWORD v) { big ? r.put_be32(base + at, v) : r.put_le32(base + at, v); }
    DWORD pos() const { return (DWORD)(r.size() - base); }
    // Up to the next 512-byte page of the document.
    void page() {
        // Rounding is done on the relative position because page numbers count from the document's
        // start. A position of 700 moves to 1024, while 1024 stays.
        size_t rel = r.size() - base;
        r.pad_to(base + (rel + 511) / 512 * 512);
    }
};

KvBytes field16(bool big, WORD v) {
    return big ? KvBytes{(BYTE)(v >> 8), (BYTE)v} : KvBytes{(BYTE)v, (BYTE)(v >> 8)};
}

struct Span {
    // The span covers fc up to, but not including, end. Pages store starts only, so spans must
    // follow each other without gaps.
    DWORD fc, end;
    KvBytes rec; // the record after its count byte; empty: default properties
};

// Property pages for spans: each page holds up to per runs, its boundaries, its offset bytes and
// the records (at even offsets, each record once per page); the page numbers and the first
// position of each page go to the run table.
void pages(Out& o, const std::vector<Span>& spans, int per, std::vector<DWORD>& firsts,
           std::vector<WORD>& pns, DWORD end) {
    size_t k = 0;
    // 101 runs need 102 boundaries of 4 bytes and 101 offset bytes, 509 in all, which still leaves
    // the last byte free for the count. One more run would take 514.
    per = std::max(1, std::min(per, 101));
    while (k < spans.size()) {
        size_t n = std::min(spans.size() - k, (size_t)per);
        // Records fill the page from its end down; give up runs that no longer fit.
        BYTE page[512] = {};
        int top = 511;
        std::vector<BYTE> offs;
        size_t used = 0;
        for (size_t i = 0; i < n; ++i) {
            const KvBytes& rec = spans[k + i].rec;
            // The boundaries and offset bytes with this run must stay below the records.
            int head = (int)(4 * (used + 2) + used + 1);
            if (rec.empty()) {
                if (head > top) break;
                // A zero offset byte stands for default properties; no record can lie there, as
                // the boundaries occupy the start of the page.
                offs.push_back(0);
                ++used;
                continue;
            }
            int need = (int)rec.size() + 1;
            // Records start at even offsets so that half the offset fits in one byte. A first
            // record of 5 bytes needs 6 with its count, so it goes to 504 and its offset byte is
            // 252.
            int at = (top - need) & ~1;
            if (at < head) break;
            page[at] = (BYTE)rec.size();
            std::copy(rec.begin(), rec.end(), page + at + 1);
            top = at;
            offs.push_back((BYTE)(at / 2));
            ++used;
        }
        // Without this, a record too large even for an empty page would leave k where it is and
        // the loop would never end.
        if (!used) throw std::runtime_error("a record does not fit a page");
        for (size_t i = 0; i < used; ++i) kvrec_store(page + 4 * i, spans[k + i].fc, 4, o.big);
        // The closing boundary is the start of the next page's first run, or the end of the text
        // on the last page, so the pages join up.
        DWORD last = k + used < spans.size() ? spans[k + used].fc : end;
        kvrec_store(page + 4 * used, last, 4, o.big);
        for (size_t i = 0; i < used; ++i) page[4 * (used + 1) + i] = offs[i];
        page[511] = (BYTE)used;
        firsts.push_back(spans[k].fc);
        // The division is exact only because the caller aligns the output before the first page
        // and each page adds 512 bytes.
        pns.push_back((WORD)(o.pos() / 512));
        o.r.bytes(KvBytes(page, page + 512));
        k += used;
    }
}

// One more position than page numbers is written, so a table for n pages takes 6n + 4 bytes: 10
// for a single page.
void run_table(Out& o, const std::vector<DWORD>& firsts, const std::vector<WORD>& pns, DWORD end) {
    for (DWORD f : firsts) o.w32(f);
    o.w32(end);
    for (WORD p : pns) o.w16(p);
}

// Counted table of {byte length, bytes}.
void counted(Out& o, const std::vector<KvBytes>& entries) {
    // The size word counts itself and each entry's length byte. An entry of 3 bytes and an empty
    // one give 2 + 4 + 1 = 7.
    WORD size = 2;
    for (const KvBytes& e : entries) size = (WORD)(size + 1 + e.size());
    o.w16(size);
    for (const KvBytes& e : entries) o.r.u8((unsigned)e.size()).bytes(e);
}

} // namespace

KvBytes kvword_chp(KvWordFamily f, BYTE toggles, WORD font, BYTE size) {
    KvBytes b = {toggles};
    KvBytes w = field16(kvword_mac(f), font);
    b.insert(b.end(), w.begin(), w.end());
    b.push_back(size);
    return b;
}

// Stops without a kind get 0. Two stops make a body of 8 bytes: two leading bytes, two positions
// of 2 and two kinds. The length is a single byte, so 84 stops (254 bytes) are the most it can
// express.
KvBytes kvword_tabs(KvWordFamily f, const std::vector<SHORT>& pos, const std::vector<BYTE>& kind) {
    KvBytes body = {0, (BYTE)pos.size()};
    for (SHORT p : pos) {
        KvBytes w = field16(kvword_mac(f), (WORD)p);
        body.insert(body.end(), w.begin(), w.end());
    }
    for (size_t i = 0; i < pos.size(); ++i) body.push_back(i < kind.size() ? kind[i] : 0);
    KvBytes out = {15, (BYTE)body.size()};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The bounds are the edges of the cells, one more than there are cells, and each cell gets 8 zero
// bytes after them. Three bounds describe two cells in a body of 1 + 6 + 16 = 23 bytes, and this
// length is a word in the family's order.
KvBytes kvword_row(KvWordFamily f, const std::vector<SHORT>& bounds) {
    bool big = kvword_mac(f);
    KvBytes body = {(BYTE)(bounds.empty() ? 0 : bounds.size() - 1)};
    for (SHORT b : bounds) {
        KvBytes w = field16(big, (WORD)b);
        body.insert(body.end(), w.begin(), w.end());
    }
    for (size_t i = 1; i < bounds.size(); ++i) body.insert(body.end(), 8, 0);
    KvBytes out = {152};
    KvBytes len = field16(big, (WORD)body.size());
    out.insert(out.end(), len.begin(), len.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

KvRec kvword_file(const KvWordDoc& d) {
    bool mac = kvword_mac(d.family);
    bool win1 = d.family == KVWORD_WIN1, win2 = d.family == KVWORD_WIN2;
    // The text with its spans in character positions.
    std::string text;
    struct CpSpan {
        DWORD cp, end;
        KvBytes rec;
    };
    std::vector<CpSpan> chp, pap;
    for (const KvWordPara& p : d.paras) {
        DWORD start = (DWORD)text.size();
        for (const KvWordRun& r : p.runs) {
            std::string t;
            // Span positions are taken after this expansion, so "ab\r" counts as 4 characters in a
            // Windows family and 3 on the Macintosh. Piece limits are derived from the expanded
            // text too.
            for (char c : r.text) {
                if (c == '\r' && !mac)
                    t += "\r\n";
                else
                    t += c;
            }
            chp.push_back({(DWORD)text.size(), (DWORD)(text.size() + t.size()), r.chp});
            text += t;
        }
        // The record starts with the style code, so it is never empty and each paragraph gets a
        // record of its own, even without sprms.
        KvBytes rec = {p.stc};
        rec.insert(rec.end(), p.sprms.begin(), p.sprms.end());
        pap.push_back({start, (DWORD)text.size(), rec});
    }
    DWORD ccp = (DWORD)text.size();
    int npieces = d.pieces > 0 ? d.pieces : 1;
    // Piece limits in character positions, one more than there are pieces. Ten characters in 3
    // pieces give 0, 3, 6, 10; the wide product keeps long texts from overflowing.
    std::vector<DWORD> pcp;
    for (int i = 0; i <= npieces; ++i)
        pcp.push_back((DWORD)((unsigned long long)ccp * i / npieces));

    Out o{KvRec(), mac, 0};
    if (mac && d.mac_header) {
        o.r.u8(0).u8(4).text("MEMO").pad_to(65).text("WDBNMSWD").pad_to(128);
        o.base = 128;
    }
    // Space is only reserved here. The highest field patched later ends at 0xDA on the Macintosh
    // and 0x124 for Windows, below where the text starts.
    o.r.mark("fib");
    // The text starts at 256 in a Macintosh document, behind the information block.
    o.r.pad_to(o.base + (mac ? 0x100 : 0x180));
    o.r.mark("text");
    DWORD fcMin = o.pos();
    std::vector<DWORD> pfc(npieces);
    if (d.pieces > 0) {
        // Storing the last piece first makes file order differ from reading order. With limits 0,
        // 3, 6, 10 the pieces start at 7, 4 and 0 from fcMin.
        for (int i = npieces - 1; i >= 0; --i) {
            pfc[i] = o.pos();
            o.r.text(text.substr(pcp[i], pcp[i + 1] - pcp[i]));
        }
    } else {
        pfc[0] = fcMin;
        o.r.text(text);
    }
    DWORD fcMac = o.pos();
    // Cuts each span at the piece limits and moves the parts to file positions. With those same
    // pieces, characters 2 to 5 become 9 to 10 and 4 to 6, counted from fcMin. The parts are then
    // sorted, since the pages need rising positions. Empty runs drop out.
    auto to_fc = [&](const std::vector<CpSpan>& in) {
        std::vector<Span> spans;
        for (const CpSpan& s : in)
            for (int p = 0; p < npieces; ++p) {
                DWORD lo = std::max(s.cp, pcp[p]), hi = std::min(s.end, pcp[p + 1]);
                if (lo >= hi) continue;
                spans.push_back({pfc[p] + (lo - pcp[p]), pfc[p] + (hi - pcp[p]), s.rec});
            }
        std::sort(spans.begin(), spans.end(),
                  [](const Span& x, const Span& y) { return x.fc < y.fc; });
        return spans;
    };
    std::vector<Span> chp_fc = to_fc(chp), pap_fc = to_fc(pap);
    std::vector<DWORD> cf, pf;
    std::vector<WORD> cpn, ppn;
    o.page();
    o.r.mark("chp_pages");
    pages(o, chp_fc, d.runs_per_page, cf, cpn, fcMac);
    o.r.mark("pap_pages");
    pages(o, pap_fc, 101, pf, ppn, fcMac);
    DWORD chp_table = o.pos();
    o.r.mark("chp_table");
    run_table(o, cf, cpn, fcMac);
    DWORD pap_table = o.pos();
    o.r.mark("pap_table");
    run_table(o, pf, ppn, fcMac);
    DWORD pap_end = o.pos();

    // Style sheet.
    DWORD stsh = o.pos();
    o.r.mark("stsh");
    int count = 0;
    // A style's slot is its code plus the builtin count, wrapped at 256: with 34 built in, code 0
    // gets slot 34 and code 254 gets slot 32. The tables reach up to the highest slot used.
    for (const KvWordStyle& s : d.styles)
        count = std::max(count, (int)((s.stc + d.builtin) % 256) + 1);
    // Slots no style claims keep empty entries and the base 222. If two styles share a code, the
    // later one replaces the earlier.
    std::vector<KvBytes> names(count), chps(count), paps(count);
    std::vector<BYTE> bases(count, 222);
    for (const KvWordStyle& s : d.styles) {
        int i = (s.stc + d.builtin) % 256;
        names[i] = KvBytes(s.name.begin(), s.name.end());
        chps[i] = s.chp;
        paps[i] = s.pap;
        bases[i] = s.base;
    }
    o.w16(d.builtin);
    counted(o, names);
    counted(o, chps);
    counted(o, paps);
    o.w16((WORD)count);
    o.r.mark("stsh_bases");
    for (int i = 0; i < count; ++i) o.r.u8(0).u8(bases[i]);
    DWORD stsh_size = o.pos() - stsh;

    // Fonts.
    DWORD fonts = o.pos();
    o.r.mark("fonts");
    if (mac) {
        o.w16((WORD)d.fonts.size());
        for (const KvWordFont& f : d.fonts) {
            o.w16(0).w16(f.number);
            o.r.u8((unsigned)f.name.size()).text(f.name);
        }
    } else {
        // Windows entries carry no font number, so a font is known by its place in the table. The
        // length byte counts the skipped bytes as well: "Arial" in Word 2 has length 7 and makes a
        // table of 10 bytes.
        size_t skip = win1 ? 1 : 2;
        WORD total = 2;
        for (const KvWordFont& f : d.fonts) total = (WORD)(total + 1 + skip + f.name.size());
        o.w16(total);
        for (const KvWordFont& f : d.fonts) {
            o.r.u8((unsigned)(f.name.size() + skip)).pad(skip).text(f.name);
        }
    }
    DWORD fonts_size = o.pos() - fonts;

    // An optional table that is not written keeps offset and size 0, and these zeros go into the
    // information block.
    DWORD summary = 0, summary_size = 0;
    if (!d.summary.empty()) {
        summary = o.pos();
        o.r.mark("summary");
        WORD size = 2;
        for (const std::string& s : d.summary) size = (WORD)(size + 1 + s.size());
        o.w16(size);
        for (const std::string& s : d.summary) o.r.u8((unsigned)s.size()).text(s);
        summary_size = o.pos() - summary;
    }

    DWORD sections = 0, sections_size = 0;
    if (win2 && !d.sections.empty()) {
        std::vector<DWORD> at;
        // The sprm groups come before the table because its descriptors hold their offsets. The
        // table itself has a zero, the end of each section and 6 bytes per section, so 14 bytes
        // for one.
        for (const KvWordSection& s : d.sections) {
            at.push_back(o.pos());
            o.r.u8((unsigned)s.sprms.size()).bytes(s.sprms);
        }
        sections = o.pos();
        o.r.mark("sections");
        o.w32(0);
        for (const KvWordSection& s : d.sections) o.w32(s.cp_end);
        for (size_t i = 0; i < d.sections.size(); ++i) o.w16(0).w32(at[i]);
        sections_size = o.pos() - sections;
    }
    DWORD dop = 0;
    if (win2 && d.default_tab) {
        dop = o.pos();
        o.r.mark("dop");
        o.r.pad(10);
        o.w16((WORD)d.default_tab);
        o.r.pad(10);
    }

    DWORD pieces = 0, pieces_size = 0;
    if (d.pieces > 0) {
        pieces = o.pos();
        o.r.mark("pieces");
        // Property groups, each led by a 1, must come before the piece table, which is led by a 2.
        // The table's length is 4(n + 1) bytes of positions plus 8n of descriptors, so 40 for 3
        // pieces.
        for (const KvBytes& g : d.groups) {
            o.r.u8(1);
            o.w16((WORD)g.size());
            o.r.bytes(g);
        }
        o.r.u8(2);
        o.w16((WORD)(12 * npieces + 4));
        o.r.mark("plc");
        for (DWORD cp : pcp) o.w32(cp);
        o.r.mark("pcd");
        for (int i = 0; i < npieces; ++i) {
            o.w16(0).w32(pfc[i]);
            o.w16(i < (int)d.prms.size() ? d.prms[i] : 0);
        }
        pieces_size = o.pos() - pieces;
    }

    // The file information block.
    if (mac) {
        o.p16(0, 0xFE37);
        o.p16(2, d.family == KVWORD_MAC5 ? 0x23 : 0x1C);
        o.p32(0x14, fcMin);
        o.p32(0x1C, fcMac);
        o.p32(0x24, ccp);
        o.p32(0x46, stsh);
        o.p16(0x4A, (WORD)stsh_size);
        o.p32(0x76, chp_table);
        o.p16(0x7A, (WORD)(pap_table - chp_table));
        o.p32(0x7C, pap_table);
        o.p16(0x80, (WORD)(pap_end - pap_table));
        o.p32(0xAC, pieces);
        o.p16(0xB0, (WORD)pieces_size);
        o.p32(0xC2, fonts);
        o.p16(0xC6, (WORD)fonts_size);
        if (d.family == KVWORD_MAC5) {
            o.p32(0xD4, summary);
            o.p16(0xD8, (WORD)summary_size);
        }
    } else {
        o.p16(0, win1 ? 0xA59B : 0xA5DB);
        o.p16(2, win1 ? 0x21 : 0x2D);
        // Only the flag is set; the text is stored unchanged.
        if (d.encrypted) o.p16(0x0A, 0x0100);
        o.p32(0x18, fcMin);
        o.p32(0x1C, fcMac);
        o.p32(0x34, ccp);
        o.p32(0x5E, stsh);
        o.p16(0x62, (WORD)stsh_size);
        o.p32(0xA0, chp_table);
        o.p16(0xA4, (WORD)(pap_table - chp_table));
        o.p32(0xA6, pap_table);
        o.p16(0xAA, (WORD)(pap_end - pap_table));
        o.p32(0xB2, fonts);
        o.p16(0xB6, (WORD)fonts_size);
        if (win1) {
            o.p32(0x10C, summary);
            o.p16(0x110, (WORD)summary_size);
            o.p32(0x112, pieces);
            o.p16(0x116, (WORD)pieces_size);
        } else {
            o.p32(0x7C, sections);
            o.p16(0x80, (WORD)sections_size);
            o.p32(0x112, dop);
            o.p32(0x118, summary);
            o.p16(0x11C, (WORD)summary_size);
            o.p32(0x11E, pieces);
            o.p16(0x122, (WORD)pieces_size);
        }
    }
    return o.r;
}

KvWordDoc kvword_document(const KvTextDoc& t, KvWordFamily f) {
    KvWordDoc d;
    d.family = f;
    d.fonts.clear();
    // Macintosh runs refer to fonts by number, so this start must agree with the 20 in font_code()
    // below.
    WORD number = 20;
    for (const std::string& name : t.fonts) d.fonts.push_back({name, number++});
    // Title, subject, keywords, comments, author in the order the families keep them, after the
    // two strings the Windows families and Mac Word 4 lead with.
    if (f == KVWORD_MAC5)
        d.summary = {t.title, t.subject, t.author, "", t.keywords, ""};
    else
        d.summary = {"", "", t.title, t.subject, t.keywords, t.comments, t.author, ""};
    // The code of a run's font depends on the family: font 0 becomes 3 in Word 1, 0 in Word 2 and
    // 20 on the Macintosh.
    int font_base = f == KVWORD_WIN1 ? 3 : 0;
    auto font_code = [&](int i) { return (WORD)(kvword_mac(f) ? 20 + i : font_base + i); };
    for (const KvPara& p : t.paras) {
        if (!p.cells.empty()) {
            // Widths are summed into edges: 1000 and 2000 give 0, 1000, 3000.
            std::vector<SHORT> bounds = {0};
            for (int w : p.widths) bounds.push_back((SHORT)(bounds.back() + w));
            for (const auto& row : p.cells) {
                // Each cell becomes a paragraph of its own ending in 7, and one more paragraph
                // holding just a 7 closes the row and carries its definition. A row of two cells
                // therefore adds three paragraphs.
                for (const std::string& cell : row)
                    d.paras.push_back({{{cell + "\x07", {}}}, 0, kvword_sprm_b(24, 1)});
                d.paras.push_back({{{"\x07", {}}},
                                   0,
                                   kvword_cat({kvword_sprm_b(24, 1), kvword_sprm_b(25, 1),
                                               kvword_row(f, bounds)})});
            }
            continue;
        }
        KvWordPara q;
        q.sprms = kvword_sprm_b(5, (BYTE)p.align);
        if (p.indent) q.sprms = kvword_cat({q.sprms, kvword_sprm_w(f, 17, (WORD)p.indent)});
        if (!p.tabs.empty()) {
            std::vector<SHORT> pos;
            for (int x : p.tabs) pos.push_back((SHORT)x);
            q.sprms = kvword_cat({q.sprms, kvword_tabs(f, pos, {})});
        }
        for (const KvRun& r : p.runs) {
            BYTE toggles = 0;
            if (r.attrs & KVA_BOLD) toggles |= 0x01;
            if (r.attrs & KVA_ITALIC) toggles |= 0x02;
            KvBytes chp = kvword_chp(f, toggles, font_code(r.font), (BYTE)(r.size ? r.size : 24));
            // Two bytes after the four from kvword_chp(), the second for underline, which has no
            // bit among the toggles set here.
            chp.push_back(0);
            chp.push_back((r.attrs & KVA_UNDERLINE) ? 1 : 0);
            q.runs.push_back({r.text, chp});
        }
        // The paragraph end is a separate run with default properties. It is added as a lone "\r",
        // which kvword_file() widens for the Windows families.
        q.runs.push_back({"\r", {}});
        d.paras.push_back(q);
    }
    return d;
}
