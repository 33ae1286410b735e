// The Freelance writer: records of a code word and a 16- or 32-bit length, the header record of
// the newer form, the document records, then master entries with their objects and pages with
// theirs, each object's data cut into continuation records when the document asks.
#include "kvflwwriter.h"
#include <cstring>

namespace {

typedef std::vector<BYTE> Bytes;

void u8(Bytes& b, int v) {
    b.push_back((BYTE)v);
}
void u16(Bytes& b, int v) {
    u8(b, v & 0xFF), u8(b, (v >> 8) & 0xFF);
}
void u32(Bytes& b, unsigned v) {
    u16(b, (int)(v & 0xFFFF)), u16(b, (int)(v >> 16));
}
void text(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
}

struct Out {
    Bytes f;
    KvFlwLayout* lay;
    void mark(const std::string& name) {
        if (lay) lay->at[name] = f.size();
    }
    // One record; a length of 32768 or more takes the 32-bit form.
    void record(int code, const Bytes& data, bool continued = false) {
        int word = code | (continued ? 0x8000 : 0);
        if (data.size() >= 0x8000) {
            u16(f, word | 0x4000);
            u32(f, (unsigned)data.size());
        } else {
            u16(f, word);
            u16(f, (int)data.size());
        }
        f.insert(f.end(), data.begin(), data.end());
    }
    // An object's data, in continuation records of at most split bytes.
    void object(int code, const Bytes& data, int split) {
        if (split <= 0 || data.size() <= (size_t)split) {
            record(code, data);
            return;
        }
        for (size_t at = 0; at < data.size(); at += (size_t)split) {
            size_t n = std::min((size_t)split, data.size() - at);
            record(code, Bytes(data.begin() + (long)at, data.begin() + (long)(at + n)),
                   at + n < data.size());
        }
    }
};

void point(Bytes& b, KvFlwPoint p) {
    u16(b, p.first), u16(b, p.second);
}

// The object prefix: header (newer form), line block, fill block.
void prefix(Bytes& b, const KvFlwDoc& d, const KvFlwObject& o) {
    if (d.newer) u8(b, 4), u8(b, o.shape), u8(b, 0), u8(b, 0);
    u8(b, 5), u8(b, o.line_width), u8(b, o.line_style), u16(b, o.line_colour);
    u8(b, 6), u16(b, o.fill_colour), u16(b, 0), u8(b, o.fill_code);
}

Bytes object_data(const KvFlwDoc& d, const KvFlwObject& o) {
    Bytes b;
    prefix(b, d, o);
    if (o.code == KVFLW_SHAPE) {
        if (d.newer) u8(b, 0);
        u8(b, 0);
        if (d.newer) u16(b, 0);
        for (int i = 0; i < 4; ++i)
            point(b, i < (int)o.corners.size() ? o.corners[i] : KvFlwPoint{});
    } else if (o.code == KVFLW_POLY) {
        u16(b, 0);
        u16(b, (int)o.lines.size());
        if (d.newer)
            u8(b, o.closed ? 1 : 0), u16(b, 0);
        else
            u16(b, o.closed ? 1 : 0), u16(b, 0);
        point(b, o.start);
        int xmin = o.start.first, xmax = xmin, ymin = o.start.second, ymax = ymin;
        for (const KvFlwPolyline& l : o.lines)
            for (KvFlwPoint p : l.points) {
                xmin = std::min(xmin, p.first), xmax = std::max(xmax, p.first);
                ymin = std::min(ymin, p.second), ymax = std::max(ymax, p.second);
            }
        u16(b, xmin), u16(b, ymax), u16(b, xmax), u16(b, ymin);
        for (const KvFlwPolyline& l : o.lines) {
            u16(b, (int)(l.bezier ? l.points.size() / 3 : l.points.size()));
            u8(b, l.bezier ? 1 : 0);
        }
        for (const KvFlwPolyline& l : o.lines)
            for (KvFlwPoint p : l.points) point(b, p);
    } else {
        u16(b, o.rotated ? 1 : 0);
        u16(b, 0), u16(b, 0);
        u32(b, 0);
        u16(b, o.angle);
        u8(b, 0);
        u16(b, (int)o.text.size());
        u16(b, (int)o.levels.size());
        for (int i = 0; i < 4; ++i)
            point(b, i < (int)o.corners.size() ? o.corners[i] : KvFlwPoint{});
        point(b, o.corners.empty() ? KvFlwPoint{} : o.corners[0]);
        for (char c : o.text) {
            u8(b, (BYTE)c);
            if (!d.newer) u8(b, 0);
        }
        text(b, o.levels);
    }
    return b;
}

void objects(Out& out, const KvFlwDoc& d, const std::vector<KvFlwObject>& list,
             const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i) {
        const KvFlwObject& o = list[i];
        out.mark(name + "." + std::to_string(i + 1));
        out.object(o.code, object_data(d, o), d.split);
        if (o.override_pen >= 0) {
            Bytes b;
            u16(b, o.override_pen), u16(b, o.override_brush), u16(b, 0);
            out.record(89, b);
        }
        if (o.placeholder) out.record(7, {});
    }
}

KvFlwObject box(int x, int y, int w, int h, int shape = 0) {
    KvFlwObject o;
    o.shape = shape;
    o.corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    return o;
}

std::string cut_name(const std::string& s) {
    return s.substr(0, 79);
}

} // namespace

