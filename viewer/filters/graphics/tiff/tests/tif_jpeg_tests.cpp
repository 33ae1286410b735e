// KS89TIF6's JPEG path: JFIF files and compression 6 directories show what djpeg decodes of
// their stream, pixel for pixel, and rebuild chunk for chunk warm and cold; the header's flags,
// depth and MCU-row tile height; files refused at the open (-2, -7) and directories whose tables
// or factors cannot be had; damaged data shown to their end; and cjpeg's and ImageMagick's files.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include "chbitmap.h"
#include "chdoc.h"
#include "sotrace.h"
#include "kvojpeg.h"
#include "tif_fixtures.h"
#include "w16test.h"

namespace {

std::string filter() {
    return chdoc_bin_path("KS89TIF6.DLL");
}

std::string host(const std::string& name) {
    return w16test_root() + "/" + name;
}

void save(const std::string& path, const std::vector<BYTE>& bytes) {
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// What djpeg decodes of a stream, as 8-bit RGB rows (its status 2 says it met damaged data).
std::vector<BYTE> djpeg(const std::string& name, const std::vector<BYTE>& stream) {
    std::string jpg = host(name + ".jpg"), pnm = host(name + ".pnm");
    save(jpg, stream);
    if (chbitmap_run("djpeg -pnm '" + jpg + "' > '" + pnm + "' || test $? -eq 2") != 0) return {};
    return chbitmap_tool_rgb(pnm);
}

const KvFixture* fixture(const std::string& name) {
    static const std::vector<KvFixture> all = ks89tif6_fixtures();
    for (const KvFixture& f : all)
        if (f.name == name) return &f;
    return nullptr;
}

class TifJpeg : public testing::TestWithParam<TifJpegCase> {};

TEST_P(TifJpeg, ShowsWhatDjpegDecodesAndRebuildsEveryChunk) {
    const TifJpegCase& c = GetParam();
    const std::vector<BYTE>& stream = c.stream.size() ? c.stream.data() : c.file.data();
    std::vector<BYTE> want = djpeg(c.name, stream);
    ASSERT_FALSE(want.empty());
    ChDoc d = chdoc_open(filter(), c.file.data(), c.id);
    ASSERT_TRUE(d.chunker) << "open error " << d.err << " result " << (SHORT)d.result;
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, want), "");
    if (std::string(c.name) == "ojpeg_ycbcr") {
        // The uncompressed directory after the JPEG one is the next section.
        ASSERT_EQ(chdoc_sections(d), 2u);
        ChBitmap g = chdoc_bitmap(d, 1);
        EXPECT_EQ(g.w, 9);
        EXPECT_EQ(g.h, 5);
    } else {
        EXPECT_EQ(chdoc_sections(d), 1u);
    }
    chdoc_close(d);
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), c.file.data(), c.id); });
    EXPECT_TRUE(r.ok) << r.failure;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TifJpeg, testing::ValuesIn(tif_jpeg_cases()),
                         [](const auto& i) { return std::string(i.param.name); });

