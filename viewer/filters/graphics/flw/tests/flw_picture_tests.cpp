// The pictures kvxview draws of written Freelance pages, held to the reference painter's picture
// of the same page: shapes, ellipses, polylines, curves and a filled path drawn as the painter
// draws them, a page with an object dropped told apart, text blocks by their ink boxes, pie
// slices by their pixels against their shares, and one reviewed golden picture.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <array>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <kvdrawref.h>
#include <kvflwwriter.h>
#include <kvgolden.h>
#include <w16/user.h>
#include "w16test.h"

namespace {

constexpr int k_w = 480, k_h = 360;

// The page's part of the view window: the window less its scroll bars, whose edge lies over the
// last pixel of the window's frame (a 480 x 360 window shows 464 x 344 pixels of the page).
int client_w() {
    return k_w - GetSystemMetrics(SM_CXVSCROLL) + 1;
}
int client_h() {
    return k_h - GetSystemMetrics(SM_CYHSCROLL) + 1;
}

int run(const std::string& cmd) {
    int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// What kvxview draws of the first page of a file, stretched over the window.
// The directory the pictures are written in.
std::string out_dir() {
    std::string dir = w16test_root() + "/flw";
    std::filesystem::create_directories(dir);
    return dir;
}

// The window is k_w x k_h unless a size is given.
KvPicture shown(const std::vector<BYTE>& bytes, const std::string& name, int w = k_w,
                int h = k_h) {
    std::string dir = out_dir();
    std::string file = dir + "/" + name + ".pre", png = dir + "/" + name + ".png";
    std::ofstream(file, std::ios::binary)
        .write((const char*)bytes.data(), (std::streamsize)bytes.size());
    std::string cmd = "W16_SCREEN_BITS=8 W16_ROOT='" + dir + "/root' '" + w16test_bin("kvxview") +
                      "' --size " + std::to_string(w) + "x" + std::to_string(h) +
                      " --fit stretch --png '" + png + "' '" + file + "' >/dev/null";
    EXPECT_EQ(run(cmd), 0) << cmd;
    KvPicture p;
    EXPECT_TRUE(kvgolden_read(png, &p)) << png;
    return kvgolden_crop(p, w - GetSystemMetrics(SM_CXVSCROLL), h - GetSystemMetrics(SM_CYHSCROLL));
}

// The built-in palette a file without palette records is drawn in.
const KvRgb k_palette[40] = {
    {0x7F, 0x60, 0x4F}, {0xA1, 0x62, 0x52}, {0x80, 0x62, 0x10}, {0x82, 0x82, 0x3F},
    {0x3F, 0x62, 0x1F}, {0x3C, 0x61, 0x3E}, {0x37, 0x60, 0x5E}, {0x10, 0x41, 0x60},
    {0x42, 0x42, 0x82}, {0x62, 0x60, 0xA1}, {0x62, 0x41, 0x81}, {0x60, 0x31, 0x81},
    {0x60, 0x21, 0x62}, {0x62, 0x21, 0x52}, {0x81, 0x3F, 0x62}, {0x00, 0x00, 0x00},
    {0xD0, 0xB1, 0xA1}, {0xE0, 0xA1, 0x75}, {0xD2, 0xB0, 0x6A}, {0xC0, 0xC2, 0x7C},
    {0x82, 0xC1, 0x68}, {0x81, 0xC0, 0x97}, {0x7F, 0xC2, 0xBC}, {0x71, 0xB2, 0xCF},
    {0xB1, 0xB1, 0xD2}, {0x9F, 0x9F, 0xE0}, {0xC0, 0xA1, 0xE0}, {0xE2, 0x9F, 0xDE},
    {0xEF, 0x91, 0xEB}, {0xE2, 0x9F, 0xC8}, {0xF1, 0x8F, 0xBC}, {0x2F, 0x2F, 0x2F},
    {0x10, 0x00, 0x00}, {0x52, 0x22, 0x10}, {0x2F, 0x11, 0x00}, {0x10, 0x10, 0x00},
    {0x00, 0x10, 0x00}, {0x00, 0x12, 0x0C}, {0x00, 0x12, 0x1F}, {0x00, 0x00, 0x00}};

// The page area of a document as the painter's drawing: y pointing up, the built-in palette, laid
// on the page's background (in the form with a header, a page index of 18 and above names
// palette entry index - 18; in the older form, the entry of that index).
KvDrawing as_drawing(const KvFlwDoc& d, const KvFlwPage& pg) {
    KvDrawing out;
    out.left = d.xmin, out.top = d.ymax, out.right = d.xmax, out.bottom = d.ymin;
    out.units = 720; // font sizes below are in points of this many units
    out.colours.assign(std::begin(k_palette), std::end(k_palette));
    out.background = d.newer ? pg.background - 18 : pg.background;
    return out;
}

// A colour index as a palette entry: in a file without palette records, indices below 18 go
// through an old colour map of zeros; those from 18 up name the entry of that index.
int entry(int index) {
    return index < 18 ? 0 : index;
}

// A drawn object as the painter's object, its colours as entry() gives them; an ellipse is drawn
// through its corners where objects carry a header (the older form's shapes are all polygons); the
// pen is (width + 1) * 2 units wide; fill codes 9-14 are hatches laid over the fill colour itself,
// 15 hollow.
std::vector<KvDrawObject> as_objects(const KvFlwObject& o, bool newer) {
    static const int k_hatch[6] = {1, 0, 3, 4, 2, 5};
    KvDrawObject p;
    p.line = entry(o.line_colour), p.fill = entry(o.fill_colour);
    p.line_width = (o.line_width + 1) * 2;
    p.line_style = 1;
    p.fill_type = o.fill_code == 15 ? 0 : 4;
    if (o.fill_code >= 9 && o.fill_code <= 14) {
        p.hatch = k_hatch[o.fill_code - 9];
        p.opaque_hatch = true, p.pattern_bg = p.fill;
    }
    if (o.code == KVFLW_SHAPE) {
        int x0 = o.corners[0].first, y0 = o.corners[0].second;
        int x1 = o.corners[2].first, y1 = o.corners[2].second;
        p.kind = KVD_SHAPE, p.shape = newer && o.shape == 15 ? 0xFFF : 0xFFD;
        p.left = std::min(x0, x1), p.right = std::max(x0, x1);
        p.top = std::max(y0, y1), p.bottom = std::min(y0, y1);
        return {p};
    }
    if (o.code == KVFLW_POLY) {
        // Each polyline goes on from the last point of the one before, the first from the start.
        std::vector<KvDrawObject> out;
        KvFlwPoint at = o.start;
        KvDrawObject whole = p;
        whole.kind = KVD_POLY, whole.poly = KVP_POLYGON;
        whole.points = {at};
        for (const KvFlwPolyline& l : o.lines) {
            KvDrawObject q = p;
            q.kind = KVD_POLY, q.poly = l.bezier ? KVP_BEZIER : KVP_POLYLINE, q.fill_type = 0;
            q.points = {at};
            q.points.insert(q.points.end(), l.points.begin(), l.points.end());
            whole.points.insert(whole.points.end(), l.points.begin(), l.points.end());
            if (!l.points.empty()) at = l.points.back();
            out.push_back(q);
        }
        if (o.closed) return {whole};
        return out;
    }
    return {};
}

std::vector<KvDrawObject> as_objects(const KvFlwPage& pg, bool newer) {
    std::vector<KvDrawObject> out;
    for (const KvFlwObject& o : pg.objects) {
        std::vector<KvDrawObject> v = as_objects(o, newer);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

// A document of one page holding the object, on background entry 16.
KvFlwDoc one_chart_page(const KvFlwObject& o) {
    KvFlwDoc d;
    KvFlwPage pg;
    pg.background = 18 + 16;
    pg.objects = {o};
    d.pages = {pg};
    return d;
}

KvFlwObject box(int x, int y, int w, int h, int fill, int shape = 0) {
    KvFlwObject o;
    o.shape = shape;
    o.corners = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    o.fill_colour = fill;
    o.line_colour = 31;
    return o;
}

// A page of each kind of drawn object the painter draws alike: rectangles solid, hatched and
// hollow, an ellipse through its corners, open polylines and a curve, a filled closed path.
KvFlwDoc shapes_doc() {
    KvFlwDoc d;
    KvFlwPage pg;
    pg.name = "Shapes";
    pg.background = 18 + 16;
    KvFlwObject hatched = box(3000, 3600, 1800, 1200, 26);
    hatched.fill_code = 12;
    KvFlwObject hollow = box(5200, 3600, 1400, 1200, 38);
    hollow.fill_code = 15;
    KvFlwObject curve;
    curve.code = KVFLW_POLY;
    curve.line_colour = 33;
    curve.line_width = 10;
    curve.start = {400, 400};
    curve.lines = {{true, {{1200, 2800}, {2400, 0}, {3200, 2000}}},
                   {false, {{3200, 2000}, {3800, 400}, {4400, 2000}}}};
    KvFlwObject path;
    path.code = KVFLW_POLY;
    path.closed = true;
    path.fill_colour = 22;
    path.start = {4800, 400};
    path.lines = {{false, {{6800, 400}, {6000, 2600}}}, {false, {{5400, 1800}}}};
    pg.objects = {box(400, 3600, 2200, 1400, 20),
                  box(600, 2400, 1600, 800, 23, 15),
                  hatched,
                  hollow,
                  curve,
                  path};
    d.pages = {pg};
    return d;
}

// The painter's picture of a document's first page. The engine lays the page's background with a
// pen-less Rectangle, which leaves the window's last column and row unpainted as GDI does: both
// pictures are compared without them.
KvPicture painted(const KvFlwDoc& d) {
    const KvFlwPage& pg = d.pages[0];
    KvPicture p =
        kvdrawref_paint_objects(as_drawing(d, pg), as_objects(pg, d.newer), client_w(), client_h());
    return kvgolden_crop(p, client_w() - 1, client_h() - 1);
}

TEST(FlwPicture, ShapesDrawnAsThePainterDrawsThem) {
    KvFlwDoc d = shapes_doc();
    KvPicture want = painted(d);
    kvgolden_write(out_dir() + "/shapes_ref.png", want);
    for (bool newer : {true, false}) {
        SCOPED_TRACE(newer);
        KvFlwDoc f = d;
        f.newer = newer;
        KvPicture drawn = painted(f);
        KvPicture got = shown(kvflw_write(f), newer ? "shapes" : "shapes_1547");
        ASSERT_EQ(got.w, drawn.w);
        ASSERT_EQ(got.h, drawn.h);
        EXPECT_EQ(kvgolden_diff_near(got, drawn, 64, 0.03), "");
    }
    // Split into continuation records, the page draws the same.
    KvFlwDoc split = d;
    split.split = 40;
    EXPECT_EQ(kvgolden_diff_near(shown(kvflw_write(split), "shapes_split"), want, 64, 0.03), "");
    // A file with one object dropped is told apart.
    for (size_t i = 0; i < d.pages[0].objects.size(); ++i) {
        SCOPED_TRACE(i);
        KvFlwDoc dropped = d;
        dropped.pages[0].objects.erase(dropped.pages[0].objects.begin() + (long)i);
        EXPECT_NE(kvgolden_diff_near(shown(kvflw_write(dropped), "dropped"), want, 64, 0.03), "");
    }
}

// A text block's words stand where the painter's text from the frame's top-left corner stands,
// in the default font (Arial, characters 400 units high), by their ink boxes within 2 pixels. The
// engine places the words of a line at widths measured in the drawing's units, where the
// painter's one TextOut takes the widths of the font at its size on the screen: a line of words
// may end a few pixels apart, up to 3 % of its width.
TEST(FlwPicture, TextBlockByItsInk) {
    for (const char* words : {"Quarterly", "Wg", "Quarterly plan"}) {
        SCOPED_TRACE(words);
        KvFlwDoc d;
        KvFlwPage pg;
        pg.background = 18 + 16;
        pg.objects = {kvflw_text(words)};
        d.pages = {pg};
        const KvFlwObject& o = pg.objects[0];
        KvDrawObject t;
        t.kind = KVD_TEXT;
        t.left = o.corners[0].first, t.top = o.corners[2].second;
        KvDrawRun r;
        r.text = words, r.size = 40; // 400 units at 720 an inch, the characters' height
        r.char_height = true;
        KvDrawPara para;
        para.runs = {r};
        t.text = {para};
        KvPicture want =
            kvgolden_crop(kvdrawref_paint_objects(as_drawing(d, pg), {t}, client_w(), client_h()),
                          client_w() - 1, client_h() - 1);
        std::array<int, 4> at = kvgolden_ink_box(shown(kvflw_write(d), "text")),
                           box = kvgolden_ink_box(want);
        ASSERT_GT(box[2], box[0]);
        double slack = strchr(words, ' ') ? 0.03 * (box[2] - box[0]) : 2;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(at[(size_t)i], box[(size_t)i], i == 2 ? std::max(slack, 2.0) : 2)
                << i << ": " << at[0] << " " << at[1] << " " << at[2] << " " << at[3] << " against "
                << box[0] << " " << box[1] << " " << box[2] << " " << box[3];
    }
}

// One reviewed golden picture: the shapes page with a text block.
TEST(FlwPicture, PageGolden) {
    KvFlwDoc d = shapes_doc();
    KvFlwObject words = kvflw_text("Quarterly plan");
    words.corners = {{2600, 2700}, {4600, 2700}, {4600, 3300}, {2600, 3300}};
    d.pages[0].objects.push_back(words);
    shown(kvflw_write(d), "golden_page");
    EXPECT_EQ(kvgolden_compare(out_dir() + "/golden_page.png",
                               "viewer/filters/graphics/flw/tests/golden/page.png"),
              "");
}

// A pie chart page as kvxview draws it: each slice's pixels, its fill colour found at the middle
// of its sweep half way out, are within 2 % of its share of all the slices' pixels, and together
// they fill the pie's ellipse within 2 %. The slices' one-pixel outlines take about a radius from
// each (1 % of the smallest slice in a window of this size). The pie of one series
// stands in the chart box 600..6600 x 600..4800 (height H = 4200) as a circle of radius 3H / 7
// under the box's top, centred across it, slices counter-clockwise from the positive x axis.
TEST(FlwPicture, PieSlicesCoverTheirSharesOfThePicture) {
    const int w = 1600, h = 1200;
    const int cw = w - GetSystemMetrics(SM_CXVSCROLL) + 1;
    const int ch = h - GetSystemMetrics(SM_CYHSCROLL) + 1;
    struct Case {
        std::vector<double> values;
    } cases[] = {{{1, 2, 3, 4}}, {{5, 1, 1, 3}}, {{7, 2}}};
    for (const Case& c : cases) {
        KvFlwObject o = kvflw_chart(5, {c.values});
        // Colour indices from 18 up name those palette entries (as they are, in this form): four
        // apart from the black outlines and the page's entry 16.
        o.chart.colours = {19, 22, 25, 28};
        KvFlwDoc d = one_chart_page(o);
        KvPicture p = shown(kvflw_write(d), "pie", w, h);
        double sum = 0;
        for (double v : c.values) sum += v;
        double start = 0, r = 3.0 * 4200 / 7, cx = 3600, cy = 4800 - r;
        std::vector<uint32_t> colours;
        for (double v : c.values) {
            double mid = (start + v / 2) / sum * 2 * M_PI;
            start += v;
            double x = cx + r / 2 * std::cos(mid), y = cy + r / 2 * std::sin(mid);
            int px = (int)(x * cw / 7200), py = (int)((5400 - y) * ch / 5400);
            colours.push_back(p.px[(size_t)py * (size_t)p.w + (size_t)px]);
        }
        std::vector<size_t> counts(colours.size(), 0);
        for (uint32_t v : p.px)
            for (size_t j = 0; j < colours.size(); ++j) counts[j] += v == colours[j];
        size_t all = 0;
        for (size_t n : counts) all += n;
        // The slices together fill the pie's ellipse on the stretched page.
        double area = M_PI * (r * cw / 7200) * (r * ch / 5400);
        EXPECT_NEAR((double)all, area, 0.02 * area);
        for (size_t j = 0; j < colours.size(); ++j) {
            SCOPED_TRACE(j);
            for (size_t k = 0; k < j; ++k) ASSERT_NE(colours[j], colours[k]);
            double share = c.values[j] / sum, got = (double)counts[j] / (double)all;
            EXPECT_NEAR(got, share, 0.02 * share) << counts[j] << " of " << all;
        }
    }
}

// A picture's outlines: black where a pixel's colour differs from its right or lower
// neighbour's, white elsewhere; two renderers' colour handling aside, their shapes compare.
KvPicture outlines(const KvPicture& p) {
    KvPicture out = p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            size_t i = (size_t)y * (size_t)p.w + (size_t)x;
            bool edge = (x + 1 < p.w && p.px[i + 1] != p.px[i]) ||
                        (y + 1 < p.h && p.px[i + (size_t)p.w] != p.px[i]);
            out.px[i] = edge ? 0 : 0xFFFFFF;
        }
    return out;
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The page copied as a metafile: a placeable WMF whose box is the page's size in 1/1440 inch at
// the header's units an inch, which libwmf draws at about that size and, stretched over the
// window, in the outlines kvxview draws. (libwmf takes the palette-index colours the page is drawn
// in as shades of red, so colours are not compared.)
TEST(FlwPicture, CopiedMetafileDrawsThePage) {
    KvFlwDoc d = shapes_doc();
    d.divisor = 260; // 7200 / 260 * 26 = 702 units an inch: a page 10.26 inches wide
    std::vector<BYTE> bytes = kvflw_write(d);
    KvPicture ours = shown(bytes, "copied");
    std::string dir = out_dir(), wmf = dir + "/copied.wmf";
    std::string cmd = "W16_SCREEN_BITS=8 W16_ROOT='" + dir + "/root' '" + w16test_bin("kvxview") +
                      "' --size " + std::to_string(k_w) + "x" + std::to_string(k_h) +
                      " --fit stretch --copy '" + wmf + "' --copy-format metafile '" + dir +
                      "/copied.pre' >/dev/null";
    ASSERT_EQ(run(cmd), 0) << cmd;
    std::string f = slurp(wmf);
    ASSERT_GT(f.size(), 22u);
    auto word = [&](size_t at) { return (int)(BYTE)f[at] | (int)(BYTE)f[at + 1] << 8; };
    EXPECT_EQ(word(14), 1440);
    EXPECT_NEAR(word(10), 7200 * 1440 / 702, 2);
    EXPECT_NEAR(word(12), 5400 * 1440 / 702, 2);
    // At its own size: the page's 10 inches, not the few pixels of a page a third of an inch
    // wide (such as the divisor 10 would give).
    std::string natural = dir + "/copied_gd.png";
    ASSERT_EQ(run("wmf2gd -t png -o '" + natural + "' '" + wmf + "' >/dev/null 2>&1"), 0);
    KvPicture gd;
    ASSERT_TRUE(kvgolden_read(natural, &gd));
    EXPECT_GT(gd.w, 600);
    EXPECT_NEAR((double)gd.w / gd.h, 4.0 / 3, 0.02);
    // Stretched over the window's page area.
    std::string fitted = dir + "/copied_fit.png";
    ASSERT_EQ(run("wmf2gd -t png --maxwidth=" + std::to_string(client_w()) +
                  " --maxheight=" + std::to_string(client_h()) + " --maxsize -o '" + fitted +
                  "' '" + wmf + "' >/dev/null 2>&1"),
              0);
    ASSERT_TRUE(kvgolden_read(fitted, &gd));
    gd = kvgolden_crop(gd, ours.w, ours.h);
    kvgolden_write(dir + "/copied_outlines.png", outlines(gd));
    kvgolden_write(dir + "/ours_outlines.png", outlines(ours));
    EXPECT_EQ(kvgolden_diff_near(outlines(gd), outlines(ours), 64, 0.05), "");
    // The page with its ellipse dropped is told apart.
    KvFlwDoc dropped = d;
    dropped.pages[0].objects.erase(dropped.pages[0].objects.begin() + 1);
    EXPECT_NE(kvgolden_diff_near(outlines(gd), outlines(shown(kvflw_write(dropped), "dropped")), 64,
                                 0.05),
              "");
}

} // namespace
