// Test and tool helper: bitmap sections in readable form, and their images put together.
#include "chbitmap.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <kvchbitmap.h>
#include "kvmemio.h"
#include "kvraster.h"
#include "sotrace.h"

// Size, depth, flags and tile come from the bitmap header, the rest from the section record, so a
// mismatch between the two can be seen in one line.
std::string chdecode_bitmap_geometry(const CHSECTION& s) {
    SOBITMAPHEADER h = so_get_bitmap_header(s.bmHeader);
    char buf[256];
    snprintf(buf, sizeof buf,
             "%ux%u %u bits, flags %02X, tile %ux%u; %u chunks: %u columns of %u, %u rows a "
             "chunk, %u pieces a band, rows of %u bytes stored in %u; palette %u entries",
             h.width, h.height, h.bits, h.flags, h.tile_width, h.tile_height, s.wCapacity,
             s.wTilesAcross, s.wChunksPerColumn, s.wRowsPerChunk, s.wBandParts, s.wRowBytes,
             s.wStoredBytes, s.wPaletteCount);
    return buf;
}

std::string chdecode_bitmap_chunk(const BYTE* entry, const BYTE* rows, size_t size,
                                  size_t row_bytes) {
    CHBMPTILE t = ch_bmp_tile(entry);
    char buf[160];
    // The ranges include their last column and row: left 0 with width 64 prints as "columns 0-63".
    snprintf(buf, sizeof buf, "columns %u-%u, rows %u-%u (band from %u), %u bytes a row%s\n",
             t.left, t.left + t.width - 1, t.first_row, t.first_row + t.rows - 1, t.band_row,
             t.stored, (entry[9] & CHCE2_CONTINUATION) ? ", continuation" : "");
    std::string out = buf;
    // Only rows that lie whole within size are printed: with 100 stored bytes a row and a size of
    // 250, rows 0 and 1 appear and the third is left out.
    for (WORD r = 0; r < t.rows && (size_t)(r + 1) * t.stored <= size; ++r) {
        snprintf(buf, sizeof buf, "%5u:", t.first_row + r);
        out += buf;
        size_t n = t.stored < row_bytes ? t.stored : row_bytes;
        for (size_t i = 0; i < n; ++i) {
            snprintf(buf, sizeof buf, " %02X", rows[(size_t)r * t.stored + i]);
            out += buf;
        }
        // The dots mark a row cut to row_bytes; the stored row goes on.
        out += n < t.stored ? " ...\n" : "\n";
    }
    return out;
}

// Copies what it needs from the section record and palette while they are locked, then places each
// chunk's tile in one top-down image of 0xRRGGBB values.
ChBitmap chdoc_bitmap(ChDoc& d, WORD section) {
    ChBitmap out;
    const CHSECTION* s = _CHLOCKSECTIONINFO(d.hFile, section);
    if (!s || s->wType != SOSECT_BITMAP) return out;
    SOBITMAPHEADER h = so_get_bitmap_header(s->bmHeader);
    std::vector<DWORD> palette;
    if (s->hPalette) {
        const BYTE* p = (const BYTE*)GlobalLock(s->hPalette);
        // Palette entries are four bytes, blue first, and the fourth is ignored: 10 20 30 00
        // becomes 0x302010.
        for (WORD i = 0; i < s->wPaletteCount; ++i)
            palette.push_back((DWORD)p[4 * i + 2] << 16 | p[4 * i + 1] << 8 | p[4 * i]);
        GlobalUnlock(s->hPalette);
    }
    // Taken before the unlock, since s must not be used after it.
    WORD chunks = s->wCapacity;
    _CHUNLOCKSECTIONINFO(d.hFile, section);
    out.w = h.width;
    out.h = h.height;
    out.bits = h.bits;
    out.flags = h.flags;
    out.px.assign((size_t)out.w * out.h, 0);
    for (WORD c = 0; c < chunks; ++c) {
        CHCHUNKENTRY e = chdoc_entry(d, section, c);
        CHBMPTILE t = ch_bmp_tile(&e);
        std::vector<BYTE> rows = chdoc_chunk(d, section, c);
        // A chunk shorter than its tile needs gives an empty image, not a partial one. This check
        // also keeps the row reads below inside the chunk.
        if (rows.size() < ch_bmp_tile_bytes(t)) return ChBitmap{};
        for (WORD r = 0; r < t.rows; ++r) {
            // Rows are stored bottom first and the image is kept top first: in a bitmap 480 high,
            // stored row 0 lands at y 479.
            int y = h.height - 1 - (t.first_row + r);
            const BYTE* row = rows.data() + (size_t)r * t.stored;
            for (WORD x = 0; x < t.width; ++x) {
                DWORD v;
                switch (h.bits) {
                case 24: v = (DWORD)row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]; break;
                case 8: v = row[x]; break;
                // The left pixel of a pair is in the high half of the byte: 0x3A gives 3, then 10.
                // One-bit rows likewise start at the high bit.
                case 4: v = (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4; break;
                default: v = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
                }
                // Below 24 bits v is still a palette index. One past the palette's end becomes
                // black instead of reading beyond it.
                if (h.bits < 24) v = v < palette.size() ? palette[v] : 0;
                if (y >= 0 && y < out.h) out.px[(size_t)y * out.w + t.left + x] = v;
            }
        }
    }
    return out;
}

