// The TIFF filter's fixture files.
#include "tif_fixtures.h"
#include <string>
#include <kvdamage.h>

namespace {

// Takes only the bytes of the case's record; its marks stay behind in c.file, which is why
// add_damaged hands the record over beside the fixture.
KvFixture fixture(const TifCase& c) {
    return {c.name, c.id, c.file.data()};
}

// Compares by content and answers a reference into the static list, so it stays valid after the
// call. A name that matches nothing yields the first case, palette_8, without an error: rename a
// case here and in its add_damaged call together.
const TifCase& named(const char* name) {
    for (const TifCase& c : tif_cases())
        if (std::string(c.name) == name) return c;
    return tif_cases().front();
}

// Appends the damaged copies alone; the undamaged case is already in the list from the loop in
// ks89tif6_fixtures.
void add_damaged(std::vector<KvFixture>* out, const char* name,
                 const std::vector<KvDamage<KvRec>>& rows) {
    const TifCase& c = named(name);
    for (const KvFixture& f : kvdamage_fixtures(fixture(c), c.file, rows)) out->push_back(f);
}

// A damage that writes a 16-bit value into a short entry's value field in the file's byte order
// (little-endian fixtures only).
KvDamage<KvRec> short_value(const char* name, const char* mark, WORD v) {
    // The mark names the value field by directory and tag: value0_258 is tag 258 of directory 0.
    return {name, kvdamage_le16(mark, v)};
}

} // namespace

void add_ccitt_damaged(std::vector<KvFixture>* out);

// Built once, on the first call, and constant afterwards, so references to its cases can be kept.
const std::vector<TifCase>& tif_cases() {
    static const std::vector<TifCase> cases = [] {
        std::vector<TifCase> v;
        const WORD pal = SOBMF_PALETTE, rgb = SOBMF_REVERSEDRGB;
        // Writes the images to a file and records what must be shown: the written images in their
        // order unless shown gives another one. The eps option also changes the id from 1501 to
        // 1504.
        auto tif = [&](const char* name, const std::vector<KvImage>& ims, const KvTiffOptions& o,
                       WORD flags, std::vector<KvImage> shown = {}) {
            if (shown.empty()) shown = ims;
            v.push_back({name, (WORD)(o.eps ? 1504 : 1501), kvtiff_write(ims, o), shown, flags});
        };
        tif("palette_8", {kvimage_pattern(40, 23, 8, 1)}, {}, pal);
        // 17 rows in strips of 5 make four strips, the last of 2 rows. 33 pixels of 4 bits end
        // each row in a half-used byte.
        tif("palette_4_strips", {kvimage_pattern(33, 17, 4, 2)}, {.rows_per_strip = 5}, pal);
        tif("palette_1", {kvimage_pattern(45, 12, 1, 3)}, {.rows_per_strip = 4}, pal);
        tif("rgb_strips", {kvimage_pattern(29, 19, 24, 4)}, {.rows_per_strip = 4}, rgb);
        tif("big_endian", {kvimage_pattern(31, 14, 8, 5)}, {.big = true, .rows_per_strip = 3},
            pal);
        tif("big_endian_rgb", {kvimage_pattern(17, 9, 24, 6)}, {.big = true}, rgb);
        tif("no_byte_counts", {kvimage_pattern(26, 15, 8, 7)},
            {.rows_per_strip = 6, .byte_counts = false}, pal);
        tif("many_chunks", {kvimage_pattern(600, 90, 24, 8)}, {.rows_per_strip = 16}, rgb);
        KvImage a = kvimage_pattern(20, 10, 8, 9), b = kvimage_pattern(15, 7, 24, 10),
                c = kvimage_pattern(12, 6, 4, 11), d = kvimage_pattern(9, 5, 8, 12);
        // The flags describe the first section alone: a is an 8-bit palette image, so pal holds
        // although b is 24-bit.
        tif("chain_of_two", {a, b}, {.rows_per_strip = 3}, pal);
        // The first directory, its SubIFDs last first, then the next directory of the chain.
        tif("sub_ifds", {a, b}, {.sub_ifds = {c, d}}, pal, {a, d, c, b});
        tif("eps_preview", {kvimage_pattern(27, 13, 8, 13)}, {.rows_per_strip = 4, .eps = true},
            pal);
        tif("lzw_strips", {kvimage_pattern(70, 30, 8, 15)}, {.rows_per_strip = 8, .compression = 5},
            pal);
        tif("lzw_rgb_one_strip", {kvimage_pattern(120, 40, 24, 16)}, {.compression = 5}, rgb);
        // 90 pixels of 4 bits are rows of 45 bytes, and 25 rows in strips of 6 leave a last strip
        // of a single row.
        tif("packbits_strips", {kvimage_pattern(90, 25, 4, 17)},
            {.rows_per_strip = 6, .compression = 32773}, pal);
        tif("wide_rgb", {kvimage_pattern(3000, 3, 24, 14)}, {.rows_per_strip = 1}, rgb);
        // CCITT strips of a bilevel image (index 1 black, WhiteIsZero).
        auto bilevel = [](int w, int h, unsigned seed) {
            KvImage im = kvimage_pattern(w, h, 1, seed);
            // The pattern's bits are kept and just their colours replaced, so that index 0 is
            // white as the ZEROWHITE flag says.
            im.palette = {0xFFFFFF, 0x000000};
            return im;
        };
        const WORD fax = SOBMF_BILEVEL | SOBMF_ZEROWHITE;
        tif("ccitt_mh_strips", {bilevel(93, 21, 18)}, {.rows_per_strip = 7, .compression = 2}, fax);
        tif("ccitt_g3_strips", {bilevel(77, 19, 19)}, {.rows_per_strip = 5, .compression = 3}, fax);
        // Bit 0 of T4Options permits two-dimensional rows among the one-dimensional ones.
        tif("ccitt_g3_mixed", {bilevel(130, 23, 20)},
            {.rows_per_strip = 6, .compression = 3, .t4options = 1}, fax);
        tif("ccitt_g4_strips", {bilevel(61, 25, 21)}, {.rows_per_strip = 10, .compression = 4},
            fax);
        // 2700 pixels exceed 2623, the longest run that one make-up code (2560) and one
        // terminating code (63) can express.
        tif("ccitt_g4_wide", {bilevel(2700, 9, 22)}, {.compression = 4}, fax);
        return v;
    }();
    return cases;
}

