// Test helper: JFIF streams from libjpeg's compressor, and compression 6 TIFF files made from
// them.
#include "kvojpeg.h"
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <jpeglib.h>

namespace {

// The marker segments of a stream up to its first scan, and the coded data after it.
struct Stream {
    // One table as the marker segment holds it, without the byte that carries its number.
    // kvojpeg_wrap writes these bytes out unchanged.
    struct Table {
        int id;
        std::vector<BYTE> bytes; // 64 quantisation values, or 16 counts and the symbols
    };
    std::vector<Table> q, dc, ac;
    int width = 0, height = 0, comps = 0;
    // Indexed by the component's place in the frame or scan header, not by its id: the sampling
    // factors as one byte, then the numbers of its quantisation, DC and AC tables.
    int samp[4] = {}, tq[4] = {}, td[4] = {}, ta[4] = {};
    int restart = 0;
    std::vector<BYTE> data; // from the scan header's end up to the end-of-image marker
};

// Returns a reference into the stream's own list, so the stream must outlive it. The first table
// with the number is taken.
const Stream::Table& table(const std::vector<Stream::Table>& v, int id) {
    for (const Stream::Table& t : v)
        if (t.id == id) return t;
    throw std::runtime_error("kvojpeg: the stream names a table it does not hold");
}

Stream parse(const std::vector<BYTE>& j) {
    Stream s;
    // The start-of-image marker has no length, so it is stepped over before the walk from segment
    // to segment.
    size_t at = 2;
    while (at + 4 <= j.size()) {
        if (j[at] != 0xFF) throw std::runtime_error("kvojpeg: not a marker");
        BYTE m = j[at + 1];
        size_t len = (size_t)j[at + 2] << 8 | j[at + 3];
        const BYTE* p = &j[at + 4];
        // The length counts its own two bytes but not the marker. The contents are therefore len -
        // 2 bytes, and the next segment is 2 + len further on.
        size_t n = len - 2;
        if (m == 0xDB) {
            // One segment may hold several tables of 65 bytes: a byte with the number, then 64
            // values.
            for (size_t k = 0; k + 65 <= n; k += 65)
                s.q.push_back({p[k] & 15, std::vector<BYTE>(p + k + 1, p + k + 65)});
        } else if (m == 0xC4) {
            for (size_t k = 0; k < n;) {
                int cls = p[k] >> 4, id = p[k] & 15, total = 0;
                // The 16 counts add up to the number of symbols, which is the one way to find
                // where the table ends. With 12 symbols the table is 28 bytes and the next starts
                // 29 further on.
                for (int i = 0; i < 16; ++i) total += p[k + 1 + i];
                std::vector<BYTE> t(p + k + 1, p + k + 17 + total);
                (cls ? s.ac : s.dc).push_back({id, t});
                k += 17 + total;
            }
        } else if (m == 0xC0 || m == 0xC1) {
            // The byte before the height is the sample precision. Sizes are stored high byte
            // first.
            s.height = p[1] << 8 | p[2];
            s.width = p[3] << 8 | p[4];
            s.comps = p[5];
            // A component takes three bytes from p[6]: its id, its sampling factors and its
            // quantisation table.
            for (int c = 0; c < s.comps; ++c) s.samp[c] = p[7 + 3 * c], s.tq[c] = p[8 + 3 * c];
        } else if (m == 0xDD) {
            s.restart = p[0] << 8 | p[1];
        } else if (m == 0xDA) {
            // Here a component takes two bytes from p[1]: its id, then the DC table in the high
            // half and the AC table in the low one. The components are taken to come in the
            // frame's order.
            for (int c = 0; c < p[0]; ++c) s.td[c] = p[2 + 2 * c] >> 4, s.ta[c] = p[2 + 2 * c] & 15;
            size_t from = at + 2 + len;
            // The last two bytes are left out as the end-of-image marker, so the stream must end
            // with it.
            s.data.assign(j.begin() + (long)from, j.end() - 2);
            return s;
        }
        at += 2 + len;
    }
    throw std::runtime_error("kvojpeg: no scan");
}

} // namespace

