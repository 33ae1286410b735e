// The Works word-processor writer: header, text, property pages, font table and objects, laid out
// as the Works filter reads them.
#include "kvworkswriter.h"

namespace {

// Header of the document stream (256 bytes), the fields written:
//   offset size meaning
//   0      2    0xFE01, or 0xFE06 for the version of Works for Windows 4
//   2      2    01 00 the DOS versions, 02 48 the Windows versions
//   34     4    file position of the text (256)
//   38     4    the end of the text plus 2 (two bytes 0 follow the text)
//   42     4    the same: Works readers take the text and the zones after it to end there and
//                refuse a file whose value here is below the one at 38
//   64     4    position of the first character property page
//   68     2    character property pages, bit 15 set (Works readers take a word here below
//                0x7FFF as a footer's place)
//   70     4    position of the first paragraph property page
//   82     2    paragraph property pages
//   94     4    position of the font table, 98 2 its size in bytes (Windows versions)
//   100    12   words: top margin, bottom margin, left margin, right margin, page height, page
//                width (twips); the filter reads the left and right margins and the width, Works
//                readers all six (showing the right margin 0.2 in less)
//   128    4    position of the object table, 132 2 its size (4 bytes an entry)
//   156    16   version 3 margin block: word 1, word 0, dword position, dword 0, word size
//   170    4    version 3: 0 (no move of the text's start)
// A property page (128 bytes), as Works readers find them after the text (the character pages,
// then the paragraph pages): 0 dword the first position it covers; at 4 + 4i the end
// position of entry i (the position after its last character); at 4 + 4n a byte an entry, the
// offset of its block from the page's start (0 none); blocks (a count byte, then the bytes)
// packed down from byte 126; 127 n.
// Character block: 0 bits (0x01 bold, 0x02 italic, 0x04 strike-out, 0x20 special characters),
// 1 zero, 2 font id, 3 underline (1), 4 height (half points). Paragraph block: three bytes 0,
// then entries of an id byte and a value ended by the block's end: 0x0E 1 a bullet.
// An object: word kind, word number, dword size (these 8 bytes included), the data.
#define WK_TEXT 256

struct Run {
    DWORD lim;
    std::vector<BYTE> block;
};

std::vector<BYTE> pages(const std::vector<Run>& runs, DWORD first, int per_page) {
    std::vector<BYTE> out;
    size_t i = 0;
    while (i < runs.size() || out.empty()) {
        std::vector<BYTE> page(128, 0);
        kvrec_store(page.data(), first, 4, false);
        // The entries of the page first, while their ends, offsets and blocks fit below 127.
        size_t n = 0, top = 127;
        while (i + n < runs.size() && (int)n < per_page) {
            size_t need = runs[i + n].block.empty() ? 0 : runs[i + n].block.size() + 1;
            if (4 + 5 * (n + 1) + need > top) break;
            top -= need;
            ++n;
        }
        top = 127;
        for (size_t k = 0; k < n; ++k, ++i) {
            const Run& r = runs[i];
            kvrec_store(page.data() + 4 + 4 * k, r.lim, 4, false);
            if (!r.block.empty()) {
                top -= r.block.size() + 1;
                page[top] = (BYTE)r.block.size();
                for (size_t b = 0; b < r.block.size(); ++b) page[top + 1 + b] = r.block[b];
                page[4 + 4 * n + k] = (BYTE)top;
            }
            first = r.lim;
        }
        page[127] = (BYTE)n;
        out.insert(out.end(), page.begin(), page.end());
    }
    return out;
}

} // namespace

