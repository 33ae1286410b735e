// The Micrografx drawing writer: record framing and packing, the object record's common part,
// and a description laid out as records (groups and paths before their members, a clipping path's
// clipped objects right after its members, text as a text object with one run record a line).
#include "kvdrwwriter.h"
#include <cmath>

// Builds a drawing file in memory: nine header bytes with the version in the third, then a chain
// of records. kvdrw_write puts out the fonts, the box, the objects in list order and, if asked, an
// end record. For an object, drw_object fills the bytes of its kind and drw_common the shared box,
// pen and turn; KvDrwObject::bytes joins the two and KvDrwFile::record frames and packs them.
// Point lists and text runs follow their object's record, so the order of the record calls has to
// be kept. kvdrawing_drw_sample makes a drawing to write and paint.
KvDrwFile::KvDrwFile(int v) : version(v) {
    out = {1, 0xFF, (BYTE)v, 4, 3, 0, 0, 0, 0};
}

namespace {

// Record data packed: runs of three or more equal bytes, and every byte 255, as {255, count,
// value}.
std::vector<BYTE> drw_pack(const std::vector<BYTE>& d) {
    std::vector<BYTE> out;
    for (size_t i = 0; i < d.size();) {
        // The count is a single byte, so a run stops at 255: 300 equal bytes go out as runs of 255
        // and 45.
        size_t n = 1;
        while (i + n < d.size() && d[i + n] == d[i] && n < 255) ++n;
        // A pair stays literal, as three bytes for two would be a loss. A 255 is packed even when
        // alone, as FF 01 FF, since a bare one would read as the start of a run. {7, 7, 7, 7, 9}
        // becomes FF 04 07 09.
        if (n >= 3 || d[i] == 0xFF) {
            out.insert(out.end(), {0xFF, (BYTE)n, d[i]});
        } else {
            out.insert(out.end(), d.begin() + (long)i, d.begin() + (long)(i + n));
        }
        i += n;
    }
    return out;
}

void drw_frame(std::vector<BYTE>& out, int type, size_t length) {
    // FF in the first byte announces a 16-bit length, low byte first, so 255 itself needs the long
    // form FF FF 00, and 300 gives FF 2C 01. Callers have to keep the length within 65535, as
    // higher bits are not written.
    if (length >= 255) {
        out.insert(out.end(), {0xFF, (BYTE)(length & 0xFF), (BYTE)(length >> 8)});
    } else {
        out.push_back((BYTE)length);
    }
    out.push_back((BYTE)type);
}

} // namespace

KvDrwFile& KvDrwFile::record(int type, const std::vector<BYTE>& data) {
    // The framed length is that of the data before packing; the packed size is not written.
    // Version 1 data goes out unpacked whatever pack says.
    drw_frame(out, type, data.size());
    std::vector<BYTE> body = version > 1 && pack ? drw_pack(data) : data;
    out.insert(out.end(), body.begin(), body.end());
    return *this;
}

KvDrwFile& KvDrwFile::raw(int type, WORD length, const std::vector<BYTE>& packed) {
    drw_frame(out, type, length);
    out.insert(out.end(), packed.begin(), packed.end());
    return *this;
}

KvDrwData& KvDrwData::u8(int v) {
    b.push_back((BYTE)v);
    return *this;
}
KvDrwData& KvDrwData::w16(int v) {
    b.push_back((BYTE)(v & 0xFF));
    b.push_back((BYTE)((v >> 8) & 0xFF));
    return *this;
}
KvDrwData& KvDrwData::d32(DWORD v) {
    w16((int)(v & 0xFFFF));
    return w16((int)(v >> 16));
}
KvDrwData& KvDrwData::zeros(size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
}
KvDrwData& KvDrwData::text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
}

std::vector<BYTE> KvDrwObject::bytes() const {
    KvDrwData d;
    // The common part is 34 bytes, the kind's own bytes 21 and the extension 28, so a record is 55
    // bytes long, or 83 with ext.
    d.u8(kind).u8(style).w16(dx).w16(dy).w16(x1).w16(y1).w16(x2).w16(y2).w16(angle);
    d.w16(sx).w16(sy).u8(pen[0]).u8(pen[1]).u8(pen[2]).u8(0).w16(0).d32(0).d32(0);
    std::vector<BYTE> part = own;
    // Shorter own bytes are padded with zeros and longer ones cut. Arcs use all 21: 5 for the
    // brush and 16 for four points.
    part.resize(21, 0);
    d.b.insert(d.b.end(), part.begin(), part.end());
    if (ext) {
        // pen_width and the offset rx, ry are stored just here, so a record without ext carries
        // neither the line width nor the offset of a turn.
        d.u8(0).d32(0).w16(pen_width).u8(0).u8(0).w16(rx).w16(ry);
        d.zeros(13 + 2);
    }
    return d.b;
}