KvRec kvjpeg_encode(const KvImage& im, const KvJpegOptions& o) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager must be in place before the compressor is created, since creation can
    // already report an error. The standard one ends the program on a fatal error.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = (JDIMENSION)im.w;
    c.image_height = (JDIMENSION)im.h;
    c.input_components = o.grey ? 1 : 3;
    c.in_color_space = o.grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set before. They also overwrite
    // the other parameters, so quality, sampling and the rest come after.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, o.quality, TRUE);
    // Only the first component is changed. The colour components stay at 1 by 1, so 2 and 2 here
    // halve the colour in both directions.
    if (!o.grey) c.comp_info[0].h_samp_factor = o.h_samp, c.comp_info[0].v_samp_factor = o.v_samp;
    c.restart_in_rows = o.restart_rows;
    c.arith_code = o.arithmetic;
    if (o.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<BYTE> row((size_t)im.w * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < im.w; ++x) {
            DWORD v = im.rgb(x, (int)c.next_scanline);
            if (o.grey) {
                // Grey is the green byte of the pixel, not a weighted sum, so a grey image comes
                // through with its values unchanged.
                row[x] = (BYTE)(v >> 8);
            } else {
                row[3 * x] = (BYTE)(v >> 16), row[3 * x + 1] = (BYTE)(v >> 8);
                row[3 * x + 2] = (BYTE)v;
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<BYTE> bytes(out, out + size);
    // jpeg_mem_dest allocated this buffer and leaves it to the caller; destroying the compressor
    // does not free it.
    free(out);
    // The same bytes, with their markers named.
    KvRec r;
    bool named_dqt = false, named_dht = false;
    size_t at = 0;
    r.bytes({bytes[0], bytes[1]});
    at = 2;
    while (at + 4 <= bytes.size()) {
        BYTE m = bytes[at + 1];
        size_t len = (size_t)bytes[at + 2] << 8 | bytes[at + 3];
        if (m == 0xE0) r.mark("app0");
        // Only the first of several quantisation or Huffman segments gets the mark.
        if (m == 0xDB && !named_dqt) r.mark("dqt"), named_dqt = true;
        if (m == 0xC4 && !named_dht) r.mark("dht"), named_dht = true;
        // 0xC4 lies among the frame markers but is the Huffman table segment, so the ranges leave
        // it out.
        if ((m >= 0xC0 && m <= 0xC3) || (m >= 0xC9 && m <= 0xCB)) r.mark("sof");
        if (m == 0xDA) {
            r.mark("sos");
            r.bytes(std::vector<BYTE>(bytes.begin() + (long)at, bytes.begin() + (long)(at + 2 + len)));
            r.mark("data");
            // Everything from the first scan's header to the end-of-image marker goes in here. In
            // a progressive stream that includes the later scans with their own segments.
            r.bytes(std::vector<BYTE>(bytes.begin() + (long)(at + 2 + len), bytes.end() - 2));
            r.mark("eoi");
            r.bytes({0xFF, 0xD9});
            return r;
        }
        r.bytes(std::vector<BYTE>(bytes.begin() + (long)at, bytes.begin() + (long)(at + 2 + len)));
        at += 2 + len;
    }
    throw std::runtime_error("kvjpeg_encode: no scan");
}

KvRec kvojpeg_wrap(const std::vector<BYTE>& jpeg, const KvImage& second) {
    Stream s = parse(jpeg);
    int n = s.comps;
    KvRec r;
    r.hex("49 49 2A 00").le32(8);
    // The directory's entries, sorted by tag: tag, type, count, value (or where the values are,
    // patched once the data area is written).
    struct Entry {
        WORD tag, type;
        DWORD count, value;
    };
    // The entries with value 0 that stand for offsets are patched below through their value0_
    // marks. The last one packs the sampling factors as two words, horizontal first: 0x22 becomes
    // 0x00020002.
    std::vector<Entry> e = {
        {256, 3, 1, (DWORD)s.width},
        {257, 3, 1, (DWORD)s.height},
        {258, 3, 1, 8},
        {259, 3, 1, 6},
        {262, 3, 1, n == 3 ? 6u : 1u},
        {277, 3, 1, (DWORD)n},
        {325, 4, 1, 0},
        {512, 3, 1, 1},
        {515, 3, 1, (DWORD)s.restart},
        {519, 4, (DWORD)n, 0},
        {520, 4, (DWORD)n, 0},
        {521, 4, (DWORD)n, 0},
        {530, 3, 2, (DWORD)((s.samp[0] >> 4) | (s.samp[0] & 15) << 16)},
    };
    r.mark("ifd0").le16((unsigned)e.size());
    for (const Entry& x : e) {
        r.le16(x.tag).le16(x.type).le32(x.count).mark("value0_" + std::to_string(x.tag));
        r.le32(x.value);
    }
    r.mark("next0").le32(0);
    // The tables of each component, then the arrays of their offsets.
    DWORD qo[4], dco[4], aco[4];
    for (int j = 0; j < n; ++j) {
        qo[j] = (DWORD)r.size();
        // A table that several components share is written again for each of them, so every
        // component has offsets of its own.
        r.mark("qtable" + std::to_string(j)).bytes(table(s.q, s.tq[j]).bytes);
        dco[j] = (DWORD)r.size();
        r.mark("dctable" + std::to_string(j)).bytes(table(s.dc, s.td[j]).bytes);
        aco[j] = (DWORD)r.size();
        r.mark("actable" + std::to_string(j)).bytes(table(s.ac, s.ta[j]).bytes);
    }
    auto array = [&](const char* tag, const DWORD* v) {
        // A single offset fits in the entry's value field and is stored there. Three do not, so
        // the field gets the place of an array appended here; that place must be taken before the
        // array is written.
        if (n == 1) {
            r.put_le32(r.at(tag), v[0]);
            return;
        }
        r.put_le32(r.at(tag), (DWORD)r.size());
        for (int j = 0; j < n; ++j) r.le32(v[j]);
    };
    array("value0_519", qo);
    array("value0_520", dco);
    array("value0_521", aco);
    r.align(4).pad(3);
    r.put_le32(r.at("value0_325"), (DWORD)r.size() - 3);
    r.mark("data").bytes(s.data);
    // A second image of width 0 means none, and the first directory's link stays 0.
    if (second.w) {
        // TIFF directories begin on an even offset.
        r.align(2);
        r.put_le32(r.at("next0"), (DWORD)r.size());
        // The second page is plain 8-bit grey without compression, in a single strip of w * h
        // bytes. An image of 4 by 3 gives a byte count of 12.
        std::vector<Entry> g = {
            {256, 3, 1, (DWORD)second.w}, {257, 3, 1, (DWORD)second.h}, {258, 3, 1, 8},
            {259, 3, 1, 1},  {262, 3, 1, 1}, {273, 4, 1, 0},
            {277, 3, 1, 1},  {278, 3, 1, (DWORD)second.h}, {279, 4, 1, (DWORD)(second.w * second.h)},
        };
        r.mark("ifd1").le16((unsigned)g.size());
        for (const Entry& x : g) r.le16(x.tag).le16(x.type).le32(x.count).mark("value1_" + std::to_string(x.tag)).le32(x.value);
        r.le32(0);
        // The strip follows the directory, so its offset is known only now.
        r.put_le32(r.at("value1_273"), (DWORD)r.size());
        r.mark("strips1");
        // One byte a pixel, without padding between rows, which is what the byte count above
        // promises. The green byte is taken, as in kvjpeg_encode.
        for (int y = 0; y < second.h; ++y)
            for (int x = 0; x < second.w; ++x) r.u8((BYTE)(second.rgb(x, y) >> 8));
    }
    return r;
}