std::vector<BYTE> kvflw_write(const KvFlwDoc& d, KvFlwLayout* layout) {
    Out out{{}, layout};
    Bytes h;
    if (d.newer) {
        text(h, "DEBR");
        u16(h, 0);
        u32(h, 0x00010004);
        u32(h, 0);
        u32(h, d.version), u32(h, d.version);
        text(h, "CHAG");
        u32(h, 0);
    } else {
        text(h, "FREELANCE");
    }
    out.record(256, h);
    Bytes s(258 + 4, 0);
    u32(s, (unsigned)d.divisor);
    for (int v : {d.xmin, d.ymin, d.xmax, d.ymax}) u32(s, (unsigned)v);
    out.mark("setup");
    out.record(2, s);
    if (!d.styles.empty()) {
        Bytes l;
        u16(l, (int)d.styles.size());
        out.mark("styles");
        out.record(29, l);
        for (auto& [id, entries] : d.styles) {
            Bytes r;
            u16(r, id);
            text(r, entries);
            out.record(30, r);
        }
    }
    if (!d.symbols.empty()) {
        out.mark("symbols");
        out.record(83, {});
        KvFlwDoc plain = d;
        plain.split = 0;
        objects(out, plain, d.symbols, "sym");
        out.record(84, {});
    }
    // Master pages: an entry record (newer form: a word and the nested master index), its name
    // in the older form, its objects.
    for (size_t m = 0; m < d.masters.size(); ++m) {
        const KvFlwPage& p = d.masters[m];
        out.mark("master" + std::to_string(m + 1));
        Bytes e;
        if (d.newer) u16(e, 0), u16(e, p.master);
        out.record(4, e);
        if (!d.newer) {
            out.record(96, Bytes(p.name.begin(), p.name.end()));
            if (p.master > 0 && p.master <= (int)d.masters.size()) {
                const std::string& n = d.masters[p.master - 1].name;
                out.record(97, Bytes(n.begin(), n.end()));
            }
            out.record(95, {});
        }
        objects(out, d, p.objects, "m" + std::to_string(m + 1));
    }
    for (size_t i = 0; i < d.pages.size(); ++i) {
        const KvFlwPage& p = d.pages[i];
        out.mark("page" + std::to_string(i + 1));
        Bytes r;
        if (d.newer) {
            u16(r, 0), u16(r, p.master);
            std::string n = cut_name(p.name);
            Bytes name(80, 0);
            memcpy(name.data(), n.data(), n.size());
            r.insert(r.end(), name.begin(), name.end());
            u32(r, (unsigned)p.background);
            out.record(3, r);
        } else {
            u32(r, 0), u16(r, p.background), u16(r, 0);
            out.record(3, r);
            out.record(96, Bytes(p.name.begin(), p.name.end()));
            if (p.master > 0 && p.master <= (int)d.masters.size()) {
                const std::string& n = d.masters[p.master - 1].name;
                out.record(97, Bytes(n.begin(), n.end()));
            }
            out.record(95, {});
        }
        objects(out, d, p.objects, "obj" + std::to_string(i + 1));
    }
    out.mark("end");
    out.record(14, {});
    return out.f;
}

KvFlwObject kvflw_text(const std::string& chars, const std::string& levels) {
    KvFlwObject o = box(600, 3000, 4000, 1500);
    o.code = KVFLW_TEXT;
    o.text = chars;
    o.levels = levels;
    return o;
}

KvFlwObject kvflw_curve(int n, bool bezier, bool closed) {
    KvFlwObject o;
    o.code = KVFLW_POLY;
    o.start = {1000, 1000};
    o.closed = closed;
    KvFlwPolyline l;
    l.bezier = bezier;
    for (int i = 0; i < (bezier ? 3 * n : n); ++i)
        l.points.push_back({1000 + 20 * i, 1000 + (i % 7) * 60});
    o.lines = {l};
    return o;
}

KvFlwDoc kvflw_sample(bool newer) {
    KvFlwDoc d;
    d.newer = newer;
    d.styles = {{1, "bu=\\218,fs=300,fc=30"}, {2, "bu=\\13,bz=100,qm=2"}, {3, "bu=\\23,fs=240"}};
    KvFlwObject sym = kvflw_curve(2, false, true);
    d.symbols = {sym};
    KvFlwPage m1, m2;
    m1.name = "Frame";
    m1.master = 2;
    KvFlwObject band = box(0, 5000, 7200, 400);
    band.fill_colour = 22;
    m1.objects = {band};
    m2.name = "Back";
    KvFlwObject corner = box(6800, 0, 400, 400, 15);
    m2.objects = {corner};
    d.masters = {m1, m2};
    KvFlwPage p1;
    p1.name = "Plan";
    p1.master = 1;
    p1.objects = {kvflw_text("<+fs=400>Quarterly plan", "n0000,r=2"),
                  kvflw_text("Design<=Build<=Test<=Ship", "n0000,r=1")};
    p1.objects[1].corners = {{600, 1000}, {5000, 1000}, {5000, 2800}, {600, 2800}};
    KvFlwPage p2;
    p2.name = "Shapes";
    p2.background = 20;
    KvFlwObject hatched = box(500, 500, 2000, 1200);
    hatched.fill_code = 12;
    hatched.override_pen = 16;
    hatched.override_brush = 24;
    p2.objects = {hatched, box(3000, 500, 2500, 1600, 15), kvflw_curve(50, true, false),
                  kvflw_curve(5, false, true), kvflw_text("Symbol bullet", "n0000,r=3")};
    KvFlwPage p3;
    p3.name = "Turned";
    p3.master = 2;
    KvFlwObject turned = kvflw_text("Turned text");
    turned.rotated = true;
    turned.angle = 450;
    p3.objects = {turned};
    d.pages = {p1, p2, p3};
    return d;
}
