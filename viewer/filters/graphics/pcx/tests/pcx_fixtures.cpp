// The PCX filter's fixture files.
#include "pcx_fixtures.h"
#include <string>
#include <kvdamage.h>

// Entries are 0xRRGGBB. Bits 0, 1 and 2 of the index light red, green and blue, and bit 3 picks
// the level: index 3 is 0x808000, index 9 is 0xFF0000. Index 8 has no colour bit set and would
// repeat black, so it takes light grey.
std::vector<DWORD> pcx_fixed16() {
    std::vector<DWORD> p;
    for (DWORD i = 0; i < 16; ++i) {
        DWORD level = i < 8 ? 128 : 255;
        if (i == 8) {
            p.push_back(0xC0C0C0);
            continue;
        }
        p.push_back(((i & 1) ? level << 16 : 0) | ((i & 2) ? level << 8 : 0) |
                    ((i & 4) ? level : 0));
    }
    return p;
}

// The bit order is the reverse of pcx_fixed16: bit 0 is blue and bit 2 red, so index 1 is 0x0000FF
// here and 0x800000 there.
std::vector<DWORD> pcx_fixed8() {
    std::vector<DWORD> p;
    for (DWORD i = 0; i < 8; ++i)
        p.push_back(((i & 4) ? 0xFF0000u : 0) | ((i & 2) ? 0xFF00u : 0) | ((i & 1) ? 0xFFu : 0));
    return p;
}

// The order must match what the filter sends entry for entry: 10 dark system colours, 18 greys and
// 208 cube colours make 236, black fills up to 248, and 8 bright colours end it at 256.
std::vector<DWORD> pcx_cube() {
    auto bits = [](DWORD i, DWORD level) {
        return ((i & 4) ? level << 16 : 0) | ((i & 2) ? level << 8 : 0) | ((i & 1) ? level : 0);
    };
    std::vector<DWORD> p = {0};
    for (DWORD i = 1; i <= 6; ++i) p.push_back(bits(i, 128));
    p.insert(p.end(), {0xC0C0C0, 0, 0});
    // The division drops its remainder, as the filter's does: the greys run from 13 (255 / 19) to
    // 241 (4590 / 19). The multiplication copies the level into all three channels.
    for (DWORD k = 1; k <= 18; ++k) p.push_back((255 * k / 19) * 0x010101u);
    // Red varies fastest. The 8 corners are left out, so 216 combinations give 208 entries.
    for (DWORD b = 0; b < 6; ++b)
        for (DWORD g = 0; g < 6; ++g)
            for (DWORD r = 0; r < 6; ++r)
                if (!((r == 0 || r == 5) && (g == 0 || g == 5) && (b == 0 || b == 5)))
                    p.push_back(r * 51 << 16 | g * 51 << 8 | b * 51);
    while (p.size() < 248) p.push_back(0);
    p.push_back(0x808080);
    for (DWORD i = 1; i <= 7; ++i) p.push_back(bits(i, 255));
    return p;
}

namespace {

// An image of index pixels below n with a palette as given (padded to its depth with black).
KvImage indexed(int w, int h, int bits, unsigned seed, DWORD n, const std::vector<DWORD>& pal) {
    KvImage im = kvimage_pattern(w, h, bits, seed);
    // Keeps every index within what the planes can store: three 1-bit planes hold 0 to 7, although
    // the filter delivers them as 4-bit pixels.
    for (DWORD& p : im.px) p %= n;
    im.palette = pal;
    im.palette.resize((size_t)1 << bits, 0);
    return im;
}

KvImage grey(int w, int h, int bits, unsigned seed) {
    KvImage im = kvimage_pattern(w, h, bits, seed);
    DWORD n = 1u << bits, step = so_grey_step(n), v = 0;
    // The level is held at 255 so that the multiplication cannot carry from one channel into the
    // next.
    for (DWORD i = 0; i<n; ++i, v = v + step> 255 ? 255 : v + step) im.palette[i] = v * 0x010101u;
    return im;
}

// An unknown name gives the first case, not an error, so callers must spell the names as pcx_cases
// does.
const PcxCase& named(const char* name) {
    for (const PcxCase& c : pcx_cases())
        if (std::string(c.name) == name) return c;
    return pcx_cases().front();
}

void add_damaged(std::vector<KvFixture>* out, const char* name,
                 const std::vector<KvDamage<KvRec>>& rows) {
    const PcxCase& c = named(name);
    KvFixture f = {c.name, c.id, c.file.data()};
    for (const KvFixture& d : kvdamage_fixtures(f, c.file, rows)) out->push_back(d);
}

} // namespace