std::vector<BYTE> kvdrw_brush(bool hollow, int hatch, KvRgb c) {
    BYTE fill = hollow ? 0x00 : hatch >= 0 ? (BYTE)(0xC0 | (hatch & 15)) : 0x10;
    return {fill, c[0], c[1], c[2], 0};
}

namespace {

struct DrwOut {
    // References, not copies: the drawing, the list and the file must outlive this value. obs is
    // the whole list because members are found in it by index.
    const KvDrawing& d;
    const std::vector<KvDrawObject>& obs;
    KvDrwFile& f;
    KvRgb rgb(int index) const {
        KvRgb c = {0, 0, 0};
        d.colour(-1, index, &c);
        return c;
    }
};

// The style byte's pen style of an object.
int drw_pen_style(const KvDrawObject& ob) {
    static const int k_style[4] = {5, 0, 1, 2};
    return ob.line_style >= 0 && ob.line_style < 4 ? k_style[ob.line_style] : 0;
}

// Objects of a group or path that belong to it directly: a nested group or path counts once.
int drw_children(const std::vector<KvDrawObject>& obs, const KvDrawObject& g) {
    int n = 0;
    for (int j = g.first; j <= g.last && j >= 0 && (size_t)j < obs.size(); ++j) {
        ++n;
        const KvDrawObject& m = obs[(size_t)j];
        // Jumps past the nested members, so it counts on them standing right behind their
        // container and on last not lying before the container itself. A group over 1 to 5 with a
        // nested group at 2 over 3 to 4 counts 1, 2 and 5, which makes 3.
        if (m.kind == KVD_GROUP || m.kind == KVD_PATH) j = m.last;
    }
    return n;
}

// The common part of an object from its description: box, pen, and a turn about its centre as
// the offset that follows the rotation about the origin.
KvDrwObject drw_common(const DrwOut& o, const KvDrawObject& ob, int kind) {
    KvDrwObject r;
    r.kind = kind;
    r.style = drw_pen_style(ob);
    r.x1 = ob.left, r.y1 = ob.top, r.x2 = ob.right, r.y2 = ob.bottom;
    r.pen = o.rgb(ob.line);
    r.pen_width = ob.line_width;
    if (ob.turn && ob.kind != KVD_TEXT) {
        double a = ob.turn * 3.14159265358979323846 / 1800.0;
        double cx = (ob.left + ob.right) / 2.0, cy = (ob.top + ob.bottom) / 2.0;
        double c = std::cos(a), s = std::sin(a);
        r.angle = ob.turn;
        // The record's rotation is about the origin, so the offset is the centre minus the turned
        // centre. For centre (3120, 3120) and 30 degrees the turned centre is (4262, 1142), which
        // gives rx = -1142 and ry = 1978.
        r.rx = (int)std::lround(cx - (c * cx + s * cy));
        r.ry = (int)std::lround(cy - (-s * cx + c * cy));
    }
    return r;
}

std::vector<BYTE> drw_brush_of(const DrwOut& o, const KvDrawObject& ob) {
    return kvdrw_brush(ob.fill_type == 0, ob.hatch, o.rgb(ob.fill));
}

void drw_point(KvDrwData& d, int x, int y) {
    d.w16(x).w16(y);
}

// Style bits of a run: 1 bold, 2 italic, 4 strike-out, 8 underline.
int drw_style(const KvDrawRun& r) {
    // Bold with underline and strike-out, 0x105 in the description, becomes 1 + 8 + 4 = 13.
    return (r.style & 1) | (r.style & 2) | ((r.style & 0x100) ? 4 : 0) | ((r.style & 4) ? 8 : 0);
}

void drw_text(const DrwOut& o, const KvDrawObject& ob) {
    const KvDrawRun* first = nullptr;
    int runs = 0;
    for (const KvDrawPara& p : ob.text)
        for (const KvDrawRun& r : p.runs) {
            if (!first) first = &r;
            ++runs;
        }
    // Text without a run writes no record at all, as the first run supplies the colour, font and
    // style of the object's records.
    if (!first) return;
    KvDrwObject r = drw_common(o, ob, 25);
    r.style = 0;
    r.pen = o.rgb(first->colour);
    KvDrwData own;
    own.w16(0).w16(0);
    drw_point(own, ob.left, ob.top);
    own.w16(0).w16(0).w16(0);
    r.own = own.b;
    // drw_common leaves out the turn of text, so the angle is set here and no offset is worked
    // out.
    r.angle = ob.turn;
    o.f.record(KVDRW_OBJECT, r.bytes());
    KvDrwData font;
    font.u8(0).u8(ob.baseline ? 16 : 0).w16(0).w16(0).u8(first->font + 1).u8(drw_style(*first));
    font.w16(0).w16(kvdrawing_font_units(o.d, *first)).w16(runs);
    o.f.record(KVDRW_TEXTFONT, font.b);
    for (const KvDrawPara& p : ob.text) {
        KvDrwData rec;
        for (const KvDrawRun& run : p.runs) {
            // An entry is a tag, a 16-bit length and that many bytes: tag 1 has 6 bytes of font
            // data, tag 4 has 14 fixed bytes plus the text, so 15 characters give 29. Font numbers
            // count from 1, as in the font records.
            rec.u8(1).w16(6).u8(run.font + 1).u8(drw_style(run)).w16(0);
            rec.w16(kvdrawing_font_units(o.d, run));
            rec.u8(4).w16(14 + (int)run.text.size()).w16(run.dx).w16(0).d32(0).w16(0).w16(0);
            rec.w16((int)run.text.size()).text(run.text);
        }
        o.f.record(KVDRW_RUNS, rec.b);
    }
}

// The points of a point-list object.
void drw_points(const DrwOut& o, const std::vector<std::pair<int, int>>& pts) {
    KvDrwData d;
    for (const auto& p : pts) drw_point(d, p.first, p.second);
    // No count is written; it follows from the record's length at 4 bytes a point.
    o.f.record(KVDRW_POINTS, d.b);
}

void drw_object(const DrwOut& o, const KvDrawObject& ob) {
    KvDrwData own;
    int kind = -1;
    switch (ob.kind) {
    case KVD_TEXT: drw_text(o, ob); return;
    case KVD_LINE:
        kind = 6;
        drw_point(own, ob.left, ob.top);
        drw_point(own, ob.right, ob.bottom);
        own.zeros(3);
        break;
    case KVD_SHAPE:
        kind = ob.shape == 0xFFF ? 3 : ob.shape == 0xFFE ? 11 : 10;
        own.b = drw_brush_of(o, ob);
        drw_point(own, ob.left, ob.top);
        drw_point(own, ob.right, ob.bottom);
        own.w16(ob.radius ? ob.radius : 1000);
        break;
    case KVD_ARC: {
        static const int k_kinds[3] = {0, 9, 13};
        kind = k_kinds[ob.closure >= 0 && ob.closure < 3 ? ob.closure : 0];
        own.b = drw_brush_of(o, ob);
        double cx = (ob.left + ob.right) / 2.0, cy = (ob.top + ob.bottom) / 2.0;
        double rx = (ob.right - ob.left) / 2.0, ry = (ob.bottom - ob.top) / 2.0;
        double a = ob.start * 3.14159265358979323846 / 2880.0;
        double b = (ob.start + ob.sweep) * 3.14159265358979323846 / 2880.0;
        if (ob.sweep < 0) std::swap(a, b);
        drw_point(own, (int)std::lround(cx + rx * std::cos(a)),
                  (int)std::lround(cy - ry * std::sin(a)));
        drw_point(own, (int)std::lround(cx + rx * std::cos(b)),
                  (int)std::lround(cy - ry * std::sin(b)));
        drw_point(own, ob.left, ob.top);
        drw_point(own, ob.right, ob.bottom);
        break;
    }
    case KVD_POLY:
    case KVD_FREEFORM: {
        static const int k_kinds[5] = {8, 8, 1, 23, 24};
        kind = ob.kind == KVD_FREEFORM ? (ob.closed ? 1 : 8)
                                       : k_kinds[ob.poly >= 0 && ob.poly < 5 ? ob.poly : 0];
        own.b = drw_brush_of(o, ob);
        own.w16(0).w16(0);
        break;
    }
    case KVD_GROUP:
        kind = 2;
        own.d32(0).w16(drw_children(o.obs, ob));
        break;
    case KVD_PATH:
        kind = ob.clip ? 27 : 17;
        own.b = drw_brush_of(o, ob);
        own.d32(0).w16(drw_children(o.obs, ob));
        break;
    default: return;
    }
    KvDrwObject r = drw_common(o, ob, kind);
    r.own = own.b;
    o.f.record(KVDRW_OBJECT, r.bytes());
    // The object record carries no points of its own, so this record has to come directly after
    // it.
    if (ob.kind == KVD_POLY || ob.kind == KVD_FREEFORM) drw_points(o, ob.points);
}

} // namespace

