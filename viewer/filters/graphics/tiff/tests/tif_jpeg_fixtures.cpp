// The TIFF filter's JPEG fixtures: JFIF streams of libjpeg's compressor (2 x 2 and 1 x 1
// sampling, grey, restart markers, arithmetic coding, progressive, in a MacBinary wrapper) and
// compression 6 directories made from them, with the damaged copies named for their faults.
#include <kvdamage.h>
#include <kvojpeg.h>
#include "tif_fixtures.h"

namespace {

// Pictures are 24-bit even for the grey fixtures, where the encoder's grey option makes the
// difference.
KvImage picture(int w, int h, unsigned seed) {
    return kvimage_pattern(w, h, 24, seed);
}

// A MacBinary header of 128 bytes (type "JPEG", creator "8BIM" at 65) before the stream.
KvRec macbinary(const KvRec& jpeg) {
    KvRec r;
    // The name starts at byte 2 and zero or filler bytes lead up to 65, so the type and creator
    // fill 65 to 72.
    r.u8(0).u8(8).text("LUMIVEX.JPG").pad_to(65).text("JPEG8BIM").pad_to(128).mark("stream");
    // Copies the bytes without the stream's own marks; damage by marks such as sof or data is
    // therefore not possible on the wrapped file.
    r.bytes(jpeg.data());
    return r;
}

// Unlike add_damaged in tif_fixtures.cpp, this pushes the undamaged file first and then its
// damaged copies; without rows it adds the one file.
void add(std::vector<KvFixture>* out, const char* name, WORD id, const KvRec& r,
         const std::vector<KvDamage<KvRec>>& rows = {}) {
    KvFixture f{name, id, r.data()};
    out->push_back(f);
    for (const KvFixture& d : kvdamage_fixtures(f, r, rows)) out->push_back(d);
}

} // namespace

const std::vector<TifJpegCase>& tif_jpeg_cases() {
    static const std::vector<TifJpegCase> cases = [] {
        std::vector<TifJpegCase> v;
        KvImage a = picture(61, 37, 31), b = picture(40, 70, 32);
        // With 2 x 2 sampling a coding unit is 16 x 16 pixels, so 61 x 37 takes 4 x 3 units, the
        // last column filled for 13 pixels and the last row for 5.
        v.push_back({"jfif_2x2", 1535, kvjpeg_encode(a), kvjpeg_encode(a)});
        v.push_back({"jfif_1x1", 1535, kvjpeg_encode(b, {.h_samp = 1, .v_samp = 1}), {}});
        v.push_back({"jfif_grey", 1535, kvjpeg_encode(b, {.grey = true}), {}});
        v.push_back({"jfif_restart", 1535, kvjpeg_encode(a, {.restart_rows = 1}), {}});
        v.push_back({"jfif_arithmetic", 1535, kvjpeg_encode(b, {.arithmetic = true}), {}});
        v.push_back({"jfif_2x1_many_rows", 1535,
                     kvjpeg_encode(picture(160, 120, 33), {.h_samp = 2, .v_samp = 1}), {}});
        KvRec m = kvjpeg_encode(a);
        // The expected stream is m without the wrapper, since the file itself starts with the 128
        // header bytes.
        v.push_back({"jfif_macbinary", 1535, macbinary(m), m});
        KvRec y = kvjpeg_encode(picture(50, 45, 34), {.restart_rows = 2});
        // The expected picture comes from y alone; the 9 x 5 picture goes into the file but not
        // into the recorded stream.
        v.push_back({"ojpeg_ycbcr", 1501, kvojpeg_wrap(y.data(), picture(9, 5, 35)), y});
        KvRec g = kvjpeg_encode(picture(33, 20, 36), {.grey = true});
        v.push_back({"ojpeg_grey", 1501, kvojpeg_wrap(g.data()), g});
        return v;
    }();
    return cases;
}

