// The Targa filter's fixture files.
#include "tga_fixtures.h"
#include <string>
#include <kvdamage.h>

// The pattern's pixel values stay as they are and act as grey levels, since the palette is
// replaced by a ramp.
KvImage tga_grey(int w, int h, unsigned seed) {
    KvImage im = kvimage_pattern(w, h, 8, seed);
    // All 256 entries are set, each with its index in all three channels, so pixel value 200
    // (0xC8) shows as 0xC8C8C8.
    for (DWORD i = 0; i < 256; ++i) im.palette[i] = i << 16 | i << 8 | i;
    return im;
}

namespace {

// An index image whose first entries are white, as a map that starts at index first shows them.
KvImage first_white(int w, int h, unsigned seed, DWORD first) {
    KvImage im = kvimage_pattern(w, h, 8, seed);
    for (DWORD i = 0; i < first; ++i) im.palette[i] = 0xFFFFFF;
    // Folds each pixel into first..255 so that none points at a white entry below the map. With
    // first = 2, value 253 becomes 255, 254 wraps to 2 and 255 to 3. first must stay below 256, or
    // the modulus is zero.
    for (DWORD& p : im.px) p = first + p % (256 - first);
    return im;
}

const TgaCase& named(const char* name) {
    for (const TgaCase& c : tga_cases())
        if (std::string(c.name) == name) return c;
    // A name that matches no case gives the first one, true_colour_stored, so callers must spell
    // names exactly as tga_cases() does.
    return tga_cases().front();
}

void add_damaged(std::vector<KvFixture>* out, const char* name,
                 const std::vector<KvDamage<KvRec>>& rows) {
    const TgaCase& c = named(name);
    KvFixture f = {c.name, 1512, c.file.data()};
    // The record goes along with the fixture because the rows find their bytes by its marks, such
    // as "depth" or "pixels".
    for (const KvFixture& d : kvdamage_fixtures(f, c.file, rows)) out->push_back(d);
}

} // namespace

const std::vector<TgaCase>& tga_cases() {
    // Built once, on the first call, and never changed after, so references to cases and their
    // names hold for later callers.
    static const std::vector<TgaCase> cases = [] {
        std::vector<TgaCase> v;
        // A case carries up unless its options set top_left, plus one flag for its kind: pal for
        // types 1 and 9, hi for 2 and 10, grey for 3 and 11.
        const WORD up = SOBMF_BOTTOMUP, pal = SOBMF_PALETTE, hi = SOBMF_HICOLOR,
                   grey = SOBMF_GREYRAMP;
        auto add = [&](const char* name, const KvImage& im, const KvTgaOptions& o, WORD flags,
                       const KvImage* shown = nullptr) {
            v.push_back({name, kvtga_write(im, o), shown ? *shown : im, flags});
        };
        KvImage t24 = kvimage_pattern(37, 13, 24, 1);
        add("true_colour_stored", t24, {.type = 2}, up | hi);
        add("true_colour_rle", t24, {.type = 10}, up | hi);
        add("true_colour_rle_rows_apart", t24, {.type = 10, .rows_apart = true}, up | hi);
        add("true_colour_top_left", t24, {.type = 10, .top_left = true}, hi);
        add("true_colour_32", kvimage_pattern(21, 9, 24, 2), {.type = 10, .depth = 32}, up | hi);
        // Five bits a channel cannot hold the 24-bit pattern, so both cases below expect the
        // reduced image, not the one written.
        KvImage t16 = kvimage_pattern(23, 11, 24, 3), t16_shown = kvtga_sixteen(t16);
        add("true_colour_16", t16, {.type = 2, .depth = 16}, up | hi, &t16_shown);
        add("true_colour_15_rle", t16, {.type = 10, .depth = 15}, up | hi, &t16_shown);
        add("true_colour_with_map", t24, {.type = 2, .map_bits = 32, .true_colour_map = true},
            up | hi);
        KvImage idx = kvimage_pattern(41, 17, 8, 4);
        add("map_stored", idx, {.type = 1}, up | pal);
        add("map_rle", idx, {.type = 9}, up | pal);
        add("map_rle_id_20", idx, {.type = 9, .id_len = 20}, up | pal);
        add("map_32_bit_entries", idx, {.type = 1, .map_bits = 32}, up | pal);
        KvImage m16 = idx;
        // kvtga_sixteen takes a whole image, so each entry passes through it as a single 24-bit
        // pixel. The palette is then already reduced, and m16 serves as its own expected image.
        for (DWORD& c : m16.palette) c = kvtga_sixteen({1, 1, 24, {}, {c}}).px[0];
        add("map_16_bit_entries", m16, {.type = 9, .map_bits = 16}, up | pal);
        add("map_15_bit_entries", m16, {.type = 1, .map_bits = 15}, up | pal);
        add("map_first_index_2", first_white(19, 7, 5, 2), {.type = 1, .map_first = 2}, up | pal);
        add("grey_stored", tga_grey(29, 10, 6), {.type = 3}, up | grey);
        add("grey_rle", tga_grey(29, 10, 6), {.type = 11, .top_left = true}, grey);
        // Several chunks, packets running across their starts.
        add("many_chunks_true_colour_rle", kvimage_pattern(300, 90, 24, 7), {.type = 10}, up | hi);
        add("many_chunks_map_rle", kvimage_pattern(700, 130, 8, 8), {.type = 9, .top_left = true},
            pal);
        return v;
    }();
    return cases;
}

std::vector<KvFixture> ks89tga_fixtures() {
    std::vector<KvFixture> out;
    // The valid cases come first, under id 1512; the open answers 1500 with VWERR_FAIL.
    for (const TgaCase& c : tga_cases()) out.push_back({c.name, 1512, c.file.data()});
    const std::vector<KvDamage<KvRec>> header_rows = {
        {"truncated_header", kvdamage_cut("header", 10)},
        {"tga_depth_255", kvdamage_u8("depth", 255)},
        {"tga_depth_16_on_a_map", kvdamage_u8("depth", 16)},
        {"type_7", kvdamage_u8("type", 7)},
        {"huge_dimensions",
         [](std::vector<BYTE>& f, const KvRec& r) {
             // 65,535 x 65,535 is 4,294,836,225 pixels, just below 2^32, so even one byte a pixel
             // passes a signed 32-bit size.
             kvrec_store(&f[r.at("width")], 0xFFFF, 2, false);
             kvrec_store(&f[r.at("height")], 0xFFFF, 2, false);
         }},
        {"width_0", kvdamage_le16("width", 0)},
        {"tga_map_past_256", kvdamage_le16("map_first", 200)},
        {"map_bits_8", kvdamage_u8("map_bits", 8)},
        {"truncated_map", kvdamage_cut("map", 30)},
        {"pixels_cut_at_half", kvdamage_cut("pixels", 41 * 17 / 2)},
        {"id_past_the_end", kvdamage_u8("header", 255)},
    };
    add_damaged(&out, "map_rle", header_rows);
    add_damaged(&out, "map_stored", header_rows);
    // These rows need a true-colour base: depth 8 is normal for a map image and wrong only here.
    add_damaged(&out, "true_colour_rle",
                {
                    {"packets_cut", kvdamage_cut("pixels", 100)},
                    {"raw_packet_past_the_end", kvdamage_u8("end", 0x7F, -1)},
                    {"depth_8", kvdamage_u8("depth", 8)},
                    {"huge_dimensions", kvdamage_le16("width", 0xFFFF)},
                });
    return out;
}

std::vector<KvFixture> ks89tga_crashers() {
    return {};
}
