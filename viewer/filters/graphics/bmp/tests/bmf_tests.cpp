// KS89BMP: every fixture shows its images pixel for pixel and rebuilds chunk for chunk; the calls
// it makes (header, palette entries, breaks); the run-length codes at their edges; 16-bit pixels;
// icons, cursors and the containers; headers it refuses; damaged files ending in a picture or the
// error screen; and bitmaps and icons the Debian tools write, against the tools' own decoding.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <w16/impl/kernel_impl.h>
#include "bmp_fixtures.h"
#include "chbitmap.h"
#include "chdoc.h"
#include "kvharness.h"
#include "kvmemio.h"
#include "sotrace.h"
#include "w16test.h"

namespace {

std::string filter() {
    return chdoc_bin_path("KS89BMP.DLL");
}

class BmpFile : public testing::TestWithParam<BmpCase> {};

// Every fixture shows each of its images pixel for pixel, in as many sections, with the header
// flags of its kind, and every chunk rebuilds byte for byte.
TEST_P(BmpFile, ShowsItsImagesAndRebuildsEveryChunk) {
    const BmpCase& c = GetParam();
    EXPECT_EQ(chbitmap_fixture_check(filter(), c.file.data(), c.id, c.images, c.flags), "");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BmpFile, testing::ValuesIn(bmp_cases()),
                         [](const auto& i) { return std::string(i.param.name); });

// The calls of a file under the trace sink.
std::vector<SoCall> trace(const std::vector<BYTE>& file, WORD id, SHORT* open = nullptr) {
    SoTrace t;
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(file)), IOFLAG_READ);
    std::vector<SoCall> calls;
    if (sotrace_open(t, filter(), io, id)) {
        sotrace_run(t, 100000);
        calls = t.calls;
    }
    if (open) *open = t.open_result;
    sotrace_close(t);
    return calls;
}

int count(const std::vector<SoCall>& calls, WORD id) {
    int n = 0;
    for (const SoCall& c : calls) n += c.mark == SOMARK_CALL && c.id == id;
    return n;
}

// Palette entries: 2^bits when the header says 0, the colours used up to 2^bits, 3-byte entries
// after a core header, none for true colour; the header record carries tile height 1 and 0
// resolutions.
TEST(BmpCalls, PaletteEntriesAndHeaderRecord) {
    struct Case {
        const char* name;
        KvImage im;
        KvBmpOptions o;
        int entries;
    } cases[] = {
        {"four_bit_colours_used_0", kvimage_pattern(9, 3, 4), {}, 16},
        {"eight_bit_colours_used_300", kvimage_pattern(9, 3, 8), {.colours_used = 300}, 256},
        {"core_header", kvimage_pattern(9, 3, 8), {.core = true}, 256},
        {"true_colour", kvimage_pattern(9, 3, 24), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvRec file = kvbmp_write(c.im, c.o);
        if (c.o.colours_used == 300) file.put_le32(file.at("colours_used"), 300);
        std::vector<SoCall> calls = trace(file.data(), 1500);
        EXPECT_EQ(count(calls, SO_PUTPALETTEENTRY), c.entries);
        EXPECT_EQ(count(calls, SO_STARTPALETTE), c.entries ? 1 : 0);
        for (const SoCall& k : calls) {
            if (k.id != SO_PUTBITMAPHEADER) continue;
            SOBITMAPHEADER h = so_get_bitmap_header((const BYTE*)k.bytes(0).data());
            EXPECT_EQ(h.size, SOBITMAPHEADER_SIZE);
            EXPECT_EQ(h.tile_width, h.width);
            EXPECT_EQ(h.tile_height, 1);
            EXPECT_EQ(h.bits, c.im.bits);
            EXPECT_EQ(h.one, 1);
            EXPECT_EQ(h.xres, 0);
        }
        EXPECT_EQ(count(calls, SO_PUTSCANLINEDATA), 3);
    }
}

// 16-bit pixels spread each 5-bit channel to 8 bits, blue in the low bits; an odd width reads
// source rows of width x 2 + 2 bytes.
TEST(BmpPixels, SixteenBitPixelsByHand) {
    const WORD px[] = {0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x8000, 0x0421};
    const DWORD want[] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0x080808};
    KvRec r;
    r.text("BM").le32(0).le32(0).mark("off_bits").le32(54);
    r.le32(40).le32(3).le32(2).le16(1).le16(16).le32(0).le32(0).le32(0).le32(0).le32(0).le32(0);
    for (int row = 1; row >= 0; --row) {
        for (int x = 0; x < 3; ++x) r.le16(px[row * 3 + x]);
        r.le16(0xABCD);
    }
    ChDoc d = chdoc_open(filter(), r.data(), 1500);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    ChBitmap b = chdoc_bitmap(d, 0);
    ASSERT_EQ(b.w, 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.at(i % 3, i / 3), want[i]) << "pixel " << std::hex << px[i];
    chdoc_close(d);
}

