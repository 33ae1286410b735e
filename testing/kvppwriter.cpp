// The PowerPoint 4 writer: each part of the description becomes a directory entry, built in the
// file's byte order (Mac files: numbers high byte first, boxes as top, left, bottom, right, points
// as y, x, bit fields from the top bit down, text in the Macintosh set).
#include "kvppwriter.h"
#include <kvchmac.h>
#include "kvcfbwriter.h"

namespace {

// One entry's bytes in the file's byte order.
struct PpOut {
    bool mac = false;
    std::vector<BYTE> b;
    void u8(int v) { b.push_back((BYTE)v); }
    void w16(int v) {
        WORD w = (WORD)v;
        if (mac) u8(w >> 8), u8(w & 0xFF);
        else u8(w & 0xFF), u8(w >> 8);
    }
    void d32(DWORD v) {
        if (mac) w16((WORD)(v >> 16)), w16((WORD)v);
        else w16((WORD)v), w16((WORD)(v >> 16));
    }
    void rect(int l, int t, int r, int bt) {
        if (mac) w16(t), w16(l), w16(bt), w16(r);
        else w16(l), w16(t), w16(r), w16(bt);
    }
    void point(int x, int y) {
        if (mac) w16(y), w16(x);
        else w16(x), w16(y);
    }
    void zeros(size_t n) { b.insert(b.end(), n, 0); }
    void put16(size_t at, int v) {
        WORD w = (WORD)v;
        b[at] = (BYTE)(mac ? w >> 8 : w & 0xFF);
        b[at + 1] = (BYTE)(mac ? w & 0xFF : w >> 8);
    }
    void put32(size_t at, DWORD v) {
        put16(at, mac ? (int)(v >> 16) : (int)(v & 0xFFFF));
        put16(at + 2, mac ? (int)(v & 0xFFFF) : (int)(v >> 16));
    }
    // A field of n bits whose Intel place starts at bit lo.
    int field(int lo, int n, int v) const {
        int at = mac ? 16 - lo - n : lo;
        return (v & ((1 << n) - 1)) << at;
    }
};

struct PpWriter {
    KvPpOptions opt;
    std::vector<PpOut> entries;
    int add() {
        entries.push_back(PpOut{opt.mac, {}});
        return (int)entries.size() - 1;
    }
    PpOut& e(int i) { return entries[(size_t)i]; }
    BYTE text_byte(char c) const {
        BYTE a = (BYTE)c;
        if (!opt.mac || a < 128) return a;
        for (int i = 0; i < 128; ++i)
            if (kvch_mac_ansi[i] == a) return (BYTE)(128 + i);
        return '?';
    }
};

void colour_table(PpOut& o, const std::vector<KvRgb>& c) {
    o.d32(0);
    o.w16(0);
    o.w16((int)c.size() - 1);
    for (const KvRgb& x : c) o.w16(0), o.w16(x[0] * 257), o.w16(x[1] * 257), o.w16(x[2] * 257);
}

// The head of a list of the index-list form: count entries of stride bytes.
void list_head(PpOut& o, int count, int stride) {
    o.w16(0);
    o.d32(0);
    o.w16(count);
    o.w16(0);
    o.zeros(2);
    o.w16(stride - 2);
    o.d32(0);
}

void char_format(PpOut& o, const KvDrawRun& r) {
    o.w16(r.font), o.w16(r.size), o.w16(r.style), o.w16(r.colour), o.w16(0), o.w16(0);
}

void para_format(PpOut& o, const KvDrawPara& p, BYTE bullet_char) {
    o.w16(o.field(0, 2, p.bullet ? 1 : 0));
    o.u8(bullet_char);
    o.u8(0);
    o.w16(0);
    o.w16(100);
    o.w16(0), o.w16(0);
    o.w16(p.level);
    o.w16(p.align);
    o.w16(p.spacing);
    o.w16(p.after);
    o.w16(0), o.w16(0);
}

// One text record of an object's paragraphs.
void text_record(PpWriter& w, PpOut& o, const KvDrawObject& ob) {
    std::vector<BYTE> chars;
    std::vector<std::pair<DWORD, const KvDrawRun*>> runs;
    std::vector<std::pair<DWORD, const KvDrawPara*>> paras;
    for (size_t p = 0; p < ob.text.size(); ++p) {
        const KvDrawPara& para = ob.text[p];
        DWORD start = (DWORD)chars.size();
        for (const KvDrawRun& r : para.runs) {
            for (char c : r.text) chars.push_back(w.text_byte(c));
            runs.push_back({(DWORD)r.text.size(), &r});
        }
        if (p + 1 < ob.text.size() || ob.final_mark) {
            chars.push_back(13);
            if (!runs.empty()) runs.back().first += 1;
        }
        paras.push_back({(DWORD)chars.size() - start, &para});
    }
    static const KvDrawRun k_none;
    static const KvDrawPara k_plain;
    o.w16(0);
    o.zeros(14);
    char_format(o, runs.empty() ? k_none : *runs[0].second);
    const KvDrawPara& first = paras.empty() ? k_plain : *paras[0].second;
    para_format(o, first, w.text_byte((char)first.bullet_char));
    o.w16(0);
    o.d32((DWORD)chars.size());
    o.b.insert(o.b.end(), chars.begin(), chars.end());
    if (chars.size() & 1) o.u8(0);
    o.zeros(6);
    o.w16((int)runs.size());
    o.d32(16);
    for (auto& [n, r] : runs) o.d32(n), char_format(o, *r);
    o.zeros(6);
    o.w16((int)paras.size());
    o.d32(28);
    for (auto& [n, p] : paras) o.d32(n), para_format(o, *p, w.text_byte((char)p->bullet_char));
}

// The object record of 32 bytes.
void object_record(PpOut& o, const KvDrawObject& ob) {
    o.w16(o.field(0, 3, ob.kind) | o.field(3, 3, ob.fill_type) | o.field(6, 4, ob.line_style));
    o.w16(o.field(0, 1, ob.text.empty() ? 0 : 1) | o.field(2, 1, ob.frame ? 1 : 0) |
          o.field(10, 2, ob.upright ? 1 : 0) | o.field(12, 1, ob.flipped ? 1 : 0));
    o.rect(ob.left, ob.top, ob.right, ob.bottom);
    o.u8(ob.pattern), o.u8(ob.fill), o.u8(ob.pattern_bg), o.u8(ob.line_width), o.u8(0),
        o.u8(ob.line);
    o.zeros(6);
    switch (ob.kind) {
    case KVD_SHAPE:
        o.w16((ob.orientation & 15) << 12 | (ob.shape & 0xFFF));
        o.w16(ob.adjust);
        o.d32(0);
        break;
    case KVD_ARC: o.w16(ob.start), o.w16(ob.sweep), o.w16(0), o.w16(0); break;
    case KVD_GROUP: o.d32((DWORD)ob.first), o.d32((DWORD)ob.last); break;
    default: o.zeros(8); break;
    }
}

void frame_record(PpOut& o, const KvDrawObject& ob) {
    o.w16(o.field(2, 1, ob.text_offset ? 1 : 0) | o.field(4, 1, ob.rotation ? 1 : 0));
    o.rect(0, 0, 0, 0);
    o.w16(0);
    o.point(ob.text_offset, 0);
    o.point(0, 0);
    o.w16(ob.rotation);
    o.point((ob.left + ob.right) / 2, (ob.top + ob.bottom) / 2);
}

// A page's slide record and the entries it names; answers the slide record's index.
int page(PpWriter& w, const KvDrawPage& pg, KvPpLayout& lay) {
    int slide = w.add();
    int objects = -1, frames = -1, polygons = -1, texts = -1;
    int title = -1, body = -1;
    bool any_text = false, any_frame = false, any_poly = false;
    for (size_t i = 0; i < pg.objects.size(); ++i) {
        const KvDrawObject& ob = pg.objects[i];
        if (ob.role == KVD_TITLE) title = (int)i;
        if (ob.role == KVD_BODY) body = (int)i;
        any_text |= !ob.text.empty();
        any_frame |= ob.frame;
        any_poly |= ob.kind == KVD_FREEFORM;
    }
    if (!pg.objects.empty()) {
        objects = w.add();
        for (const KvDrawObject& ob : pg.objects) object_record(w.e(objects), ob);
    }
    if (any_frame) {
        frames = w.add();
        for (const KvDrawObject& ob : pg.objects)
            if (ob.frame) frame_record(w.e(frames), ob);
    }
    if (any_poly) {
        polygons = w.add();
        PpOut& o = w.e(polygons);
        for (const KvDrawObject& ob : pg.objects) {
            if (ob.kind != KVD_FREEFORM) continue;
            o.w16((int)ob.points.size());
            o.w16(ob.closed ? 1 : 0);
            o.rect(ob.src_left, ob.src_top, ob.src_right, ob.src_bottom);
            for (auto [x, y] : ob.points) o.point(x, y);
        }
    }
    if (any_text) {
        texts = w.add();
        PpOut& o = w.e(texts);
        o.d32(0), o.d32(0);
        o.zeros(6);
        auto place = [&](int index, size_t at) {
            if (index < 0 || pg.objects[(size_t)index].text.empty()) return;
            o.put32(at, (DWORD)o.b.size());
            text_record(w, o, pg.objects[(size_t)index]);
        };
        for (size_t i = 0; i < pg.objects.size(); ++i) {
            const KvDrawObject& ob = pg.objects[i];
            if (!ob.text.empty() && (int)i != title && (int)i != body) text_record(w, o, ob);
        }
        place(title, 0);
        place(body, 4);
    }
    PpOut& s = w.e(slide);
    s.d32((DWORD)(texts < 0 ? 0 : texts));
    s.d32((DWORD)(objects < 0 ? 0 : objects));
    s.w16((int)pg.objects.size());
    s.w16(0), s.w16(0);
    s.w16(title), s.w16(body);
    s.w16(s.field(0, 1, pg.show_master ? 1 : 0) | s.field(1, 1, pg.follow_master_scheme ? 1 : 0));
    s.w16(pg.scheme);
    s.w16(0), s.w16(0), s.point(0, 0);
    s.d32((DWORD)(frames < 0 ? 0 : frames));
    s.d32((DWORD)(polygons < 0 ? 0 : polygons));
    lay.slides.push_back(slide);
    lay.objects.push_back(objects);
    lay.texts.push_back(texts);
    lay.polygons.push_back(polygons);
    return slide;
}

// A holder entry whose uint32 at byte 8 names an entry.
int holder(PpWriter& w, int index) {
    int h = w.add();
    w.e(h).zeros(8);
    w.e(h).d32((DWORD)index);
    return h;
}

} // namespace

