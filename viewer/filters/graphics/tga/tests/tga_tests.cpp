// KS89TGA: every fixture shows its image pixel for pixel and rebuilds chunk for chunk; the colour
// map as it is sent; packets at their edges; 16-bit colours by hand; the depths and types the open
// refuses; damaged files ending in a picture or the error screen; and the files netpbm writes,
// against netpbm's own decoding.
#include <gtest/gtest.h>
#include <cstdio>
#include "chbitmap.h"
#include "chdoc.h"
#include "kvharness.h"
#include "kvmemio.h"
#include "sotrace.h"
#include "tga_fixtures.h"
#include "w16test.h"

namespace {

std::string filter() {
    return chdoc_bin_path("KS89TGA.DLL");
}

class TgaFile : public testing::TestWithParam<TgaCase> {};

TEST_P(TgaFile, ShowsItsImageAndRebuildsEveryChunk) {
    const TgaCase& c = GetParam();
    EXPECT_EQ(chbitmap_fixture_check(filter(), c.file.data(), 1512, {c.image}, c.flags), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TgaFile, testing::ValuesIn(tga_cases()),
                         [](const auto& i) { return std::string(i.param.name); });

// The calls of a file under the trace sink, and the open's result.
std::vector<SoCall> trace(const std::vector<BYTE>& file, SHORT* open = nullptr, WORD id = 1512) {
    SoFileTrace t = chbitmap_trace(filter(), file, id);
    if (open) *open = t.open_result;
    return t.calls;
}

std::vector<DWORD> palette_sent(const std::vector<SoCall>& calls) {
    std::vector<DWORD> out;
    for (const SoCall& c : calls)
        if (c.mark == SOMARK_CALL && c.id == SO_PUTPALETTEENTRY)
            out.push_back(c.num(0) << 16 | c.num(1) << 8 | c.num(2));
    return out;
}

// A map that starts at index 2 sends two white entries first; a map that would pass 256 entries
// is cut there, and its pixels still start after the whole map.
TEST(TgaPalette, FirstIndexAndTheLimitOf256) {
    KvImage im = kvimage_pattern(9, 4, 8, 3);
    KvRec f = kvtga_write(im, {.type = 1, .map_first = 2});
    std::vector<DWORD> sent = palette_sent(trace(f.data()));
    ASSERT_EQ(sent.size(), 256u);
    EXPECT_EQ(sent[0], 0xFFFFFFu);
    EXPECT_EQ(sent[1], 0xFFFFFFu);
    EXPECT_EQ(sent[2], im.palette[2]);

    std::vector<BYTE> past = f.data();
    kvrec_store(&past[f.at("map_first")], 200, 2, false);
    sent = palette_sent(trace(past));
    ASSERT_EQ(sent.size(), 256u);
    EXPECT_EQ(sent[199], 0xFFFFFFu);
    EXPECT_EQ(sent[200], im.palette[2]);
    ChDoc d = chdoc_open(filter(), past, 1512);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ChBitmap b = chdoc_bitmap(d, 0);
    ASSERT_EQ(b.w, 9);
    // Pixel value v shows entry v of the map as sent: white below 200, map entry v - 198 above.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) {
            DWORD v = im.at(x, y), want = v < 200 ? 0xFFFFFF : im.palette[v - 198];
            EXPECT_EQ(b.at(x, y), want) << x << "," << y;
        }
    chdoc_close(d);
}

// 16-bit colours by hand: each 5-bit value v becomes v x 255 / 31, bit 15 ignored.
TEST(TgaPixels, SixteenBitColoursByHand) {
    const WORD px[] = {0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x8000, 0x4210};
    const DWORD want[] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0x838383};
    KvRec r;
    r.u8(0).u8(0).u8(2).le16(0).le16(0).u8(0).le16(0).le16(0).le16(6).le16(1).u8(16).u8(32);
    for (WORD p : px) r.le16(p);
    ChDoc d = chdoc_open(filter(), r.data(), 1512);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ChBitmap b = chdoc_bitmap(d, 0);
    ASSERT_EQ(b.w, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b.at(i, 0), want[i]) << "pixel " << std::hex << px[i];
    chdoc_close(d);
}

// Packets at their edges, on a 24-bit image of 4 x 3 written top row first: a run 0x85 gives its
// pixel 6 times and runs on into the next row; a raw packet 0x02 gives the next 9 bytes once; a
// raw packet past the end of the data leaves the rest of the image reading 255.
TEST(TgaPackets, RunsAndRawPacketsAcrossRows) {
    KvRec r;
    r.u8(0).u8(0).u8(10).le16(0).le16(0).u8(0).le16(0).le16(0).le16(4).le16(3).u8(24).u8(32);
    r.hex("85 10 20 30  02 01 02 03 04 05 06 07 08 09  7F 0A 0B 0C");
    ChDoc d = chdoc_open(filter(), r.data(), 1512);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ChBitmap b = chdoc_bitmap(d, 0);
    const DWORD want[12] = {0x302010, 0x302010, 0x302010, 0x302010, 0x302010, 0x302010,
                            0x030201, 0x060504, 0x090807, 0x0C0B0A, 0xFFFFFF, 0xFFFFFF};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(b.at(i % 4, i / 4), want[i]) << "pixel " << i;
    chdoc_close(d);
}

// A true-colour row wider than 8,192 bytes (3,000 pixels) shows whole, chunk after chunk.
TEST(TgaPixels, WideTrueColourRows) {
    KvImage im = kvimage_pattern(3000, 12, 24, 9);
    KvRec f = kvtga_write(im, {.type = 10});
    EXPECT_EQ(
        chbitmap_fixture_check(filter(), f.data(), 1512, {im}, SOBMF_BOTTOMUP | SOBMF_HICOLOR), "");
}

