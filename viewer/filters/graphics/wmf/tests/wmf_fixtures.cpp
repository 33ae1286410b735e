// The metafile filter's fixture files: the feature drawing in its three forms, the mapping modes,
// a long drawing, and damaged files of each fault the reading must end cleanly on.
#include "wmf_fixtures.h"
#include <functional>
#include <string>
#include <kvbytes.h>

namespace {

// Gives n points in order round a circle of radius r, 36 degrees apart, from the top and clockwise
// where y points down. The tables hold offsets for radius 100 and the division cuts toward zero:
// with centre (300, 650) and r 180, point 1 is 106 right and 145 up, at (406, 505). Beyond ten
// points the circle repeats.
std::vector<std::pair<int, int>> star(int cx, int cy, int r, int n) {
    static const int k_dx[10] = {0, 59, 95, 95, 59, 0, -59, -95, -95, -59};
    static const int k_dy[10] = {-100, -81, -31, 31, 81, 100, 81, 31, -31, -81};
    std::vector<std::pair<int, int>> p;
    for (int i = 0; i < n; ++i) p.push_back({cx + k_dx[i % 10] * r / 100, cy + k_dy[i % 10] * r / 100});
    return p;
}

// A palette record of n entries.
void palette(KvWmf& m, int n) {
    std::vector<WORD> p = {0x300, (WORD)n};
    for (int i = 0; i < n; ++i) {
        // Each entry is two words: red in the low and green in the high byte, then blue with a
        // zero flags byte. Entry 1 is red 40, green 225, blue 70, so 0xE128 and 0x0046. The masks
        // wrap what passes 255: entry 4's blue of 280 becomes 24.
        p.push_back((WORD)(((i * 40) & 0xFF) | ((255 - i * 30) & 0xFF) << 8));
        p.push_back((WORD)((i * 70) & 0xFF));
    }
    m.object(0x00F7, p);
}

KvFixture fixture(const std::string& name, WORD id, const std::vector<BYTE>& b) {
    return {name, id, b};
}

} // namespace