// Undamaged cases come first, then the damaged copies by the case they derive from. The damaged
// ones carry no expected images, being absent from tif_cases.
std::vector<KvFixture> ks89tif6_fixtures() {
    std::vector<KvFixture> out;
    for (const TifCase& c : tif_cases()) out.push_back(fixture(c));
    // The value fields of tags 273 and 320 hold the offsets of arrays here, as four strip offsets
    // or 48 colour values do not fit in 4 bytes; so those two damages move the whole array out of
    // the file. A changed compression leaves the stored rows as they are.
    add_damaged(&out, "palette_4_strips",
                {
                    {"header_cut", kvdamage_cut("ifd0", 4)},
                    short_value("bits_per_sample_16", "value0_258", 16),
                    short_value("bits_per_sample_6", "value0_258", 6),
                    short_value("photometric_4", "value0_262", 4),
                    short_value("width_0", "value0_256", 0),
                    short_value("compression_7", "value0_259", 7),
                    short_value("ccitt_on_4_bits", "value0_259", 4),
                    short_value("compression_lzw_on_raw_rows", "value0_259", 5),
                    short_value("compression_packbits_on_raw_rows", "value0_259", 32773),
                    short_value("rows_per_strip_0", "value0_278", 0),
                    {"strips_past_the_end", kvdamage_le32("value0_273", 0x7FFFFF00)},
                    {"colormap_past_the_end", kvdamage_le32("value0_320", 0x7FFFFF00)},
                    {"entry_count_huge", kvdamage_le16("ifd0", 0xFFFF)},
                });
    add_damaged(&out, "chain_of_two",
                {
                    {"directory_loop",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // Stores the first directory's offset, low byte first, as the second
                         // one's link, so the chain runs 0, 1, 0 and on. An offset of 0x1234 is
                         // written 34 12 00 00.
                         DWORD to = (DWORD)r.at("ifd0");
                         size_t at = r.at("next1");
                         for (int k = 0; k < 4; ++k) f[at + k] = (BYTE)(to >> (8 * k));
                     }},
                    {"directory_to_itself",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // The shorter cycle: directory 0 names itself as its successor, and
                         // directory 1 is no longer reached.
                         DWORD to = (DWORD)r.at("ifd0");
                         size_t at = r.at("next0");
                         for (int k = 0; k < 4; ++k) f[at + k] = (BYTE)(to >> (8 * k));
                     }},
                });
    add_damaged(&out, "lzw_strips",
                {
                    {"strip_cut", kvdamage_cut("ifd0", -40)},
                    {"code_past_the_table",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // Codes start at 9 bits, so the fourth one covers bits 27 to 35 of the
                         // strip, all inside these two bytes. It becomes 511, while the table has
                         // hardly grown past 257 by then.
                         f[r.at("strips0") + 3] = 0xFF, f[r.at("strips0") + 4] = 0xFF;
                     }},
                    short_value("rows_per_strip_65535", "value0_278", 65535),
                });
    // As a PackBits count 0x81 is -127, which repeats the next byte 128 times, although a row has
    // 45 bytes.
    add_damaged(&out, "packbits_strips", {{"runs_past_the_row", kvdamage_u8("strips0", 0x81)}});
    add_ccitt_damaged(&out);
    add_jpeg_fixtures(&out);
    add_damaged(&out, "wide_rgb",
                {short_value("rows_per_strip_65535", "value0_278", 65535),
                 {"lzw_without_clear",
                  [](std::vector<BYTE>& f, const KvRec& r) {
                      // The low byte of the compression value is enough, since the field is
                      // little-endian and its high byte is already 0.
                      f[r.at("value0_259")] = 5;
                      // With its top eight bits zero the first 9-bit code is 0 or 1, not the clear
                      // code 256.
                      f[r.at("strips0")] = 0x00;
                  }}});
    return out;
}

