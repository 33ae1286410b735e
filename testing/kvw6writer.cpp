// The Word 6/7 writer: the document stream laid out from a description, field by field, as
// kvw6writer.h tells.
#include "kvw6writer.h"
#include <algorithm>
#include <stdexcept>

// Builds Word 6/7 documents as bytes. kvw6_document turns a text description into runs and
// paragraphs with property bytes, kvw6_stream lays these out as a document stream, and
// kvw6_compound wraps the stream in a compound file; the small builders make the property and
// picture records they use. The stream's header is reserved first and filled last, because it
// holds the offsets and lengths of the tables written after it. Text is tracked by character
// position until the pieces are placed, and only then by file offset.
KvBytes kvw6_sprm_b(BYTE code, BYTE v) {
    return {code, v};
}
// The operand goes low byte first: 720 (0x02D0) is stored as D0 02.
KvBytes kvw6_sprm_w(BYTE code, WORD v) {
    return {code, (BYTE)v, (BYTE)(v >> 8)};
}
KvBytes kvw6_cat(std::initializer_list<KvBytes> parts) {
    return kvrec_join(parts);
}

// This operand has a 16-bit length, stored as the body size plus one. Three columns make a body of
// 1 + 2 + 6 + 30 = 39 bytes and a stored length of 40. Cells beyond the number of right edges are
// ignored.
KvBytes kvw6_row(SHORT left, const std::vector<SHORT>& rights,
                 const std::vector<std::vector<WORD>>& cells) {
    KvRec body;
    body.u8((unsigned)rights.size()).le16((WORD)left);
    for (SHORT r : rights) body.le16((WORD)r);
    for (size_t i = 0; i < rights.size(); ++i) {
        std::vector<WORD> c = i < cells.size() ? cells[i] : std::vector<WORD>{};
        // Each cell takes exactly five words, so a shorter list is filled with zeros and a longer
        // one is cut.
        c.resize(5, 0);
        for (WORD w : c) body.le16(w);
    }
    KvBytes b = body.data();
    KvRec r;
    r.u8(190).le16((WORD)(b.size() + 1)).bytes(b);
    return r.data();
}

// The leading 0 says that no stops are removed; then come the count, the positions and one
// descriptor byte for each. Two stops make a body of 1 + 1 + 4 + 2 = 8 bytes. The length is a
// single byte, so the body must stay within 255.
KvBytes kvw6_tabs(const std::vector<SHORT>& pos, const std::vector<BYTE>& desc) {
    KvRec body;
    body.u8(0).u8((unsigned)pos.size());
    for (SHORT p : pos) body.le16((WORD)p);
    for (size_t i = 0; i < pos.size(); ++i) body.u8(i < desc.size() ? desc[i] : 0);
    KvBytes b = body.data();
    KvRec r;
    r.u8(15).u8((unsigned)b.size()).bytes(b);
    return r.data();
}

// The first field counts the 58-byte header as well as the data. The goal sizes and scales must
// start at byte 28, which the first pad_to ensures.
KvBytes kvw6_picture(WORD mm, SHORT goal_w, SHORT goal_h, SHORT scale_x, SHORT scale_y,
                     const KvBytes& data) {
    KvRec r;
    r.le32((DWORD)(58 + data.size())).le16(58).le16(mm).le16(1000).le16(1000).le16(0);
    r.pad_to(28).le16((WORD)goal_w).le16((WORD)goal_h).le16((WORD)scale_x).le16((WORD)scale_y);
    r.pad_to(58).bytes(data);
    return r.data();
}

// Relies on kvw6_stream writing the pictures back to back right after the 512-byte header; a
// change to that layout must be made here too. Pictures of 100 and 60 bytes start at 512 and 612.
DWORD kvw6_picture_at(const KvW6Doc& d, size_t i) {
    DWORD at = 512;
    for (size_t k = 0; k < i && k < d.pictures.size(); ++k) at += (DWORD)d.pictures[k].size();
    return at;
}

