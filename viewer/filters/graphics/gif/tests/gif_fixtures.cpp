// The GIF filter's fixture files.
#include "gif_fixtures.h"
#include <string>
#include <kvdamage.h>

KvImage gif_image(int w, int h, DWORD n, unsigned seed) {
    KvImage im = kvimage_pattern(w, h, 8, seed);
    // The remainder keeps each index below n, so no pixel points past the n palette entries set
    // next; n must not be 0.
    for (DWORD& p : im.px) p %= n;
    im.palette.resize(n);
    if (n == 2) im.palette = {0x000000, 0xFFFFFF};
    return im;
}

namespace {

// The image as the filter shows it: its palette as the table sent, 2^bits entries.
KvImage shown(KvImage im) {
    // A GIF colour table holds a power of two of entries, at least 2, so the expected palette is
    // rounded up and padded with black: 5 colours become 8 entries, 16 stay 16.
    size_t n = 2;
    while (n < im.palette.size()) n *= 2;
    im.palette.resize(n, 0);
    return im;
}

// The reference points into the static list of gif_cases() and stays valid. An unknown name yields
// the first case, so a name must match its case exactly.
const GifCase& named(const char* name) {
    for (const GifCase& c : gif_cases())
        if (std::string(c.name) == name) return c;
    return gif_cases().front();
}

void add_damaged(std::vector<KvFixture>* out, const char* name,
                 const std::vector<KvDamage<KvRec>>& rows) {
    // The damages find their place by the record's labels ("height0", "code_size1"), so the record
    // is passed along with its plain bytes. The digit is the image's index in the file.
    const GifCase& c = named(name);
    KvFixture f = {c.name, 1503, c.file.data()};
    for (const KvFixture& d : kvdamage_fixtures(f, c.file, rows)) out->push_back(d);
}

} // namespace

const std::vector<GifCase>& gif_cases() {
    static const std::vector<GifCase> cases = [] {
        std::vector<GifCase> v;
        // Adds a one-image file. What is expected depends on the frame's image alone: interlacing,
        // offsets, extensions and the table's place change the file but must not change the
        // picture.
        auto one = [&](const char* name, const KvGifFrame& f, const KvGifOptions& o = {}) {
            v.push_back({name, kvgif_write({f}, o), {shown(f.image)}});
        };
        one("colours_256", {gif_image(41, 17, 256, 1)});
        one("colours_2", {gif_image(45, 13, 2, 2)});
        one("colours_4", {gif_image(33, 11, 4, 3)});
        one("colours_16", {gif_image(37, 12, 16, 4)});
        one("colours_32", {gif_image(29, 9, 32, 5)});
        // Ten rows fill all four passes: 0 and 8, then 4, then 2 and 6, then the odd ones. One row
        // leaves passes 2 to 4 empty; three rows are stored as 0, 2, 1, with pass 2 empty.
        one("interlaced_height_10", {.image = gif_image(23, 10, 256, 6), .interlace = true});
        one("interlaced_height_1", {.image = gif_image(19, 1, 16, 7), .interlace = true});
        one("interlaced_height_3", {.image = gif_image(19, 3, 16, 8), .interlace = true});
        one("extensions_before", {.image = gif_image(21, 8, 64, 9), .control = true},
            {.comment = true});
        one("version_87a", {gif_image(21, 8, 64, 10)}, {.version = "87a"});
        one("lzw_no_clear", {.image = gif_image(200, 100, 256, 11), .clears = false});
        one("lzw_table_fills_with_clears", {gif_image(200, 100, 256, 12)});
        one("gif_width_5000", {gif_image(5000, 3, 256, 13)});
        one("many_chunks", {gif_image(700, 130, 256, 14)});
        // The 65 even rows of 700 bytes, 45,500 in all, fit the interlace buffer's first 128 KB.
        one("many_chunks_interlaced", {.image = gif_image(700, 130, 256, 15), .interlace = true});
        one("local_table_no_global", {.image = gif_image(31, 9, 16, 16), .local = true},
            {.global = false});
        // The whole frame is expected, neither moved nor clipped, since the filter does not use
        // left and top.
        one("frame_outside_the_screen",
            {.image = gif_image(31, 9, 16, 17), .left = 500, .top = 300},
            {.screen_w = 10, .screen_h = 10});
        // Two images, the second interlaced with a local table.
        KvGifFrame a = {gif_image(40, 20, 256, 18)},
                   b = {.image = gif_image(35, 16, 16, 19), .local = true, .interlace = true};
        v.push_back({"two_images", kvgif_write({a, b}), {shown(a.image), shown(b.image)}});
        // Three images, the middle one several chunks.
        KvGifFrame c1 = {gif_image(10, 5, 4, 20)},
                   c2 = {.image = gif_image(600, 150, 256, 21), .local = true},
                   c3 = {.image = gif_image(12, 6, 2, 22), .local = true};
        v.push_back({"three_images",
                     kvgif_write({c1, c2, c3}),
                     {shown(c1.image), shown(c2.image), shown(c3.image)}});
        // No table at all: a grey palette black to white of the minimum code size's entries.
        KvImage grey = gif_image(27, 8, 16, 23);
        // The steps are 255 / 15 = 17, so entry 1 is 0x111111 and entry 15 is 0xFFFFFF; the
        // multiplication copies the grey into all three channels.
        for (DWORD i = 0; i < 16; ++i) grey.palette[i] = (i * 255 / 15) * 0x010101u;
        v.push_back({"gif_no_table",
                     kvgif_write({{.image = grey, .min_bits = 4}}, {.global = false}),
                     {grey}});
        // An end code after 4 rows of 12: the rest of the image is 0.
        KvImage part = gif_image(16, 4, 16, 24), whole = part;
        whole.h = 12;
        // Growing the vector keeps the 64 pixels of the first 4 rows and appends 128 zeros.
        whole.px.resize(16 * 12, 0);
        KvRec early = kvgif_write({{part}});
        std::vector<BYTE> bytes = early.data();
        // Only the height field changes, from 4 to 12; the code data still end after 64 of the 192
        // pixels now claimed.
        kvrec_store(&bytes[early.at("height0")], 12, 2, false);
        KvRec patched;
        patched.bytes(bytes);
        v.push_back({"end_code_early", patched, {shown(whole)}});
        return v;
    }();
    return cases;
}