// CCITT damage: a height past the end of the facsimile block, codes that never end a row, and
// data cut short.
void add_ccitt_damaged(std::vector<KvFixture>* out) {
    // A height of 40 needs four strips of 10 rows, but the 25-row image has three. The byte loops
    // below do not check the size: 40 bytes must follow the strip's mark.
    add_damaged(out, "ccitt_g4_strips",
                {
                    short_value("rows_past_the_end_of_block", "value0_257", 40),
                    {"zero_row_forever",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         for (size_t k = 0; k < 40; ++k) f[r.at("strips0") + k] = 0;
                     }},
                    {"pass_codes_forever",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // 0001 is the pass code, so each byte holds two of them and the 40 bytes
                         // hold 80.
                         for (size_t k = 0; k < 40; ++k) f[r.at("strips0") + k] = 0x11;
                     }},
                    {"strip_cut", kvdamage_cut("ifd0", -30)},
                    {"width_huge", kvdamage_le16("value0_256", 12000)},
                });
    add_damaged(out, "ccitt_g3_mixed",
                {
                    {"makeup_sum_overflow",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // White make-up codes of 2560 (000000011111) over and over behind the
                         // first end-of-line code.
                         size_t at = r.at("strips0") + 2;
                         // Three bytes hold two 12-bit codes, so the twelve groups give 24 codes
                         // and a sum of 61,440, beyond a signed 16-bit number from the 13th code
                         // on.
                         for (size_t k = 0; k + 3 <= 36; k += 3)
                             f[at + k] = 0x01, f[at + k + 1] = 0xF0, f[at + k + 2] = 0x1F;
                     }},
                    {"no_eol", [](std::vector<BYTE>& f, const KvRec& r) {
                         // An end-of-line code needs eleven zero bits in a row, and these 480 bits
                         // are all ones.
                         for (size_t k = 0; k < 60; ++k) f[r.at("strips0") + k] = 0xFF;
                     }},
                    short_value("bits_per_sample_8", "value0_258", 8),
                });
    // 0x02 is the complete code of a white run of 29, so the first row starts with 29 pixels
    // whatever it held, and the codes behind it need no longer add up to 93.
    add_damaged(out, "ccitt_mh_strips",
                {{"runs_past_the_width", kvdamage_u8("strips0", 0x02)}});
}

std::vector<KvFixture> ks89tif6_crashers() {
    return {};
}
