// The description kit's own arithmetic (colours by scheme, the text of every page) and the
// sample presentation.
#include "kvdrawing.h"

// Answers questions about a drawing description and builds a sample one. A colour index is looked
// up in the chosen scheme first and, when that scheme is absent or too short, in the document
// table; with neither, colour answers false and leaves out untouched. text walks the pages but not
// the master. The sample is assembled by value: box and para make the parts, the master's title
// and body are copied and altered for the slides, and each page is copied into the drawing once
// its objects are set.
bool KvDrawing::colour(int s, int i, KvRgb* out) const {
    if (s >= 0 && (size_t)s < schemes.size() && i >= 0 && (size_t)i < schemes[(size_t)s].size()) {
        *out = schemes[(size_t)s][(size_t)i];
        return true;
    }
    if (i >= 0 && (size_t)i < colours.size()) {
        *out = colours[(size_t)i];
        return true;
    }
    return false;
}

std::string KvDrawing::text() const {
    std::string out;
    for (const KvDrawPage& pg : pages) {
        // Each paragraph already ends in a line break, so this one makes the empty line. A first
        // page without text adds nothing, but a later one still adds its break, which leaves two
        // empty lines in a row.
        if (!out.empty()) out += "\n";
        for (const KvDrawObject& ob : pg.objects)
            for (const KvDrawPara& p : ob.text) {
                for (const KvDrawRun& r : p.runs) out += r.text;
                out += "\n";
            }
    }
    return out;
}

int kvdrawing_font_units(const KvDrawing& d, const KvDrawRun& r) {
    // Adding 36, half of 72, rounds sizes of zero or more to the nearest unit: 24 points at 576
    // units an inch give 13860 / 72 = 192.
    return (r.size * d.units + 36) / 72;
}

namespace {

KvDrawObject box(int kind, int l, int t, int r, int b) {
    KvDrawObject o;
    o.kind = kind;
    o.left = l, o.top = t, o.right = r, o.bottom = b;
    return o;
}

KvDrawPara para(const std::string& s, int size = 24, bool bullet = false, int level = 0) {
    KvDrawPara p;
    p.runs.push_back(KvDrawRun{s, 0, size, 0, 1});
    p.bullet = bullet;
    p.level = level;
    return p;
}

} // namespace

