// KS89TIF6: every fixture shows its images pixel for pixel in the order of the directory queue
// and rebuilds chunk for chunk; headers and flags; directories it refuses; damaged files ending in
// a picture or the error screen; and TIFFs that ImageMagick and tiffcp write (uncompressed, LZW
// with and without differencing, PackBits, FillOrder 2, either byte order, several directories)
// against ImageMagick's own decoding.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include "chbitmap.h"
#include "chdoc.h"
#include "kvharness.h"
#include "kvmemio.h"
#include "sotrace.h"
#include "tif_fixtures.h"
#include "w16test.h"

namespace {

std::string filter() {
    return chdoc_bin_path("KS89TIF6.DLL");
}

class TifFile : public testing::TestWithParam<TifCase> {};

TEST_P(TifFile, ShowsItsImagesAndRebuildsEveryChunk) {
    const TifCase& c = GetParam();
    EXPECT_EQ(chbitmap_fixture_check(filter(), c.file.data(), c.id, c.images, c.flags), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TifFile, testing::ValuesIn(tif_cases()),
                         [](const auto& i) { return std::string(i.param.name); });

// Directories the filter cannot show fail their section (the error screen): unknown
// compressions, depths the raster contract lacks, CCITT data on more than 1 bit a pixel; a JFIF
// file cut inside its first marker is refused at its open with VWERR_BADFORMAT.
TEST(TifRefused, DirectoriesAndJfif) {
    for (const KvFixture& f : ks89tif6_fixtures()) {
        bool refused = false;
        for (const char* n : {"bits_per_sample_16", "bits_per_sample_6", "photometric_4",
                              "width_0", "compression_7", "ccitt_on_4_bits"})
            refused |= f.name == std::string("palette_4_strips_") + n;
        if (!refused) continue;
        SCOPED_TRACE(f.name);
        ChDoc d = chdoc_open(filter(), f.bytes, f.id);
        EXPECT_NE(d.hFile, 0) << "the open takes the header";
        EXPECT_FALSE(d.chunker) << "the section fails";
        chdoc_close(d);
    }
    ChDoc d = chdoc_open(filter(), std::vector<BYTE>{0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, 1535);
    EXPECT_EQ(d.hFile, 0);
    EXPECT_EQ((SHORT)d.result, VWERR_BADFORMAT);
    chdoc_close(d);
}

// A directory chain that loops ends the file at the directory met again.
TEST(TifChain, LoopEndsTheFile) {
    for (const KvFixture& f : ks89tif6_fixtures()) {
        if (f.name != "chain_of_two_directory_loop" && f.name != "chain_of_two_directory_to_itself")
            continue;
        SCOPED_TRACE(f.name);
        ChDoc d = chdoc_open(filter(), f.bytes, f.id);
        ASSERT_TRUE(d.chunker);
        chdoc_read_all(d);
        EXPECT_EQ(chdoc_sections(d), f.name == "chain_of_two_directory_loop" ? 2u : 1u);
        chdoc_close(d);
    }
}

TEST(TifDamaged, EndInAPictureOrTheErrorScreen) {
    KvFixtureEnds e = kvharness_fixture_ends(filter(), ks89tif6_fixtures());
    EXPECT_EQ(e.faults, "");
    EXPECT_GT(e.pictures, 0);
    EXPECT_GT(e.errors, 0);
}

// ---- fixtures of the Debian tools ----

std::string host(const std::string& name) {
    return w16test_root() + "/" + name;
}





struct ToolCase {
    const char* name;
    const char* source; // ImageMagick's options after -size WxH
    int w, h;
    const char* tiffcp; // tiffcp's options
};

const ToolCase k_tools[] = {
    {"rgb_none", "gradient:red-blue -swirl 90", 61, 37, "-c none -r 5"},
    {"rgb_lzw", "gradient:red-blue -swirl 90", 61, 37, "-c lzw -r 8"},
    {"rgb_lzw_predictor", "gradient:red-blue -swirl 90", 61, 37, "-c lzw:2 -r 7"},
    {"rgb_packbits", "gradient:red-blue -swirl 90", 61, 37, "-c packbits -r 9"},
    {"rgb_lzw_big_endian", "gradient:red-blue -swirl 90", 61, 37, "-c lzw -r 6 -B"},
    {"rgb_lzw_fill_order_2", "gradient:red-blue -swirl 90", 61, 37, "-c lzw -f lsb2msb"},
    {"grey_lzw_predictor", "gradient:white-black -type Grayscale", 70, 40, "-c lzw:2 -r 11"},
    {"palette_packbits", "gradient:red-blue -swirl 90 +dither -colors 16 -type Palette", 50, 30,
     "-c packbits"},
    {"bilevel_lzw", "gradient:white-black -type Bilevel", 67, 21, "-c lzw -r 4"},
    // One strip of 600 x 400 x 3 bytes: strips of 64 KB and more, and runs of one value whose
    // strings pass 255 characters.
    {"constant_one_strip_lzw", "xc:#336699", 600, 400, "-c lzw"},
    {"wide_rgb_lzw", "gradient:red-blue", 3000, 20, "-c lzw -r 2"},
};

class TifTools : public testing::TestWithParam<ToolCase> {};

TEST_P(TifTools, ShowsWhatImageMagickDecodes) {
    const ToolCase& c = GetParam();
    std::string src = host(std::string(c.name) + "_src.tif"), out = host(std::string(c.name) + ".tif");
    char cmd[512];
    snprintf(cmd, sizeof cmd, "convert-im6.q16 -size %dx%d %s -depth 8 -compress None '%s'", c.w,
             c.h, c.source, src.c_str());
    ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
    ASSERT_EQ(chbitmap_run("tiffcp " + std::string(c.tiffcp) + " '" + src + "' '" + out + "'"), 0);
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(out), 1501);
    ASSERT_TRUE(d.chunker) << "open error " << d.err;
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(out)), "");
    chdoc_close(d);
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), chbitmap_read_file(out), 1501); });
    EXPECT_TRUE(r.ok) << r.failure;
}

