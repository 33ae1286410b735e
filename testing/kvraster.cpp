// Test helper: raster fixtures written from the formats' layouts.
#include "kvraster.h"
#include <algorithm>
#include "kvccitt.h"

// Builds test images in memory and writes them as bitmap, icon, cursor, metafile, drawing preview
// and TIFF bytes. Pixels are palette indices below 16 bits and 0xRRGGBB from 16 up; here an index
// past the palette reads as black. The writers share the row packers and header helpers, and
// append to a KvRec whose named marks record where fields lie. Sizes and offsets not yet known are
// written as placeholders and patched once the data behind them is in place, so the order of the
// writes matters.
DWORD KvImage::rgb(int x, int y) const {
    DWORD v = at(x, y);
    if (bits >= 16) return v & 0xFFFFFF;
    return v < palette.size() ? palette[v] : 0;
}

// The result depends only on the arguments, so a test can build the same image again and compare
// it with what a reader returns.
KvImage kvimage_pattern(int w, int h, int bits, unsigned seed) {
    KvImage im;
    im.w = w;
    im.h = h;
    im.bits = bits;
    // n is the number of palette entries, and 0 marks direct colour: it skips the palette loop and
    // later selects the RGB branch.
    DWORD n = bits < 16 ? 1u << bits : 0;
    for (DWORD i = 0; i < n; ++i)
        im.palette.push_back(((i * 73 + seed * 17) & 0xFF) << 16 | ((i * 151 + 40) & 0xFF) << 8 |
                             ((i * 29 + seed * 5) & 0xFF));
    // One-bit images drop the two generated colours for plain black and white, with index 1 white.
    if (bits == 1) im.palette = {0x000000, 0xFFFFFF};
    im.px.resize((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs of a few pixels, edges every few rows, and noise here and there.
            DWORD v = (DWORD)(x / 5 + y / 3 + seed) ^ (DWORD)((x * y + seed) % 7 == 0 ? x : 0);
            // The remainder keeps the index inside the palette: at 4 bits, v = 37 becomes 5.
            if (n) {
                im.px[(size_t)y * w + x] = v % n;
                continue;
            }
            DWORD r = (v * 37 + y * 9) & 0xFF, g = (v * 91 + x * 3) & 0xFF, b = (v * 13 + seed) & 0xFF;
            // 16-bit pixels hold 5 bits a channel: the 8-bit value a reader makes of them.
            auto five = [](DWORD c) { return (c >> 3) << 3 | (c >> 3) >> 2; };
            // A channel of 200 becomes 206: its top five bits are 25, and 25 * 8 + 25 / 4 is 206.
            // Packing 206 gives 25 again, so the pattern survives a round trip unchanged.
            if (bits == 16) r = five(r), g = five(g), b = five(b);
            im.px[(size_t)y * w + x] = r << 16 | g << 8 | b;
        }
    return im;
}

namespace {

// Bytes of a stored row of width pixels at a depth, padded to 4.
size_t stride(int w, int bits) {
    // Five pixels at 24 bits are 120 bits, rounded up to 4 words of 32 bits, or 16 bytes; five
    // pixels at 1 bit still take 4 bytes.
    return (((size_t)w * bits + 31) / 32) * 4;
}

// One row of pixels packed at a depth, padded to 4 bytes.
std::vector<BYTE> packed_row(const KvImage& im, int y) {
    // Zero filling matters: the 1-bit and 4-bit cases OR into the bytes, and the padding and the
    // fourth byte of 32-bit pixels are not written later.
    std::vector<BYTE> r(stride(im.w, im.bits), 0);
    for (int x = 0; x < im.w; ++x) {
        DWORD v = im.at(x, y);
        switch (im.bits) {
        // The leftmost pixel takes the highest bit, so x = 9 lands in bit 6 of byte 1.
        case 1: r[x >> 3] |= (BYTE)((v & 1) << (7 - (x & 7))); break;
        case 4: r[x >> 1] |= (BYTE)((x & 1) ? v & 15 : (v & 15) << 4); break;
        case 8: r[x] = (BYTE)v; break;
        case 16: {
            // Each channel keeps its top five bits, red highest and bit 15 clear: white becomes
            // 0x7FFF.
            WORD p = (WORD)(((v >> 19) & 31) << 10 | ((v >> 11) & 31) << 5 | ((v >> 3) & 31));
            r[2 * x] = (BYTE)p, r[2 * x + 1] = (BYTE)(p >> 8);
            break;
        }
        // Writing the low byte of 0xRRGGBB first gives the blue, green, red order of a DIB.
        case 24: r[3 * x] = (BYTE)v, r[3 * x + 1] = (BYTE)(v >> 8), r[3 * x + 2] = (BYTE)(v >> 16); break;
        default: r[4 * x] = (BYTE)v, r[4 * x + 1] = (BYTE)(v >> 8), r[4 * x + 2] = (BYTE)(v >> 16); break;
        }
    }
    return r;
}

// A run-length encoded row: runs of 3 or more equal pixels as counted runs, the rest as absolute
// runs (of 3 or more) or short counted runs, 8 or 4 bits a pixel.
void rle_row(const KvImage& im, int y, bool four, std::vector<BYTE>* out) {
    // The row 7 7 7 1 2 3 4 at 8 bits gives 03 07 for the run, then 00 04 01 02 03 04 for the
    // absolute part. The caller adds the end-of-line code.
    int x = 0;
    while (x < im.w) {
        int run = 1;
        while (x + run < im.w && run < 255 && im.at(x + run, y) == im.at(x, y)) ++run;
        BYTE v = (BYTE)im.at(x, y);
        if (run >= 3) {
            out->push_back((BYTE)run);
            // A counted run at 4 bits alternates between the two halves of its byte, so a single
            // colour has to fill both.
            out->push_back(four ? (BYTE)(v << 4 | v) : v);
            x += run;
            continue;
        }
        // Gathers pixels until three equal ones lie ahead. The run at x is shorter than 3 here, so
        // the first pass adds at least one pixel and the outer loop moves on. Steps are 1 or 2
        // from at most 249, so lit ends at 251 or less and fits its byte.
        int lit = 0;
        while (x + lit < im.w && lit < 250) {
            int r = 1;
            while (x + lit + r < im.w && r < 3 && im.at(x + lit + r, y) == im.at(x + lit, y)) ++r;
            if (r >= 3) break;
            lit += r;
        }
        // After a zero byte, the counts 0, 1 and 2 mean end of line, end of bitmap and a move, so
        // one or two pixels cannot be an absolute run and go out as counted runs of 1.
        if (lit < 3) {
            for (int k = 0; k < lit; ++k) {
                BYTE p = (BYTE)im.at(x + k, y);
                out->push_back(1);
                out->push_back(four ? (BYTE)(p << 4 | p) : p);
            }
        } else {
            out->push_back(0);
            out->push_back((BYTE)lit);
            size_t bytes = four ? (lit + 1) / 2 : lit;
            for (size_t k = 0; k < bytes; ++k) {
                if (!four) {
                    out->push_back((BYTE)im.at(x + (int)k, y));
                    continue;
                }
                BYTE hi = (BYTE)im.at(x + 2 * (int)k, y);
                // An odd count leaves the last low half without a pixel; it is filled with 0, as
                // the reader stops at the count.
                BYTE lo = 2 * (int)k + 1 < lit ? (BYTE)im.at(x + 2 * (int)k + 1, y) : 0;
                out->push_back((BYTE)(hi << 4 | lo));
            }
            // Absolute runs must end on a 16-bit boundary: 5 pixels at 4 bits take 3 bytes and one
            // of padding.
            if (bytes & 1) out->push_back(0);
        }
        x += lit;
    }
}

// The height is passed apart from the image because callers change it: negative for rows stored
// top down, doubled for icons. A header size above 40 pads the block to the size it declares.
void put_info(KvRec& r, const KvImage& im, int height, DWORD compression, DWORD used,
              DWORD size, DWORD header = 40) {
    r.mark("info").le32(header);
    r.mark("width").le32((DWORD)im.w);
    r.mark("height").le32((DWORD)height);
    r.le16(1).mark("bits").le16((unsigned)im.bits);
    r.mark("compression").le32(compression).le32(size).le32(2835).le32(2835);
    r.mark("colours_used").le32(used).le32(0);
    if (header > 40) r.pad(header - 40);
}

void put_palette(KvRec& r, const KvImage& im, size_t count, bool core) {
    r.mark("palette");
    for (size_t i = 0; i < count; ++i) {
        // Entries past the image's palette are written black, so the table has count entries
        // whatever the palette holds, and the pixels start where the header implies.
        DWORD c = i < im.palette.size() ? im.palette[i] : 0;
        r.u8(c & 0xFF).u8((c >> 8) & 0xFF).u8((c >> 16) & 0xFF);
        if (!core) r.u8(0);
    }
}

// The rows of an image bottom row first (DIB order), packed.
std::vector<BYTE> dib_rows(const KvImage& im) {
    std::vector<BYTE> out;
    for (int y = im.h - 1; y >= 0; --y) {
        std::vector<BYTE> row = packed_row(im, y);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A DIB (info header, palette, rows) as a metafile record or a Corel preview holds it.
void put_dib(KvRec& r, const KvImage& im) {
    // The header's colours-used field is 0, which tells a reader to expect the full table, so all
    // 2^bits entries are written: 16 entries, 64 bytes, at 4 bits.
    size_t colours = im.bits <= 8 ? (size_t)1 << im.bits : 0;
    put_info(r, im, im.h, 0, 0, 0);
    put_palette(r, im, colours, false);
    r.mark("pixels").bytes(dib_rows(im));
}

// Rows of a 1-bit image top row first in rows of a given length.
void put_bilevel_rows(KvRec& r, const KvImage& im, size_t len) {
    for (int y = 0; y < im.h; ++y) {
        std::vector<BYTE> row = packed_row(im, y);
        // The packed row is padded to 4 bytes, and the formats here may want less: a 10-pixel row
        // of 4 bytes is cut to 2 for a length of 2. The callers declare one bit a pixel whatever
        // im.bits says, so the image must be 1-bit.
        row.resize(len, 0);
        r.bytes(row);
    }
}

} // namespace

std::vector<BYTE> kvbmp_rows(const KvImage& im, const KvBmpOptions& o) {
    std::vector<BYTE> out;
    for (int k = 0; k < im.h; ++k) {
        // k counts rows in stored order and y is the image row. The end code below tests k, so the
        // last row stored gets 00 01 (end of bitmap) in either direction and the others get 00 00.
        int y = o.top_down ? k : im.h - 1 - k;
        if (o.compression == 1 || o.compression == 2) {
            rle_row(im, y, o.compression == 2, &out);
            out.push_back(0);
            out.push_back(k + 1 < im.h ? 0 : 1);
        } else {
            std::vector<BYTE> row = packed_row(im, y);
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

KvRec kvbmp_write(const KvImage& im, const KvBmpOptions& o) {
    // The rows are coded before the header is written because the header holds their byte count.
    std::vector<BYTE> rows = kvbmp_rows(im, o);
    // A colours_used between 1 and 2^bits - 1 shortens the palette: at 8 bits, 200 writes 200
    // entries, while 0 or 300 writes 256.
    size_t colours = im.bits <= 8 ? (o.colours_used && o.colours_used < (1u << im.bits)
                                         ? o.colours_used
                                         : (size_t)1 << im.bits)
                                  : 0;
    KvRec r;
    r.mark("file_header").text("BM").len_le32("file").le32(0).mark("off_bits").le32(0);
    int height = o.top_down ? -im.h : im.h;
    if (o.core) {
        r.mark("info").le32(12).mark("width").le16((unsigned)im.w);
        r.mark("height").le16((unsigned)(height & 0xFFFF)).le16(1).mark("bits").le16((unsigned)im.bits);
    } else {
        put_info(r, im, height, o.compression, o.colours_used, (DWORD)rows.size(), o.header_size);
    }
    put_palette(r, im, colours, o.core);
    // The pixel offset is known only once header and palette are written. A 4-bit image with a
    // 40-byte header gives 14 + 40 + 64 = 118.
    r.put_le32(r.at("off_bits"), (DWORD)r.size());
    r.mark("pixels").bytes(rows).mark("end");
    // The 6 adds the two letters and the length field itself, so the stored size covers the whole
    // file.
    r.end("file", 6);
    return r;
}

KvRec kvico_write(const std::vector<KvImage>& images, const std::vector<std::vector<bool>>& masks,
                  bool cursor) {
    KvRec r;
    r.le16(0).le16(cursor ? 2 : 1).mark("count").le16((unsigned)images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const KvImage& im = images[i];
        std::string n = std::to_string(i);
        // A side of 256 is stored as 0, which is how the one-byte fields of the format express it.
        r.mark("entry" + n).u8((unsigned)(im.w & 0xFF)).u8((unsigned)(im.h & 0xFF));
        // The colour count is also one byte: 4 bits give 16, while 8 bits and up give 0.
        r.u8(im.bits <= 4 ? 1u << im.bits : 0).u8(0).le16(cursor ? 1 : 1).le16((unsigned)im.bits);
        // Size and offset stay 0 until the second loop, since the images can only start after the
        // last directory entry.
        r.mark("bytes" + n).le32(0).mark("offset" + n).le32(0);
    }
    for (size_t i = 0; i < images.size(); ++i) {
        const KvImage& im = images[i];
        std::string n = std::to_string(i);
        DWORD start = (DWORD)r.size();
        r.put_le32(r.at("offset" + n), start);
        size_t colours = im.bits <= 8 ? (size_t)1 << im.bits : 0;
        r.mark("image" + n);
        // The header's height counts the colour rows and the mask rows together, so a 32-pixel
        // image declares 64.
        put_info(r, im, 2 * im.h, 0, 0, 0);
        put_palette(r, im, colours, false);
        r.bytes(dib_rows(im)).mark("mask" + n);
        size_t ms = stride(im.w, 1);
        for (int y = im.h - 1; y >= 0; --y) {
            // A set mask bit makes the pixel transparent. An absent or empty mask leaves the rows
            // zero, so the image is opaque; any other mask must have w * h entries, top row first,
            // though the rows are stored bottom first.
            std::vector<BYTE> row(ms, 0);
            for (int x = 0; x < im.w; ++x)
                if (i < masks.size() && !masks[i].empty() && masks[i][(size_t)y * im.w + x])
                    row[x >> 3] |= (BYTE)(0x80 >> (x & 7));
            r.bytes(row);
        }
        // The size runs from the info header to the end of the mask.
        r.put_le32(r.at("bytes" + n), (DWORD)r.size() - start);
    }
    return r;
}

KvRec kvcorel2_write(const KvImage& im) {
    KvRec r;
    r.text("WL").u8(0x80).u8(0).pad_to(28).mark("pointer").le32(40);
    size_t row = ((size_t)im.w + 7) / 8;
    // An odd byte count goes up by one, an even one to a multiple of 4: 40 pixels give 5, then 6
    // bytes, and 48 pixels give 6, then 8.
    row = (row & 1) ? row + 1 : (row + 3) & ~(size_t)3;
    r.pad_to(42).mark("record").le16(0).le16((unsigned)im.w + 1).le16((unsigned)im.h + 1);
    r.le16((unsigned)row).u8(1).u8(1).le32(0xFFFF0000u).mark("pixels");
    put_bilevel_rows(r, im, row);
    return r;
}

KvRec kvcorel3_write(const KvImage& im) {
    KvRec bitmap = kvbmp_write(im);
    KvRec r;
    r.mark("riff").text("RIFF").len_le32("riff_size").text("CDR ");
    r.text("LIST").len_le32("doc").text("doc ").text("mcfg").le32(4).le32(7).end("doc");
    r.text("vrsn").le32(2).le16(300);
    r.mark("page").text("LIST").len_le32("page_size").text("page");
    r.text("flgs").le32(4).le32(0);
    r.mark("imhd").text("imhd").le32((DWORD)bitmap.size()).mark("bitmap").bytes(bitmap.data());
    // The page list closes before the outer RIFF, as it lies inside it; both lengths run to the
    // end of the bitmap.
    r.end("page_size").end("riff_size");
    return r;
}

KvRec kvcorel45_write(const KvImage& im, bool five) {
    KvRec r;
    // The DIB starts at byte 34 with no chunk header of its own.
    r.text("RIFF").len_le32("riff_size").text(five ? "CDR5" : "CDR4").pad_to(34);
    put_dib(r, im);
    r.end("riff_size");
    return r;
}

KvRec kvwordpic_write(const KvImage& im) {
    // Rows are padded to 16 bits: 17 pixels take 4 bytes.
    size_t row = (((size_t)im.w + 15) / 16) * 2;
    KvRec r;
    r.le32(0).le16(8).pad_to(14).mark("record").le16(0).le16((unsigned)im.w).le16((unsigned)im.h);
    r.le16((unsigned)row).u8(1).u8(1).le32(0xFFFF0000u).mark("pixels");
    put_bilevel_rows(r, im, row);
    return r;
}

KvRec kvwmf_write(const KvImage& im, WORD function) {
    KvRec r;
    r.mark("header").le16(1).le16(9).le16(0x300).mark("words").le32(0).le16(0).le32(0).le16(0);
    // A background mode record and a window-origin record the walk passes by their sizes.
    r.mark("record0").le32(4).le16(0x0102).le16(1);
    r.mark("record1").le32(5).le16(0x020B).le16(0).le16(0);
    size_t start = r.size();
    r.mark("record2").le32(0).le16(function);
    // The DIB follows the parameters directly, and their size depends on the function: 16 bytes
    // for 0x0940, 20 for 0x0B41, 22 for the rest.
    size_t params = function == 0x0940 ? 16 : function == 0x0B41 ? 20 : 22;
    r.pad(params).mark("dib");
    put_dib(r, im);
    // Sizes are in 16-bit words, so the record must reach an even length before it is halved
    // below.
    r.align(2);
    // Record and file sizes count words.
    r.put_le32(start, (DWORD)((r.size() - start) / 2));
    // The closing record is three words long with function 0. It comes before the file size is
    // patched, so that size includes it.
    r.le32(3).le16(0);
    r.put_le32(r.at("words"), (DWORD)(r.size() / 2));
    return r;
}

// ---- TIFF ----

namespace {

// Numbers of the TIFF go through these methods, so the byte order is chosen in one place; p32
// patches a field already written.
struct TiffWriter {
    KvRec r;
    bool big;
    void w16(unsigned v) { big ? r.be16(v) : r.le16(v); }
    void w32(DWORD v) { big ? r.be32(v) : r.le32(v); }
    void p32(size_t at, DWORD v) { big ? r.put_be32(at, v) : r.put_le32(at, v); }
};

// The rows of an image as a TIFF stores them: top row first, palette indices packed most
// significant bits first, 24-bit pixels red, green, blue.
std::vector<BYTE> tiff_rows(const KvImage& im) {
    // Rows end on a whole byte, not on 4 bytes as in a DIB. tiff_image works out the same length
    // to cut strips, so the two formulas must stay alike.
    DWORD row = im.bits == 24 ? (DWORD)im.w * 3 : ((DWORD)im.w * im.bits + 7) / 8;
    std::vector<BYTE> out((size_t)row * im.h, 0);
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x) {
            BYTE* p = &out[(size_t)y * row];
            DWORD v = im.at(x, y);
            if (im.bits == 24) {
                p[3 * x] = (BYTE)(v >> 16), p[3 * x + 1] = (BYTE)(v >> 8), p[3 * x + 2] = (BYTE)v;
            } else {
                // At 4 bits two pixels share a byte: x = 5 goes to byte 2 with shift 0, the low
                // half. Depths other than 24 must divide 8.
                int per = 8 / im.bits, shift = 8 - im.bits * (x % per + 1);
                p[x / per] |= (BYTE)((v & ((1u << im.bits) - 1)) << shift);
            }
        }
    return out;
}

// A strip coded as LZW of one literal code a byte: Clear, the codes (a Clear again before the
// code width would grow), the end code; 9-bit codes, most significant bit first.
std::vector<BYTE> lzw_literals(const std::vector<BYTE>& in) {
    std::vector<BYTE> out;
    DWORD acc = 0;
    int have = 0;
    auto code = [&](unsigned c) {
        // At most 7 bits are left over from the last code, so 16 bits of acc are in use and older
        // ones can fall off the top.
        acc = (acc << 9) | c;
        have += 9;
        while (have >= 8) {
            out.push_back((BYTE)(acc >> (have - 8)));
            have -= 8;
        }
    };
    // The single byte 0 codes as 256, 0, 257: 27 bits, padded to 80 00 20 20.
    code(256);
    int since = 0;
    for (BYTE b : in) {
        // The decoder adds about one table entry a code from 258 on. After 250 literals it is
        // still short of 511, where codes would grow to 10 bits, and Clear starts it afresh.
        if (since == 250) code(256), since = 0;
        code(b);
        ++since;
    }
    code(257);
    if (have) out.push_back((BYTE)(acc << (8 - have)));
    return out;
}

// A strip coded as PackBits literal runs of at most 128 bytes, none crossing a row's end.
std::vector<BYTE> packbits_literals(const std::vector<BYTE>& in, size_t row) {
    std::vector<BYTE> out;
    for (size_t r = 0; r < in.size(); r += row)
        for (size_t at = r; at < r + row && at < in.size(); at += 128) {
            size_t n = std::min<size_t>(128, std::min(r + row, in.size()) - at);
            // The header byte is the count less one: a 300-byte row gives runs of 128, 128 and 44
            // with headers 127, 127 and 43.
            out.push_back((BYTE)(n - 1));
            out.insert(out.end(), in.begin() + (long)at, in.begin() + (long)(at + n));
        }
    return out;
}

// Writes image i's strips, arrays and directory; answers the directory's offset and leaves the
// offset of its next-directory field in *next_at and of its SubIFDs array in *subs_at.
DWORD tiff_image(TiffWriter& t, const KvImage& im, int i, const KvTiffOptions& o, size_t subs,
                 size_t* next_at, size_t* subs_at) {
    KvRec& r = t.r;
    DWORD row = im.bits == 24 ? (DWORD)im.w * 3 : ((DWORD)im.w * im.bits + 7) / 8;
    // With no strip height given, the whole image is one strip, and the directory below leaves out
    // tag 278.
    int rps = o.rows_per_strip ? o.rows_per_strip : im.h;
    std::vector<BYTE> px = tiff_rows(im);
    std::vector<DWORD> offsets, counts;
    r.align(2).mark("strips" + std::to_string(i));
    for (int y = 0; y < im.h; y += rps) {
        // The last strip holds what remains: 10 rows in strips of 4 give 4, 4 and 2.
        size_t n = (size_t)row * (y + rps <= im.h ? rps : im.h - y);
        std::vector<BYTE> strip(px.begin() + (long)((size_t)y * row),
                                px.begin() + (long)((size_t)y * row + n));
        if (o.compression == 5) strip = lzw_literals(strip);
        if (o.compression == 32773) strip = packbits_literals(strip, row);
        if (o.compression >= 2 && o.compression <= 4)
            strip = kvccitt_encode(strip, im.w, (int)(n / row),
                                   {(KvCcittCoding)o.compression, (o.t4options & 1) != 0});
        offsets.push_back((DWORD)r.size());
        counts.push_back((DWORD)strip.size());
        r.bytes(strip);
    }
    r.align(2);
    auto array = [&](const std::vector<DWORD>& v) {
        DWORD at = (DWORD)r.size();
        for (DWORD x : v) t.w32(x);
        return at;
    };
    // A single offset or count fits in the directory entry itself, so an array is written only for
    // two strips or more; 0 stands for no array.
    DWORD offsets_at = offsets.size() > 1 ? array(offsets) : 0;
    DWORD counts_at = counts.size() > 1 ? array(counts) : 0;
    DWORD map_at = 0;
    bool ccitt = o.compression >= 2 && o.compression <= 4;
    // Palette images get a colour map; fax-coded ones do not. map_at = 0 can mean "none" because
    // the file header occupies offset 0.
    if (im.bits <= 8 && !ccitt) {
        map_at = (DWORD)r.size();
        DWORD n = 1u << im.bits;
        for (int c = 0; c < 3; ++c)
            for (DWORD k = 0; k < n; ++k) {
                DWORD rgb = k < im.palette.size() ? im.palette[k] : 0;
                // The map holds 16-bit values, all reds, then greens, then blues; 257 stretches
                // 0x80 to 0x8080 and 0xFF to 0xFFFF.
                t.w16(((rgb >> (16 - 8 * c)) & 0xFF) * 257);
            }
    }
    *subs_at = subs ? r.size() : 0;
    // Reserves one slot for each SubIFD, which kvtiff_write fills when those directories exist.
    for (size_t k = 0; k < subs; ++k) t.w32(0);
    struct E {
        WORD tag, type;
        DWORD count, value;
    };
    // offsets[0] is read when there is no array, so the image needs at least one row.
    std::vector<E> e = {{256, 3, 1, (DWORD)im.w}, {257, 3, 1, (DWORD)im.h},
                        {258, 3, 1, (DWORD)(im.bits == 24 ? 8 : im.bits)},
                        {259, 3, 1, o.compression},
                        {262, 3, 1, ccitt ? 0u : im.bits == 24 ? 2u : 3u},
                        {273, 4, (DWORD)offsets.size(), offsets_at ? offsets_at : offsets[0]},
                        {277, 3, 1, im.bits == 24 ? 3u : 1u}};
    if (o.rows_per_strip) e.push_back({278, 3, 1, (DWORD)o.rows_per_strip});
    if (o.byte_counts)
        e.push_back({279, 4, (DWORD)counts.size(), counts_at ? counts_at : counts[0]});
    if (map_at) e.push_back({320, 3, 3u << im.bits, map_at});
    if (o.compression == 3) e.push_back({292, 4, 1, o.t4options});
    if (subs) e.push_back({330, 4, (DWORD)subs, (DWORD)*subs_at});
    // A TIFF directory must ascend by tag; sorting here frees the code above from pushing entries
    // in order.
    std::stable_sort(e.begin(), e.end(), [](const E& a, const E& b) { return a.tag < b.tag; });
    // The offset is even, as TIFF asks: what was written since the last align(2) is 2-byte and
    // 4-byte numbers.
    DWORD at = (DWORD)r.size();
    r.mark("ifd" + std::to_string(i));
    t.w16((unsigned)e.size());
    for (const E& x : e) {
        t.w16(x.tag);
        t.w16(x.type);
        t.w32(x.count);
        r.mark("value" + std::to_string(i) + "_" + std::to_string(x.tag));
        // A lone short sits in the first two bytes of the 4-byte field. In big-endian order, w32
        // of 3 would put it in the last two and a reader would see 0.
        bool inline_short = x.type == 3 && x.count == 1;
        if (inline_short) {
            t.w16(x.value);
            t.w16(0);
        } else {
            t.w32(x.value);
        }
    }
    *next_at = r.size();
    r.mark("next" + std::to_string(i));
    t.w32(0);
    return at;
}

} // namespace

KvRec kvtiff_write(const std::vector<KvImage>& images, const KvTiffOptions& o) {
    TiffWriter t{{}, o.big};
    t.r.text(o.big ? "MM" : "II");
    t.w16(42);
    // The field at first_at receives the first directory's offset; later directories are linked
    // through the next field of the one before.
    size_t first_at = t.r.size();
    t.w32(0);
    size_t prev_next = 0, subs_at = 0, unused = 0;
    int i = 0;
    for (const KvImage& im : images) {
        size_t next_at = 0, s_at = 0;
        DWORD d = tiff_image(t, im, i, o, i == 0 ? o.sub_ifds.size() : 0, &next_at, &s_at);
        t.p32(i == 0 ? first_at : prev_next, d);
        if (i == 0) subs_at = s_at;
        prev_next = next_at;
        ++i;
    }
    // These directories hang only from the first image's array, and their own next fields stay 0.
    // i runs on, so after two images the first one is marked "ifd2".
    for (size_t k = 0; k < o.sub_ifds.size(); ++k, ++i) {
        size_t next_at = 0;
        t.p32(subs_at + 4 * k, tiff_image(t, o.sub_ifds[k], i, o, 0, &next_at, &unused));
    }
    if (!o.eps) return t.r;
    // The DOS EPS header: C5 D0 D3 C6, PostScript offset and length, metafile offset and length,
    // TIFF offset and length, checksum; a line of PostScript, then the TIFF, whose offsets count
    // from its own header.
    KvRec e;
    // The header is 30 bytes long, so the PostScript starts at 30; the TIFF offset 44 must match
    // the pad_to below.
    e.hex("C5 D0 D3 C6").le32(30).le32(12).le32(0).le32(0).mark("eps_tiff").le32(44);
    e.le32((DWORD)t.r.size()).le16(0xFFFF).text("%!PS-Adobe\n").pad_to(44).bytes(t.r.data());
    return e;
}
