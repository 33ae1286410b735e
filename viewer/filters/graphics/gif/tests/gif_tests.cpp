// KS89GIF: every fixture shows its images pixel for pixel and rebuilds chunk for chunk, warm (in
// order) and cold (in a fresh instance); the open's answers; the palette of each kind of table;
// damaged files ending in a picture or the error screen; and the files netpbm, gifsicle and
// ImageMagick write, and the writer's own, against giftopnm's decoding.
#include <gtest/gtest.h>
#include <cstdio>
#include "chbitmap.h"
#include "chdoc.h"
#include "gif_fixtures.h"
#include "kvharness.h"
#include "kvmemio.h"
#include "sotrace.h"
#include "w16test.h"

namespace {

std::string filter() {
    return chdoc_bin_path("KS89GIF.DLL");
}

class GifFile : public testing::TestWithParam<GifCase> {};

TEST_P(GifFile, ShowsItsImagesAndRebuildsEveryChunk) {
    const GifCase& c = GetParam();
    EXPECT_EQ(chbitmap_fixture_check(filter(), c.file.data(), 1503, c.images, SOBMF_PALETTE), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GifFile, testing::ValuesIn(gif_cases()),
                         [](const auto& i) { return std::string(i.param.name); });

std::vector<SoCall> trace(const std::vector<BYTE>& file, SHORT* open = nullptr, WORD id = 1503) {
    SoFileTrace t = chbitmap_trace(filter(), file, id);
    if (open) *open = t.open_result;
    return t.calls;
}

const GifCase& named(const char* name) {
    for (const GifCase& c : gif_cases())
        if (std::string(c.name) == name) return c;
    return gif_cases().front();
}

// The open: another id, a wrong signature or a screen cut short, a file without an image.
TEST(GifOpen, Answers) {
    std::vector<BYTE> good = named("colours_16").file.data();
    std::vector<BYTE> bad_sig = good, cut(good.begin(), good.begin() + 9), no_image = good;
    bad_sig[1] = 'X';
    no_image.resize(13 + 3 * 16);
    no_image.push_back(';');
    struct Case {
        const char* name;
        std::vector<BYTE> file;
        WORD id;
        SHORT want;
    } cases[] = {
        {"good", good, 1503, VWERR_OK},
        {"other_id", good, 1502, VWERR_FAIL},
        {"signature_gxf", bad_sig, 1503, VWERR_BADFORMAT},
        {"screen_cut", cut, 1503, VWERR_BADFORMAT},
        {"no_image", no_image, 1503, VWERR_NODATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SHORT open = 99;
        trace(c.file, &open, c.id);
        EXPECT_EQ(open, c.want);
    }
}

// The palette: a two-entry table sends its own two colours (the engine draws 1-bit rows through
// a monochrome bitmap, whatever they are); 1-, 4- and 8-bit rows by the table's bits.
TEST(GifPalette, EntriesAndDepths) {
    KvImage two = gif_image(9, 3, 2, 1);
    two.palette = {0x102030, 0xC0B0A0};
    std::vector<SoCall> calls = trace(kvgif_write({{two}}).data());
    std::vector<DWORD> sent;
    WORD bits = 0;
    for (const SoCall& c : calls) {
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_PUTPALETTEENTRY) sent.push_back(c.num(0) << 16 | c.num(1) << 8 | c.num(2));
        if (c.id == SO_PUTBITMAPHEADER)
            bits = so_get_bitmap_header((const BYTE*)c.bytes(0).data()).bits;
    }
    EXPECT_EQ(sent, (std::vector<DWORD>{0x102030, 0xC0B0A0}));
    EXPECT_EQ(bits, 1);
    for (auto [n, want] : {std::pair<DWORD, WORD>{4, 4}, {16, 4}, {32, 8}, {256, 8}}) {
        std::vector<SoCall> k = trace(kvgif_write({{gif_image(9, 3, n, 2)}}).data());
        for (const SoCall& c : k)
            if (c.mark == SOMARK_CALL && c.id == SO_PUTBITMAPHEADER)
                EXPECT_EQ(so_get_bitmap_header((const BYTE*)c.bytes(0).data()).bits, want)
                    << n << " colours";
    }
}

// A second image whose descriptor is damaged, or whose data the file cuts, ends the file after
// the first, which stays whole.
TEST(GifDamaged, ADamagedSecondImageEndsTheFile) {
    const GifCase& c = named("two_images");
    for (const char* fault : {"code_size_12", "data_cut"}) {
        SCOPED_TRACE(fault);
        std::vector<BYTE> f = c.file.data();
        if (std::string(fault) == "code_size_12")
            f[c.file.at("code_size1")] = 12;
        else
            f.resize(c.file.at("data1") + 20);
        ChDoc d = chdoc_open(filter(), f, 1503);
        ASSERT_TRUE(d.chunker);
        chdoc_read_all(d);
        EXPECT_EQ(chdoc_sections(d), 1u);
        EXPECT_EQ(chbitmap_differs(d, 0, c.images[0]), "");
        chdoc_close(d);
    }
}

// Data cut inside an image fail it (the error screen); an interlaced image of 65,535 rows of a
// small file shows, the rows past its data 0, without the half image in memory.
TEST(GifDamaged, TruncatedDataAndRowsPastTheData) {
    const GifCase& c = named("colours_256");
    std::vector<BYTE> f = c.file.data();
    f.resize(c.file.at("data0") + 10);
    SoFileTrace cut = chbitmap_trace(filter(), f, 1503);
    ASSERT_FALSE(cut.calls.empty());
    EXPECT_EQ(cut.calls.back().id, SO_BAILOUT);

    KvGifFrame tall = {.image = gif_image(4, 40, 4, 3), .interlace = true};
    KvRec r = kvgif_write({tall});
    std::vector<BYTE> t = r.data();
    kvrec_store(&t[r.at("height0")], 0xFFFF, 2, false);
    ChDoc e = chdoc_open(filter(), t, 1503);
    ASSERT_TRUE(e.chunker);
    chdoc_read_all(e);
    ChBitmap b = chdoc_bitmap(e, 0);
    ASSERT_EQ(b.h, 65535);
    EXPECT_EQ(b.at(3, 65534), tall.image.palette[0]);
    chdoc_close(e);
}

TEST(GifDamaged, EndInAPictureOrTheErrorScreen) {
    KvFixtureEnds e = kvharness_fixture_ends(filter(), ks89gif_fixtures());
    EXPECT_EQ(e.faults, "");
    EXPECT_GT(e.pictures, 0);
    EXPECT_GT(e.errors, 0);
}

// ---- files the Debian tools write, and giftopnm's reading ----

std::string host(const std::string& name) {
    return w16test_root() + "/" + name;
}

std::string picture(const std::string& name, int w, int h, int colours) {
    return chbitmap_tool_picture(host(name + ".ppm"), w, h, colours);
}

void save(const std::string& path, const std::vector<BYTE>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Each section of a GIF file equals giftopnm's decoding of that image.
void expect_giftopnm(const std::string& gif, size_t sections) {
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(gif), 1503);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ASSERT_EQ(chdoc_sections(d), sections);
    for (size_t s = 0; s < sections; ++s) {
        std::string ppm = gif + "." + std::to_string(s) + ".ppm";
        ASSERT_EQ(chbitmap_run("giftopnm -image=" + std::to_string(s + 1) + " '" + gif + "' > '" +
                               ppm + "'"),
                  0);
        EXPECT_EQ(chbitmap_differs_rgb(d, (WORD)s, chbitmap_tool_rgb(ppm)), "") << "image " << s;
    }
    chdoc_close(d);
}

struct ToolCase {
    const char* name;
    const char* make; // %a, %b source PPMs, %o the output
    size_t sections;
};

const ToolCase k_tools[] = {
    {"ppmtogif", "ppmtogif %a > %o", 1},
    {"ppmtogif_interlace", "ppmtogif -interlace %a > %o", 1},
    {"gifsicle_interlace", "ppmtogif %a > %o.1 && gifsicle --interlace %o.1 > %o", 1},
    {"gifsicle_two_inputs", "ppmtogif %a > %o.1 && ppmtogif %b > %o.2 && gifsicle %o.1 %o.2 > %o",
     2},
    {"gifsicle_transparent", "ppmtogif %a > %o.1 && gifsicle -t '#000000' %o.1 > %o", 1},
    {"imagemagick_two_images", "convert-im6.q16 %a %b %o", 2},
};

class GifTools : public testing::TestWithParam<ToolCase> {};

TEST_P(GifTools, ShowsWhatGiftopnmDecodes) {
    const ToolCase& c = GetParam();
    std::string a = picture(std::string(c.name) + "_a", 61, 23, 200),
                b = picture(std::string(c.name) + "_b", 37, 19, 12);
    ASSERT_FALSE(a.empty()) << "convert-im6.q16 (imagemagick) is needed";
    std::string out = host(std::string(c.name) + ".gif");
    std::string cmd = c.make;
    for (auto [key, value] : {std::pair<std::string, std::string>{"%a", a}, {"%b", b}, {"%o", out}})
        for (size_t at; (at = cmd.find(key)) != std::string::npos;)
            cmd.replace(at, 2, "'" + value + "'");
    ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
    expect_giftopnm(out, c.sections);
}

INSTANTIATE_TEST_SUITE_P(Tools, GifTools, testing::ValuesIn(k_tools),
                         [](const auto& i) { return std::string(i.param.name); });

// The writer's files giftopnm reads the same: LZW data without clear codes, a table that fills,
// a local table without a global one, an interlaced second image with a local table.
TEST(GifTools, WriterFilesAsGiftopnmReadsThem) {
    for (const char* name : {"lzw_no_clear", "lzw_table_fills_with_clears", "local_table_no_global",
                             "two_images", "colours_2", "interlaced_height_10"}) {
        SCOPED_TRACE(name);
        std::string path = host(std::string(name) + ".gif");
        save(path, named(name).file.data());
        expect_giftopnm(path, named(name).images.size());
    }
}

} // namespace