std::vector<KvFixture> ks89gif_fixtures() {
    std::vector<KvFixture> out;
    for (const GifCase& c : gif_cases()) out.push_back({c.name, 1503, c.file.data()});
    add_damaged(&out, "colours_256",
                {
                    {"truncated_screen", kvdamage_cut("screen", 8)},
                    {"signature_gix", kvdamage_u8("screen", 'X', 2)},
                    {"truncated_global", kvdamage_cut("global", 100)},
                    {"truncated_descriptor", kvdamage_cut("image0", 5)},
                    {"gif_code_size_9", kvdamage_u8("code_size0", 9)},
                    {"gif_code_size_1", kvdamage_u8("code_size0", 1)},
                    {"truncated_data", kvdamage_cut("data0", 10)},
                    {"no_terminator", kvdamage_cut("end0")},
                    {"no_trailer", kvdamage_cut("trailer")},
                    {"huge_dimensions",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // Two fields change in one copy, hence the lambda. The header then claims
                         // 65,535 by 65,535 pixels over data for 41 by 17.
                         kvrec_store(&f[r.at("width0")], 0xFFFF, 2, false);
                         kvrec_store(&f[r.at("height0")], 0xFFFF, 2, false);
                     }},
                    {"width_0", kvdamage_le16("width0", 0)},
                    {"lzw_code_above_next", kvdamage_u8("data0", 0xFF, 3)},
                    {"sub_block_past_the_end", kvdamage_u8("data0", 0xFF)},
                });
    // With 65,535 rows pass 1 alone has 8,192, so the ten stored rows land on rows 0, 8, up to 72.
    add_damaged(&out, "interlaced_height_10",
                {
                    {"interlace_65535_rows", kvdamage_le16("height0", 0xFFFF)},
                    {"interlaced_data_cut", kvdamage_cut("data0", 8)},
                });
    // The second image is checked before the first one's closing break is sent, so a fault found
    // there ends the file after a whole first image. Flags of 0x40 keep the interlace bit and
    // clear the local table bit, so the table's bytes, still in the file, are read as the code
    // size and data.
    add_damaged(&out, "two_images",
                {
                    {"second_code_size_12", kvdamage_u8("code_size1", 12)},
                    {"second_descriptor_cut", kvdamage_cut("image1", 4)},
                    {"second_local_table_cut", kvdamage_cut("local1", 10)},
                    {"gif_no_table_for_the_second", kvdamage_u8("flags1", 0x40)},
                });
    return out;
}

std::vector<KvFixture> ks89gif_crashers() {
    return {};
}