// Damage is chosen by the case's name, so a renamed case falls to the last branch and keeps just
// its undamaged file.
void add_jpeg_fixtures(std::vector<KvFixture>* out) {
    const auto& c = tif_jpeg_cases();
    for (const TifJpegCase& k : c) {
        std::string n = k.name;
        if (n == "jfif_2x2") {
            // Offsets count from the marker's 0xFF byte. In app0, 4 is the J of JFIF and 9 the
            // major version, while -1 is the second byte of the start-of-image marker before it.
            // In sof, 1 is the frame type, 9 the component count and 11 the first component's
            // sampling.
            add(out, k.name, k.id, k.file,
                {
                    {"jfif_cut_in_headers", kvdamage_cut("sof", 6)},
                    {"cut_in_data", kvdamage_cut("data", 90)},
                    {"app0_not_jfif", kvdamage_u8("app0", 'X', 4)},
                    {"jfif_version_2", kvdamage_u8("app0", 2, 9)},
                    {"no_start_of_image", kvdamage_u8("app0", 0xD9, -1)},
                    {"frame_65535_by_65535",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         size_t at = r.at("sof");
                         // Height at 5 and width at 7 both become 65535: 4,294,836,225 pixels,
                         // which just fit in 32 bits, but not at three bytes each.
                         f[at + 5] = f[at + 6] = f[at + 7] = f[at + 8] = 0xFF;
                         // Leaves exactly 200 bytes from the data mark on, however long the scan
                         // was.
                         f.resize(r.at("data") + 200);
                     }},
                    {"sampling_5", kvdamage_u8("sof", 0x55, 11)},
                    {"four_components_claimed", kvdamage_u8("sof", 4, 9)},
                    {"two_components_claimed", kvdamage_u8("sof", 2, 9)},
                    {"progressive_frame", kvdamage_u8("sof", 0xC2, 1)},
                    {"data_zeroed",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // The last two bytes are spared, so the end-of-image marker still closes
                         // the file.
                         for (size_t i = r.at("data"); i + 2 < f.size(); ++i) f[i] = 0;
                     }},
                    {"data_all_ff",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // A 0xFF with no zero after it is no data byte but fill before a marker,
                         // so the scan yields nothing up to the end marker.
                         for (size_t i = r.at("data"); i + 2 < f.size(); ++i) f[i] = 0xFF;
                     }},
                    {"huffman_table_cut", kvdamage_cut("dht", 12)},
                });
        } else if (n == "ojpeg_ycbcr") {
            // An offset of -8 from a value field is the entry's tag: 530 turned into 531 hides the
            // tag and leaves the entry count right. In actable1 the first byte counts the one-bit
            // codes, of which three cannot exist.
            add(out, k.name, k.id, k.file,
                {
                    {"huff_counts_300",
                     [](std::vector<BYTE>& f, const KvRec& r) {
                         // Sixteen counts of 19 add up to 304 codes, more than the 256 values a
                         // one-byte symbol has.
                         for (size_t i = 0; i < 16; ++i) f[r.at("dctable0") + i] = 19;
                     }},
                    {"huffman_codes_overfull",
                     [](std::vector<BYTE>& f, const KvRec& r) { f[r.at("actable1")] = 3; }},
                    {"subsampling_absent", kvdamage_le16("value0_530", 531, -8)},
                    {"subsampling_0", kvdamage_le32("value0_530", 0)},
                    {"subsampling_8", kvdamage_le32("value0_530", 0x00080008)},
                    {"tile_counts_absent", kvdamage_le16("value0_325", 326, -8)},
                    {"data_past_the_end", kvdamage_le32("value0_325", 0xFFFFFFF0)},
                    {"height_65535", kvdamage_le16("value0_257", 65535)},
                    {"photometric_2", kvdamage_le16("value0_262", 2)},
                    {"samples_1", kvdamage_le16("value0_277", 1)},
                    {"data_cut", kvdamage_cut("data", 40)},
                });
        } else if (n == "ojpeg_grey") {
            // A single component has one table offset, held in the value field itself. Adding the
            // 16 count bytes to 0xFFFFFFF8 wraps to 8 in 32 bits.
            add(out, k.name, k.id, k.file,
                {
                    {"qtable_past_end", kvdamage_le32("value0_519", 0x7FFFFF00)},
                    {"actable_past_end", kvdamage_le32("value0_521", 0xFFFFFFF8)},
                    {"width_2", kvdamage_le16("value0_256", 2)},
                });
        } else {
            add(out, k.name, k.id, k.file);
        }
    }
    // A properly coded progressive stream, whereas progressive_frame above changes just the marker
    // over baseline data. It is not in tif_jpeg_cases, so no expected picture goes with it.
    add(out, "jfif_progressive", 1535, kvjpeg_encode(picture(30, 20, 37), {.progressive = true}));
}