namespace {

// A run of text at its file offset with its property block.
struct Span {
    // end is one past the last byte. An empty block means that the text has no properties of its
    // own.
    DWORD fc, end;
    KvBytes block;
};

// Formatted disk pages for spans (character pages: a length byte and the sprms; paragraph
// pages: a count of words, the style index and the sprms, padded to words); answers the pages'
// first offsets and writes them at page numbers from first_pn.
void w6_pages(KvRec& out, const std::vector<Span>& spans, bool para, std::vector<DWORD>& firsts,
              std::vector<WORD>& pns, DWORD end_fc) {
    size_t i = 0;
    // Each pass fills one page with as many spans as fit: positions and entries grow up from the
    // start while the blocks grow down from the end.
    while (i < spans.size()) {
        BYTE page[512] = {};
        // A paragraph entry is the offset byte and six more bytes, which stay zero; a character
        // entry is the offset byte alone.
        size_t step = para ? 7 : 1;
        size_t top = 511; // blocks are placed downwards from the count byte
        size_t n = 0;
        std::vector<std::pair<DWORD, BYTE>> runs;
        while (i + n < spans.size()) {
            const Span& s = spans[i + n];
            size_t blen = s.block.empty() ? 0 : (para ? s.block.size() + 1 : s.block.size() + 1);
            // The block is rounded up to whole words after its count byte: 5 bytes take 1 + 6 = 7,
            // with a count of 3.
            if (para) blen = 1 + ((s.block.size() + 1) / 2) * 2;
            // Room is needed for this span as well: n + 1 entries and n + 2 positions, since one
            // more position closes the list.
            size_t need_head = (n + 2) * 4 + (n + 1) * step;
            // Blocks start at even offsets because an entry stores the offset halved, to fit a
            // byte. A 7-byte block on a fresh page goes to 504 and is stored as 252.
            size_t new_top = blen ? ((top - blen) & ~(size_t)1) : top;
            if (need_head > new_top) break;
            // Offset 0 stands for no block; it cannot be a real one, as the positions lie there.
            BYTE off = 0;
            if (blen) {
                top = new_top;
                if (para) {
                    page[top] = (BYTE)((s.block.size() + 1) / 2);
                } else {
                    page[top] = (BYTE)s.block.size();
                }
                std::copy(s.block.begin(), s.block.end(), page + top + 1);
                off = (BYTE)(top / 2);
            }
            runs.push_back({s.fc, off});
            ++n;
        }
        // Without this the outer loop would never move past the span.
        if (n == 0) throw std::runtime_error("a property block too large for a page");
        for (size_t k = 0; k < n; ++k) kvrec_store(page + 4 * k, runs[k].first, 4, false);
        // A run ends where the next begins, so the last position is the start of the following
        // page's first span, or the end of the text. This needs spans that are sorted and leave no
        // gaps.
        DWORD last = i + n < spans.size() ? spans[i + n].fc : end_fc;
        kvrec_store(page + 4 * n, last, 4, false);
        for (size_t k = 0; k < n; ++k) page[(n + 1) * 4 + k * step] = runs[k].second;
        page[511] = (BYTE)n;
        // The page must start on a 512-byte boundary, since the number recorded below is its
        // offset divided by 512: offset 1536 is page 3.
        out.align(512);
        firsts.push_back(runs[0].first);
        pns.push_back((WORD)(out.data().size() / 512));
        out.bytes(KvBytes(page, page + 512));
        i += n;
    }
}

// A bin table: the pages' first offsets, the end, the page numbers.
void w6_bte(KvRec& out, const std::vector<DWORD>& firsts, const std::vector<WORD>& pns,
            DWORD end_fc) {
    // n pages take 4(n + 1) + 2n bytes, so three take 22. Both lists must be of the same length.
    for (DWORD f : firsts) out.le32(f);
    out.le32(end_fc);
    for (WORD p : pns) out.le16(p);
}

} // namespace