std::vector<BYTE> kvdrw_write(const KvDrawing& d, size_t page, const KvDrwOptions& opt) {
    KvDrwFile f(opt.version);
    // A page past the end writes the master's objects; a valid page writes its own alone, even if
    // it shows the master.
    const std::vector<KvDrawObject>& obs =
        page < d.pages.size() ? d.pages[page].objects : d.master.objects;
    for (size_t i = 0; i < d.fonts.size(); ++i) {
        KvDrwData e;
        e.u8((int)i + 1).w16(0).w16(0).w16(0).w16(0).w16(d.fonts[i].weight).zeros(8);
        // At most 31 characters leave at least one zero in the 32-byte field and keep the count
        // passed to zeros from wrapping round.
        std::string face = d.fonts[i].face.substr(0, 31);
        e.text(face).zeros(32 - face.size());
        f.record(KVDRW_FONT, e.b);
    }
    KvDrwData box;
    box.w16(d.left).w16(d.top).w16(d.right - d.left).w16(d.bottom - d.top);
    f.record(KVDRW_BOX, box.b);
    DrwOut o{d, obs, f};
    for (const KvDrawObject& ob : obs) drw_object(o, ob);
    if (opt.end) f.record(KVDRW_END, {});
    return f.out;
}

namespace {

KvDrawObject drw_box(int kind, int l, int t, int r, int b, int fill) {
    KvDrawObject o;
    o.kind = kind;
    o.left = l, o.top = t, o.right = r, o.bottom = b;
    o.fill = fill;
    o.line = 1;
    o.line_width = 8;
    return o;
}

KvDrawObject drw_poly(int poly, std::vector<std::pair<int, int>> pts, int fill) {
    KvDrawObject o = drw_box(KVD_POLY, 0, 0, 0, 0, fill);
    o.poly = poly;
    o.points = std::move(pts);
    // The sides start at the opposite 16-bit extremes, so the first point sets all four; the list
    // needs at least one point.
    int l = 32767, t = 32767, r = -32768, b = -32768;
    for (const auto& p : o.points)
        l = std::min(l, p.first), t = std::min(t, p.second), r = std::max(r, p.first),
        b = std::max(b, p.second);
    o.left = l, o.top = t, o.right = r, o.bottom = b;
    return o;
}

} // namespace