INSTANTIATE_TEST_SUITE_P(Tools, TifTools, testing::ValuesIn(k_tools),
                         [](const auto& i) { return std::string(i.param.name); });

// tiffcp's file of two TIFFs shows both, in order; ImageMagick's default 16-bit samples fail the
// section.
TEST(TifTools, SeveralDirectoriesAndSixteenBitSamples) {
    std::string a = host("multi_a.tif"), b = host("multi_b.tif"), m = host("multi.tif");
    ASSERT_EQ(chbitmap_run("convert-im6.q16 -size 30x20 gradient:red-blue -depth 8 '" + a + "'"), 0);
    ASSERT_EQ(chbitmap_run("convert-im6.q16 -size 25x15 gradient:green-yellow -depth 8 '" + b + "'"), 0);
    ASSERT_EQ(chbitmap_run("tiffcp -c lzw '" + a + "' '" + b + "' '" + m + "'"), 0);
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(m), 1501);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_sections(d), 2u);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(m + "[0]")), "");
    EXPECT_EQ(chbitmap_differs_rgb(d, 1, chbitmap_tool_rgb(m + "[1]")), "");
    chdoc_close(d);
    std::string wide = host("sixteen.tif");
    ASSERT_EQ(chbitmap_run("convert-im6.q16 -size 20x10 gradient:red-blue -depth 16 '" + wide + "'"), 0);
    d = chdoc_open(filter(), chbitmap_read_file(wide), 1501);
    EXPECT_NE(d.hFile, 0);
    EXPECT_FALSE(d.chunker);
    chdoc_close(d);
}

// The test kit's TIFF files read back as meant by ImageMagick, an independent reader: the first
// image of every fixture outside an EPS file (libtiff refuses strips without StripByteCounts).
TEST(TifWriter, ImageMagickReadsTheFixturesAsMeant) {
    for (const TifCase& c : tif_cases()) {
        if (c.id != 1501 || std::string(c.name) == "no_byte_counts") continue;
        SCOPED_TRACE(c.name);
        std::string path = host(std::string("kit_") + c.name + ".tif");
        std::ofstream(path, std::ios::binary)
            .write((const char*)c.file.data().data(), (std::streamsize)c.file.size());
        std::vector<BYTE> rgb = chbitmap_tool_rgb(path + "[0]");
        const KvImage& im = c.images[0];
        ASSERT_EQ(rgb.size(), (size_t)im.w * im.h * 3);
        for (int i = 0; i < im.w * im.h; ++i) {
            DWORD want = im.rgb(i % im.w, i / im.w);
            DWORD got = (DWORD)rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
            ASSERT_EQ(got, want) << "pixel " << i;
        }
    }
}

// ---- CCITT files of the Debian tools, against tifftopnm ----

struct CcittCase {
    const char* name;
    int w, h;
    const char* make; // the command that writes %2$s from the bilevel TIFF %1$s
};

const CcittCase k_ccitt[] = {
    {"g3_1d", 301, 97, "tiffcp -c g3:1d -r 16 '%s' '%s'"},
    {"g3_2d", 301, 97, "tiffcp -c g3:2d -r 16 '%s' '%s'"},
    {"g3_2d_fill", 301, 97, "tiffcp -c g3:2d:fill -r 16 '%s' '%s'"},
    {"g4_strips", 301, 97, "tiffcp -c g4 -r 16 '%s' '%s'"},
    {"g4_lsb2msb", 301, 97, "tiffcp -c g4 -r 16 -f lsb2msb '%s' '%s'"},
    {"g3_big_endian_lsb2msb", 301, 97, "tiffcp -c g3:2d -r 16 -f lsb2msb -B '%s' '%s'"},
    {"g4_one_strip", 301, 97, "tiffcp -c g4 '%s' '%s'"},
    {"im_fax", 301, 97, "convert-im6.q16 '%s' -type Bilevel -compress Fax '%s'"},
    {"im_group4", 301, 97, "convert-im6.q16 '%s' -type Bilevel -compress Group4 '%s'"},
    // Compression 2, which neither tiffcp nor ImageMagick writes.
    {"pil_mh", 301, 97,
     "/usr/bin/python3 -c \"import sys; from PIL import Image; "
     "Image.open(sys.argv[1]).save(sys.argv[2], compression='tiff_ccitt')\" '%s' '%s'"},
    // Runs past 1728 (extended make-up codes) and many chunks, restarted inside strips.
    {"g4_wide_chunks", 2900, 420, "tiffcp -c g4 -r 64 '%s' '%s'"},
    {"g3_wide_chunks", 2900, 420, "tiffcp -c g3:2d -r 50 '%s' '%s'"},
};