// Colour rows are RGB in 24 bits, grey rows 8 bits on a grey ramp; a chunk starts at an MCU row:
// 16 rows for 2 x 2 sampling, 8 for 1 x 1, 2 x 1 and grey.
TEST(TifJpegHeader, FlagsDepthAndTileHeight) {
    struct Row {
        const char* name;
        WORD flags, bits, tile;
    };
    const Row rows[] = {
        {"jfif_2x2", SOBMF_REVERSEDRGB, 24, 16},
        {"jfif_1x1", SOBMF_REVERSEDRGB, 24, 8},
        {"jfif_2x1_many_rows", SOBMF_REVERSEDRGB, 24, 8},
        {"jfif_grey", SOBMF_GREYRAMP, 8, 8},
        {"ojpeg_ycbcr", SOBMF_REVERSEDRGB, 24, 16},
        {"ojpeg_grey", SOBMF_GREYRAMP, 8, 8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const KvFixture* f = fixture(r.name);
        ASSERT_TRUE(f);
        SoFileTrace t = chbitmap_trace(filter(), f->bytes, f->id);
        int headers = 0;
        for (const SoCall& k : t.calls) {
            if (k.id != SO_PUTBITMAPHEADER || headers++) continue;
            SOBITMAPHEADER h = so_get_bitmap_header((const BYTE*)k.bytes(0).data());
            EXPECT_EQ(h.flags, r.flags);
            EXPECT_EQ(h.bits, r.bits);
            EXPECT_EQ(h.tile_height, r.tile);
            EXPECT_EQ(h.tile_width, h.width);
            EXPECT_EQ(h.xres, 72);
        }
        EXPECT_GE(headers, 1);
    }
}

// Files the open refuses: progressive and damaged headers with -2, four components with -7;
// directories whose tables, factors or data offset cannot be had fail their section.
TEST(TifJpegRefused, OpensAndSections) {
    struct Row {
        const char* name;
        SHORT open; // 0: opens, then the section fails
    };
    const Row rows[] = {
        {"jfif_progressive", VWERR_BADFORMAT},
        {"jfif_2x2_app0_not_jfif", VWERR_BADFORMAT},
        {"jfif_2x2_jfif_version_2", VWERR_BADFORMAT},
        {"jfif_2x2_no_start_of_image", VWERR_BADFORMAT},
        {"jfif_2x2_jfif_cut_in_headers", VWERR_BADFORMAT},
        {"jfif_2x2_sampling_5", VWERR_BADFORMAT},
        {"jfif_2x2_progressive_frame", VWERR_BADFORMAT},
        {"jfif_2x2_huffman_table_cut", VWERR_BADFORMAT},
        {"ojpeg_ycbcr_huff_counts_300", 0},
        {"ojpeg_ycbcr_subsampling_absent", 0},
        {"ojpeg_ycbcr_subsampling_8", 0},
        {"ojpeg_ycbcr_tile_counts_absent", 0},
        {"ojpeg_ycbcr_samples_1", 0},
        {"ojpeg_grey_qtable_past_end", 0},
        {"ojpeg_grey_actable_past_end", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const KvFixture* f = fixture(r.name);
        ASSERT_TRUE(f);
        ChDoc d = chdoc_open(filter(), f->bytes, f->id);
        if (r.open) {
            EXPECT_EQ(d.hFile, 0);
            EXPECT_EQ((SHORT)d.result, r.open);
        } else {
            EXPECT_NE(d.hFile, 0) << "the open takes the header";
            EXPECT_FALSE(d.chunker) << "the section fails";
        }
        chdoc_close(d);
    }
}

// Damaged coded data are shown to their end as libjpeg ends a scan at an end-of-image marker,
// as djpeg shows them; a data offset past the file shows the image the library leaves; a YCbCr
// directory whose factors are 0 takes 1 x 1.
TEST(TifJpegDamaged, ShownToTheirEnd) {
    for (const char* name : {"jfif_2x2_cut_in_data", "jfif_2x2_data_zeroed", "jfif_2x2_data_all_ff"}) {
        SCOPED_TRACE(name);
        const KvFixture* f = fixture(name);
        ASSERT_TRUE(f);
        std::vector<BYTE> want = djpeg(name, f->bytes);
        ASSERT_FALSE(want.empty());
        ChDoc d = chdoc_open(filter(), f->bytes, f->id);
        ASSERT_TRUE(d.chunker);
        chdoc_read_all(d);
        EXPECT_EQ(chbitmap_differs_rgb(d, 0, want), "");
        chdoc_close(d);
        ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), f->bytes, f->id); });
        EXPECT_TRUE(r.ok) << r.failure;
    }
    for (const char* name : {"ojpeg_ycbcr_data_past_the_end", "ojpeg_ycbcr_subsampling_0",
                             "ojpeg_ycbcr_data_cut"}) {
        SCOPED_TRACE(name);
        const KvFixture* f = fixture(name);
        ASSERT_TRUE(f);
        ChDoc d = chdoc_open(filter(), f->bytes, f->id);
        ASSERT_TRUE(d.chunker);
        chdoc_read_all(d);
        ChBitmap b = chdoc_bitmap(d, 0);
        EXPECT_EQ(b.w, 50);
        EXPECT_EQ(b.h, 45);
        chdoc_close(d);
    }
}

// ---- cjpeg's and ImageMagick's files, against djpeg ----

struct ToolCase {
    const char* name;
    const char* cjpeg; // cjpeg's options
};