KvDrawing kvdrawing_drw_sample() {
    KvDrawing d;
    d.left = 0, d.top = 0, d.right = 4800, d.bottom = 3600;
    d.units = 480;
    d.colours = {{255, 255, 255}, {0, 0, 0},      {40, 90, 200}, {30, 150, 60}, {220, 50, 50},
                 {250, 200, 30},  {120, 60, 160}, {0, 160, 170}, {255, 128, 0}};
    // Face names are stored without spaces.
    d.fonts = {KvDrawFont{"Arial", 400}, KvDrawFont{"Times", 400}};
    KvDrawPage page;
    page.show_master = false;
    std::vector<KvDrawObject>& o = page.objects;
    o.push_back(drw_box(KVD_SHAPE, 240, 240, 1200, 960, 2));
    KvDrawObject e = drw_box(KVD_SHAPE, 1440, 240, 2400, 960, 3);
    e.shape = 0xFFF;
    o.push_back(e);
    KvDrawObject rr = drw_box(KVD_SHAPE, 2640, 240, 3600, 960, 4);
    rr.shape = 0xFFE, rr.radius = 160, rr.hatch = 2;
    o.push_back(rr);
    KvDrawObject line = drw_box(KVD_LINE, 3840, 240, 4560, 960, 0);
    line.line = 6, line.line_width = 24;
    o.push_back(line);
    KvDrawObject pie = drw_box(KVD_ARC, 240, 1200, 1200, 1920, 5);
    // In 1/16 degree: 90 * 16 * 3 / 2 = 2160, which is 135 degrees.
    pie.closure = KVA_PIE, pie.start = 0, pie.sweep = 90 * 16 * 3 / 2;
    o.push_back(pie);
    KvDrawObject chord = drw_box(KVD_ARC, 1440, 1200, 2400, 1920, 7);
    chord.closure = KVA_CHORD, chord.start = 45 * 16, chord.sweep = 180 * 16;
    o.push_back(chord);
    KvDrawObject arc = drw_box(KVD_ARC, 2640, 1200, 3600, 1920, 0);
    arc.closure = KVA_ARC, arc.start = 90 * 16, arc.sweep = -135 * 16, arc.line = 4;
    arc.line_width = 16;
    o.push_back(arc);
    o.push_back(drw_poly(
        KVP_POLYGON, {{4200, 1200}, {4560, 1920}, {3840, 1500}, {4560, 1500}, {3840, 1920}}, 8));
    KvDrawObject pl = drw_poly(
        KVP_POLYLINE, {{240, 2160}, {480, 2400}, {720, 2160}, {960, 2400}, {1200, 2160}}, 0);
    pl.line = 2, pl.line_width = 16;
    o.push_back(pl);
    // An ellipse of 13 Bezier points: four quarter arcs with the usual 0.5523 handles.
    {
        // The handles are cut to whole units: kx is 265 and ky 132.
        int cx = 1920, cy = 2400, rx = 480, ry = 240, kx = rx * 5523 / 10000,
            ky = ry * 5523 / 10000;
        o.push_back(drw_poly(KVP_CLOSEDBEZIER,
                             {{cx + rx, cy},
                              {cx + rx, cy - ky},
                              {cx + kx, cy - ry},
                              {cx, cy - ry},
                              {cx - kx, cy - ry},
                              {cx - rx, cy - ky},
                              {cx - rx, cy},
                              {cx - rx, cy + ky},
                              {cx - kx, cy + ry},
                              {cx, cy + ry},
                              {cx + kx, cy + ry},
                              {cx + rx, cy + ky},
                              {cx + rx, cy}},
                             6));
    }
    KvDrawObject g = drw_box(KVD_GROUP, 2640, 2160, 3600, 2640, 0);
    // The group itself takes index o.size(), so its members start one after it: the group is 10
    // and its members are 11 and 12. Those two have to be pushed right after it.
    g.first = (int)o.size() + 1, g.last = (int)o.size() + 2;
    o.push_back(g);
    o.push_back(drw_box(KVD_SHAPE, 2640, 2160, 3060, 2640, 5));
    o.push_back(drw_box(KVD_SHAPE, 3180, 2160, 3600, 2640, 7));
    KvDrawObject path = drw_box(KVD_PATH, 3840, 2160, 4560, 2880, 3);
    path.first = (int)o.size() + 1, path.last = (int)o.size() + 2;
    o.push_back(path);
    o.push_back(drw_poly(KVP_POLYGON, {{3840, 2160}, {4560, 2160}, {4560, 2880}, {3840, 2880}}, 3));
    // The smaller square lies inside the larger one, so with alternate filling the path shows a
    // square hole.
    o.push_back(drw_poly(KVP_POLYGON, {{4020, 2340}, {4380, 2340}, {4380, 2700}, {4020, 2700}}, 3));
    KvDrawObject text = drw_box(KVD_TEXT, 240, 2760, 2400, 3360, 0);
    KvDrawPara p1, p2;
    p1.runs = {KvDrawRun{"LUMIVEX drawing", 0, 24, 1, 1}};
    p2.runs = {KvDrawRun{"Shapes and paths", 1, 20, 0, 1}};
    text.text = {p1, p2};
    o.push_back(text);
    KvDrawObject turned = drw_box(KVD_SHAPE, 2760, 2940, 3480, 3300, 4);
    turned.turn = 300;
    o.push_back(turned);
    d.pages = {page};
    return d;
}