KvDrawing kvdrawing_sample() {
    KvDrawing d;
    d.colours = {{255, 255, 255}, {0, 0, 0}, {200, 220, 255}, {0, 90, 160}, {230, 60, 40},
                 {250, 200, 30},  {40, 160, 70}, {120, 120, 120}, {255, 128, 0}, {128, 0, 128}};
    d.schemes = {{{255, 255, 255}, {0, 0, 64}, {210, 230, 250}, {0, 70, 140}, {220, 50, 50},
                  {255, 210, 0},   {30, 150, 60}, {90, 90, 90}},
                 {{255, 250, 235}, {60, 20, 0}, {250, 225, 190}, {150, 60, 0}, {40, 90, 200}}};
    d.palette_size = 10;
    d.fonts = {KvDrawFont{"Arial", 400}, KvDrawFont{"Times New Roman", 400}};
    d.ruler = {{{0, 0}, {288, 144}, {576, 432}, {864, 720}, {1152, 1008}}};
    // The master: a band along the top, the title and body placeholders, a footer line.
    KvDrawObject band = box(KVD_SHAPE, 0, 0, 5760, 360);
    band.fill = 3, band.line_style = 0, band.fill_type = 4;
    KvDrawObject title = box(KVD_SHAPE, 288, 432, 5472, 1008);
    title.role = KVD_TITLE, title.fill_type = 0, title.line_style = 0;
    title.text = {para("Master title", 36)};
    KvDrawObject body = box(KVD_SHAPE, 288, 1152, 5472, 3888);
    body.role = KVD_BODY, body.fill_type = 0, body.line_style = 0;
    body.text = {para("Master body", 24, true)};
    KvDrawObject footer = box(KVD_LINE, 288, 4032, 5472, 4032);
    footer.line = 3, footer.line_width = 2;
    d.master.objects = {band, title, body, footer};
    // Slide 1: a title, bulleted body text and a rounded rectangle.
    KvDrawPage s1;
    KvDrawObject t1 = title;
    t1.text = {para("LUMIVEX Quarterly Review", 36)};
    KvDrawObject b1 = body;
    b1.text = {para("Sales rose in every region", 24, true),
               para("New product line shipped", 24, true),
               para("Costs held\tflat", 20, true, 1)};
    // The copied body box runs to 5472; narrowing it leaves room for the rounded rectangle that
    // starts at 3888.
    b1.right = 3600;
    KvDrawObject rr = box(KVD_SHAPE, 3888, 1296, 5328, 2304);
    rr.shape = 0xFFE, rr.adjust = 3600, rr.fill = 4;
    s1.objects = {t1, b1, rr};
    // Slide 2: turned and flipped shapes, a freeform and an arc, its own scheme.
    KvDrawPage s2;
    s2.follow_master_scheme = false;
    s2.scheme = 1;
    KvDrawObject t2 = title;
    t2.text = {para("Shapes and lines", 36)};
    KvDrawObject tri = box(KVD_SHAPE, 576, 1440, 1728, 2592);
    tri.shape = 1, tri.adjust = 5400, tri.flipped = true, tri.fill = 4;
    KvDrawObject arrow = box(KVD_SHAPE, 2016, 1440, 3456, 2160);
    arrow.shape = 9, arrow.adjust = 14400, arrow.orientation = 2, arrow.fill = 3;
    arrow.text = {para("Up", 20)};
    KvDrawObject star = box(KVD_SHAPE, 3744, 1296, 5040, 2592);
    // Scheme 1 has 5 colours, so fill 5 lies past its end and resolves to entry 5 of the document
    // table, {250, 200, 30}.
    star.shape = 8, star.fill = 5, star.orientation = 1;
    KvDrawObject free = box(KVD_FREEFORM, 576, 2880, 2592, 3888);
    // The points are in the 200 by 100 source bounds, not in page units. The box is 2016 by 1008,
    // so both axes scale by 10.08 and (50, 0) falls at (1080, 2880).
    free.points = {{0, 100}, {50, 0}, {100, 80}, {150, 20}, {200, 100}};
    free.src_left = 0, free.src_top = 0, free.src_right = 200, free.src_bottom = 100;
    free.fill = 2, free.closed = true;
    KvDrawObject arc = box(KVD_ARC, 3024, 2880, 4608, 4032);
    // Angles are in sixteenths of a degree: a start at 90 and a sweep of -45.
    arc.start = 1440, arc.sweep = -720, arc.fill_type = 0, arc.line = 4, arc.line_width = 3;
    s2.objects = {t2, tri, arrow, star, free, arc};
    // Slide 3: a group stored after its members, an ellipse, hatched fill, text in two fonts.
    KvDrawPage s3;
    KvDrawObject t3 = title;
    t3.text = {para("Grouped results", 36)};
    KvDrawObject e1 = box(KVD_SHAPE, 576, 1584, 2016, 2880);
    e1.shape = 0xFFF, e1.fill = 6;
    KvDrawObject r1 = box(KVD_SHAPE, 2304, 1584, 3456, 2880);
    r1.fill_type = 1, r1.pattern = 19, r1.fill = 3, r1.pattern_bg = 5;
    KvDrawObject g = box(KVD_GROUP, 576, 1584, 3456, 2880);
    // Members are positions in s3.objects, where e1 is 1 and r1 is 2, so placing an object ahead
    // of them means changing these numbers. The group's box is the union of theirs.
    g.first = 1, g.last = 2;
    KvDrawObject note = box(KVD_SHAPE, 3744, 1584, 5472, 2880);
    note.fill = 2;
    KvDrawPara mixed;
    mixed.runs = {KvDrawRun{"Plain and ", 0, 20, 0, 1}, KvDrawRun{"bold serif", 1, 20, 2, 4}};
    note.text = {mixed, para("Totals: 1,250", 20)};
    s3.objects = {t3, e1, r1, g, note};
    d.pages = {s1, s2, s3};
    return d;
}