const ToolCase k_tools[] = {
    {"cjpeg_2x2", ""},
    {"cjpeg_1x1", "-sample 1x1"},
    {"cjpeg_grey", "-grayscale"},
    {"cjpeg_restart_1", "-restart 1"},
    {"cjpeg_arithmetic", "-arithmetic"},
    {"cjpeg_2x2_optimized", "-optimize -quality 95"},
};

class TifJpegTools : public testing::TestWithParam<ToolCase> {};

TEST_P(TifJpegTools, ShowsWhatDjpegDecodesAndRestarts) {
    const ToolCase& c = GetParam();
    std::string ppm = host(std::string(c.name) + ".ppm"), jpg = host(std::string(c.name) + ".jpg"),
                pnm = host(std::string(c.name) + ".pnm");
    ASSERT_NE(chbitmap_tool_picture(ppm, 403, 241, 256), "");
    ASSERT_EQ(chbitmap_run("cjpeg " + std::string(c.cjpeg) + " '" + ppm + "' > '" + jpg + "'"), 0);
    ASSERT_EQ(chbitmap_run("djpeg -pnm '" + jpg + "' > '" + pnm + "'"), 0);
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(jpg), 1535);
    ASSERT_TRUE(d.chunker) << "open error " << d.err << " result " << (SHORT)d.result;
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(pnm)), "");
    chdoc_close(d);
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), chbitmap_read_file(jpg), 1535); });
    EXPECT_TRUE(r.ok) << r.failure;
    EXPECT_GT(r.built.empty() ? 0 : r.built[0].size(), 1u) << "several chunks";
}

INSTANTIATE_TEST_SUITE_P(Tools, TifJpegTools, testing::ValuesIn(k_tools),
                         [](const auto& i) { return std::string(i.param.name); });

// cjpeg's progressive file is refused with -2, ImageMagick's CMYK file with -7.
TEST(TifJpegTools, ProgressiveAndCmykRefused) {
    std::string ppm = host("refused.ppm"), prog = host("progressive.jpg"), cmyk = host("cmyk.jpg");
    ASSERT_NE(chbitmap_tool_picture(ppm, 40, 30, 256), "");
    ASSERT_EQ(chbitmap_run("cjpeg -progressive '" + ppm + "' > '" + prog + "'"), 0);
    ASSERT_EQ(chbitmap_run("convert-im6.q16 '" + ppm + "' -colorspace CMYK 'jpg:" + cmyk + "'"), 0);
    for (const auto& [path, code] : {std::pair{prog, VWERR_BADFORMAT}, std::pair{cmyk, VWERR_VERSION}}) {
        SCOPED_TRACE(path);
        ChDoc d = chdoc_open(filter(), chbitmap_read_file(path), 1535);
        EXPECT_EQ(d.hFile, 0);
        EXPECT_EQ((SHORT)d.result, code);
        chdoc_close(d);
    }
}

// A compression 6 TIFF made from cjpeg's stream shows what djpeg decodes of the stream.
TEST(TifJpegTools, CompressionSixOfACjpegStream) {
    std::string ppm = host("six.ppm"), jpg = host("six.jpg"), pnm = host("six.pnm");
    ASSERT_NE(chbitmap_tool_picture(ppm, 150, 97, 256), "");
    ASSERT_EQ(chbitmap_run("cjpeg -restart 2 '" + ppm + "' > '" + jpg + "' && djpeg -pnm '" + jpg + "' > '" + pnm + "'"), 0);
    KvRec tif = kvojpeg_wrap(chbitmap_read_file(jpg));
    ChDoc d = chdoc_open(filter(), tif.data(), 1501);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(pnm)), "");
    chdoc_close(d);
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), tif.data(), 1501); });
    EXPECT_TRUE(r.ok) << r.failure;
}

// kvxview's sample photo shows what djpeg decodes of it.
TEST(TifJpegSample, ShowsWhatDjpegDecodes) {
    std::string src = getenv("W16_SOURCE") ? getenv("W16_SOURCE") : ".";
    std::vector<BYTE> jpg = chbitmap_read_file(src + "/standins/kvxview/sample/LUMIVEX.JPG");
    ASSERT_FALSE(jpg.empty());
    ChDoc d = chdoc_open(filter(), jpg, 1535);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chbitmap_differs_rgb(d, 0, djpeg("sample", jpg)), "");
    chdoc_close(d);
}

} // namespace