// The open's answer to headers: the id, the types, the depths of each kind, dimensions the file
// could never fill.
TEST(TgaRefused, TypesDepthsAndDimensions) {
    KvImage im = kvimage_pattern(8, 4, 8, 1), tc = kvimage_pattern(8, 4, 24, 1);
    struct Case {
        const char* name;
        KvRec file;
        const char* mark;
        DWORD value;
        int width;
        SHORT want;
    } cases[] = {
        {"map_depth_16", kvtga_write(im, {.type = 1}), "depth", 16, 1, VWERR_NODATA},
        {"grey_depth_255", kvtga_write(im, {.type = 11}), "depth", 255, 1, VWERR_NODATA},
        {"true_colour_depth_8", kvtga_write(tc, {.type = 2}), "depth", 8, 1, VWERR_NODATA},
        {"true_colour_depth_15", kvtga_write(tc, {.type = 2}), "depth", 15, 1, VWERR_OK},
        {"type_0", kvtga_write(tc, {.type = 2}), "type", 0, 1, VWERR_NODATA},
        {"type_32", kvtga_write(tc, {.type = 2}), "type", 32, 1, VWERR_NODATA},
        {"height_0", kvtga_write(tc, {.type = 2}), "height", 0, 2, VWERR_NODATA},
        {"rle_65535_by_65535", kvtga_write(tc, {.type = 10}), "width", 0xFFFFFFFF, 4,
         VWERR_BADFORMAT},
        {"stored_2000_rows_of_a_small_file", kvtga_write(tc, {.type = 2}), "height", 2000, 2,
         VWERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> f = c.file.data();
        kvrec_store(&f[c.file.at(c.mark)], c.value, c.width, false);
        SHORT open = 99;
        trace(f, &open);
        EXPECT_EQ(open, c.want);
    }
    SHORT open = 99;
    trace(kvtga_write(tc).data(), &open, 1500);
    EXPECT_EQ(open, VWERR_FAIL);
}

// A file cut at half still shows its full height, the rows past the data reading 255.
TEST(TgaDamaged, CutAtHalfShowsItsFullHeight) {
    KvImage im = kvimage_pattern(20, 10, 24, 2);
    KvRec f = kvtga_write(im, {.type = 2, .top_left = true});
    std::vector<BYTE> cut = f.data();
    cut.resize(f.at("pixels") + 20 * 3 * 5);
    ChDoc d = chdoc_open(filter(), cut, 1512);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ChBitmap b = chdoc_bitmap(d, 0);
    ASSERT_EQ(b.h, 10);
    EXPECT_EQ(b.at(3, 4), im.at(3, 4));
    EXPECT_EQ(b.at(3, 5), 0xFFFFFFu);
    EXPECT_EQ(b.at(19, 9), 0xFFFFFFu);
    chdoc_close(d);
}

TEST(TgaDamaged, EndInAPictureOrTheErrorScreen) {
    KvFixtureEnds e = kvharness_fixture_ends(filter(), ks89tga_fixtures());
    EXPECT_EQ(e.faults, "");
    EXPECT_GT(e.pictures, 0);
    EXPECT_GT(e.errors, 0);
}

// ---- files netpbm writes ----

std::string host(const std::string& name) {
    return w16test_root() + "/" + name;
}

struct ToolCase {
    const char* name;
    const char* make; // %s the source PPM, %o the output
    bool top_left;    // the file turned over and descriptor bit 5 set
};

const ToolCase k_tools[] = {
    {"rgb_rle", "ppmtotga -rgb %s > %o", false},
    {"rgb_stored", "ppmtotga -rgb -norle %s > %o", false},
    {"cmap_rle", "ppmtotga -cmap %s > %o", false},
    {"cmap_stored", "ppmtotga -cmap -norle %s > %o", false},
    {"mono_rle", "ppmtopgm %s | ppmtotga -mono > %o", false},
    {"mono_stored", "ppmtopgm %s | ppmtotga -mono -norle > %o", false},
    {"rgb_rle_top_left", "pamflip -tb %s | ppmtotga -rgb > %o", true},
    {"cmap_top_left", "pamflip -tb %s | ppmtotga -cmap -norle > %o", true},
};

class TgaTools : public testing::TestWithParam<ToolCase> {};

// A Targa file netpbm writes shows exactly the pixels tgatoppm decodes of it.
TEST_P(TgaTools, ShowsWhatTgatoppmDecodes) {
    const ToolCase& c = GetParam();
    std::string ppm = chbitmap_tool_picture(host(std::string(c.name) + "_src.ppm"), 67, 29, 200);
    ASSERT_FALSE(ppm.empty()) << "convert-im6.q16 (imagemagick) is needed";
    std::string out = host(std::string(c.name) + ".tga");
    std::string cmd = c.make;
    cmd.replace(cmd.find("%s"), 2, "'" + ppm + "'");
    cmd.replace(cmd.find("%o"), 2, "'" + out + "'");
    ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
    std::vector<BYTE> file = chbitmap_read_file(out);
    ASSERT_GT(file.size(), 18u);
    if (c.top_left) {
        file[17] |= 32;
        FILE* fp = fopen(out.c_str(), "wb");
        ASSERT_TRUE(fp);
        fwrite(file.data(), 1, file.size(), fp);
        fclose(fp);
    }
    std::string decoded = out + ".ppm";
    ASSERT_EQ(chbitmap_run("tgatoppm '" + out + "' > '" + decoded + "'"), 0);
    ChDoc d = chdoc_open(filter(), file, 1512);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(decoded)), "");
    chdoc_close(d);
}

INSTANTIATE_TEST_SUITE_P(Tools, TgaTools, testing::ValuesIn(k_tools),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