KvRec kvworks_stream(const KvWorksFile& f) {
    std::string text;
    std::vector<Run> chp, pap;
    for (const KvWorksPara& p : f.paras) {
        for (const KvWorksRun& r : p.runs) {
            text += r.text;
            BYTE bits = (BYTE)((r.bits & (KVWORKS_BOLD | KVWORKS_ITALIC | KVWORKS_SPECIAL)) |
                               (r.bits & KVWORKS_STRIKE ? 0x04 : 0));
            chp.push_back({(DWORD)(WK_TEXT + text.size()),
                           {bits, 0, (BYTE)r.font, (BYTE)(r.bits & KVWORKS_UNDERLINE ? 1 : 0),
                            (BYTE)r.height}});
        }
        std::vector<BYTE> para;
        if (p.flags & KVWORKS_BULLET) para = {0, 0, 0, 0x0E, 1};
        if (!p.block.empty()) para = p.block;
        pap.push_back({(DWORD)(WK_TEXT + text.size()), para});
    }
    DWORD eot = (DWORD)(WK_TEXT + text.size());
    std::vector<BYTE> chp_pages = pages(chp, WK_TEXT, f.runs_per_page);
    std::vector<BYTE> pap_pages = pages(pap, WK_TEXT, f.runs_per_page);
    DWORD chp_at = (eot + 2 + 127) / 128 * 128;
    DWORD pap_at = chp_at + (DWORD)chp_pages.size();
    DWORD fonts_at = pap_at + (DWORD)pap_pages.size();
    std::vector<BYTE> fonts;
    if (f.version != KVWORKS_DOS)
        for (size_t i = 0; i < f.fonts.size(); ++i) {
            fonts.push_back((BYTE)i);
            fonts.push_back(i == 0 ? 0x12 : 0x22); // roman, swiss; variable pitch
            fonts.push_back((BYTE)f.fonts[i].size());
            fonts.insert(fonts.end(), f.fonts[i].begin(), f.fonts[i].end());
        }
    DWORD block_at = fonts_at + (DWORD)fonts.size();
    DWORD objects_at = block_at + (f.version == KVWORKS_WIN4 ? 4 + 46 : 0);
    std::vector<BYTE> objects;
    std::vector<DWORD> table;
    for (const KvWorksObject& o : f.objects) {
        table.push_back(objects_at + (DWORD)objects.size());
        std::vector<BYTE> h(8, 0);
        kvrec_store(h.data(), o.kind, 2, false);
        kvrec_store(h.data() + 2, o.number, 2, false);
        kvrec_store(h.data() + 4, (DWORD)(8 + o.data.size()), 4, false);
        objects.insert(objects.end(), h.begin(), h.end());
        objects.insert(objects.end(), o.data.begin(), o.data.end());
    }
    DWORD table_at = objects_at + (DWORD)objects.size();

    KvRec r;
    // Bytes 2 and 3 tell the DOS versions (01 FE 01, Works 2) from Works for Windows (a byte of
    // 0x40 to 0x5F after one other than 0 and 1), as identification reads them.
    r.mark("header").le16(f.version == KVWORKS_WIN4 ? 0xFE06 : 0xFE01);
    r.u8(f.version == KVWORKS_DOS ? 1 : 2).u8(f.version == KVWORKS_DOS ? 0 : 0x48);
    r.pad_to(34).le32(WK_TEXT).mark("eot").le32(eot + 2).le32(eot + 2);
    r.pad_to(64).le32(chp_at).le16(0x8000u | (unsigned)(chp_pages.size() / 128));
    r.le32(pap_at).pad_to(82).le16((unsigned)(pap_pages.size() / 128));
    r.pad_to(94).le32(fonts_at).le16((unsigned)fonts.size());
    r.pad_to(100).le16((unsigned)f.top).le16((unsigned)f.bottom);
    r.le16((unsigned)f.left).le16((unsigned)f.right).le16((unsigned)f.height).le16((unsigned)f.width);
    r.pad_to(128).le32(table.empty() ? 0 : table_at).le16((unsigned)(4 * table.size()));
    if (f.version == KVWORKS_WIN4) {
        r.pad_to(156).le16(1).le16(0).le32(block_at).le32(0).le16(4 + 46);
        r.pad_to(170).le32(0);
    }
    r.pad_to(WK_TEXT).mark("text").text(text).le16(0).align(128);
    r.mark("chp_pages").bytes(chp_pages).mark("pap_pages").bytes(pap_pages);
    r.mark("fonts").bytes(fonts);
    if (f.version == KVWORKS_WIN4) {
        r.mark("margin_block").le32(0).le32((DWORD)f.left).le32((DWORD)f.right).le32(0);
        r.le32((DWORD)f.width).pad(46 - 16);
    }
    r.mark("objects").bytes(objects).mark("object_table");
    for (DWORD at : table) r.le32(at);
    r.mark("end");
    return r;
}

std::vector<BYTE> kvworks_compound(const KvWorksFile& f, const std::string& stream) {
    KvCfbNode mn0;
    mn0.name = stream;
    mn0.data = kvworks_stream(f).data();
    KvCfbNode ost;
    ost.name = "MatOST";
    ost.storage = true;
    for (const KvWorksObject& o : f.objects) {
        if (o.kind != 20301) continue;
        KvCfbNode s;
        s.name = "MatadorObject" + std::to_string(o.number);
        s.storage = true;
        KvCfbNode native;
        native.name = "\x01Ole";
        native.data = std::vector<BYTE>(20, 0);
        s.kids.push_back(native);
        ost.kids.push_back(s);
    }
    std::vector<KvCfbNode> top = {mn0};
    if (!ost.kids.empty()) top.push_back(ost);
    // The class ids of Works for Windows 3 and 4 documents.
    KvCfbOptions opt;
    kvcfb_clsid(f.version == KVWORKS_WIN4 ? "{28CDDBC2-0AE2-11CE-A29A-00AA004A1A72}"
                                          : "{00021302-0000-0000-C000-000000000046}",
                opt.root_clsid);
    return kvcfb_write(top, opt);
}

KvWorksFile kvworks_document(const KvTextDoc& d, int version) {
    KvWorksFile f;
    f.version = version;
    f.fonts = d.fonts;
    f.left = d.margin_left;
    f.right = d.margin_right;
    for (const KvPara& p : d.paras) {
        if (!p.cells.empty()) {
            for (const auto& row : p.cells)
                for (const std::string& cell : row) f.paras.push_back({{{cell + "\r\n"}}});
            continue;
        }
        KvWorksPara wp;
        for (const KvRun& r : p.runs) {
            KvWorksRun wr;
            wr.text = r.text;
            wr.bits = (r.attrs & KVA_BOLD ? KVWORKS_BOLD : 0) |
                      (r.attrs & KVA_ITALIC ? KVWORKS_ITALIC : 0) |
                      (r.attrs & KVA_UNDERLINE ? KVWORKS_UNDERLINE : 0);
            wr.font = r.font;
            wr.height = r.size ? r.size : 24;
            wp.runs.push_back(wr);
        }
        if (wp.runs.empty()) wp.runs.push_back({});
        wp.runs.back().text += "\r\n";
        f.paras.push_back(wp);
    }
    return f;
}
