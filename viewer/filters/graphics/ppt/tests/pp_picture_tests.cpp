// The pictures kvxview draws of written presentations, held to the reference painter's picture of
// the description: every slide of the sample in both builds, coded shapes one by one in their
// orientations, a file with an object dropped or recoloured told apart, and one reviewed golden
// picture of each build.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <kvdrawref.h>
#include <kvgolden.h>
#include <kvxprogram.h>
#include "pp_fixtures.h"
#include "w16test.h"

namespace {

constexpr int k_w = 480, k_h = 360;

// The slide's part of the view window: the window less its scroll bars.
int client_w() {
    return k_w - GetSystemMetrics(SM_CXVSCROLL);
}
int client_h() {
    return k_h - GetSystemMetrics(SM_CYHSCROLL);
}

// The program directory of a build: the newer is the one kvxview binds for PowerPoint; the
// older is found alone in a directory without the newer.
std::string program(bool older) {
    static std::string dirs[2];
    std::string& dir = dirs[older];
    if (dir.empty())
        dir = kvx_program_dir(older ? "pp_older" : "pp_newer",
                              {{false, "KD89MET.DLL", "KD89MET.DLL"}},
                              {older ? "KS89PP2.DLL" : "KS89PP.DLL"});
    return dir;
}

// What kvxview draws of slide section + 1 of a file, stretched over the window.
KvPicture shown(const std::vector<BYTE>& bytes, const std::string& name, int section = 0,
                bool older = false) {
    std::string dir = w16test_root() + "/ppt";
    std::filesystem::create_directories(dir);
    std::string file = dir + "/" + name + ".ppt", png = dir + "/" + name + ".png";
    std::ofstream(file, std::ios::binary)
        .write((const char*)bytes.data(), (std::streamsize)bytes.size());
    std::string cmd = "W16_SCREEN_BITS=8 W16_ROOT='" + dir + "/root' '" + program(older) +
                      "/kvxview' --type 1538 --size " + std::to_string(k_w) + "x" +
                      std::to_string(k_h) + " --fit stretch --section " +
                      std::to_string(section) + " --png '" + png + "' '" + file + "' >/dev/null";
    int rc = system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    KvPicture p;
    EXPECT_TRUE(kvgolden_read(png, &p)) << png;
    return kvgolden_crop(p, client_w(), client_h());
}

// The description without its texts, whose frames the painter does not lay out.
KvDrawing without_text(KvDrawing d) {
    for (KvDrawObject& o : d.master.objects) o.text.clear();
    for (KvDrawPage& p : d.pages)
        for (KvDrawObject& o : p.objects) o.text.clear();
    return d;
}

// Pen widths of the line width codes, in the slide's units.
int pen_width(int code) {
    static const int k_widths[11] = {2, 5, 16, 30, 45, 60, 75, 16, 30, 30, 45};
    return code >= 0 && code <= 10 ? k_widths[code] : 2;
}

// The hatch of a fill pattern: -1 for a solid fill.
int pattern_hatch(int pattern) {
    static const struct {
        int hatch;
        std::vector<int> patterns;
    } k_hatches[] = {{5, {6, 8, 29, 31, 36, 37, 38}}, {2, {9, 13, 24, 32}},
                     {3, {10, 14, 22, 25, 33}},       {1, {11, 15, 26, 34}},
                     {0, {12, 16, 27, 35}},           {4, {19, 20, 21}}};
    for (const auto& h : k_hatches)
        if (std::count(h.patterns.begin(), h.patterns.end(), pattern)) return h.hatch;
    return -1;
}

// An object of the description in the painter's terms: its pen, its brush, a rounded
// rectangle's corners, a freeform's points in its box. Adds one or two objects.
void painted_object(KvDrawObject o, bool older, std::vector<KvDrawObject>* out) {
    static const int k_styles[16] = {0, 1, 1, 3, 2, 2, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    if (o.line_style == 0 && o.fill_type != 0) {
        o.line_style = 1, o.line_width = 2;
        o.line = o.fill_type == 2 ? 0 : o.fill;
    } else {
        o.line_style = k_styles[o.line_style & 15];
        o.line_width = pen_width(o.line_width);
    }
    if (o.fill_type == 2) o.fill_type = 4, o.fill = 0;
    if (o.fill_type != 0 && o.fill_type != 4) {
        o.hatch = pattern_hatch(o.pattern);
        o.opaque_hatch = o.hatch >= 0 && !older;
        o.fill_type = 4;
    }
    // The older build turns only shapes whose text stands upright, and a flip moves only the
    // triangle's apex.
    if (older && o.kind == KVD_SHAPE) {
        if (!o.upright) o.orientation = 0;
        if (o.flipped && o.shape == 1) o.adjust = 21600 - o.adjust;
        o.flipped = false;
    }
    if (o.kind == KVD_SHAPE && o.shape == 0xFFE) {
        int a = (o.right - o.left) * o.adjust / 21600, b = (o.bottom - o.top) * o.adjust / 21600;
        o.radius = 2 * std::min(a, b);
    }
    if (o.kind == KVD_FREEFORM) {
        double sw = std::max(1, o.src_right - o.src_left), sh = std::max(1, o.src_bottom - o.src_top);
        for (auto& [x, y] : o.points) {
            x = (int)std::lround(o.left + (x - o.src_left) * (o.right - o.left) / sw);
            y = (int)std::lround(o.top + (y - o.src_top) * (o.bottom - o.top) / sh);
        }
        o.kind = KVD_POLY, o.poly = KVP_POLYGON;
        if (!o.closed) {
            KvDrawObject fill = o;
            fill.line_style = 0;
            out->push_back(fill);
            o.poly = KVP_POLYLINE, o.fill_type = 0;
        }
    }
    out->push_back(o);
}

// The objects of a page in drawing order: a group's members drawn at the group's place.
void painted_page(const std::vector<KvDrawObject>& objects, bool master, bool older,
                  std::vector<KvDrawObject>* out) {
    std::vector<int> group_of(objects.size(), -1);
    for (size_t g = 0; g < objects.size(); ++g) {
        const KvDrawObject& o = objects[g];
        if (o.kind != KVD_GROUP || (int)g + 1 == o.first) continue;
        for (int i = std::max(o.first, 0); i <= o.last && (size_t)i < objects.size(); ++i)
            group_of[(size_t)i] = (int)g;
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        if (group_of[i] >= 0) continue;
        const KvDrawObject& o = objects[i];
        if (master && o.role != KVD_PLAIN) continue;
        painted_object(o, older, out);
        for (size_t m = 0; m < objects.size(); ++m)
            if (group_of[m] == (int)i) painted_object(objects[m], older, out);
    }
}

// The painter's picture of slide s of a description as a build draws it.
KvPicture painted(const KvDrawing& d, size_t s, bool older = false) {
    std::vector<KvDrawObject> objects;
    const KvDrawPage& pg = d.pages[s];
    if (pg.show_master) painted_page(d.master.objects, true, older, &objects);
    painted_page(pg.objects, false, older, &objects);
    int scheme = pg.follow_master_scheme ? d.master.scheme : pg.scheme;
    KvDrawing ground = d;
    ground.background = 0; // every slide lies on palette entry 0
    return kvdrawref_paint_objects(ground, objects, client_w(), client_h(), scheme);
}

TEST(PpPicture, SlidesDrawnAsThePainterDrawsThem) {
    KvDrawing d = without_text(kvdrawing_sample());
    for (bool older : {false, true}) {
        std::vector<BYTE> f = kvpp_write(d);
        for (size_t s = 0; s < d.pages.size(); ++s) {
            SCOPED_TRACE(std::string(older ? "older" : "newer") + " slide " + std::to_string(s));
            std::string name = std::string(older ? "pp" : "pp2") + "_slide" + std::to_string(s);
            KvPicture want = painted(d, s, older);
            kvgolden_write(w16test_root() + "/ppt/" + name + "_ref.png", want);
            KvPicture got = shown(f, name, (int)s, older);
            ASSERT_EQ(got.w, want.w);
            ASSERT_EQ(got.h, want.h);
            EXPECT_EQ(kvgolden_diff_near(got, want, 64, 0.03), "");
        }
    }
    // The Mac twin and the compound form show the same slides.
    KvPpOptions mac;
    mac.mac = true;
    for (const auto& [name, bytes] :
         {std::pair<std::string, std::vector<BYTE>>{"pp2_mac", kvpp_write(d, mac)},
          {"pp2_cfb", kvpp_compound(kvpp_write(d))}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(kvgolden_diff_near(shown(bytes, name, 1), painted(d, 1), 64, 0.03), "");
    }
    // A file with one object dropped, or one recoloured, is told apart.
    KvPicture want = painted(d, 1);
    KvDrawing dropped = d;
    dropped.pages[1].objects.erase(dropped.pages[1].objects.begin() + 3);
    EXPECT_NE(kvgolden_diff_near(shown(kvpp_write(dropped), "dropped", 1), want, 64, 0.03), "");
    KvDrawing recoloured = d;
    recoloured.pages[1].objects[1].fill = 6;
    EXPECT_NE(kvgolden_diff_near(shown(kvpp_write(recoloured), "recoloured", 1), want, 64, 0.03),
              "");
}

// A slide of the sample's master and palette whose own objects are the ones given.
KvDrawing slide_of(const std::vector<KvDrawObject>& objects) {
    KvDrawing d = without_text(kvdrawing_sample());
    d.pages.resize(1);
    d.pages[0].objects = objects;
    d.pages[0].show_master = false;
    return d;
}

// The fifteen coded shapes on a grid of five by three, each of a colour of its own.
std::vector<KvDrawObject> coded_shapes(int orientation, bool flipped, int adjust) {
    std::vector<KvDrawObject> out;
    for (int code = 0; code <= 14; ++code) {
        KvDrawObject o;
        o.left = 240 + (code % 5) * 1080, o.top = 360 + (code / 5) * 1320;
        o.right = o.left + 900, o.bottom = o.top + 1080;
        o.shape = code, o.adjust = adjust, o.orientation = orientation, o.flipped = flipped;
        o.fill = 2 + code % 8, o.line = 1, o.line_width = 1;
        out.push_back(o);
    }
    return out;
}

TEST(PpPicture, CodedShapesInEveryOrientation) {
    struct Case {
        int orientation;
        bool flipped;
        int adjust;
    };
    const Case cases[] = {{0, false, 5400}, {1, false, 5400}, {2, false, 3600}, {3, false, 5400},
                          {4, false, 5400}, {5, false, 7200}, {6, false, 5400}, {7, false, 5400},
                          {0, true, 4000},  {1, true, 5400}};
    for (bool older : {false, true})
        for (const Case& c : cases) {
            std::string name = std::string(older ? "pp" : "pp2") + "_shapes_o" +
                               std::to_string(c.orientation) + (c.flipped ? "f" : "");
            SCOPED_TRACE(name);
            KvDrawing d = slide_of(coded_shapes(c.orientation, c.flipped, c.adjust));
            KvPicture want = painted(d, 0, older);
            kvgolden_write(w16test_root() + "/ppt/" + name + "_ref.png", want);
            EXPECT_EQ(kvgolden_diff_near(shown(kvpp_write(d), name, 0, older), want, 64, 0.03),
                      "");
        }
}

// Pens of every line style and width code, brushes of every fill type and hatch, arcs both ways,
// an open freeform and a frame's rotation.
TEST(PpPicture, PensBrushesArcsAndFreeforms) {
    std::vector<KvDrawObject> objects;
    for (int style = 0; style <= 7; ++style) {
        KvDrawObject l;
        l.kind = KVD_LINE;
        l.left = 240, l.right = 2400, l.top = l.bottom = 300 + style * 420;
        l.line_style = style, l.line_width = style * 2 % 12, l.line = 3 + style % 4;
        l.fill_type = style == 0 ? 0 : 4;
        objects.push_back(l);
    }
    const int patterns[] = {6, 9, 10, 11, 12, 19, 7, 0};
    for (int i = 0; i < 8; ++i) {
        KvDrawObject r;
        r.left = 2700 + (i % 4) * 720, r.top = 240 + (i / 4) * 720;
        r.right = r.left + 600, r.bottom = r.top + 600;
        r.fill_type = i == 6 ? 2 : i == 7 ? 0 : 1 + 2 * (i % 3), r.pattern = patterns[i];
        r.fill = 3 + i % 2, r.pattern_bg = 5;
        objects.push_back(r);
    }
    KvDrawObject arc;
    arc.kind = KVD_ARC, arc.fill_type = 0, arc.line_width = 3, arc.line = 4;
    arc.left = 2700, arc.top = 1800, arc.right = 3900, arc.bottom = 3000;
    arc.start = 1440, arc.sweep = -720;
    objects.push_back(arc);
    arc.left += 1440, arc.right += 1440, arc.start = 0, arc.sweep = 2880, arc.line = 6;
    objects.push_back(arc);
    KvDrawObject open;
    open.kind = KVD_FREEFORM, open.closed = false, open.fill = 5, open.line = 3;
    open.left = 480, open.top = 3600, open.right = 2400, open.bottom = 4200;
    open.points = {{0, 0}, {40, 60}, {80, 0}, {120, 60}};
    open.src_right = 120, open.src_bottom = 60;
    objects.push_back(open);
    KvDrawObject turned;
    turned.left = 3000, turned.top = 3300, turned.right = 4800, turned.bottom = 3900;
    turned.frame = true, turned.rotation = 30 * 16, turned.fill = 8;
    objects.push_back(turned);
    KvDrawing d = slide_of(objects);
    for (bool older : {false, true}) {
        std::string name = older ? "pp_tools" : "pp2_tools";
        SCOPED_TRACE(name);
        KvPicture want = painted(d, 0, older);
        kvgolden_write(w16test_root() + "/ppt/" + name + "_ref.png", want);
        EXPECT_EQ(kvgolden_diff_near(shown(kvpp_write(d), name, 0, older), want, 64, 0.03), "");
    }
}

// Lines of text stand where the painter puts a line from the frame's inner corner (75 units in,
// past the indent of the paragraph's level), in a font of the run's size in PowerPoint's heights
// (46/5 of a unit a point), by their ink boxes.
TEST(PpPicture, TextLinesByTheirInk) {
    struct Case {
        const char* name;
        const char* text;
        int size, font, level;
    };
    const Case cases[] = {{"text_arial", "Sales rose", 24, 0, 0},
                          {"text_times", "Totals: 1,250", 36, 1, 0},
                          {"text_level1", "Costs held", 20, 0, 1}};
    for (bool older : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (older ? " older" : ""));
            KvDrawObject o = pp_text_object(c.text, c.size);
            o.left = 1152, o.top = 1440, o.right = 5184, o.bottom = 2880;
            o.fill_type = 0, o.line_style = 0;
            o.text[0].runs[0].font = c.font;
            o.text[0].level = c.level;
            KvDrawing d = slide_of({o});
            KvDrawing ref = d;
            ref.units = 662; // 46/5 of a unit a point, as 662.4 units an inch count it
            ref.background = 0;
            KvDrawObject line = o;
            line.kind = KVD_TEXT;
            line.left += 75 + d.ruler[(size_t)c.level].first, line.top += 75;
            KvPicture drawn = kvdrawref_paint_objects(ref, {line}, client_w(), client_h(), 0);
            kvgolden_write(w16test_root() + "/ppt/" + c.name + "_ref.png", drawn);
            std::array<int, 4> want = kvgolden_ink_box(drawn);
            std::array<int, 4> got = kvgolden_ink_box(shown(kvpp_write(d), c.name, 0, older));
            for (int i : {0, 1, 3}) EXPECT_NEAR(got[(size_t)i], want[(size_t)i], 2) << i;
            // The engine places each word where the font's metrics at the slide's own units put
            // it, the painter one run of glyphs at the picture's size: the line's end may stand a
            // little further out, by up to 4 % of its length.
            EXPECT_NEAR(got[2], want[2], std::max(2.0, 0.04 * (want[2] - want[0])));
        }
}

// One reviewed golden picture of each build: the newer's first slide of the sample over its
// master (title, bullets, an indented line with a tab), the older's third (a group after its
// members, a hatched fill without its background, text in two fonts).
TEST(PpPicture, SampleGoldens) {
    std::vector<BYTE> f = kvpp_write(kvdrawing_sample());
    shown(f, "golden_pp2", 0);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/ppt/golden_pp2.png",
                               "viewer/filters/graphics/ppt/tests/golden/pp2_slide1.png"),
              "");
    shown(f, "golden_pp", 2, true);
    EXPECT_EQ(kvgolden_compare(w16test_root() + "/ppt/golden_pp.png",
                               "viewer/filters/graphics/ppt/tests/golden/pp_slide3.png"),
              "");
}

} // namespace