// Bitmap bytes of a file with a hand-written pixel stream: 8 or 4 bits, width x height, bottom
// row first, its palette entry i a grey of 16 i.
KvRec rle_file(int w, int h, int bits, const char* stream) {
    KvRec r;
    int colours = 1 << bits;
    r.text("BM").le32(0).le32(0).mark("off_bits").le32(0);
    r.le32(40).le32((DWORD)w).le32((DWORD)h).le16(1).le16((unsigned)bits);
    r.le32(bits == 8 ? 1 : 2).le32(0).le32(0).le32(0).le32(0).le32(0);
    for (int i = 0; i < colours; ++i) r.u8(i * 16 & 0xFF).u8(i * 16 & 0xFF).u8(i * 16 & 0xFF).u8(0);
    r.put_le32(r.at("off_bits"), (DWORD)r.size());
    r.hex(stream);
    return r;
}

// The palette index a pixel shows (its grey / 16).
int index_at(const ChBitmap& b, int x, int y) {
    return (int)(b.at(x, y) & 0xFF) / 16;
}

TEST(BmpRle, CodesAtTheirEdges) {
    struct Case {
        const char* name;
        int w, h, bits;
        const char* stream;
        const char* want; // rows top first, pixels as hex digits, '/' between rows
    } cases[] = {
        {"row_ending_at_the_width_then_its_end_of_line", 4, 2, 8,
         "04 03  00 00  02 05 02 06  00 01", "5566/3333"},
        {"row_padded_past_the_width_by_a_run", 3, 2, 8, "03 04 01 00  00 00  03 05 01 00  00 01",
         "555/444"},
        {"absolute_run_past_the_width_then_a_delta", 2, 3, 8,
         "02 03  00 03 07 07 07 00  00 02 00 01  02 09  00 01", "00/00/33"},
        {"delta_dy_2_fills_to_the_stop_column", 4, 4, 8,
         "01 01  00 02 01 02  02 07  00 00  04 09  00 01", "9999/0077/0000/1000"},
        {"end_of_bitmap_leaves_the_rest_0", 3, 3, 8, "03 04  00 01", "000/000/444"},
        {"absolute_run_with_padding", 5, 1, 8, "00 03 01 02 03 00  02 04  00 01", "12344"},
        {"rle4_run_at_an_odd_column", 6, 1, 4, "01 30  05 12  00 01", "312121"},
        {"rle4_absolute_3_no_padding", 3, 1, 4, "00 03 12 30  00 01", "123"},
        {"rle4_absolute_5_with_padding", 6, 1, 4, "00 05 12 34 50 00  01 70  00 01", "123457"},
        {"rle4_full_row_drops_codes_to_its_end", 2, 2, 4, "02 11  03 22  00 00  02 33  00 01",
         "33/11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvRec f = rle_file(c.w, c.h, c.bits, c.stream);
        ChDoc d = chdoc_open(filter(), f.data(), 1500);
        ASSERT_TRUE(d.chunker);
        chdoc_read_all(d);
        ChBitmap b = chdoc_bitmap(d, 0);
        std::string got;
        for (int y = 0; y < c.h; ++y) {
            if (y) got += '/';
            for (int x = 0; x < c.w; ++x) got += "0123456789ABCDEF"[index_at(b, x, y)];
        }
        EXPECT_EQ(got, c.want);
        chdoc_close(d);
    }
}

// A pending fill carries across chunks: a rebuilt chunk that starts inside a delta's fill still
// fills, and one after an end of bitmap stays 0.
TEST(BmpRle, PendingFillsCarryAcrossChunks) {
    std::string stream;
    char buf[16];
    // 300 rows of 200 pixels, 192 rows a chunk: a delta from row 150 over 100 rows passes the
    // chunk boundary, and the end of bitmap at row 280 leaves the last rows 0.
    for (int y = 0; y < 300; ++y) {
        if (y == 150) {
            stream += "00 02 0A 64 ";
            continue;
        }
        if (y > 150 && y < 250) continue;
        if (y == 280) {
            stream += "00 01";
            break;
        }
        snprintf(buf, sizeof buf, "C8 %02X 00 00 ", y & 0xFF);
        stream += buf;
    }
    KvRec f = rle_file(200, 300, 8, stream.c_str());
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter(), f.data(), 1500); });
    ASSERT_TRUE(r.ok) << r.failure;
    ASSERT_GE(r.built[0].size(), 2u);
}