// Most shape and window records hold their parameters in the reverse of the GDI call's order, so y
// comes before x: {1500, 2000} is an extent 2000 wide and 1500 high, and a rectangle reads bottom,
// right, top, left.
KvWmf wmf_feature_drawing() {
    KvWmf m;
    m.rec(0x0103, {8});
    m.rec(0x020B, {0, 0});
    m.rec(0x020C, {1500, 2000});
    palette(m, 6);
    m.rec(0x0102, {1});
    m.pen(0, 8, 0x000000FF);        // 0: red pen
    m.brush(0, 0x0000FF00);         // 1: green brush
    m.font(-120, "Arial", 700);     // 2
    m.select(0).select(1).select(2);
    m.rec(0x041B, {400, 600, 100, 100});             // rectangle
    m.rec(0x0418, {400, 1200, 100, 700});            // ellipse
    m.rec(0x061C, {60, 80, 400, 1900, 100, 1300});   // rounded rectangle
    m.brush(2, 0x00FF0000, 3);                       // 3: hatched blue
    m.select(3);
    m.poly(0x0324, star(300, 650, 180, 10));         // polygon
    std::vector<std::pair<int, int>> line;
    for (int i = 0; i < 300; ++i) line.push_back({700 + i * 4, 500 + (i % 20) * 15});
    m.pen(2, 1, 0x00000000);                         // 4: dotted black
    m.select(4);
    m.poly(0x0325, line);                            // polyline of 300 points
    // The number of polygons, the point count of each, then all points as x, y pairs; the counts
    // must add up to the eleven points below. The second box lies inside the first, so fill mode 1
    // (alternate) leaves it as a hole.
    std::vector<WORD> pp = {3, 4, 4, 3};
    for (auto [x, y] : std::vector<std::pair<int, int>>{{100, 900}, {400, 900}, {400, 1100},
                                                        {100, 1100}, {150, 950}, {350, 950},
                                                        {350, 1050}, {150, 1050}, {500, 900},
                                                        {700, 1100}, {500, 1100}}) {
        pp.push_back((WORD)x);
        pp.push_back((WORD)y);
    }
    m.select(1);
    m.rec(0x0106, {1});
    m.rec(0x0538, pp);                               // poly-polygon
    m.select(0);
    m.rec(0x0817, {900, 800, 900, 1100, 1200, 1100, 900, 800});   // arc
    m.rec(0x081A, {900, 1200, 1050, 1400, 1200, 1400, 900, 1200}); // pie
    m.rec(0x0830, {1050, 1600, 1050, 1900, 1200, 1900, 900, 1600}); // chord
    m.rec(0x0209, {0x0080, 0x0000});                 // text colour
    m.text_out(100, 1250, "LUMIVEX drawing");
    m.rec(0x012E, {6});                              // centred
    m.text_out(1000, 1250, "centred");
    m.rec(0x012E, {0});
    m.rec(0x0201, {0xFFFF, 0x00});                   // background colour yellow
    // y, x, the character count, the options, then the rectangle, which belongs in the record
    // because the options ask for an opaque or clipped one. The count must match the string added
    // after it: 6 for "opaque", 7 for "clipped" below.
    std::vector<WORD> ext = {1350, 100, 6, 2, 80, 1320, 700, 1420};
    for (WORD w : KvWmf::text_words("opaque")) ext.push_back(w);
    m.rec(0x0A32, ext);                              // opaque
    ext = {1350, 800, 7, 4, 800, 1320, 1000, 1420};
    for (WORD w : KvWmf::text_words("clipped")) ext.push_back(w);
    m.rec(0x0A32, ext);                              // clipped
    std::vector<WORD> dt = {1, 5, 1200, 1300, 1900, 1480};
    for (WORD w : KvWmf::text_words("frame")) dt.push_back(w);
    m.rec(0x062F, dt);                               // draw text
    m.rec(0x020B, {-100, -50});                      // origin moved
    m.rec(0x041B, {200, 1900, 100, 1700});
    m.rec(0x020C, {3000, 4000});                     // extent doubled
    m.rec(0x041B, {200, 1900, 100, 1700});
    m.rec(0x020C, {1500, 2000});
    m.rec(0x020B, {0, 0});
    m.rec(0x0214, {1450, 100}).rec(0x0213, {1450, 1900}); // move to, line to
    m.rec(0x041F, {0x00FF, 0x0000, 1460, 1000});     // set pixel
    // The raster operation is split low word first, 0x00F00021 (PATCOPY), followed by height,
    // width, y and x.
    m.rec(0x061D, {0x0021, 0x00F0, 20, 100, 20, 1850}); // pattern blit
    m.rec(0x01F0, {3});
    return m;
}

KvWmf wmf_long_drawing(int n) {
    KvWmf m;
    m.rec(0x0103, {8});
    m.rec(0x020B, {0, 0});
    m.rec(0x020C, {4000, 4000});
    for (int i = 0; i < n; ++i) {
        if (i % 50 == 0) {
            m.pen((WORD)(i / 50 % 3), (SHORT)(1 + i % 4), (DWORD)(i * 997) & 0xFFFFFF);
            m.brush(0, (DWORD)(i * 7919) & 0xFFFFFF);
            // Nothing is deleted here, so every new pen and brush take the next two slots: at i =
            // 100 the third pair is selected as 4 and 5. Creating another object in this loop
            // would shift these numbers.
            m.select((WORD)(2 * (i / 50))).select((WORD)(2 * (i / 50) + 1));
        }
        // Shapes 150 to 299 of each 300 are drawn with a moved origin, y first: at i = 450 it is y
        // 50, x 150. The next line puts it back.
        if (i % 300 == 150) m.rec(0x020B, {(WORD)(i % 200), (WORD)(i % 300)});
        if (i % 300 == 0) m.rec(0x020B, {0, 0});
        // The remainders keep everything in the 4000 x 4000 window while the origin is 0: the
        // widest item, the polyline, ends at most at 3799 + 190 = 3989.
        int x = i * 37 % 3800, y = i * 53 % 3800;
        m.rec(0x041B, {y + 150, x + 150, y, x});
        std::vector<std::pair<int, int>> pts;
        for (int k = 0; k < 20; ++k) pts.push_back({x + k * 10, y + (k % 2) * 40});
        m.poly(0x0325, pts);
        m.text_out(x, y + 160, ("item " + std::to_string(i)).c_str());
    }
    return m;
}

