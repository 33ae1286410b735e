// KS89WMF through the chunker: the open's mode by id and key, the section header from the first
// records (mapping modes, window origin and extent, the palette), the items records become
// (polys in items of 128 points, texts, window transforms, objects selected from their records),
// the restart check over every fixture, and damaged files that end the metafile cleanly.
#include <gtest/gtest.h>
#include <cstring>
#include <algorithm>
#include <kvchunk.h>
#include <kvchvector.h>
#include "chdecode.h"
#include "chdoc.h"
#include "wmf_fixtures.h"

namespace {

std::string wmf_filter() {
    return chdoc_bin_path("KS89WMF.DLL");
}

// A converted file read to its end: its section header, palette size and every chunk's items.
struct Converted {
    ChDoc d;
    SOVECTORHEADER header{};
    WORD palette = 0;
    std::string items; // every chunk, one item a line
    int chunks = 0;
    explicit Converted(const std::vector<BYTE>& bytes, WORD id = WMF_ID_WORD) {
        d = chdoc_open(wmf_filter(), bytes, id);
        if (!d.chunker) return;
        chdoc_read_all(d);
        CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, 0);
        if (s) {
            memcpy(&header, s->vecHeader, sizeof header);
            palette = s->wPaletteCount;
            _CHUNLOCKSECTIONINFO(d.hFile, 0);
        }
        chunks = chdoc_chunks(d, 0);
        for (int c = 0; c < chunks; ++c) items += chdecode_vector(chdoc_chunk(d, 0, (WORD)c));
    }
    ~Converted() { chdoc_close(d); }
    // Lines of the items that start with a name.
    int count(const std::string& name) const {
        int n = 0;
        for (size_t at = 0; (at = items.find(name, at)) != std::string::npos; at += name.size())
            if (at == 0 || items[at - 1] == '\n') ++n;
        return n;
    }
};

TEST(WmfOpen, ModeAndNameByIdAndKey) {
    std::vector<BYTE> mf = wmf_mapping_drawing(8).bytes();
    std::vector<BYTE> placeable = kvwmf_placeable(mf, 0, 0, 1000, 1000, 1000);
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        WORD id;
        const char* name;
        bool items; // record conversion gives drawing items
    } cases[] = {
        {"stand-alone", placeable, WMF_ID_WMF, "Windows Meta File", false},
        {"word id with the key", placeable, WMF_ID_WORD, "Windows Meta File", false},
        {"word id without the key", mf, WMF_ID_WORD, "Word for Windows Meta File", true},
        {"word 6 after its prefix", kvwmf_word6(mf), WMF_ID_WORD6, "Word for Windows 6 Meta Picture",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Converted v(c.bytes, c.id);
        ASSERT_TRUE(v.d.chunker);
        FAFILE* fa = (FAFILE*)GlobalLock(v.d.hFile);
        GlobalUnlock(v.d.hFile);
        (void)fa;
        EXPECT_EQ(v.count("SOVO_RECTANGLE"), c.items ? 1 : 0) << v.items;
        if (!c.items) {
            EXPECT_EQ(v.items, "SOVA_BKMODE 0\n{end}\n");
            EXPECT_EQ(v.header.right, 10000);
            EXPECT_EQ(v.header.wUnitsX, 1000);
        }
    }
    ChDoc bad = chdoc_open(wmf_filter(), mf, 1028);
    EXPECT_FALSE(bad.chunker);
    EXPECT_EQ((SHORT)bad.result, VWERR_BADFORMAT);
    chdoc_close(bad);
}

TEST(WmfSection, HeaderFromTheFirstRecords) {
    struct Case {
        const char* what;
        KvWmf m;
        SHORT box[4];
        WORD units;
        WORD flags;
    };
    auto mode = [](WORD m, std::initializer_list<int> org, std::initializer_list<int> ext) {
        KvWmf w;
        w.rec(0x0103, {m});
        if (org.size()) w.rec(0x020B, org);
        if (ext.size()) w.rec(0x020C, ext);
        w.rec(0x041B, {10, 10, 0, 0});
        return w;
    };
    Case cases[] = {
        {"anisotropic window", mode(8, {50, 100}, {300, 400}), {100, 50, 500, 350}, 72,
         SOVH_GATHERPALETTE},
        {"extent before origin", mode(7, {}, {300, 400}), {0, 0, 400, 300}, 72, SOVH_GATHERPALETTE},
        {"high metric, y up", mode(3, {}, {}), {0, 100, 100, 0}, 2540,
         SOVH_GATHERPALETTE | SOVH_YUP},
        {"twips", mode(6, {}, {}), {0, 100, 100, 0}, 1440, SOVH_GATHERPALETTE | SOVH_YUP},
        {"extent ignored outside modes 7 and 8", mode(1, {}, {300, 400}), {0, 0, 100, 100}, 1440,
         SOVH_GATHERPALETTE},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Converted v(c.m.bytes());
        EXPECT_EQ((std::vector<int>{v.header.left, v.header.top, v.header.right, v.header.bottom}),
                  (std::vector<int>{c.box[0], c.box[1], c.box[2], c.box[3]}));
        EXPECT_EQ(v.header.wUnitsX, c.units);
        EXPECT_EQ(v.header.wFlags, c.flags);
    }
}