// Built once and never changed, so references into it stay valid. Each name also becomes a gtest
// parameter name: it must be unique and made of letters, digits and underscores.
const std::vector<PcxCase>& pcx_cases() {
    static const std::vector<PcxCase> cases = [] {
        std::vector<PcxCase> v;
        const WORD pal = SOBMF_PALETTE;
        // Without a shown image, the filter must give back the very image that was written.
        auto pcx = [&](const char* name, const KvImage& im, const KvPcxOptions& o, WORD flags,
                       const KvImage* shown = nullptr) {
            v.push_back({name, 1502, kvpcx_write(im, o), {shown ? *shown : im}, flags});
        };
        KvImage mono = kvimage_pattern(45, 13, 1, 1);
        pcx("one_bit", mono, {.bits = 1}, SOBMF_BILEVEL);
        KvImage p16 = kvimage_pattern(37, 12, 4, 2);
        pcx("four_planes_version_5", p16, {.bits = 1, .planes = 4}, pal);
        // The file still carries p16's own palette; only the expected image has the fixed one,
        // which proves that version 3 ignores the header's colours.
        KvImage p16v3 = p16;
        p16v3.palette = pcx_fixed16();
        pcx("four_planes_version_3", p16, {.version = 3, .bits = 1, .planes = 4}, pal, &p16v3);
        KvImage p8 = indexed(30, 9, 4, 3, 8, pcx_fixed8());
        pcx("three_planes_fixed_8", p8, {.bits = 1, .planes = 3}, pal);
        KvImage two = indexed(33, 11, 4, 4, 4, kvimage_pattern(1, 1, 2, 4).palette);
        pcx("two_bit_packed", two, {.bits = 2}, pal);
        // Plane k supplies the bits from k x 2 upwards, so the second plane holds the upper half
        // of each 4-bit index.
        pcx("two_bits_two_planes", kvimage_pattern(29, 8, 4, 5), {.bits = 2, .planes = 2}, pal);
        pcx("four_bit_one_plane", kvimage_pattern(31, 10, 4, 6), {.bits = 4}, pal);
        pcx("four_bits_two_planes", kvimage_pattern(27, 7, 8, 7), {.bits = 4, .planes = 2}, pal);
        pcx("two_bits_four_planes", kvimage_pattern(26, 6, 8, 8), {.bits = 2, .planes = 4}, pal);
        pcx("eight_bit_trailer", kvimage_pattern(41, 17, 8, 9), {}, pal);
        // A grey page is announced without a palette, so the expected image must carry the ramp
        // itself.
        pcx("eight_bit_grey", grey(23, 9, 8, 10), {.grey = true}, SOBMF_GREYRAMP);
        pcx("four_planes_grey", grey(23, 9, 4, 11), {.bits = 1, .planes = 4, .grey = true},
            SOBMF_GREYRAMP);
        pcx("true_colour", kvimage_pattern(35, 12, 24, 12), {.planes = 3}, SOBMF_REVERSEDRGB);
        pcx("x_minimum_10", kvimage_pattern(100, 5, 8, 13), {.xmin = 10, .ymin = 3}, pal);
        // Rows shorter than the width: the pixels past what a plane row holds are 0.
        KvImage cut = kvimage_pattern(20, 6, 24, 14), cut_shown = cut;
        // With 8 bytes a row in each plane, only columns 0 to 7 have data; the filter leaves the
        // other 12 black.
        for (int y = 0; y < 6; ++y)
            for (int x = 8; x < 20; ++x) cut_shown.px[(size_t)y * 20 + x] = 0;
        pcx("true_colour_short_rows", cut, {.planes = 3, .bpr = 8}, SOBMF_REVERSEDRGB, &cut_shown);
        pcx("many_chunks", kvimage_pattern(700, 130, 8, 15), {}, pal);
        pcx("many_chunks_true_colour", kvimage_pattern(300, 90, 24, 16), {.planes = 3},
            SOBMF_REVERSEDRGB);
        // DCX pages of 1 bit, 4 planes and 8 bits.
        KvImage d1 = kvimage_pattern(40, 20, 1, 17), d2 = kvimage_pattern(33, 15, 4, 18),
                d3 = kvimage_pattern(300, 140, 8, 19);
        // The flags describe the first page only, hence bilevel. The 8-bit page comes last, where
        // its trailer is looked for back from the end of the file.
        v.push_back({"dcx_three_pages",
                     1539,
                     kvdcx_write({kvpcx_write(d1, {.bits = 1}),
                                  kvpcx_write(d2, {.bits = 1, .planes = 4}), kvpcx_write(d3)}),
                     {d1, d2, d3},
                     SOBMF_BILEVEL});
        // Snapshots.
        auto snap = [&](const char* name, const KvImage& im, int bits, int planes, WORD flags) {
            v.push_back({name, 5002, kvsnapshot_write(im, bits, planes), {im}, flags});
        };
        snap("snapshot_one_bit", kvimage_pattern(50, 12, 1, 20), 1, 1, SOBMF_BILEVEL);
        snap("snapshot_three_planes", indexed(30, 9, 4, 21, 8, pcx_fixed8()), 1, 3, pal);
        snap("snapshot_four_planes", indexed(30, 9, 4, 22, 16, pcx_fixed16()), 1, 4, pal);
        snap("snapshot_cube", indexed(40, 10, 8, 23, 256, pcx_cube()), 8, 1, pal);
        // The filter sends no palette entries for a 4-bit, one-plane snapshot, so the expected
        // palette is all black.
        snap("snapshot_four_bit_black", indexed(20, 5, 4, 24, 16, {}), 4, 1, pal);
        snap("snapshot_sixteen_bit", kvimage_pattern(27, 9, 16, 25), 16, 1, SOBMF_REVERSEDRGB);
        return v;
    }();
    return cases;
}