KvWmf wmf_mapping_drawing(WORD mode) {
    KvWmf m;
    m.rec(0x0103, {mode});
    // Modes 2 to 6 count y upward, so the origin is put at y 1000 and the shapes are mirrored: the
    // rectangle's top is at 800 instead of 200, in both cases 200 units below the window's upper
    // edge.
    bool up = mode >= 2 && mode <= 6;
    m.rec(0x020B, {up ? 1000 : 0, 0});
    m.rec(0x020C, {up ? -1000 : 1000, 1000});
    m.pen(0, 4, 0);
    m.brush(0, 0x000000FF);
    m.select(0).select(1);
    m.rec(0x041B, {up ? 200 : 800, 800, up ? 800 : 200, 200});
    m.text_out(300, up ? 900 : 100, "mode");
    return m;
}

std::vector<KvFixture> ks89wmf_fixtures() {
    std::vector<KvFixture> out;
    std::vector<BYTE> feature = wmf_feature_drawing().bytes();
    out.push_back(fixture("feature", WMF_ID_WORD, feature));
    out.push_back(fixture("feature_word6", WMF_ID_WORD6, kvwmf_word6(feature)));
    out.push_back(fixture("feature_placeable", WMF_ID_WMF, kvwmf_placeable(feature, 0, 0, 2000, 1500, 1000)));
    // The same bytes as the fixture before, but under the Word id, so the placeable header can be
    // recognised only from the data.
    out.push_back(fixture("feature_placeable_word", WMF_ID_WORD,
                          kvwmf_placeable(feature, 0, 0, 2000, 1500, 1000)));
    out.push_back(fixture("long", WMF_ID_WORD, wmf_long_drawing(600).bytes()));
    for (WORD mode = 1; mode <= 8; ++mode)
        out.push_back(fixture("mapping_" + std::to_string(mode), WMF_ID_WORD,
                              wmf_mapping_drawing(mode).bytes()));

    // Damaged files: each must end in a picture or the error screen.
    auto with = [](const std::function<void(KvWmf&)>& f) {
        // The fault sits between a valid window extent and a valid rectangle, so a reader that
        // gets past it still has something to draw.
        KvWmf m;
        m.rec(0x020C, {100, 100});
        f(m);
        m.rec(0x041B, {50, 50, 10, 10});
        return m.bytes();
    };
    // A record's size counts words and includes its own two and the function's one, so 3 is the
    // least possible and 7 would be right here. A reader stepping by a size of 0 would never
    // advance.
    out.push_back(fixture("size_0", WMF_ID_WORD, with([](KvWmf& m) { m.raw(0, 0x041B, {1, 2, 3, 4}); })));
    out.push_back(fixture("size_1", WMF_ID_WORD, with([](KvWmf& m) { m.raw(1, 0x041B, {1, 2, 3, 4}); })));
    out.push_back(fixture("size_2", WMF_ID_WORD, with([](KvWmf& m) { m.raw(2, 0x041B, {1, 2, 3, 4}); })));
    out.push_back(fixture("size_past_end", WMF_ID_WORD,
                          with([](KvWmf& m) { m.raw(0x7FFFFFF0, 0x041B, {1, 2, 3, 4}); })));
    out.push_back(fixture("select_ffff", WMF_ID_WORD, with([](KvWmf& m) {
                              m.pen(0, 1, 0);
                              m.select(0xFFFF).select(0).rec(0x01F0, {0xFFFF});
                          })));
    // A consistent record that is merely large: 1 + 10000 + 60000 = 70001 words, more than 64 KB
    // of parameters.
    out.push_back(fixture("polygons_10000", WMF_ID_WORD, with([](KvWmf& m) {
                              std::vector<WORD> p = {10000};
                              for (int i = 0; i < 10000; ++i) p.push_back(3);
                              for (int i = 0; i < 10000; ++i)
                                  for (int k = 0; k < 3; ++k) {
                                      p.push_back((WORD)(i % 90 + k * 5));
                                      p.push_back((WORD)(i / 100 + k * 3));
                                  }
                              m.rec(0x0538, p);
                          })));
    out.push_back(fixture("polygons_counts_short", WMF_ID_WORD,
                          with([](KvWmf& m) { m.rec(0x0538, {40000, 3, 3, 1, 1, 2, 2}); })));
    // 60000 points are announced and two are present; read as a signed 16-bit number the count is
    // -5536.
    out.push_back(fixture("poly_count_past", WMF_ID_WORD,
                          with([](KvWmf& m) { m.rec(0x0325, {60000, 1, 1, 5, 5}); })));
    out.push_back(fixture("text_count_past", WMF_ID_WORD, with([](KvWmf& m) {
                              m.rec(0x0521, {5000, 0x4241, 10, 10});
                              m.rec(0x0A32, {10, 10, 9000, 6, 0, 0, 50, 50, 0x4241});
                              m.rec(0x062F, {0, 30000, 0, 0, 50, 50, 0x4241});
                          })));
    for (WORD objects : {0, 65535}) {
        KvWmf m;
        m.objects = objects;
        for (int i = 0; i < 300; ++i) m.rec(0x02FC, {0, (WORD)i, 0, 0});
        m.select(200).rec(0x041B, {50, 50, 10, 10});
        std::vector<BYTE> b = m.bytes();
        // Byte 10 of the header is its object count. It is written into the finished bytes, so the
        // file states 0 or 65535 whatever its 300 brushes amount to.
        kv_put16(&b[10], objects);
        out.push_back(fixture("objects_" + std::to_string(objects), WMF_ID_WORD, b));
    }
    out.push_back(fixture("placeable_0_inch", WMF_ID_WMF,
                          kvwmf_placeable(feature, 0, 0, 2000, 1500, 0)));
    // The box has its top at 1000 and its bottom at 0, matching the upward y axis of mode 4, so
    // bottom minus top is negative; the units per inch are 0 as well.
    out.push_back(fixture("placeable_y_up", WMF_ID_WMF,
                          kvwmf_placeable(wmf_mapping_drawing(4).bytes(), 0, 1000, 1000, 0, 0)));
    {
        // Works on a copy, since the feature bytes are needed again below. Offset 2 is the
        // header's size in words and offset 6 the file's size in words.
        std::vector<BYTE> b = feature;
        kv_put16(&b[2], 0xFFFF);
        kv_put32(&b[6], 0xFFFFFFFF);
        out.push_back(fixture("header_size_ffff", WMF_ID_WORD, b));
        out.push_back(fixture("header_size_ffff_placeable", WMF_ID_WMF,
                              kvwmf_placeable(b, 0, 0, 2000, 1500, 1000)));
    }
    out.push_back(fixture("no_end", WMF_ID_WORD, wmf_feature_drawing().bytes(false)));
    // Ten of the header's 18 bytes, cut just before the object count.
    out.push_back(fixture("header_only", WMF_ID_WORD, std::vector<BYTE>(feature.begin(), feature.begin() + 10)));
    return out;
}

std::vector<KvFixture> ks89wmf_crashers() {
    return {};
}
