// KS89FLW over drawings of the writer: the open by form and version, pages as named sections
// with their headers, the items of shapes, curves, paths and text blocks with markup, styles and
// bullets, master pages behind pages, the two forms and continuation records against each
// other, the restart check over every fixture, and damaged files that end cleanly.
#include <gtest/gtest.h>
#include <cstring>
#include <kvbytes.h>
#include <kvchunk.h>
#include <so_vector.h>
#include <sotrace.h>
#include "chdoc.h"
#include "flw_fixtures.h"
#include "flw_trace.h"
#include "w16test.h"

namespace {

TEST(FlwOpen, ResultsByFormAndVersion) {
    KvFlwDoc old = flw_sample();
    old.version = 0x00070002;
    std::vector<BYTE> bad = kvflw_write(flw_sample());
    bad[26] = 'X'; // "CHAG" at data offset 22
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        WORD id;
        SHORT result;
        WORD charset;
    } cases[] = {
        {"current format", kvflw_write(flw_sample()), 1526, 0, VWCHARSET_ANSI},
        {"version 0x00070002", kvflw_write(old), 1526, 0, VWCHARSET_PC},
        {"older form without a header", kvflw_write(flw_sample(false)), 1547, 0, 0},
        {"no CHAG", bad, 1526, VWERR_BADFORMAT, 0},
        {"other bytes", std::vector<BYTE>(100, 0x41), 1526, VWERR_BADFORMAT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace t = trace(c.bytes, c.id);
        EXPECT_EQ(t.open, c.result);
        if (c.result) continue;
        EXPECT_STREQ(t.info.szName, "Freelance for Windows");
        EXPECT_EQ(t.info.wClass, VWCLASS_VECTOR);
        if (c.id == 1526) {
            EXPECT_EQ(t.info.wCharset, c.charset);
        }
        EXPECT_EQ(t.names, (std::vector<std::string>{"Plan", "Shapes", "Chart", "Turned"}));
    }
}

TEST(FlwSection, HeaderFromPageSetupAndBackground) {
    Trace t = trace(flw_sample());
    ASSERT_EQ(t.headers.size(), 4u);
    // Size 20; x-min 0, y-max 5400, x-max 7200, y-min 0; (7200 / 10) * 26 = 18720 units an
    // inch; flags 6; background index 18 - 18 = 0, then 20 - 18 = 2.
    EXPECT_NE(t.headers[0].find("14 00 00 00 18 15 20 1C 00 00 20 49 20 49 06 00 00 00 00 01"),
              std::string::npos)
        << t.headers[0];
    EXPECT_NE(t.headers[1].find("06 00 02 00 00 01"), std::string::npos) << t.headers[1];
    // A divisor of 0 gives no units (the engine's default) rather than a division by it.
    KvFlwDoc zero = flw_sample();
    zero.divisor = 0;
    Trace z = trace(zero);
    ASSERT_EQ(z.headers.size(), 4u);
    EXPECT_NE(z.headers[0].find("00 00 00 00 06 00"), std::string::npos) << z.headers[0];
    // The built-in palette: 40 entries a page.
    int entries = 0;
    for (const std::string& l : t.lines) entries += l.rfind("38 _SOPUTPALETTEENTRY", 0) == 0;
    EXPECT_EQ(entries, 4 * 40);
}

// The palette by the sum of the palette records' lengths: 1026 a table of 256 entries; 1351,
// 6725 and 6727 an old colour map of 18 words, 289 bytes passed over, then 256 entries; 3325 the
// same with 120 entries; any other sum the 40 built-in ones. A file entry is blue, green, red and
// a spare byte; the old colour map gives the colour of an index below 18 (a pen of index 5).
TEST(FlwSection, PaletteByTheSumOfItsRecordLengths) {
    struct Case {
        const char* what;
        std::vector<int> lengths; // of the palette records
        int entries;
        bool old_map;
        const char* first; // the first and last entries as the trace gives them
        const char* last;
        const char* pen;
    } cases[] = {
        {"1026", {1026}, 256, false, "0 255 0", "255 0 255", "SOVA_PEN 0 2 2 0 256"},
        {"1351", {1351}, 256, true, "0 255 0", "255 0 255", "SOVA_PEN 0 2 2 45 256"},
        {"6725", {6725}, 256, true, "0 255 0", "255 0 255", "SOVA_PEN 0 2 2 45 256"},
        {"6727 in two records", {6000, 727}, 256, true, "0 255 0", "255 0 255",
         "SOVA_PEN 0 2 2 45 256"},
        {"3325", {3325}, 120, true, "0 255 0", "119 136 119", "SOVA_PEN 0 2 2 45 256"},
        {"1000, no stored form", {1000}, 40, false, "127 96 79", "0 0 0", "SOVA_PEN 0 2 2 0 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Entry i: blue i, green 255 - i, red i, spare 0x99; map words 40 + k.
        std::vector<BYTE> data;
        if (c.old_map) {
            for (int k = 0; k < 18; ++k) data.push_back((BYTE)(40 + k)), data.push_back(0x7F);
            data.insert(data.end(), 289, 0xEE);
        }
        for (int i = 0; i < 256; ++i) {
            const BYTE e[4] = {(BYTE)i, (BYTE)(255 - i), (BYTE)i, 0x99};
            data.insert(data.end(), e, e + 4);
        }
        KvFlwObject shape;
        shape.line_colour = 5;
        KvFlwDoc d = one_page({shape});
        size_t at = 0;
        for (int n : c.lengths) {
            std::vector<BYTE> rec((size_t)n, 0);
            for (size_t k = 0; k < rec.size() && at + k < data.size(); ++k) rec[k] = data[at + k];
            at += (size_t)n;
            d.palettes.push_back(rec);
        }
        Trace t = trace(d);
        ASSERT_EQ(t.pages.size(), 1u);
        std::vector<std::string> entries;
        for (const std::string& l : t.lines)
            if (l.rfind("38 _SOPUTPALETTEENTRY ", 0) == 0)
                entries.push_back(l.substr(22, l.find(" ->") - 22)); // red, green, blue
        ASSERT_EQ(entries.size(), (size_t)c.entries);
        EXPECT_EQ(entries.front(), c.first);
        EXPECT_EQ(entries.back(), c.last);
        EXPECT_EQ(t.find(0, "SOVA_PEN"), c.pen);
    }
}

// Page names: an empty one sets none; a record length of 32768 or more, in the 32-bit form, is
// read whole (a 9,000-point polyline, the shape after it still drawn).
TEST(FlwSection, EmptyNamesAndLongRecords) {
    KvFlwDoc d = flw_sample();
    d.pages[1].name = "";
    Trace t = trace(d);
    EXPECT_EQ(t.pages.size(), 4u);
    EXPECT_EQ(t.names, (std::vector<std::string>{"Plan", "Chart", "Turned"}));
    KvFlwObject after;
    Trace l = trace(one_page({flw_curve(9000, false, false), after}));
    ASSERT_EQ(l.pages.size(), 1u);
    EXPECT_EQ(l.find(0, "SOVO_BEGINPOLY"), "SOVO_BEGINPOLY 1 9001");
    EXPECT_EQ(l.find(0, "SOVO_BEGINPOLY", 1), "SOVO_BEGINPOLY 2 4");
    EXPECT_EQ(l.lines.back().substr(0, 16), "13 _SOPUTBREAK 2");
}

TEST(FlwObjects, ShapesCurvesAndPaths) {
    Trace t = trace(flw_sample());
    ASSERT_EQ(t.pages.size(), 4u);
    // The hatched box: opaque background in the fill colour, then the colour override's pen and
    // brush before its polygon.
    EXPECT_EQ(t.find(1, "SOVA_BKMODE"), "SOVA_BKMODE 2");
    EXPECT_EQ(t.find(1, "SOVA_BRUSH"), "SOVA_BRUSH 2 20 256 4");
    EXPECT_EQ(t.find(1, "SOVA_BRUSH", 1), "SOVA_BRUSH 2 24 256 4");
    EXPECT_EQ(t.find(1, "SOVO_BEGINPOLY"), "SOVO_BEGINPOLY 2 4");
    // The older version shifts colour indices from 18 by 18: index 20 is palette entry 2, and
    // index 15, below 18, goes through the old colour map (entry 0 without a palette record).
    KvFlwDoc old = flw_sample();
    old.version = 0x00070002;
    Trace o = trace(old);
    EXPECT_EQ(o.find(1, "SOVA_BRUSH"), "SOVA_BRUSH 2 2 256 4");
    EXPECT_EQ(o.find(1, "SOVA_PEN"), "SOVA_PEN 0 2 2 0 256");
    // The ellipse: 13 points of a closed Bezier from the sides' midpoints.
    EXPECT_EQ(t.find(1, "SOVO_BEGINPOLY", 1), "SOVO_BEGINPOLY 4 13");
    EXPECT_EQ(t.find(1, "SOVO_POLYPOINTS", 1).substr(0, 40),
              "SOVO_POLYPOINTS 4250 500 4875 500 5500 9");
    // 50 Bezier segments: 151 points, items of 128 and 23.
    EXPECT_EQ(t.find(1, "SOVO_BEGINPOLY", 2), "SOVO_BEGINPOLY 3 151");
    auto points = [&](int nth) {
        std::string l = t.find(1, "SOVO_POLYPOINTS", nth);
        return (int)std::count(l.begin(), l.end(), ' ') / 2;
    };
    EXPECT_EQ(points(2), 128);
    EXPECT_EQ(points(3), 23);
    // The closed set: a path around its polyline, filled and outlined.
    std::vector<std::string> path;
    bool in = false;
    for (const std::string& l : t.pages[1]) {
        if (l.rfind("SOVO_BEGINPATH", 0) == 0) in = true;
        if (in && l.rfind("SOVO_POLYPOINTS", 0) != 0) path.push_back(l);
        if (l.rfind("SOVO_DRAWPATH", 0) == 0) break;
    }
    EXPECT_EQ(path, (std::vector<std::string>{"SOVO_BEGINPATH 12 1000 1240 1080 1000 0",
                                              "SOVO_BEGINPOLY 1 6", "SOVO_ENDPOLY", "SOVO_ENDPATH",
                                              "SOVO_DRAWPATH 3"}));
}

TEST(FlwObjects, FormsAndContinuationRecordsGiveTheSameItems) {
    Trace a = trace(flw_sample());
    KvFlwDoc split = flw_sample();
    split.split = 37;
    Trace b = trace(split);
    EXPECT_EQ(a.pages, b.pages);
    // The older form has no object header (shape kind 0: the ellipse is a polygon), and the
    // same text.
    Trace c = trace(flw_sample(false));
    ASSERT_EQ(c.pages.size(), 4u);
    for (size_t p = 0; p < 4; ++p) EXPECT_EQ(a.text(p), c.text(p)) << "page " << p;
    EXPECT_EQ(c.find(1, "SOVO_BEGINPOLY", 1), "SOVO_BEGINPOLY 2 4");
}

TEST(FlwObjects, OverThe256PolylinesOfTheTableTheFirst256Are) {
    KvFlwObject lines = flw_curve(3, false, false);
    lines.lines.assign(300, lines.lines[0]);
    Trace t = trace(one_page({lines}));
    EXPECT_EQ(t.count(0, "SOVO_BEGINPOLY"), 256);
    EXPECT_EQ(t.count(0, "SOVO_ENDPOLY"), 256);
}

TEST(FlwText, MarkupStylesAndBullets) {
    Trace t = trace(flw_sample());
    // Page 1: a title, then four paragraphs numbered I. to IV. by style 1 (Roman numbers).
    EXPECT_EQ(t.text(0), "Quarterly plan\nI. Design\nII. Build\nIII. Test\nIV. Ship\n");
    EXPECT_EQ(t.find(0, "SOVA_TEXTCOLOR"), "SOVA_TEXTCOLOR 30 256");
    // Style 2's square bullet of size 200 (bz 100) before the title, in a frame object.
    EXPECT_EQ(t.find(0, "SOVO_FRAMEOBJECT"), "SOVO_FRAMEOBJECT 0 200 266 0");
    EXPECT_EQ(t.find(0, "SOVO_RECTANGLE"), "SOVO_RECTANGLE 0 0 200 200");
    // Inline font height 400 given negated.
    EXPECT_EQ(t.find(0, "SOVA_FONT", 0).substr(0, 15), "SOVA_FONT -400 ");
    // Frames: the box of the corners.
    EXPECT_EQ(t.find(0, "SOVO_BEGINFRAME"), "SOVO_BEGINFRAME 600 4500 4600 3000 0 0 0 0 0");
    // Page 2's symbol bullet: the symbol drawn scaled into its frame.
    EXPECT_EQ(t.find(1, "SOVA_OBJECTTRANSFORM").substr(0, 24), "SOVA_OBJECTTRANSFORM 2 1");
    EXPECT_EQ(t.text(1), "Symbol bullet\n");
    // Page 4: the turned frame in a group turned about its centre.
    EXPECT_EQ(t.find(3, "SOVO_BEGINGROUP").substr(0, 40),
              "SOVO_BEGINGROUP 12 600 4500 4600 3000 1 ");
    EXPECT_EQ(t.count(3, "SOVO_ENDGROUP"), 1);
    // A block without markup still gives its font (the page default) before its first run.
    std::vector<std::string> before;
    for (const std::string& l : t.pages[3]) {
        if (l.rfind("SOVO_FRAMETEXT", 0) == 0) break;
        if (l.rfind("SOVA_FONT", 0) == 0 || l.rfind("SOVA_PARAALIGN", 0) == 0) before.push_back(l);
    }
    EXPECT_EQ(before, (std::vector<std::string>{"SOVA_FONT -400 Arial", "SOVA_PARAALIGN 1"}));
}

TEST(FlwText, EdgesOfTheMarkup) {
    struct Case {
        const char* what;
        std::string chars;
        std::string levels;
        std::string text;
    } cases[] = {
        {"tab", "a<|b", "", "a      b\n"},
        {"dash ends a tag", "a<-b", "", "ab\n"},
        // Level 9 is held to the four numbering counters: deeper levels do not count.
        {"level tag past the tables", "<Level9>x<=y", "n0000,r=1", "I. x\nI. y\n"},
        {"r before any n", "x<=y", "r=1", "I. x\nII. y\n"},
        {"long value cut", "<+fs=12345678901234567890123>x", "", "x\n"},
        {"mapped characters", std::string("\x82\x9c"), "", "\xE9\xA3\n"},
        {"numbers to XII", "a<=b<=c<=d<=e<=f<=g<=h<=i<=j<=k<=l", "n0000,r=1",
         "I. a\nII. b\nIII. c\nIV. d\nV. e\nVI. f\nVII. g\nVIII. h\nIX. i\nX. j\nXI. k\nXII. l\n"},
        // From 10 to 19 an X before the numeral of the rest; from 20 on only the X.
        {"numbers past XII", "a<=b<=c<=d<=e<=f<=g<=h<=i<=j<=k<=l<=m<=n<=o<=p<=q<=r<=s<=t<=u",
         "n0000,r=1",
         "I. a\nII. b\nIII. c\nIV. d\nV. e\nVI. f\nVII. g\nVIII. h\nIX. i\nX. j\nXI. k\nXII. l\n"
         "XIII. m\nXIV. n\nXV. o\nXVI. p\nXVII. q\nXVIII. r\nXIX. s\nX. t\nX. u\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trace t = trace(one_page({flw_text(c.chars, c.levels)}));
        ASSERT_EQ(t.pages.size(), 1u);
        EXPECT_EQ(t.text(0), c.text);
    }
    // More than 2042 characters without a paragraph end: several runs in one paragraph; a tab
    // at the run's end flushes it first.
    std::string run(2040, 'x');
    Trace t = trace(one_page({flw_text(run + "<|" + run)}));
    EXPECT_EQ(t.text(0), run + std::string(6, ' ') + run + "\n");
    EXPECT_EQ(t.count(0, "SOVO_FRAMETEXT"), 3);
}

// A text frame of no width: centred, it reaches 8 font heights each side, held inside the page
// at the left and then as wide again on the other side of its x; other alignments run it to the
// page's right edge (page 0 to 7200, font height 300 from the level's style).
TEST(FlwText, FrameOfNoWidth) {
    struct Case {
        const char* what;
        int x;
        const char* style;
        const char* frame;
    } cases[] = {
        {"centred near the left edge", 100, "qm=2,fs=300", "SOVO_BEGINFRAME 0 3000 200 1500 "},
        {"centred in the page", 5000, "qm=2,fs=300", "SOVO_BEGINFRAME 2600 3000 7400 1500 "},
        {"left aligned", 100, "qm=0,fs=300", "SOVO_BEGINFRAME 100 3000 7200 1500 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvFlwObject o = flw_text("x", "n0000,r=4");
        o.corners = {{c.x, 3000}, {c.x, 3000}, {c.x, 1500}, {c.x, 1500}};
        KvFlwDoc d = one_page({o});
        d.styles.push_back({4, c.style});
        Trace t = trace(d);
        ASSERT_EQ(t.pages.size(), 1u);
        std::string f = t.find(0, "SOVO_BEGINFRAME");
        EXPECT_EQ(f.substr(0, std::string(c.frame).size()), c.frame) << f;
    }
}

TEST(FlwMaster, NestedMastersBehindThePageAndCyclesStop) {
    Trace t = trace(flw_sample());
    // Page 1's master names master 2: its ellipse first, then master 1's band, then the page.
    std::vector<std::string> polys;
    for (const std::string& l : t.pages[0])
        if (l.rfind("SOVO_BEGINPOLY", 0) == 0) polys.push_back(l);
    ASSERT_GE(polys.size(), 2u);
    EXPECT_EQ(polys[0], "SOVO_BEGINPOLY 4 13");
    EXPECT_EQ(polys[1], "SOVO_BEGINPOLY 2 4");
    // The nested master's pen is the wider one of nested drawing.
    EXPECT_EQ(t.find(0, "SOVA_PEN"), "SOVA_PEN 0 10 10 0 256");
    // A chain back to a master being drawn stops there.
    KvFlwDoc cycle = flw_sample();
    cycle.masters[1].master = 1;
    Trace c = trace(cycle);
    ASSERT_EQ(c.pages.size(), 4u);
    EXPECT_EQ(c.pages[0], t.pages[0]);
}

TEST(FlwChunks, RestartCheckOverEveryFixture) {
    for (const KvFixture& f : ks89flw_fixtures()) {
        SCOPED_TRACE(f.name);
        ChRestartReport r =
            ch_restart_check([&] { return chdoc_open(flw_filter(), f.bytes, f.id); });
        if (r.opened) {
            EXPECT_TRUE(r.ok) << r.failure;
        }
    }
    // A page of many objects in several chunks, with a text block cut mid-paragraph.
    std::vector<KvFlwObject> many;
    for (int i = 0; i < 300; ++i) many.push_back(flw_curve(60, true, i % 2 == 0));
    std::string paras;
    for (int i = 0; i < 400; ++i) paras += "paragraph " + std::to_string(i) + "<=";
    many.push_back(flw_text(paras, "n0000,r=1"));
    KvFlwDoc d = one_page(many);
    d.pages.push_back(d.pages[0]);
    d.pages[1].master = 1;
    // A master page of many curves, so that a chunk ends inside it.
    for (int i = 0; i < 200; ++i) d.masters[0].objects.push_back(flw_curve(60, true, false));
    std::vector<BYTE> f = kvflw_write(d);
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(flw_filter(), f, 1526); });
    ASSERT_TRUE(r.opened);
    EXPECT_TRUE(r.ok) << r.failure;
    ASSERT_EQ(r.built.size(), 2u);
    EXPECT_GT(r.built[0].size(), 1u);
    EXPECT_GT(r.built[1].size(), r.built[0].size());
}

TEST(FlwDamage, DamagedFilesEndCleanly) {
    KvFlwLayout lay;
    std::vector<BYTE> base = kvflw_write(flw_sample(), &lay);
    for (const KvDamage<KvFlwLayout>& row : flw_damage_rows()) {
        SCOPED_TRACE(row.name);
        Trace t = trace(kvdamage_apply(base, lay, row.change));
        if (std::string(row.name) == "bad_signature") {
            EXPECT_EQ(t.open, VWERR_BADFORMAT);
            continue;
        }
        EXPECT_EQ(t.open, 0);
        EXPECT_FALSE(t.pages.empty());
        EXPECT_EQ(t.lines.back().substr(0, 16), "13 _SOPUTBREAK 2");
    }
}

} // namespace
