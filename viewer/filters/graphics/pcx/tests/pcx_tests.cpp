// KS89PCX: every fixture shows its images pixel for pixel and rebuilds chunk for chunk; runs at
// their edges; the palettes of each kind; DCX pages found one at a time and the ends of the page
// table; headers the page set-up refuses; damaged files ending in a picture or the error screen;
// and the files netpbm and ImageMagick write, against pcxtoppm's and ImageMagick's decoding.
#include <gtest/gtest.h>
#include "chbitmap.h"
#include "chdoc.h"
#include "kvharness.h"
#include "kvmemio.h"
#include "pcx_fixtures.h"
#include "sotrace.h"
#include "w16test.h"

namespace {

std::string filter() {
    return chdoc_bin_path("KS89PCX.DLL");
}

class PcxFile : public testing::TestWithParam<PcxCase> {};

TEST_P(PcxFile, ShowsItsImagesAndRebuildsEveryChunk) {
    const PcxCase& c = GetParam();
    EXPECT_EQ(chbitmap_fixture_check(filter(), c.file.data(), c.id, c.images, c.flags), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PcxFile, testing::ValuesIn(pcx_cases()),
                         [](const auto& i) { return std::string(i.param.name); });

std::vector<SoCall> trace(const std::vector<BYTE>& file, WORD id) {
    return chbitmap_trace(filter(), file, id).calls;
}

int count(const std::vector<SoCall>& calls, WORD id, int kind = -1) {
    int n = 0;
    for (const SoCall& c : calls)
        n += c.mark == SOMARK_CALL && c.id == id && (kind < 0 || (int)c.num(0) == kind);
    return n;
}

// Runs: 0xC5 0x07 gives five bytes 7; a run that would cross the end of the row is cut there and
// the next row starts with the next byte; 0xC0 gives nothing.
TEST(PcxRuns, RunsAtTheirEdges) {
    KvRec r;
    r.u8(10).u8(5).u8(1).u8(8).le16(0).le16(0).le16(5).le16(1).le16(72).le16(72).pad(48);
    r.u8(0).u8(1).le16(6).le16(1).pad_to(128);
    r.hex("C5 07 C4 09  C0 33 01 02 03 04 05 06");
    r.u8(12);
    for (int i = 0; i < 256; ++i) r.u8(i).u8(i).u8(i);
    ChDoc d = chdoc_open(filter(), r.data(), 1502);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ChBitmap b = chdoc_bitmap(d, 0);
    ASSERT_EQ(b.w, 6);
    const int want[12] = {7, 7, 7, 7, 7, 9, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(b.at(i % 6, i / 6), (DWORD)want[i] * 0x010101u) << "pixel " << i;
    chdoc_close(d);
}

// The trailer palette is sent only when its byte is 12 and it lies past the page's header.
TEST(PcxPalette, TrailerByteAndPlace) {
    KvImage im = kvimage_pattern(9, 3, 8, 1);
    KvRec f = kvpcx_write(im);
    EXPECT_EQ(count(trace(f.data(), 1502), SO_PUTPALETTEENTRY), 256);
    std::vector<BYTE> bad = f.data();
    bad[f.at("trailer")] = 11;
    EXPECT_EQ(count(trace(bad, 1502), SO_PUTPALETTEENTRY), 0);
    EXPECT_EQ(count(trace(bad, 1502), SO_STARTPALETTE), 1);
    // A file shorter than a header and a trailer: the byte at size - 769 lies before the rows.
    KvRec small = kvpcx_write(im, {.trailer = false});
    std::vector<BYTE> tiny = small.data();
    tiny.resize(800, 12);
    EXPECT_EQ(count(trace(tiny, 1502), SO_PUTPALETTEENTRY), 0);
}

// A DCX of three pages gives three sections, found one at a time; the table ends at a 0 entry,
// at an offset outside the file, inside the table or seen before, and at a page whose header is
// damaged, the pages before it viewable.
TEST(PcxDcx, PagesAndTheEndsOfTheTable) {
    const PcxCase* dcx = nullptr;
    for (const PcxCase& c : pcx_cases())
        if (std::string(c.name) == "dcx_three_pages") dcx = &c;
    ASSERT_NE(dcx, nullptr);
    struct Case {
        const char* name;
        const char* mark;
        DWORD value; // 0xFFFFFFFF: page 0's offset
        size_t sections;
    } cases[] = {
        {"whole", "entry3", 0, 3},
        {"entry_past_the_end", "entry1", 0x7FFFFFF0, 1},
        {"entry_inside_the_table", "entry2", 12, 2},
        {"entry_seen_before", "entry2", 0xFFFFFFFF, 2},
        {"second_header_damaged", "page1", 0x0B, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> f = dcx->file.data();
        DWORD v = c.value == 0xFFFFFFFF ? (DWORD)dcx->file.at("page0") : c.value;
        if (std::string(c.mark) == "page1")
            f[dcx->file.at("page1")] = (BYTE)v;
        else
            kvrec_store(&f[dcx->file.at(c.mark)], v, 4, false);
        std::vector<SoCall> calls = trace(f, 1539);
        EXPECT_EQ(count(calls, SO_PUTBREAK, SOBRK_SECTION), (int)c.sections - 1);
        EXPECT_EQ(count(calls, SO_PUTBREAK, SOBRK_EOF), 1);
        ChDoc d = chdoc_open(filter(), f, 1539);
        ASSERT_TRUE(d.chunker);
        chdoc_read_all(d);
        ASSERT_EQ(chdoc_sections(d), c.sections);
        for (WORD s = 0; s < c.sections; ++s) EXPECT_EQ(chbitmap_differs(d, s, dcx->images[s]), "");
        chdoc_close(d);
    }
}

// A table of more than 1,023 pages is read no further than 1,023.
TEST(PcxDcx, AtMost1023Pages) {
    KvImage dot = kvimage_pattern(3, 1, 1, 1);
    std::vector<KvRec> pages(1030, kvpcx_write(dot, {.bits = 1}));
    KvRec f = kvdcx_write(pages);
    std::vector<SoCall> calls = trace(f.data(), 1539);
    EXPECT_EQ(count(calls, SO_PUTBITMAPHEADER), 1023);
}

// Headers the page set-up refuses fail the first section (the error screen).
TEST(PcxRefused, HeadersFailTheSection) {
    KvImage im = kvimage_pattern(16, 4, 8, 2);
    KvRec f = kvpcx_write(im);
    struct Case {
        const char* name;
        const char* mark;
        unsigned value;
        int width;
    } cases[] = {
        {"planes_5", "planes", 5, 1},       {"planes_0", "planes", 0, 1},
        {"bits_8x2", "planes", 2, 1},       {"bits_8x4", "planes", 4, 1},
        {"bits_16", "bits", 16, 1},         {"manufacturer_11", "header", 11, 1},
        {"xmax_below_xmin", "xmin", 20, 2}, {"ymax_below_ymin", "ymin", 9, 2},
        {"width_65536", "xmax", 0xFFFF, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bad = f.data();
        kvrec_store(&bad[f.at(c.mark)], c.value, c.width, false);
        ChDoc d = chdoc_open(filter(), bad, 1502);
        EXPECT_FALSE(d.chunker);
        chdoc_close(d);
    }
    // 4 bits x 3 planes fails as 8 x 3 shows.
    KvRec tc = kvpcx_write(kvimage_pattern(8, 2, 24, 3), {.planes = 3});
    std::vector<BYTE> bad = tc.data();
    bad[tc.at("bits")] = 4;
    ChDoc d = chdoc_open(filter(), bad, 1502);
    EXPECT_FALSE(d.chunker);
    chdoc_close(d);
}

// A file cut at half still shows its full height.
TEST(PcxDamaged, CutAtHalfShowsItsFullHeight) {
    KvImage im = kvimage_pattern(64, 40, 8, 4);
    KvRec f = kvpcx_write(im, {.trailer = false});
    std::vector<BYTE> cut = f.data();
    cut.resize(f.at("rows") + (f.size() - f.at("rows")) / 2);
    ChDoc d = chdoc_open(filter(), cut, 1502);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chdoc_bitmap(d, 0).h, 40);
    chdoc_close(d);
}

TEST(PcxDamaged, EndInAPictureOrTheErrorScreen) {
    KvFixtureEnds e = kvharness_fixture_ends(filter(), ks89pcx_fixtures());
    EXPECT_EQ(e.faults, "");
    EXPECT_GT(e.pictures, 0);
    EXPECT_GT(e.errors, 0);
}

// ---- files netpbm and ImageMagick write ----

std::string host(const std::string& name) {
    return w16test_root() + "/" + name;
}

std::string picture(const std::string& name, int w, int h, int colours) {
    return chbitmap_tool_picture(host(name + ".ppm"), w, h, colours);
}

struct ToolCase {
    const char* name;
    const char* make; // %s the source PPM, %o the output
    int colours;
    const char* oracle; // pcxtoppm or convert
};

const ToolCase k_tools[] = {
    {"ppmtopcx_one_bit", "ppmtopgm %s | pgmtopbm | ppmtopcx > %o", 2, "pcxtoppm"},
    {"ppmtopcx_packed_two_bit", "ppmtopcx -packed %s > %o", 4, "pcxtoppm"},
    {"ppmtopcx_planes_4", "ppmtopcx -planes 4 %s > %o", 16, "pcxtoppm"},
    {"ppmtopcx_8bit", "ppmtopcx -8bit %s > %o", 200, "pcxtoppm"},
    {"ppmtopcx_24bit", "ppmtopcx -24bit %s > %o", 256, "pcxtoppm"},
    {"imagemagick_8_bit", "convert-im6.q16 %s -type Palette pcx:%o", 200, "convert"},
    {"imagemagick_true_colour", "convert-im6.q16 %s -type TrueColor pcx:%o", 256, "convert"},
};

class PcxTools : public testing::TestWithParam<ToolCase> {};

TEST_P(PcxTools, ShowsWhatTheToolDecodes) {
    const ToolCase& c = GetParam();
    std::string ppm = picture(c.name, 61, 23, c.colours);
    ASSERT_FALSE(ppm.empty()) << "convert-im6.q16 (imagemagick) is needed";
    std::string out = host(std::string(c.name) + ".pcx");
    std::string cmd = c.make;
    cmd.replace(cmd.find("%s"), 2, "'" + ppm + "'");
    cmd.replace(cmd.find("%o"), 2, "'" + out + "'");
    ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
    std::string decoded = out;
    if (std::string(c.oracle) == "pcxtoppm") {
        decoded = out + ".ppm";
        ASSERT_EQ(chbitmap_run("pcxtoppm '" + out + "' > '" + decoded + "'"), 0);
    }
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(out), 1502);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(decoded)), "");
    chdoc_close(d);
}

INSTANTIATE_TEST_SUITE_P(Tools, PcxTools, testing::ValuesIn(k_tools),
                         [](const auto& i) { return std::string(i.param.name); });

// A DCX file ImageMagick writes of three pictures shows each page as ImageMagick decodes it.
TEST(PcxTools, DcxOfImageMagick) {
    std::string a = picture("dcx_a", 40, 20, 2), b = picture("dcx_b", 33, 15, 16),
                c = picture("dcx_c", 50, 30, 200);
    ASSERT_FALSE(a.empty());
    std::string out = host("three.dcx");
    ASSERT_EQ(chbitmap_run("convert-im6.q16 '" + a + "' '" + b + "' '" + c +
                           "' -type Palette dcx:'" + out + "'"),
              0);
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(out), 1539);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_sections(d), 3u);
    for (WORD s = 0; s < 3; ++s)
        EXPECT_EQ(
            chbitmap_differs_rgb(d, s, chbitmap_tool_rgb(out + "[" + std::to_string(s) + "]")), "")
            << "page " << s;
    chdoc_close(d);
}

} // namespace