std::string chbitmap_differs(ChDoc& d, WORD section, const KvImage& im) {
    ChBitmap b = chdoc_bitmap(d, section);
    char buf[128];
    // The sizes must agree before the loops index both images. A section that could not be decoded
    // is 0x0 and is reported here too.
    if (b.w != im.w || b.h != im.h) {
        snprintf(buf, sizeof buf, "section %u: expected %dx%d, got %dx%d", section, im.w, im.h, b.w,
                 b.h);
        return buf;
    }
    for (int y = 0; y < im.h; ++y)
        for (int x = 0; x < im.w; ++x)
            if (b.at(x, y) != im.rgb(x, y)) {
                snprintf(buf, sizeof buf, "section %u at %d,%d: expected %06X, got %06X", section, x,
                         y, (unsigned)im.rgb(x, y), (unsigned)b.at(x, y));
                return buf;
            }
    return "";
}

std::string chbitmap_differs_rgb(ChDoc& d, WORD section, const std::vector<BYTE>& rgb) {
    ChBitmap b = chdoc_bitmap(d, section);
    // The tool's bytes carry no width or height, so the total of three bytes a pixel is what can
    // be compared.
    if ((size_t)b.w * b.h * 3 != rgb.size()) return "sizes differ";
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            const BYTE* p = &rgb[((size_t)y * b.w + x) * 3];
            DWORD want = (DWORD)p[0] << 16 | p[1] << 8 | p[2];
            if (b.at(x, y) != want) {
                char buf[96];
                snprintf(buf, sizeof buf, "at %d,%d: expected %06X, got %06X", x, y,
                         (unsigned)want, (unsigned)b.at(x, y));
                return buf;
            }
        }
    return "";
}

int chbitmap_run(const std::string& cmd) {
    // The braces group the whole command, so the redirection covers each part of a pipeline or
    // list. The shell needs the semicolon before the closing brace.
    return system(("{ " + cmd + "; } >/dev/null 2>&1").c_str());
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<BYTE> chbitmap_read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

std::vector<BYTE> chbitmap_tool_rgb(const std::string& path) {
    // A frame selector is cut from the output name only: "a.gif[1]" is written to "a.gif.rgb".
    // Without a bracket find answers npos and the whole path is kept. Frames of one file share
    // that output, so it is read back before another call replaces it.
    std::string out = path.substr(0, path.find('[')) + ".rgb";
    if (chbitmap_run("convert-im6.q16 '" + path + "' -depth 8 rgb:'" + out + "'")) return {};
    return chbitmap_read_file(out);
}

std::string chbitmap_fixture_check(const std::string& filter, const std::vector<BYTE>& file,
                                   WORD id, const std::vector<KvImage>& images, WORD flags) {
    ChDoc d = chdoc_open(filter, file, id);
    if (!d.chunker) {
        std::string why = "open error " + std::to_string(d.err);
        chdoc_close(d);
        return why;
    }
    // The whole document is read before its sections are counted and compared.
    chdoc_read_all(d);
    std::string why;
    // The count is checked first, so section 0 and the loop below are looked at only when there is
    // a section for each image.
    if (chdoc_sections(d) != images.size())
        why = std::to_string(chdoc_sections(d)) + " sections, expected " +
              std::to_string(images.size());
    else if (chdoc_bitmap(d, 0).flags != flags)
        why = "header flags " + std::to_string(chdoc_bitmap(d, 0).flags) + ", expected " +
              std::to_string(flags);
    for (WORD s = 0; why.empty() && s < images.size(); ++s) why = chbitmap_differs(d, s, images[s]);
    chdoc_close(d);
    if (!why.empty()) return why;
    // The check gets a function that opens the document, not the one used above, which is already
    // closed. It runs only when the images matched, so a wrong picture is reported first.
    ChRestartReport r = ch_restart_check([&] { return chdoc_open(filter, file, id); });
    return r.ok ? "" : r.failure;
}

SoFileTrace chbitmap_trace(const std::string& filter, const std::vector<BYTE>& file, WORD id) {
    IOOBJ io = nullptr;
    // The bytes are wrapped as a memory object and opened as a caller's IO object, so the trace
    // needs no file on disk.
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(file)), IOFLAG_READ);
    return sotrace_file(filter, io, id);
}

std::string chbitmap_tool_picture(const std::string& path, int w, int h, int colours) {
    // Dithering is turned off, so the reduced colours form plain areas instead of mixed dots. The
    // number of colours is an upper limit for the tool.
    std::string cmd = "convert-im6.q16 -size " + std::to_string(w) + "x" + std::to_string(h) +
                      " gradient:red-blue -swirl 120 +dither -colors " + std::to_string(colours) +
                      " -depth 8 ppm:'" + path + "'";
    return chbitmap_run(cmd) ? "" : path;
}
