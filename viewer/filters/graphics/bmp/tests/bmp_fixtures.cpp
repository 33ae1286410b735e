// The bitmap filter's fixture files.
#include "bmp_fixtures.h"
#include <string>
#include <kvdamage.h>

namespace {

KvFixture fixture(const BmpCase& c) {
    return {c.name, c.id, c.file.data()};
}

// An icon image whose masked pixels show as the filter folds the mask in.
KvImage masked(const KvImage& im, const std::vector<bool>& mask) {
    KvImage out = im;
    for (size_t i = 0; i < out.px.size(); ++i) {
        if (!mask[i]) continue;
        if (im.bits == 4) out.px[i] = 15;
        if (im.bits == 1) out.px[i] ^= 1;
    }
    return out;
}

// The valid case of a name.
const BmpCase& named(const char* name) {
    for (const BmpCase& c : bmp_cases())
        if (std::string(c.name) == name) return c;
    return bmp_cases().front();
}

// The damaged copies of a case as fixtures.
void add_damaged(std::vector<KvFixture>* out, const char* name,
                 const std::vector<KvDamage<KvRec>>& rows) {
    const BmpCase& c = named(name);
    for (const KvFixture& f : kvdamage_fixtures(fixture(c), c.file, rows)) out->push_back(f);
}

std::vector<bool> corner_mask(int w, int h) {
    std::vector<bool> m((size_t)w * h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m[(size_t)y * w + x] = x < w / 3 && y < h / 2;
    return m;
}

} // namespace

KvImage bmp_bilevel(int w, int h, unsigned seed) {
    KvImage im = kvimage_pattern(w, h, 1, seed);
    im.palette = {0x000000, 0xFFFFFF};
    return im;
}

const std::vector<BmpCase>& bmp_cases() {
    static const std::vector<BmpCase> cases = [] {
        std::vector<BmpCase> v;
        const WORD up = SOBMF_BOTTOMUP, pal = SOBMF_PALETTE, hi = SOBMF_HICOLOR;
        auto bmp = [&](const char* name, const KvImage& im, const KvBmpOptions& o, WORD flags,
                       WORD id = 1500) { v.push_back({name, id, kvbmp_write(im, o), {im}, flags}); };
        bmp("one_bit", kvimage_pattern(37, 11, 1, 1), {}, up | pal);
        bmp("four_bit", kvimage_pattern(33, 14, 4, 2), {}, up | pal);
        bmp("eight_bit", kvimage_pattern(41, 17, 8, 3), {}, up | pal);
        bmp("true_colour", kvimage_pattern(29, 13, 24, 4), {}, up | hi);
        bmp("sixteen_bit_odd_width", kvimage_pattern(27, 9, 16, 5), {}, up | hi);
        bmp("thirty_two_bit", kvimage_pattern(22, 8, 32, 6), {}, up | hi);
        bmp("rle8", kvimage_pattern(45, 19, 8, 7), {.compression = 1}, up | pal);
        bmp("rle4", kvimage_pattern(39, 16, 4, 8), {.compression = 2}, up | pal);
        bmp("top_down", kvimage_pattern(35, 12, 8, 9), {.top_down = true}, pal);
        bmp("os2_core_header", kvimage_pattern(31, 10, 8, 10), {.core = true}, up | pal, 1514);
        KvImage few = kvimage_pattern(20, 8, 8, 11);
        for (DWORD& p : few.px) p %= 12;
        few.palette.resize(12);
        bmp("twelve_colours_used", few, {.colours_used = 12}, up | pal);
        bmp("many_chunks", kvimage_pattern(700, 130, 8, 12), {}, up | pal);
        bmp("many_chunks_rle8", kvimage_pattern(650, 140, 8, 13), {.compression = 1}, up | pal);
        KvImage i1 = kvimage_pattern(32, 32, 4, 14), i2 = kvimage_pattern(16, 16, 1, 15),
                i3 = kvimage_pattern(24, 24, 8, 16);
        std::vector<bool> m1 = corner_mask(32, 32), m2 = corner_mask(16, 16);
        v.push_back({"icon_three_images", 1515,
                     kvico_write({i1, i2, i3}, {m1, m2, {}}),
                     {masked(i1, m1), masked(i2, m2), i3},
                     up | pal});
        // A mask byte covers 8 pixels: at 8 bits the rows show as decoded, the mask set or not.
        KvImage i8 = kvimage_pattern(29, 20, 8, 24);
        v.push_back({"icon_eight_bit_masked", 1515, kvico_write({i8}, {corner_mask(29, 20)}),
                     {i8}, up | pal});
        KvImage c1 = kvimage_pattern(32, 32, 1, 17);
        v.push_back({"cursor", 1516, kvico_write({c1}, {}, true), {c1}, up | pal});
        KvImage b1 = bmp_bilevel(101, 51, 18);
        KvImage b1_shown = bmp_bilevel(101, 51, 18);
        v.push_back({"corel2_preview", 1520, kvcorel2_write(b1), {b1_shown}, SOBMF_BILEVEL});
        KvImage c3 = kvimage_pattern(30, 12, 8, 19);
        v.push_back({"corel3_riff", 1521, kvcorel3_write(c3), {c3}, up | pal});
        KvImage c4 = kvimage_pattern(26, 10, 4, 20), c5 = kvimage_pattern(21, 9, 24, 21);
        v.push_back({"corel4", 1537, kvcorel45_write(c4, false), {c4}, up | pal});
        v.push_back({"corel5", 1541, kvcorel45_write(c5, true), {c5}, up | hi});
        KvImage w = bmp_bilevel(44, 13, 22);
        v.push_back({"word_picture", 5003, kvwordpic_write(w), {w}, SOBMF_BILEVEL});
        KvImage m = kvimage_pattern(25, 11, 8, 23);
        v.push_back({"metafile_stretchdib", 5005, kvwmf_write(m, 0x0B41), {m}, up | pal});
        v.push_back({"metafile_dibbitblt", 5005, kvwmf_write(m, 0x0940), {m}, up | pal});
        v.push_back({"metafile_stretchdibits", 5005, kvwmf_write(m, 0x0F43), {m}, up | pal});
        return v;
    }();
    return cases;
}

std::vector<KvFixture> ks89bmp_fixtures() {
    std::vector<KvFixture> out;
    for (const BmpCase& c : bmp_cases()) out.push_back(fixture(c));
    add_damaged(&out, "eight_bit",
                {
                    {"truncated_header", kvdamage_cut("info", 20)},
                    {"bit_count_0", kvdamage_le16("bits", 0)},
                    {"bit_count_3", kvdamage_le16("bits", 3)},
                    {"bit_count_64", kvdamage_le16("bits", 64)},
                    {"colours_used_100000", kvdamage_le32("colours_used", 100000)},
                    {"width_0", kvdamage_le32("width", 0)},
                    {"height_0", kvdamage_le32("height", 0)},
                    {"huge_width", kvdamage_le32("width", 0x7FFFFFFF)},
                    {"header_size_108", kvdamage_le32("info", 108)},
                    {"pixels_past_the_end", kvdamage_le32("off_bits", 0x7FFFFFF0)},
                });
    const std::vector<KvDamage<KvRec>> rle_rows = {
        {"run_past_the_width", kvdamage_u8("pixels", 0xFF)},
        {"absolute_run_past_the_width",
         [](std::vector<BYTE>& f, const KvRec& r) {
             size_t at = r.at("pixels");
             f[at] = 0, f[at + 1] = 0xF0;
         }},
        {"delta_past_the_height",
         [](std::vector<BYTE>& f, const KvRec& r) {
             size_t at = r.at("pixels");
             f[at] = 0, f[at + 1] = 2, f[at + 2] = 200, f[at + 3] = 250;
         }},
        {"delta_past_the_width",
         [](std::vector<BYTE>& f, const KvRec& r) {
             size_t at = r.at("pixels");
             f[at] = 0, f[at + 1] = 2, f[at + 2] = 250, f[at + 3] = 0;
         }},
        {"rle_data_cut", kvdamage_cut("pixels", 40)},
    };
    add_damaged(&out, "rle8", rle_rows);
    add_damaged(&out, "rle4", rle_rows);
    add_damaged(&out, "icon_three_images",
                {
                    {"entry_255_by_255",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         f[r.at("entry0")] = 255, f[r.at("entry0") + 1] = 255;
                     }},
                    {"image_offset_past_the_end", kvdamage_le32("offset1", 0x7FFFFF00)},
                    {"count_past_the_entries", kvdamage_le16("count", 9)},
                    {"image_header_cut", kvdamage_cut("image0", 12)},
                });
    add_damaged(&out, "corel3_riff",
                {
                    {"no_imhd", kvdamage_u8("imhd", 'x')},
                    {"page_size_backwards", kvdamage_le32("page", 0xFFFFFFF0u, 4)},
                });
    add_damaged(&out, "metafile_stretchdib",
                {
                    {"record_of_two_words", kvdamage_le32("record1", 2)},
                    {"record_past_the_end", kvdamage_le32("record1", 0x10000000)},
                });
    return out;
}

std::vector<KvFixture> ks89bmp_crashers() {
    return {};
}