// An icon file with three images gives three sections named Image 1 to 3, only the last ending
// the file; a cursor is read as an icon.
TEST(BmpIcons, EachImageIsASection) {
    const BmpCase* icon = nullptr;
    for (const BmpCase& c : bmp_cases())
        if (std::string(c.name) == "icon_three_images") icon = &c;
    ASSERT_NE(icon, nullptr);
    std::vector<SoCall> calls = trace(icon->file.data(), 1515);
    int sections = 0, eofs = 0;
    for (const SoCall& c : calls) {
        if (c.id != SO_PUTBREAK) continue;
        sections += c.num(0) == SOBRK_SECTION;
        eofs += c.num(0) == SOBRK_EOF;
    }
    EXPECT_EQ(sections, 2);
    EXPECT_EQ(eofs, 1);
    ChDoc d = chdoc_open(filter(), icon->file.data(), 1515);
    chdoc_read_all(d);
    for (WORD s = 0; s < 3; ++s) {
        const CHSECTION* info = _CHLOCKSECTIONINFO(d.hFile, s);
        EXPECT_EQ(std::string(info->szName), "Image " + std::to_string(s + 1));
        _CHUNLOCKSECTIONINFO(d.hFile, s);
    }
    // A chunk of the first icon rebuilt while the third's parameters are current is the first's.
    _CHFLUSHCHUNKS(0, 0xFFFF, d.hFile);
    EXPECT_EQ(chbitmap_differs(d, 0, icon->images[0]), "");
    chdoc_close(d);
}

// A directory that counts more images than it holds ends the file after the last it holds.
TEST(BmpIcons, CountPastTheEntriesEndsAtTheLastImage) {
    const BmpCase* icon = nullptr;
    for (const BmpCase& c : bmp_cases())
        if (std::string(c.name) == "icon_three_images") icon = &c;
    ASSERT_NE(icon, nullptr);
    std::vector<BYTE> file = icon->file.data();
    file[icon->file.at("count")] = 9;
    ChDoc d = chdoc_open(filter(), file, 1515);
    ASSERT_TRUE(d.chunker);
    chdoc_read_all(d);
    EXPECT_EQ(chdoc_sections(d), 3u);
    for (WORD s = 0; s < 3; ++s) EXPECT_EQ(chbitmap_differs(d, s, icon->images[s]), "");
    chdoc_close(d);
}