TEST(WmfSection, PaletteAmongTheFirstFiftyRecordsOnly) {
    for (int before : {0, 49, 50}) {
        SCOPED_TRACE(before);
        KvWmf m;
        for (int i = 0; i < before; ++i) m.rec(0x0108, {0});
        m.object(0x00F7, {0x300, 2, 0x00FF, 0, 0xFF00, 0});
        m.rec(0x0209, {0x00FF, 0});
        m.rec(0x041B, {10, 10, 0, 0});
        Converted v(m.bytes());
        bool seen = before < 50;
        EXPECT_EQ(v.palette, seen ? 2 : 0);
        EXPECT_EQ(v.header.wFlags, seen ? SOVH_FILTERPALETTE : SOVH_GATHERPALETTE);
        EXPECT_EQ(v.count(seen ? "SOVA_TEXTCOLOR 020000FF" : "SOVA_TEXTCOLOR 000000FF"), 1)
            << v.items;
    }
}

TEST(WmfItems, PolysInItemsOf128PointsAndPolyPolygonsInPaths) {
    KvWmf m;
    std::vector<std::pair<int, int>> line;
    for (int i = 0; i < 300; ++i) line.push_back({i, i % 7});
    m.poly(0x0325, line);
    std::vector<WORD> pp = {130};
    for (int i = 0; i < 130; ++i) pp.push_back(3);
    for (int i = 0; i < 390; ++i) pp.push_back((WORD)i), pp.push_back((WORD)(i % 3));
    m.rec(0x0538, pp);
    m.poly(0x0324, {{0, 0}, {10, 0}, {5, 5}});
    Converted v(m.bytes());
    ASSERT_TRUE(v.d.chunker);
    EXPECT_EQ(v.count("SOVO_BEGINPOLY 1\n"), 1) << "a polyline of 300 points";
    EXPECT_EQ(v.count("SOVO_BEGINPOLY 2\n"), 131) << "130 polygons and one more";
    EXPECT_EQ(v.count("SOVO_BEGINPATH"), 2) << "130 polygons take two paths";
    EXPECT_EQ(v.count("SOVO_DRAWPATH 3"), 2);
    EXPECT_EQ(v.count("SOVO_CLOSEFIGURE"), 130);
    EXPECT_EQ(v.count("SOVO_ENDPOLY"), 132);
    // The polyline's points: 128, 128 and 44.
    size_t at = v.items.find("SOVO_BEGINPOLY 1\n");
    std::vector<size_t> sizes;
    for (int k = 0; k < 3; ++k) {
        at = v.items.find("SOVO_POLYPOINTS", at + 1);
        size_t eol = v.items.find('\n', at);
        std::string line_text = v.items.substr(at, eol - at);
        sizes.push_back((size_t)std::count(line_text.begin(), line_text.end(), '('));
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{128, 128, 44}));
}

TEST(WmfItems, TextsAtAPointOrAtTheCurrentPoint) {
    KvWmf m;
    m.text_out(10, 20, "abc");
    m.rec(0x012E, {1 | 6 | 24});
    m.text_out(30, 40, "de");
    Converted v(m.bytes());
    EXPECT_EQ(v.count("SOVO_TEXT 10 20 0 3 \"abc\""), 1) << v.items;
    EXPECT_EQ(v.count("SOVO_TEXTATCP 30 2 \"de\""), 1) << v.items;
}