// The order of the steps matters: the text is placed before the property pages, which need its
// file offsets, and the header is filled once the rest is in place. Paragraph marks are not added
// here, so the runs and story entries must bring their own. With pieces at 0 the text is stored in
// one stretch and no piece table is written.
KvRec kvw6_stream(const KvW6Doc& d) {
    // The text in order, with its character and paragraph spans in character positions.
    std::string text;
    struct CpSpan {
        DWORD cp, end;
        KvBytes block;
    };
    std::vector<CpSpan> chp, pap;
    for (const KvW6Para& p : d.paras) {
        DWORD start = (DWORD)text.size();
        for (const KvW6Run& r : p.runs) {
            // The end stays 0 and is worked out in to_fc as the start of the next run.
            chp.push_back({(DWORD)text.size(), 0, r.chpx});
            text += r.text;
        }
        // A paragraph's block begins with its style index, low byte first, before the sprms.
        KvBytes block = {(BYTE)p.istd, (BYTE)(p.istd >> 8)};
        block.insert(block.end(), p.papx.begin(), p.papx.end());
        pap.push_back({start, (DWORD)text.size(), block});
    }
    DWORD ccp = (DWORD)text.size();
    // The stories after the main text, their paragraphs without properties.
    const std::vector<std::string>* stories[] = {&d.footnotes, &d.headers, &d.annotations};
    DWORD story_len[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
        for (const std::string& e : *stories[k]) {
            pap.push_back({(DWORD)text.size(), (DWORD)(text.size() + e.size()), {0, 0}});
            text += e;
            story_len[k] += (DWORD)e.size();
        }
    DWORD total = (DWORD)text.size();
    // Pieces: equal parts of the main text, then one piece of the stories; their texts stored
    // last piece first.
    int nmain = d.pieces > 0 ? d.pieces : 1;
    int npieces = nmain + (d.pieces > 0 && total > ccp ? 1 : 0);
    std::vector<DWORD> pcp;
    // Cuts at rounded-down shares: 10 characters in 3 pieces give 0, 3, 6, 10. The product is made
    // in 64 bits so that it cannot overflow.
    for (int i = 0; i <= nmain; ++i) pcp.push_back((DWORD)((unsigned long long)ccp * i / nmain));
    if (npieces > nmain) pcp.push_back(total);
    // The single piece then also covers the stories, so that to_fc finds a place for their spans.
    if (d.pieces == 0) pcp.back() = total;

    KvRec out;
    out.mark("fib").pad(512);
    out.mark("pictures");
    for (const KvBytes& pic : d.pictures) out.bytes(pic);
    out.align(512).mark("text");
    std::vector<DWORD> pfc(npieces);
    DWORD fcMin = (DWORD)out.data().size();
    if (d.pieces > 0) {
        // Character order and file order now differ, so a reader gets the right text only by
        // following the piece table.
        for (int i = npieces - 1; i >= 0; --i) {
            pfc[i] = (DWORD)out.data().size();
            out.text(text.substr(pcp[i], pcp[i + 1] - pcp[i]));
        }
    } else {
        pfc[0] = fcMin;
        out.text(text);
    }
    DWORD fcMac = (DWORD)out.data().size();
    // Spans in file offsets, split where pieces break them.
    auto to_fc = [&](const std::vector<CpSpan>& in) {
        std::vector<Span> spans;
        for (size_t k = 0; k < in.size(); ++k) {
            DWORD a = in[k].cp;
            // The last run has no successor and reaches to the end of all the text, so its
            // properties also cover the stories.
            DWORD b = in[k].end ? in[k].end : (k + 1 < in.size() ? in[k + 1].cp : total);
            for (int p = 0; p < npieces; ++p) {
                // Takes the part of the span inside each piece. With cuts at 0, 3, 6, 10,
                // characters 2 to 8 become 2-3, 3-6 and 6-8, each with the same block; empty parts
                // are skipped.
                DWORD lo = std::max(a, pcp[p]), hi = std::min(b, pcp[p + 1]);
                if (lo >= hi) continue;
                spans.push_back({pfc[p] + (lo - pcp[p]), pfc[p] + (hi - pcp[p]), in[k].block});
            }
        }
        // Cutting by piece leaves the spans in character order, while the pages need rising file
        // offsets.
        std::sort(spans.begin(), spans.end(),
                  [](const Span& x, const Span& y) { return x.fc < y.fc; });
        // Gaps between spans (other pieces' order) are filled so runs cover the text.
        std::vector<Span> full;
        DWORD at = fcMin;
        for (const Span& s : spans) {
            if (s.fc > at) full.push_back({at, s.fc, {}});
            full.push_back(s);
            at = s.end;
        }
        return full;
    };
    std::vector<Span> chp_fc = to_fc(chp), pap_fc = to_fc(pap);
    std::vector<DWORD> cf, pf;
    std::vector<WORD> cpn, ppn;
    out.align(512).mark("chp_pages");
    w6_pages(out, chp_fc, false, cf, cpn, fcMac);
    out.align(512).mark("pap_pages");
    w6_pages(out, pap_fc, true, pf, ppn, fcMac);
    out.align(512);

    // Style sheet.
    out.mark("stsh");
    size_t stsh = out.data().size();
    // The 14 counts the bytes after the length word: two words and the 10 padded bytes.
    out.le16(14).le16((WORD)d.styles.size()).le16(10).pad(10);
    for (size_t i = 0; i < d.styles.size(); ++i) {
        const KvW6Style& s = d.styles[i];
        // An empty style still takes its slot, so that the indexes of the styles after it do not
        // shift.
        if (s.empty) {
            out.le16(0);
            continue;
        }
        KvRec std_;
        // Kind and base share one word: kind 1 on base 3 gives 0x31. The next word is the number
        // of property blocks, two for kind 1 and one otherwise.
        std_.le16((WORD)i).le16((WORD)(s.kind | s.base << 4)).le16((WORD)(s.kind == 1 ? 2 : 1));
        std_.le16(0).u8((unsigned)s.name.size()).text(s.name).u8(0).align(2);
        if (s.kind == 1) {
            // The paragraph block starts with the style's own index, hence the 2 added to its
            // length. Padding to an even size is not counted in that length.
            std_.le16((WORD)(s.papx.size() + 2)).le16((WORD)i).bytes(s.papx).align(2);
        }
        std_.le16((WORD)s.chpx.size()).bytes(s.chpx).align(2);
        out.le16((WORD)std_.data().size()).bytes(std_.data());
    }
    DWORD lcbStsh = (DWORD)(out.data().size() - stsh);
    out.align(2).mark("bte_chp");
    size_t bchp = out.data().size();
    w6_bte(out, cf, cpn, fcMac);
    DWORD lcbBteChp = (DWORD)(out.data().size() - bchp);
    out.mark("bte_pap");
    size_t bpap = out.data().size();
    w6_bte(out, pf, ppn, fcMac);
    DWORD lcbBtePap = (DWORD)(out.data().size() - bpap);
    // Fonts: a total length, then entries {n, flags, weight, character set, alternate, name}.
    out.mark("fonts");
    size_t fonts = out.data().size();
    // Holds the place of the total length, which is filled in after the entries and counts its own
    // two bytes.
    out.le16(0);
    // An entry's length byte leaves itself out: five bytes of fields, the name and its null make
    // the name's size plus 6, so "Arial" gives 11.
    for (const std::string& f : d.fonts)
        out.u8((unsigned)(f.size() + 6)).u8(0x26).le16(400).u8(0).u8(0).text(f).u8(0);
    DWORD lcbFonts = (DWORD)(out.data().size() - fonts);
    out.put_le16(fonts, (WORD)lcbFonts);
    // The section table and its property block.
    out.align(2).mark("sepx");
    size_t sepx = out.data().size();
    out.le16((WORD)d.sepx.size()).bytes(d.sepx).align(2);
    out.mark("sed");
    size_t sed = out.data().size();
    // One section for the whole document, in 20 bytes: two positions and a 12-byte descriptor.
    // Without section properties the descriptor holds 0xFFFFFFFF in place of an offset.
    out.le32(0)
        .le32(ccp + 1)
        .le16(0)
        .le32(d.sepx.empty() ? 0xFFFFFFFF : (DWORD)sepx)
        .le16(0)
        .le32(0xFFFFFFFF);
    DWORD lcbSed = (DWORD)(out.data().size() - sed);
    // Document properties: the default tab width at 10.
    out.mark("dop");
    size_t dop = out.data().size();
    // 10 + 2 + 72 bytes make the 84 given as the length below; the two must change together.
    out.pad(10).le16((WORD)d.default_tab).pad(72);
    DWORD lcbDop = 84;
    // Associated strings.
    size_t assoc = 0;
    DWORD lcbAssoc = 0;
    if (!d.assoc.empty()) {
        out.mark("assoc");
        assoc = out.data().size();
        out.le16(0);
        // Strings are counted by a byte and have no null; the length word in front counts itself.
        for (const std::string& s : d.assoc) out.u8((unsigned)s.size()).text(s);
        lcbAssoc = (DWORD)(out.data().size() - assoc);
        out.put_le16(assoc, (WORD)lcbAssoc);
    }
    // Each story's table of positions: where each entry starts, relative to the story, and its
    // end.
    const char* plc_names[3] = {"plc_ftn", "plc_hdd", "plc_atn"};
    size_t plc_at[3] = {0, 0, 0};
    DWORD plc_len[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        // A story without entries gets no table, and its offset and length in the header stay
        // zero.
        if (stories[k]->empty()) continue;
        out.align(2).mark(plc_names[k]);
        plc_at[k] = out.data().size();
        DWORD at = 0;
        out.le32(0);
        // Writes running totals: entries of 3 and 5 characters give 0, 3, 8.
        for (const std::string& e : *stories[k]) out.le32(at += (DWORD)e.size());
        plc_len[k] = (DWORD)(out.data().size() - plc_at[k]);
    }
    // The CLX.
    size_t clx = 0;
    DWORD lcbClx = 0;
    if (d.pieces > 0) {
        out.align(2).mark("clx");
        clx = out.data().size();
        // The property groups come before the piece table, each marked 1 with a 16-bit length; the
        // table is marked 2 with a 32-bit one.
        for (const KvBytes& g : d.groups) out.u8(1).le16((WORD)g.size()).bytes(g);
        // n pieces need n + 1 positions of 4 bytes and n descriptors of 8, which makes 12n + 4: 52
        // for four pieces.
        out.u8(2).le32((DWORD)(12 * npieces + 4)).mark("plcpcd");
        for (DWORD c : pcp) out.le32(c);
        for (int i = 0; i < npieces; ++i)
            out.le16(0).le32(pfc[i]).le16(i < (int)d.prms.size() ? d.prms[i] : 0);
        lcbClx = (DWORD)(out.data().size() - clx);
    }
    out.align(512);
    DWORD size = (DWORD)out.data().size();
    // The file information block.
    out.put_le16(0, 0xA5DC).put_le16(2, d.nfib).put_le16(4, 0xC02D).put_le16(6, 0x0409);
    // The encrypted option only sets its flag here; the text bytes are written as they are.
    WORD flags = (d.pieces > 0 ? 0x0004 : 0) | (d.encrypted ? 0x0100 : 0);
    out.put_le16(10, flags).put_le16(12, 0x0065);
    out.put_le16(18, d.mac ? 1 : 0).put_le16(20, d.mac ? 256 : 0);
    out.put_le32(24, fcMin).put_le32(28, fcMac).put_le32(32, size).put_le32(52, ccp);
    // The lengths follow the order of the stories array: footnotes, headers, annotations. The same
    // indexes pick the tables below.
    out.put_le32(56, story_len[0]).put_le32(60, story_len[1]).put_le32(68, story_len[2]);
    out.put_le32(112, (DWORD)plc_at[0]).put_le32(116, plc_len[0]);
    out.put_le32(176, (DWORD)plc_at[1]).put_le32(180, plc_len[1]);
    out.put_le32(128, (DWORD)plc_at[2]).put_le32(132, plc_len[2]);
    out.put_le32(88, (DWORD)stsh).put_le32(92, lcbStsh);
    // The style sheet is entered twice, in two pairs of fields that point at the same bytes.
    out.put_le32(96, (DWORD)stsh).put_le32(100, lcbStsh);
    out.put_le32(136, (DWORD)sed).put_le32(140, lcbSed);
    out.put_le32(184, (DWORD)bchp).put_le32(188, lcbBteChp);
    out.put_le32(192, (DWORD)bpap).put_le32(196, lcbBtePap);
    out.put_le32(208, (DWORD)fonts).put_le32(212, lcbFonts);
    out.put_le32(336, (DWORD)dop).put_le32(340, lcbDop);
    out.put_le32(344, (DWORD)assoc).put_le32(348, lcbAssoc);
    out.put_le32(352, (DWORD)clx).put_le32(356, lcbClx);
    // The first character and paragraph page numbers and their counts.
    out.put_le16(0x18E, cpn.empty() ? 0 : cpn[0]).put_le16(0x190, (WORD)cpn.size());
    out.put_le16(0x192, ppn.empty() ? 0 : ppn[0]).put_le16(0x194, (WORD)ppn.size());
    return out;
}

KvBytes kvw6_compound(const KvBytes& stream, const std::vector<KvCfbNode>& beside) {
    std::vector<KvCfbNode> top;
    KvCfbNode doc;
    doc.name = "WordDocument";
    doc.data = stream;
    // Word's document streams are never kept in the mini stream: readers expect big blocks.
    if (doc.data.size() < 4096) doc.data.resize(4096, 0);
    top.push_back(doc);
    for (const KvCfbNode& n : beside) top.push_back(n);
    KvCfbOptions opt;
    kvcfb_clsid("{00020900-0000-0000-C000-000000000046}", opt.root_clsid);
    return kvcfb_write(top, opt);
}

// Tables become a paragraph for each cell and one more to close each row; other paragraphs keep
// their runs. Footnotes of the description are not carried over.
KvW6Doc kvw6_document(const KvTextDoc& t) {
    KvW6Doc d;
    d.fonts = t.fonts;
    d.assoc = {"", "", t.title, t.subject, t.keywords, t.comments, t.author, t.author};
    d.sepx =
        kvw6_cat({kvw6_sprm_w(166, (WORD)t.margin_left), kvw6_sprm_w(167, (WORD)t.margin_right)});
    for (const KvPara& p : t.paras) {
        if (!p.cells.empty()) {
            std::vector<SHORT> rights;
            SHORT at = 0;
            // Widths are added up to right edges: three of 2160 give 2160, 4320, 6480. The sum
            // must stay within a SHORT.
            for (int w : p.widths) rights.push_back(at = (SHORT)(at + w));
            for (const auto& row : p.cells) {
                for (const std::string& c : row) {
                    KvW6Para cell;
                    // The character 7 ends a cell in place of a paragraph mark. A further
                    // paragraph holding only that character ends the row and carries the row's
                    // definition.
                    cell.runs.push_back({c + "\x07", {}});
                    cell.papx = kvw6_sprm_b(24, 1);
                    d.paras.push_back(cell);
                }
                KvW6Para end;
                end.runs.push_back({"\x07", {}});
                end.papx = kvw6_cat({kvw6_sprm_b(24, 1), kvw6_sprm_b(25, 1), kvw6_row(0, rights)});
                d.paras.push_back(end);
            }
            continue;
        }
        KvW6Para q;
        // A run of size 0 keeps the size of the run before it, so the size is remembered and
        // written again for each run. It starts afresh in each paragraph.
        int size = 0;
        for (size_t i = 0; i < p.runs.size(); ++i) {
            const KvRun& r = p.runs[i];
            if (r.size) size = r.size;
            KvBytes chpx;
            if (r.attrs & KVA_BOLD) chpx = kvw6_cat({chpx, kvw6_sprm_b(85, 1)});
            if (r.attrs & KVA_ITALIC) chpx = kvw6_cat({chpx, kvw6_sprm_b(86, 1)});
            if (r.attrs & KVA_UNDERLINE) chpx = kvw6_cat({chpx, kvw6_sprm_b(94, 1)});
            if (r.font) chpx = kvw6_cat({chpx, kvw6_sprm_w(93, (WORD)r.font)});
            if (size) chpx = kvw6_cat({chpx, kvw6_sprm_w(99, (WORD)size)});
            std::string text = r.text;
            // A line end inside a run becomes character 11, a line break, so that it does not end
            // the paragraph.
            for (char& c : text)
                if (c == '\n') c = 11;
            // The paragraph mark joins the last run and so takes that run's properties.
            q.runs.push_back({text + (i + 1 == p.runs.size() ? "\r" : ""), chpx});
        }
        // A paragraph without runs still needs its mark, or it would have no text to hold its
        // properties.
        if (q.runs.empty()) q.runs.push_back({"\r", {}});
        if (p.align) q.papx = kvw6_cat({q.papx, kvw6_sprm_b(5, (BYTE)p.align)});
        if (p.indent) q.papx = kvw6_cat({q.papx, kvw6_sprm_w(17, (WORD)p.indent)});
        if (!p.tabs.empty()) {
            std::vector<SHORT> pos(p.tabs.begin(), p.tabs.end());
            q.papx = kvw6_cat({q.papx, kvw6_tabs(pos, std::vector<BYTE>(pos.size(), 0))});
        }
        d.paras.push_back(q);
    }
    return d;
}