std::vector<KvFixture> ks89pcx_fixtures() {
    std::vector<KvFixture> out;
    for (const PcxCase& c : pcx_cases()) out.push_back({c.name, c.id, c.file.data()});
    // Bad planes, bits or extents are refused by the header check. Row lengths of 0 or 65,535 and
    // a wrong trailer byte are not: the page still shows, with wrong pixels or no palette entries.
    add_damaged(&out, "eight_bit_trailer",
                {
                    {"truncated_header", kvdamage_cut("header", 40)},
                    {"manufacturer_9", kvdamage_u8("header", 9)},
                    {"planes_5", kvdamage_u8("planes", 5)},
                    {"planes_0", kvdamage_u8("planes", 0)},
                    {"bits_8x4", kvdamage_u8("planes", 4)},
                    {"bits_3", kvdamage_u8("bits", 3)},
                    {"xmax_below_xmin", kvdamage_le16("xmin", 500)},
                    {"huge_dimensions",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // With minima of 0 both sides are 65,535, the largest allowed, so only
                         // the size check can refuse them: 2,082 bytes a row at the densest
                         // coding, about 136 million in all. 0xFFFF would make 65,536 and fail
                         // earlier.
                         kvrec_store(&f[r.at("xmax")], 0xFFFE, 2, false);
                         kvrec_store(&f[r.at("ymax")], 0xFFFE, 2, false);
                     }},
                    {"bpr_0", kvdamage_le16("bpr", 0)},
                    {"bpr_65535", kvdamage_le16("bpr", 0xFFFF)},
                    {"bad_trailer_byte", kvdamage_u8("trailer", 11)},
                    {"rows_cut_at_half", kvdamage_cut("rows", 200)},
                    {"truncated_trailer", kvdamage_cut("trailer", 100)},
                });
    add_damaged(&out, "true_colour",
                {
                    {"bits_4x3", kvdamage_u8("bits", 4)},
                    {"run_past_the_row", kvdamage_u8("rows", 0xFF)},
                });
    // A bad first entry fails the whole file, while a bad later one ends the document after the
    // pages before it. Entry 1 must be at least 16, so 8 is refused.
    add_damaged(&out, "dcx_three_pages",
                {
                    {"dcx_table_past_end", kvdamage_le32("entry1", 0x7FFFFFF0)},
                    {"dcx_loop",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         kvrec_store(&f[r.at("entry2")], (DWORD)r.at("page0"), 4, false);
                     }},
                    {"dcx_entry_inside_the_table", kvdamage_le32("entry1", 8)},
                    {"dcx_second_header_damaged", kvdamage_u8("page1", 0)},
                    {"dcx_first_entry_0", kvdamage_le32("entry0", 0)},
                    {"dcx_table_cut", kvdamage_cut("entry1", 2)},
                });
    // Nine rows of 27 16-bit pixels need 486 bytes, so a file of this size shorter than 243 bytes
    // is refused, not padded.
    add_damaged(&out, "snapshot_sixteen_bit",
                {
                    {"no_ss", kvdamage_u8("header", 'X')},
                    {"snapshot_bits_16x2", kvdamage_u8("planes", 2)},
                    {"snapshot_width_0", kvdamage_le16("width", 0)},
                    {"snapshot_rows_cut", kvdamage_cut("rows", 30)},
                });
    return out;
}

std::vector<KvFixture> ks89pcx_crashers() {
    return {};
}