// Headers the filter cannot show fail the section, which the view shows as its error screen; the
// containers without their bitmap refuse the open.
TEST(BmpRefused, HeadersAndContainers) {
    KvImage im = kvimage_pattern(8, 4, 8);
    struct Case {
        const char* name;
        std::vector<BYTE> file;
        WORD id;
        bool opens;
    } cases[] = {
        {"v4_header", kvbmp_write(im, {.header_size = 108}).data(), 1500, true},
        {"v5_header", kvbmp_write(im, {.header_size = 124}).data(), 1500, true},
        {"header_64", kvbmp_write(im, {.header_size = 64}).data(), 1500, true},
        {"corel3_without_riff", kvbmp_write(im).data(), 1521, false},
        {"metafile_without_a_bitmap", std::vector<BYTE>(18, 0), 5005, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChDoc d = chdoc_open(filter(), c.file, c.id);
        EXPECT_EQ(d.hFile != 0, c.opens) << "the open";
        EXPECT_FALSE(d.chunker) << "expected no section";
        if (!c.opens) EXPECT_EQ((SHORT)d.result, VWERR_FAIL);
        chdoc_close(d);
    }
}

// Damaged files (the fixtures' damaged copies) end in a picture or the error screen, every
// global block given back.
TEST(BmpDamaged, EndInAPictureOrTheErrorScreen) {
    KvFixtureEnds e = kvharness_fixture_ends(filter(), ks89bmp_fixtures());
    EXPECT_EQ(e.faults, "");
    EXPECT_GT(e.pictures, 0);
    EXPECT_GT(e.errors, 0);
}

// ---- fixtures of the Debian tools ----

std::string host(const std::string& name) {
    return w16test_root() + "/" + name;
}




// A test picture the tools start from: a PNG of bands and a gradient, with the colours given.
std::string tool_picture(const std::string& name, int w, int h, int colours) {
    std::string png = host(name + ".png");
    char cmd[512];
    snprintf(cmd, sizeof cmd,
             "convert-im6.q16 -size %dx%d gradient:red-blue -swirl 90 +dither -colors %d "
             "-type TrueColor -define png:color-type=2 '%s'",
             w, h, colours, png.c_str());
    if (chbitmap_run(cmd)) return "";
    return png;
}


struct ToolCase {
    const char* name;
    const char* make; // the command, %s the source PNG, %o the output
    int colours;
    WORD id;
    bool shows; // false: the section is refused
};

const ToolCase k_tools[] = {
    {"bmp3_1_bit", "convert-im6.q16 %s -type Bilevel bmp3:%o", 2, 1500, true},
    {"bmp3_4_bit", "convert-im6.q16 %s -type Palette -colors 16 -define bmp:format=bmp3 -compress None BMP3:%o", 16, 1500, true},
    {"bmp3_8_bit", "convert-im6.q16 %s -type Palette bmp3:%o", 200, 1500, true},
    {"bmp3_24_bit", "convert-im6.q16 %s -type TrueColor bmp3:%o", 0, 1500, true},
    {"bmp3_rle8", "convert-im6.q16 %s -type Palette -compress RLE bmp3:%o", 100, 1500, true},
    {"bmp2_os2", "convert-im6.q16 %s -type Palette bmp2:%o", 200, 1514, true},
    {"bmp_v5_header", "convert-im6.q16 %s bmp:%o", 0, 1500, false},
    {"ppmtobmp_windows_8", "pngtopnm %s | ppmtobmp -windows -bpp=8 > %o", 200, 1500, true},
    {"ppmtobmp_os2_24", "pngtopnm %s | ppmtobmp -os2 -bpp=24 > %o", 0, 1514, true},
    {"ppmtobmp_windows_4", "pngtopnm %s | ppmtobmp -windows -bpp=4 > %o", 16, 1500, true},
};

class BmpTools : public testing::TestWithParam<ToolCase> {};

// A bitmap a Debian tool writes shows exactly the pixels the tool decodes; a header form the
// filter does not read (V5) fails the section.
TEST_P(BmpTools, ShowsWhatTheToolDecodes) {
    const ToolCase& c = GetParam();
    std::string png = tool_picture(c.name, 61, 37, c.colours ? c.colours : 256);
    ASSERT_FALSE(png.empty()) << "convert-im6.q16 (imagemagick) is needed";
    std::string out = host(std::string(c.name) + ".bmp");
    std::string cmd = c.make;
    cmd.replace(cmd.find("%s"), 2, "'" + png + "'");
    cmd.replace(cmd.find("%o"), 2, "'" + out + "'");
    ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
    ChDoc d = chdoc_open(filter(), chbitmap_read_file(out), c.id);
    ASSERT_NE(d.hFile, 0);
    EXPECT_EQ(d.chunker, c.shows);
    if (c.shows) {
        chdoc_read_all(d);
        EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(out)), "");
    }
    chdoc_close(d);
}

INSTANTIATE_TEST_SUITE_P(Tools, BmpTools, testing::ValuesIn(k_tools),
                         [](const auto& i) { return std::string(i.param.name); });

// Icons and cursors icotool makes from opaque pictures show them exactly, each image a section.
TEST(BmpTools, IconsOfIcotool) {
    struct Case {
        const char* name;
        int bits, colours;
        bool cursor;
    } cases[] = {{"icon_1_bit", 1, 2, false},
                 {"icon_4_bit", 4, 16, false},
                 {"icon_8_bit", 8, 100, false},
                 {"cursor_4_bit", 4, 16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string a = tool_picture(std::string(c.name) + "_a", 32, 32, c.colours);
        std::string b = tool_picture(std::string(c.name) + "_b", 16, 16, c.colours);
        ASSERT_FALSE(a.empty());
        std::string out = host(std::string(c.name) + (c.cursor ? ".cur" : ".ico"));
        std::string cmd = std::string("icotool -c ") + (c.cursor ? "--cursor " : "") + "-b " +
                          std::to_string(c.bits) + " -o '" + out + "' '" + a + "' '" + b + "'";
        ASSERT_EQ(chbitmap_run(cmd), 0) << cmd;
        ChDoc d = chdoc_open(filter(), chbitmap_read_file(out), c.cursor ? 1516 : 1515);
        ASSERT_TRUE(d.chunker);
        chdoc_read_all(d);
        ASSERT_EQ(chdoc_sections(d), 2);
        EXPECT_EQ(chbitmap_differs_rgb(d, 0, chbitmap_tool_rgb(out + "[0]")), "");
        EXPECT_EQ(chbitmap_differs_rgb(d, 1, chbitmap_tool_rgb(out + "[1]")), "");
        chdoc_close(d);
    }
}

} // namespace