class TifCcitt : public testing::TestWithParam<CcittCase> {};

TEST_P(TifCcitt, ShowsWhatTifftopnmDecodesAndRestarts) {
    const CcittCase& c = GetParam();
    std::string pbm = host(std::string(c.name) + ".pbm"), src = host(std::string(c.name) + "_src.tif"),
                out = host(std::string(c.name) + ".tif"), pnm = host(std::string(c.name) + ".pnm");
    char cmd[768];
    snprintf(cmd, sizeof cmd,
             "convert-im6.q16 -size %dx%d gradient:white-black -swirl 400 -threshold 45%% "
             "-type Bilevel '%s' && pnmtotiff '%s' > '%s'",
             c.w, c.h, pbm.c_str(), pbm.c_str(), src.c_str());
    ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
    snprintf(cmd, sizeof cmd, c.make, src.c_str(), out.c_str());
    ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
    ASSERT_EQ(chbitmap_run("tifftopnm '" + out + "' > '" + pnm + "'"), 0);
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(out), 1501);
    ASSERT_TRUE(d.chunker) << "open error " << d.err;
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(pnm)), "");
    chdoc_close(d);
    ChRestartReport r =
        ch_restart_check([&] { return chdoc_open(filter(), chbitmap_read_file(out), 1501); });
    EXPECT_TRUE(r.ok) << r.failure;
    if (c.h > 200) EXPECT_GT(r.built.empty() ? 0 : r.built[0].size(), 2u) << "several chunks";
}

INSTANTIATE_TEST_SUITE_P(Tools, TifCcitt, testing::ValuesIn(k_ccitt),
                         [](const auto& i) { return std::string(i.param.name); });

// kvxview's sample of a Group 4 and a Group 3 image shows both as tifftopnm decodes them.
TEST(TifCcittSample, ShowsBothImages) {
    std::string src = getenv("W16_SOURCE") ? getenv("W16_SOURCE") : ".";
    std::string tif = src + "/standins/kvxview/sample/LUMIVEXF.TIF";
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(tif), 1501);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_sections(d), 2u);
    for (WORD s = 0; s < 2; ++s) {
        std::string pnm = host("sample" + std::to_string(s) + ".pnm");
        char cmd[512];
        snprintf(cmd, sizeof cmd, "tiffcp '%s,%u' '%s.tif' && tifftopnm '%s.tif' > '%s'",
                 tif.c_str(), s, pnm.c_str(), pnm.c_str(), pnm.c_str());
        ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
        EXPECT_EQ(chbitmap_differs_rgb(d, s, chbitmap_tool_rgb(pnm)), "");
    }
    chdoc_close(d);
}

// A Group 4 image whose data end with the end of the facsimile block before its height: the rows
// after it are white, read through and rebuilt alike; codes that never end a row, a make-up total
// past the width and a Group 3 strip without end-of-line codes end in a picture that rebuilds.
TEST(TifCcittDamage, EndOfBlockAndEndlessRows) {
    for (const KvFixture& f : ks89tif6_fixtures()) {
        if (f.name.rfind("ccitt_", 0) != 0) continue;
        SCOPED_TRACE(f.name);
        // Bilevel data said to be 8 bits, and a file cut before its directory, fail the section.
        bool refused = f.name == "ccitt_g3_mixed_bits_per_sample_8" ||
                       f.name == "ccitt_g4_strips_strip_cut";
        ChDoc d = chdoc_open(filter(), f.bytes, f.id);
        EXPECT_EQ((bool)d.chunker, !refused);
        if (refused) {
            chdoc_close(d);
            continue;
        }
        chdoc_read_all(d);
        if (f.name == "ccitt_g4_strips_rows_past_the_end_of_block") {
            ChBitmap b = chdoc_bitmap(d, 0);
            ASSERT_EQ(b.h, 40);
            for (int y = 25; y < 40; ++y)
                for (int x = 0; x < b.w; ++x)
                    ASSERT_EQ(b.at(x, y), 0xFFFFFFu) << "row " << y << " is white";
        }
        chdoc_close(d);
        ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), f.bytes, f.id); });
        EXPECT_TRUE(r.ok) << r.failure;
    }
}

} // namespace
