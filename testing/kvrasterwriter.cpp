// Test helper: the Targa, PCX, DCX, snapshot and GIF writers.
#include "kvrasterwriter.h"
#include <algorithm>
#include <string>

namespace {

// The run-length packets of a stream of pixels of n bytes each: a run packet for two or more
// equal pixels, else a raw packet, each of at most 128 pixels.
void tga_packets(KvRec& r, const std::vector<std::vector<BYTE>>& px) {
    // The index i stands at the first pixel not yet packed, and each round below takes one
    // packet's worth from there until the stream is used up. An empty stream writes nothing.
    size_t i = 0;
    while (i < px.size()) {
        size_t run = 1;
        while (i + run < px.size() && run < 128 && px[i + run] == px[i]) ++run;
        if (run >= 2) {
            // The low seven bits hold the count less one, so 128 equal pixels give 0xFF and two
            // give 0x81, followed by the pixel once.
            r.u8(0x80 | (unsigned)(run - 1)).bytes(px[i]);
            i += run;
            continue;
        }
        // The pixel at i already differs from its successor, so the raw packet has at least one
        // pixel. It stops before a pixel that equals the one after it, leaving that pair to a run
        // packet: A B B becomes a raw packet of one and a run of two, while A B C stays one raw
        // packet with count byte 2.
        size_t raw = 1;
        while (i + raw < px.size() && raw < 128 &&
               !(i + raw + 1 < px.size() && px[i + raw] == px[i + raw + 1]))
            ++raw;
        r.u8((unsigned)(raw - 1));
        for (size_t k = 0; k < raw; ++k) r.bytes(px[i + k]);
        i += raw;
    }
}

// A 0xRRGGBB colour as a 16-bit Targa word.
WORD tga_word(DWORD c) {
    // Keeps the top five bits of each channel, red in bits 10 to 14, and leaves bit 15 clear:
    // 0xFF8000 gives 31, 16 and 0, so the word is 0x7E00.
    return (WORD)(((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31));
}

// A colour as the bytes of an entry or pixel of a depth: blue, green, red (and a fourth byte).
std::vector<BYTE> tga_colour(DWORD c, int bits) {
    if (bits == 15 || bits == 16) {
        WORD w = tga_word(c);
        return {(BYTE)w, (BYTE)(w >> 8)};
    }
    std::vector<BYTE> b = {(BYTE)c, (BYTE)(c >> 8), (BYTE)(c >> 16)};
    if (bits == 32) b.push_back(0xFF);
    return b;
}

} // namespace

KvImage kvtga_sixteen(const KvImage& im) {
    KvImage out = im;
    // The low three bits of each channel are lost just as tga_word drops them, so the result is
    // what a round trip through a 16-bit file should show: a channel of 0x80 becomes 16 and then
    // 16 x 255 / 31 = 131.
    for (DWORD& p : out.px) {
        DWORD r = kvtga_five(p >> 19 & 31), g = kvtga_five(p >> 11 & 31),
              b = kvtga_five(p >> 3 & 31);
        p = r << 16 | g << 8 | b;
    }
    return out;
}

KvRec kvtga_write(const KvImage& im, const KvTgaOptions& o) {
    // Bit 3 of the type marks run-length coding, so masking it off leaves the kind of image: 10
    // and 2 both give 2, true colour.
    int base = o.type & 7;
    bool true_colour = base == 2;
    int depth = o.depth ? o.depth : true_colour ? 24 : 8;
    bool map = base == 1 || (true_colour && o.true_colour_map);
    KvRec r;
    r.mark("header").u8((unsigned)o.id_len).u8(map ? 1 : 0).mark("type").u8((unsigned)o.type);
    r.mark("map_first").le16(map ? (unsigned)o.map_first : 0);
    // An index image leaves out the palette entries below map_first, yet its pixels keep their
    // full index values, so pixel 16 with map_first 16 picks the first stored entry. The palette
    // must reach at least to map_first, since the length is an unsigned difference. A map before
    // true-colour pixels is stored whole, whatever map_first says.
    size_t first = base == 1 ? (size_t)o.map_first : 0;
    r.mark("map_len").le16(map ? (unsigned)(im.palette.size() - first) : 0);
    r.mark("map_bits").u8(map ? (unsigned)o.map_bits : 0);
    r.le16(0).le16(0).mark("width").le16((unsigned)im.w).mark("height").le16((unsigned)im.h);
    r.mark("depth").u8((unsigned)depth).mark("descriptor").u8(o.top_left ? 32 : 0);
    r.mark("id");
    for (int i = 0; i < o.id_len; ++i) r.u8((unsigned)(i * 7 + 1));
    r.mark("map");
    if (map)
        for (size_t i = first; i < im.palette.size(); ++i)
            r.bytes(tga_colour(im.palette[i], o.map_bits));
    r.mark("pixels");
    std::vector<std::vector<BYTE>> px;
    // Writes the pixels gathered so far and empties the list. When it is called decides where
    // packets may end: a 2 x 2 image of one colour is a single run of four if flushed once at the
    // end, and two runs of two if flushed after each row.
    auto flush = [&] {
        if (o.type & 8)
            tga_packets(r, px);
        else
            for (const std::vector<BYTE>& p : px) r.bytes(p);
        px.clear();
    };
    for (int k = 0; k < im.h; ++k) {
        // A file without descriptor bit 5 holds the bottom row first, so row k of the file is then
        // row h - 1 - k of the image.
        int y = o.top_left ? k : im.h - 1 - k;
        for (int x = 0; x < im.w; ++x) {
            DWORD v = im.at(x, y);
            px.push_back(true_colour ? tga_colour(v, depth) : std::vector<BYTE>{(BYTE)v});
        }
        if (o.rows_apart) flush();
    }
    // With rows_apart the list is already empty here and this adds nothing; otherwise it writes
    // the whole image.
    flush();
    r.mark("end");
    return r;
}

namespace {

// The bytes of one row of every plane, plane after plane, bpr bytes each.
std::vector<BYTE> pcx_planes(const KvImage& im, int y, int bits, int planes, size_t bpr) {
    // The zero fill matters, because pixels narrower than a byte are merged in with OR and the
    // padding bytes at a plane's end stay 0.
    std::vector<BYTE> row(bpr * (size_t)planes, 0);
    for (int x = 0; x < im.w; ++x) {
        DWORD v = im.at(x, y);
        for (int k = 0; k < planes; ++k) {
            // With 8 bits and 3 planes, plane 0 takes red, plane 1 green and plane 2 blue.
            // Otherwise the index is sliced from its low end: with 1 bit and 4 planes, index 5
            // sets the pixel's bit in planes 0 and 2.
            DWORD field = bits == 8 && planes == 3 ? v >> (16 - 8 * k) & 0xFF
                                                   : v >> (k * bits) & ((1u << bits) - 1);
            if (bits == 16) field = tga_word(v);
            size_t bit = (size_t)x * bits, at = bit / 8;
            if (bits == 16) {
                if (2 * (size_t)x + 1 < bpr)
                    row[2 * x] = (BYTE)field, row[2 * x + 1] = (BYTE)(field >> 8);
                continue;
            }
            // A chosen bpr may be smaller than the width needs; the surplus pixels are dropped so
            // that they don't run into the next plane.
            if (at >= bpr) continue;
            // The leftmost pixel goes into the highest bits: at 2 bits, pixel 0 is shifted up by 6
            // and pixel 3 by 0.
            row[k * bpr + at] |= (BYTE)(field << (8 - bits - bit % 8));
        }
    }
    return row;
}

} // namespace

KvRec kvpcx_write(const KvImage& im, const KvPcxOptions& o) {
    // The byte count is rounded up to a whole byte and then to an even number: 5 pixels at 8 bits
    // need 5 bytes and get 6, while 10 pixels at 1 bit need 2 and keep 2.
    size_t bpr = o.bpr ? (size_t)o.bpr : (((size_t)im.w * o.bits + 7) / 8 + 1) & ~(size_t)1;
    KvRec r;
    r.mark("header").u8(10).mark("version").u8((unsigned)o.version).u8(1);
    r.mark("bits").u8((unsigned)o.bits);
    r.mark("xmin").le16((unsigned)o.xmin).mark("ymin").le16((unsigned)o.ymin);
    // The maxima are inclusive, so the width a reader derives is xmax - xmin + 1.
    r.mark("xmax")
        .le16((unsigned)(o.xmin + im.w - 1))
        .mark("ymax")
        .le16((unsigned)(o.ymin + im.h - 1));
    r.le16(72).le16(72).mark("palette16");
    for (size_t i = 0; i < 16; ++i) {
        DWORD c = i < im.palette.size() ? im.palette[i] : 0;
        r.u8(c >> 16 & 0xFF).u8(c >> 8 & 0xFF).u8(c & 0xFF);
    }
    r.u8(0).mark("planes").u8((unsigned)o.planes).mark("bpr").le16((unsigned)bpr);
    r.mark("palinfo").le16(o.grey ? 2 : 1).pad_to(128).mark("rows");
    for (int y = 0; y < im.h; ++y) {
        // The planes of a row are coded as one stream, so a run may cross from one plane into the
        // next but ends with the row.
        std::vector<BYTE> row = pcx_planes(im, y, o.bits, o.planes, bpr);
        size_t i = 0;
        while (i < row.size()) {
            size_t run = 1;
            while (i + run < row.size() && run < 63 && row[i + run] == row[i]) ++run;
            // A byte with both top bits set would read as a count, so even a single one needs a
            // count before it: 0xC5 is written as C1 C5. The count has six bits, hence the limit
            // of 63.
            if (run > 1 || row[i] >= 0xC0)
                r.u8(0xC0 | (unsigned)run).u8(row[i]);
            else
                r.u8(row[i]);
            i += run;
        }
    }
    r.mark("trailer");
    // The large palette belongs to images whose planes add up to 8 bits a pixel. It is 769 bytes
    // long, the marker byte and 256 colours, with black for entries the image lacks.
    if (o.trailer && o.bits * o.planes == 8) {
        r.u8(12);
        for (size_t i = 0; i < 256; ++i) {
            DWORD c = i < im.palette.size() ? im.palette[i] : 0;
            r.u8(c >> 16 & 0xFF).u8(c >> 8 & 0xFF).u8(c & 0xFF);
        }
    }
    r.mark("end");
    return r;
}

KvRec kvdcx_write(const std::vector<KvRec>& pages) {
    KvRec r;
    r.hex("B1 68 DE 3A").mark("table");
    // The first page starts behind the identifier and the table, whose ending 0 takes a slot too:
    // with two pages that is 4 + 4 x 3 = 16. If the first page has 200 bytes, the second starts at
    // 216.
    size_t at = 4 + 4 * (pages.size() + 1);
    for (size_t i = 0; i < pages.size(); ++i) {
        r.mark("entry" + std::to_string(i)).le32((DWORD)at);
        at += pages[i].size();
    }
    r.mark("entry" + std::to_string(pages.size())).le32(0);
    for (size_t i = 0; i < pages.size(); ++i)
        r.mark("page" + std::to_string(i)).bytes(pages[i].data());
    r.mark("end");
    return r;
}

KvRec kvsnapshot_write(const KvImage& im, int bits, int planes) {
    // Unlike the PCX default, this is not rounded to an even count: 5 pixels at 8 bits take 5
    // bytes.
    size_t bpr = ((size_t)im.w * bits + 7) / 8;
    KvRec r;
    r.mark("header")
        .text("SS")
        .mark("width")
        .le16((unsigned)im.w)
        .mark("height")
        .le16((unsigned)im.h);
    r.mark("bpr")
        .le16((unsigned)bpr)
        .mark("bits")
        .u8((unsigned)bits)
        .mark("planes")
        .u8((unsigned)planes);
    r.pad(8).mark("rows");
    for (int y = 0; y < im.h; ++y) r.bytes(pcx_planes(im, y, bits, planes, bpr));
    r.mark("end");
    return r;
}

namespace {

// The bits of a table for a palette of n entries (1 to 8).
int gif_table_bits(size_t n) {
    // Finds the smallest table that holds the palette: 5 colours need 3 bits, 8 entries. An empty
    // palette gives 1, and more than 256 colours stop at 8.
    int bits = 1;
    while (bits < 8 && ((size_t)1 << bits) < n) ++bits;
    return bits;
}

// The codes' bits: GIF packs them least significant bit first, TIFF most significant first.
struct LzwBits {
    bool msb_first = false;
    std::vector<BYTE> out;
    DWORD acc = 0;
    int n = 0;
    void put(DWORD code, int bits) {
        if (msb_first) {
            // Fewer than 8 bits are pending between calls and a code has at most 12, so the
            // accumulator holds at most 19 bits.
            acc = acc << bits | code;
            n += bits;
            while (n >= 8) {
                out.push_back((BYTE)(acc >> (n - 8)));
                n -= 8;
            }
            // Bytes already written are still in the upper bits and must go before the next shift.
            // In the other order the shift down by 8 has removed them.
            acc &= (1u << n) - 1;
            return;
        }
        acc |= code << n;
        n += bits;
        while (n >= 8) {
            out.push_back((BYTE)acc);
            acc >>= 8;
            n -= 8;
        }
    }
    void flush() {
        // A last partial byte is filled with zero bits, below the code bits when they are packed
        // from the top and above them otherwise.
        if (n) out.push_back((BYTE)(msb_first ? acc << (8 - n) : acc));
        n = 0;
        acc = 0;
    }
};

// The LZW codes of values below 2^min_bits, a clear code first with lead_clear and again when the
// dictionary is full with clears: early is 1 where the width grows one code before the decoder's
// next free code needs it (TIFF), 0 where it grows when the code does (GIF).
std::vector<BYTE> lzw_codes(const std::vector<BYTE>& px, int min_bits, bool lead_clear, bool clears,
                            bool end_code, bool msb_first, DWORD early) {
    // Pixels 1 1 1 1 with min_bits 2, GIF widths and a leading clear give the codes 4 1 6 1 5:
    // entry 6 stands for 1 1 and is used at once. The codes take 3 bits except the final 5, which
    // takes 4.
    const DWORD clear = 1u << min_bits, end = clear + 1, first = clear + 2;
    DWORD next = first;
    int bits = min_bits + 1;
    // A direct table over all prefixes and values; 0 means no entry, which is why codes are stored
    // plus one.
    std::vector<WORD> dict((size_t)4096 * 256, 0); // (prefix, pixel) -> code + 1
    LzwBits b;
    b.msb_first = msb_first;
    if (lead_clear) b.put(clear, bits);
    if (px.empty()) {
        if (end_code) b.put(end, bits);
        b.flush();
        return b.out;
    }
    // Masking keeps values within the literal codes, so that none can collide with the clear or
    // end code: with min_bits 2 a pixel of 5 is coded as 1.
    DWORD w = px[0] & (clear - 1);
    for (size_t i = 1; i < px.size(); ++i) {
        DWORD k = px[i] & (clear - 1);
        WORD& slot = dict[(size_t)w * 256 + k];
        if (slot) {
            // The string is known with this value added, so nothing is written yet and the longer
            // match goes on.
            w = slot - 1u;
            continue;
        }
        b.put(w, bits);
        if (next < 4096) {
            slot = (WORD)(next + 1);
            ++next;
            // The entry just added is next - 1. At 9 bits GIF widens once entry 512 exists, and
            // TIFF already after 511. The width stays at 12 from then on.
            if (next - 1 == (1u << bits) - early && bits < 12) ++bits;
        } else if (clears) {
            // The clear code goes out at the old width, before the reset. Without clears the full
            // dictionary simply stays in use at 12 bits.
            b.put(clear, bits);
            std::fill(dict.begin(), dict.end(), 0);
            next = first;
            bits = min_bits + 1;
        }
        w = k;
    }
    b.put(w, bits);
    // The decoder adds an entry for this code too: its width may grow before the end code.
    if (next < 4096) {
        ++next;
        // In the example of 1 1 1 1, next goes from 8 to 9 here, the entry counted is 8, and the
        // end code is written with 4 bits.
        if (next - 1 == (1u << bits) - early && bits < 12) ++bits;
    }
    if (end_code) b.put(end, bits);
    b.flush();
    return b.out;
}

} // namespace

std::vector<BYTE> kvgif_lzw(const std::vector<BYTE>& px, int min_bits, bool clears, bool end_code) {
    return lzw_codes(px, min_bits, clears, clears, end_code, false, 0);
}

std::vector<BYTE> kvtiff_lzw(const std::vector<BYTE>& bytes, bool clears) {
    return lzw_codes(bytes, 8, true, clears, true, true, 1);
}

KvRec kvgif_write(const std::vector<KvGifFrame>& frames, const KvGifOptions& o) {
    KvRec r;
    // The first frame supplies the global palette and the default screen size, so an empty list
    // throws here.
    const KvImage& im0 = frames.at(0).image;
    int gbits = gif_table_bits(im0.palette.size());
    r.mark("screen").text("GIF").text(o.version);
    r.le16((unsigned)(o.screen_w ? o.screen_w : im0.w))
        .le16((unsigned)(o.screen_h ? o.screen_h : im0.h));
    // The low three bits hold the table's bits less one and are set even when the global table is
    // left out.
    r.mark("screen_flags").u8((o.global ? 0x80 : 0) | 0x70 | (unsigned)(gbits - 1)).u8(0).u8(0);
    r.mark("global");
    auto table = [&](const std::vector<DWORD>& pal, int bits) {
        for (size_t i = 0; i < ((size_t)1 << bits); ++i) {
            DWORD c = i < pal.size() ? pal[i] : 0;
            r.u8(c >> 16 & 0xFF).u8(c >> 8 & 0xFF).u8(c & 0xFF);
        }
    };
    if (o.global) table(im0.palette, gbits);
    if (o.comment) r.hex("21 FE 05").text("hello").u8(0);
    for (size_t i = 0; i < frames.size(); ++i) {
        const KvGifFrame& f = frames[i];
        const KvImage& im = f.image;
        std::string n = std::to_string(i);
        if (f.control) r.hex("21 F9 04 00 00 00 00 00");
        int tbits = f.local ? gif_table_bits(im.palette.size()) : gbits;
        r.mark("image" + n).u8(',').le16((unsigned)f.left).le16((unsigned)f.top);
        r.mark("width" + n).le16((unsigned)im.w).mark("height" + n).le16((unsigned)im.h);
        r.mark("flags" + n)
            .u8((f.local ? 0x80 : 0) | (f.interlace ? 0x40 : 0) |
                (f.local ? (unsigned)(tbits - 1) : 0));
        r.mark("local" + n);
        if (f.local) table(im.palette, tbits);
        // GIF has no code size below 2, so a two-colour table, which has 1 bit, still gets 2.
        int min = f.min_bits ? f.min_bits : tbits < 2 ? 2 : tbits;
        r.mark("code_size" + n).u8((unsigned)min);
        std::vector<BYTE> px;
        std::vector<int> order;
        // Interlacing gathers the row numbers pass by pass: a height of 10 gives 0 8, 4, 2 6, 1 3
        // 5 7 9. Without it a single pass steps through the rows in order.
        for (int pass = 0; pass < (f.interlace ? 4 : 1); ++pass) {
            static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int y = f.interlace ? start[pass] : 0; y < im.h; y += f.interlace ? step[pass] : 1)
                order.push_back(y);
        }
        for (int y : order)
            for (int x = 0; x < im.w; ++x) px.push_back((BYTE)im.at(x, y));
        std::vector<BYTE> codes = kvgif_lzw(px, min, f.clears, f.end_code);
        r.mark("data" + n);
        // A sub-block's length is one byte, so 600 bytes of codes are split into 255, 255 and 90;
        // the zero length after them ends the data.
        for (size_t at = 0; at < codes.size(); at += 255) {
            size_t len = codes.size() - at < 255 ? codes.size() - at : 255;
            r.u8((unsigned)len)
                .bytes(
                    std::vector<BYTE>(codes.begin() + (long)at, codes.begin() + (long)(at + len)));
        }
        r.mark("end" + n).u8(0);
    }
    r.mark("trailer").u8(';').mark("end");
    return r;
}