std::vector<BYTE> kvpp_write(const KvDrawing& d, const KvPpOptions& opt, KvPpLayout* layout) {
    PpWriter w;
    w.opt = opt;
    KvPpLayout lay;
    lay.document = w.add();
    lay.slide_list = w.add();
    lay.slide_table = w.add();
    std::vector<int> slide_holders;
    for (const KvDrawPage& pg : d.pages) slide_holders.push_back(holder(w, page(w, pg, lay)));
    lay.master_holder = holder(w, page(w, d.master, lay));
    {
        PpOut& o = w.e(lay.slide_list);
        o.zeros(6);
        o.d32((DWORD)lay.slide_table);
        o.w16(0);
        o.w16((int)d.pages.size());
        PpOut& t = w.e(lay.slide_table);
        t.w16((int)d.pages.size());
        t.d32(10);
        t.w16(0);
        t.zeros(8);
        for (int h : slide_holders) t.zeros(12), t.d32((DWORD)h);
    }
    lay.colour_table = w.add();
    colour_table(w.e(lay.colour_table), d.colours);
    lay.palette_info = w.add();
    {
        PpOut& o = w.e(lay.palette_info);
        o.w16(d.palette_size);
        o.w16(0);
        o.d32((DWORD)lay.colour_table);
        o.zeros(38);
    }
    int ruler = w.add();
    {
        PpOut& o = w.e(ruler);
        for (const KvDrawIndent& i : d.ruler) o.w16(i.wrapped), o.w16(i.first);
        o.zeros(6);
    }
    lay.ruler_list = w.add();
    list_head(w.e(lay.ruler_list), 1, 6);
    w.e(lay.ruler_list).w16(0);
    w.e(lay.ruler_list).d32((DWORD)ruler);
    std::vector<int> schemes;
    for (const std::vector<KvRgb>& s : d.schemes) {
        int e = w.add();
        w.e(e).zeros(46);
        colour_table(w.e(e), s);
        schemes.push_back(e);
    }
    lay.scheme_list = w.add();
    list_head(w.e(lay.scheme_list), (int)schemes.size(), 6);
    for (int e : schemes) w.e(lay.scheme_list).w16(0), w.e(lay.scheme_list).d32((DWORD)e);
    lay.font_list = w.add();
    {
        PpOut& o = w.e(lay.font_list);
        list_head(o, (int)d.fonts.size(), opt.font_stride);
        o.zeros(2);
        for (const KvDrawFont& f : d.fonts) {
            size_t start = o.b.size();
            o.w16(0), o.w16(0), o.w16(0), o.w16(0), o.w16(f.weight);
            o.u8(0), o.u8(0), o.u8(0), o.u8(0), o.u8(0), o.u8(0), o.u8(0), o.u8(0x22);
            std::string face = f.face.substr(0, 31);
            o.b.insert(o.b.end(), face.begin(), face.end());
            o.zeros(32 - face.size());
            o.zeros((size_t)opt.font_stride - (o.b.size() - start));
        }
    }
    lay.font_names = w.add();
    for (const KvDrawFont& f : d.fonts) {
        int name = w.add();
        w.e(name).u8((int)f.face.size());
        for (char c : f.face) w.e(name).u8(w.text_byte(c));
        if (&f != &d.fonts.back()) w.add();
    }
    {
        PpOut& o = w.e(lay.document);
        o.rect(0, 0, 0, 0);
        o.rect(d.left, d.top, d.right, d.bottom);
        o.zeros(18);
        o.d32((DWORD)lay.slide_list);
        o.d32(0);
        o.d32((DWORD)lay.master_holder);
        o.zeros(28);
        o.d32(0);
        o.d32((DWORD)lay.ruler_list);
        o.d32((DWORD)lay.scheme_list);
        o.d32((DWORD)lay.palette_info);
        o.d32((DWORD)lay.font_names);
        o.d32(0);
        o.d32((DWORD)lay.font_list);
        o.zeros(60);
    }
    // Header, document pointer, directory, then the entries in index order, each at an even
    // offset.
    PpOut f{opt.mac, {}};
    const DWORD count = (DWORD)w.entries.size();
    lay.dir_offset = 28;
    f.d32(0x0BADDEED);
    f.d32(4); // the format's version, which identification looks for in an Intel file
    f.d32(lay.dir_offset);
    f.w16((int)count);
    f.w16(8);
    f.d32(0);
    f.w16(0);
    f.w16(lay.document);
    f.d32(0);
    DWORD at = lay.dir_offset + 8 * count;
    for (const PpOut& e : w.entries) {
        lay.dir.push_back({(DWORD)e.b.size(), at});
        f.d32((DWORD)e.b.size());
        f.d32(at);
        at += (DWORD)((e.b.size() + 1) & ~(size_t)1);
    }
    for (const PpOut& e : w.entries) {
        f.b.insert(f.b.end(), e.b.begin(), e.b.end());
        if (e.b.size() & 1) f.u8(0);
    }
    if (layout) *layout = lay;
    return f.b;
}

std::vector<BYTE> kvpp_compound(const std::vector<BYTE>& stream) {
    KvCfbOptions o;
    kvcfb_clsid(KVPP_CLSID, o.root_clsid);
    KvCfbNode n;
    n.name = "PP40";
    n.data = stream;
    return kvcfb_write({n}, o);
}