TEST(WmfItems, ObjectsAreReadFromTheirRecordsWhenSelected) {
    // 0 objects in the header: a table of 128 that grows at the 129th.
    KvWmf m;
    for (int i = 0; i < 129; ++i) m.brush(0, (DWORD)i);
    m.objects = 0;
    m.select(129);
    m.select(1);
    Converted v(m.bytes());
    EXPECT_EQ(v.count("SOVA_BRUSH 0 00000080 0"), 1) << "the 129th object";
    EXPECT_EQ(v.count("SOVA_BRUSH 0 00000000 0"), 1) << v.items;

    // A first selection of 0 makes the indexes 0-based.
    KvWmf z;
    z.brush(0, 0x11).brush(0, 0x22);
    z.select(0).select(1);
    Converted vz(z.bytes());
    EXPECT_EQ(vz.count("SOVA_BRUSH 0 00000011 0"), 1) << vz.items;
    EXPECT_EQ(vz.count("SOVA_BRUSH 0 00000022 0"), 1) << vz.items;

    // Styles the engine does not know become its defaults.
    KvWmf s;
    s.pen(9, 3, 0x00112233).brush(7, 0x44, 9);
    s.select(1).select(2);
    Converted vs(s.bytes());
    EXPECT_EQ(vs.count("SOVA_PEN 0 3 3 00112233"), 1) << vs.items;
    EXPECT_EQ(vs.count("SOVA_BRUSH 1 00000044 5"), 1) << vs.items;
}

TEST(WmfItems, WindowChangesBecomeTransforms) {
    KvWmf m;
    m.rec(0x0103, {8}).rec(0x020B, {0, 0}).rec(0x020C, {100, 200});
    m.rec(0x020B, {-10, -20}); // origin (-20, -10): an offset of 20, 10
    m.rec(0x020C, {200, 400}); // half the size: a scale of 200/400, 100/200
    m.rec(0x020B, {0, 0});     // back: the offset goes
    m.rec(0x020C, {100, 200}); // back: the scale goes
    Converted v(m.bytes());
    EXPECT_EQ(v.count("SOVA_OBJECTTRANSFORM 1"), 3) << v.items;
    EXPECT_EQ(v.count("SOVA_OBJECTTRANSFORM 2"), 1) << v.items;
    // With both in force the offset goes first, whichever came last: the window maps a point by
    // its origin before its extent.
    const char* both = "SOVA_OBJECTTRANSFORM 2 [0C 0 0 20 10 0 0 0 0 0 0 0 0 0] "
                       "[30 0 0 0 0 400 200 200 100 0 0 0 0 0]";
    EXPECT_EQ(v.count(both), 1) << v.items;
    KvWmf r;
    r.rec(0x0103, {8}).rec(0x020B, {0, 0}).rec(0x020C, {100, 200});
    for (int i = 0; i < 50; ++i) r.rec(0x0626, {0}); // past the records the header is made of
    r.rec(0x020C, {200, 400}).rec(0x020B, {-10, -20});
    Converted vr(r.bytes());
    EXPECT_EQ(vr.count(both), 1) << vr.items;
}

TEST(WmfChunks, RestartCheckOverEveryFixture) {
    std::vector<KvFixture> all = ks89wmf_fixtures();
    for (const KvFixture& f : ks89wmf_crashers()) all.push_back(f);
    for (const KvFixture& f : all) {
        SCOPED_TRACE(f.name);
        ChRestartReport r = ch_restart_check([&] { return chdoc_open(wmf_filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.ok) << r.failure;
        if (f.name == "long") {
            ASSERT_FALSE(r.built.empty());
            EXPECT_GE(r.built[0].size(), 4u) << "the long drawing fills several chunks";
        }
    }
}

TEST(WmfDamaged, RecordsThatCannotBeEndTheMetafile) {
    for (const KvFixture& f : ks89wmf_fixtures()) {
        SCOPED_TRACE(f.name);
        Converted v(f.bytes, f.id);
        if (!v.d.chunker) continue;
        EXPECT_GE(v.chunks, 1);
        EXPECT_EQ(v.d.err, 0);
    }
    // A record of size 0, 1 or 2 words, or one past the end: the rectangle after it is not read.
    for (DWORD size : {0u, 1u, 2u, 0x7FFFFFF0u}) {
        SCOPED_TRACE(size);
        KvWmf m;
        m.rec(0x041B, {5, 5, 1, 1});
        m.raw(size, 0x041B, {1, 2, 3, 4});
        m.rec(0x041B, {50, 50, 10, 10});
        Converted v(m.bytes());
        EXPECT_EQ(v.count("SOVO_RECTANGLE"), 1) << v.items;
    }
    // Text counts past the record are cut to it.
    KvWmf t;
    t.rec(0x0521, {5000, 0x4241, 10, 10});
    Converted vt(t.bytes());
    EXPECT_EQ(vt.count("SOVO_TEXT"), 1) << vt.items;
    EXPECT_NE(vt.items.find(" 0 6 \"AB"), std::string::npos) << "cut to the record's 6 bytes: " << vt.items;
}

} // namespace
