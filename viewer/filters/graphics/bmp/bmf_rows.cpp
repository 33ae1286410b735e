// Rows of KS89BMP: the read loop that delivers one row a break, the run-length decoders of 8- and
// 4-bit rows (runs, absolute runs, deltas and the ends of line and bitmap, with the fills they
// leave pending across rows and chunks), and the 16- and 32-bit rows turned into 24-bit ones.
#include <cstring>
#include "bmf_private.h"

namespace {

// Bytes of the run-length data read ahead; what is not used is given back at the row's end, so
// the raw position after each row is a restart point.
constexpr DWORD k_ahead = 256;

struct RleInput {
    VWHFILE f;
    BYTE buf[k_ahead];
    DWORD have = 0, at = 0;
    bool ended = false;
    // The next byte, or -1 at the end of the data.
    int next() {
        if (at == have) {
            have = ended ? 0 : bmf_read(f, buf, k_ahead);
            at = 0;
            if (!have) {
                ended = true;
                return -1;
            }
        }
        return buf[at++];
    }
    // Gives the bytes read ahead and not used back to the stream.
    void give_back() {
        if (have > at) bmf_skip(f, -(LONG)(have - at));
        have = at = 0;
    }
};

// Sets pixels [x0, x1) of a row at a depth (8 or 4) to a value, keeping the other nibble of a
// shared byte. The whole bytes between a 4-bit run's ends are set at once (a fill across a
// wide row was a nibble at a time).
void rle_set(BYTE* row, DWORD x0, DWORD x1, WORD depth, BYTE v) {
    if (x0 >= x1) return;
    if (depth == 8) {
        memset(row + x0, v, x1 - x0);
        return;
    }
    auto nibble = [&](DWORD x) {
        row[x >> 1] =
            (BYTE)((x & 1) ? (row[x >> 1] & 0xF0) | (v & 0x0F) : (row[x >> 1] & 0x0F) | v << 4);
    };
    if (x0 & 1) nibble(x0++);
    if (x0 < x1 && (x1 & 1)) nibble(--x1);
    if (x0 < x1) memset(row + (x0 >> 1), (BYTE)(v << 4 | (v & 0x0F)), (x1 - x0) >> 1);
}

// Reads the codes of a row past its width, writing nothing: runs and absolute runs are passed
// over; an end of line ends the row, an end of bitmap or a delta to a later row leaves its fill
// pending as in the row itself.
void rle_drop(RleInput& in, BMFSTATE* st) {
    BMFSAVE* sv = &st->save;
    for (;;) {
        int c = in.next(), v = in.next();
        if (c < 0 || v < 0) return;
        if (c) continue;
        if (v == 0) return;
        if (v == 1) {
            sv->target_row = (WORD)st->sect.height;
            sv->pending = 1;
            sv->fill = 0;
            return;
        }
        if (v == 2) {
            int dx = in.next(), dy = in.next();
            if (dx < 0 || dy <= 0) continue;
            sv->stop_col = 0xFFFF; // the walk is past the width: the target row fills whole
            sv->target_row = (WORD)(sv->rows + dy);
            sv->pending = 1;
            sv->fill = 0;
            return;
        }
        DWORD bytes = st->sect.bits == 8 ? (DWORD)v : ((DWORD)v + 1) / 2;
        for (DWORD k = 0; k < bytes + (bytes & 1); ++k)
            if (in.next() < 0) return;
    }
}

// Decodes one run-length row of width pixels at a depth into row. Runs, absolute runs and deltas
// that reach past the width write nothing outside the row; data that end early leave the rest of
// the row 0.
void rle_row(VWHFILE f, BMFSTATE* st, BYTE* row, WORD depth) {
    BMFSAVE* sv = &st->save;
    DWORD width = (DWORD)st->sect.width, x = 0;
    memset(row, 0, st->sect.row_len);
    if (sv->pending && sv->rows < sv->target_row) {
        rle_set(row, 0, width, depth, sv->fill);
        return;
    }
    if (sv->pending) {
        x = sv->stop_col < width ? sv->stop_col : width;
        rle_set(row, 0, x, depth, sv->fill);
        sv->pending = 0;
    }
    RleInput in;
    in.f = f;
    bool decoded = false, ended = false;
    while (x < width && !ended) {
        int c = in.next(), v = in.next();
        if (c < 0 || v < 0) {
            rle_set(row, x, width, depth, 0);
            ended = true;
            break;
        }
        if (c) {
            DWORD n = (DWORD)c < width - x ? (DWORD)c : width - x;
            for (DWORD k = 0; k < n; ++k)
                rle_set(row, x + k, x + k + 1, depth,
                        depth == 8 ? (BYTE)v : (BYTE)((k & 1) ? v & 0x0F : v >> 4));
            x += n;
        } else if (v == 0 || v == 1) {
            if (v == 0 && !decoded) {
                decoded = true;
                continue;
            }
            if (v == 1) {
                sv->target_row = (WORD)st->sect.height;
                sv->pending = 1;
                sv->fill = 0;
            }
            rle_set(row, x, width, depth, 0);
            ended = true;
        } else if (v == 2) {
            int dx = in.next(), dy = in.next();
            if (dx < 0 || dy < 0) {
                rle_set(row, x, width, depth, 0);
                ended = true;
                break;
            }
            DWORD stop = x + (DWORD)dx;
            sv->fill = 0;
            if (dy == 0) {
                DWORD to = stop < width ? stop : width;
                rle_set(row, x, to, depth, 0);
                x = to;
                ended = stop >= width;
            } else {
                sv->stop_col = (WORD)(stop < 0xFFFF ? stop : 0xFFFF);
                sv->target_row = (WORD)(sv->rows + dy);
                sv->pending = 1;
                rle_set(row, x, width, depth, 0);
                ended = true;
            }
        } else {
            // An absolute run of v pixels: v bytes at 8 bits, (v + 1) / 2 at 4, padded to words.
            DWORD bytes = depth == 8 ? (DWORD)v : ((DWORD)v + 1) / 2;
            for (DWORD k = 0; k < bytes; ++k) {
                int b = in.next();
                if (b < 0) break;
                for (DWORD p = 0; p < (depth == 8 ? 1u : 2u); ++p) {
                    DWORD pixel = depth == 8 ? k : 2 * k + p;
                    if (pixel >= (DWORD)v || x + pixel >= width) continue;
                    BYTE val = depth == 8 ? (BYTE)b : (BYTE)(p ? b & 0x0F : b >> 4);
                    rle_set(row, x + pixel, x + pixel + 1, depth, val);
                }
            }
            if (bytes & 1) in.next();
            x = x + v < width ? x + v : width;
        }
        decoded = true;
    }
    // A row that reached its width without an end: the codes up to the next end of line, end of
    // bitmap or delta belong to it (writers pad rows with runs up to the stored width), so they
    // are read and their pixels dropped.
    if (!ended) rle_drop(in, st);
    in.give_back();
}

// A row of 32-bit pixels keeps blue, green, red of each; one of 16-bit pixels spreads each 5-bit
// channel (blue low) to 8 bits.
void pixel_row(VWHFILE f, BMFSTATE* st, BYTE* row, BYTE* src) {
    DWORD width = (DWORD)st->sect.width;
    bool wide = st->sect.coding == BMF_PIX32;
    DWORD len = wide ? width * 4 : (width * 2 + 3) & ~3u;
    DWORD got = bmf_read(f, src, len);
    memset(row, 0, width * 3);
    for (DWORD x = 0; x < width && (wide ? 4 * x + 3 : 2 * x + 1) < got; ++x) {
        if (wide) {
            memcpy(row + 3 * x, src + 4 * x, 3);
            continue;
        }
        WORD p = kv_get16(src + 2 * x);
        BYTE b = p & 31, g = (p >> 5) & 31, r = (p >> 10) & 31;
        row[3 * x] = (BYTE)(b << 3 | b >> 2);
        row[3 * x + 1] = (BYTE)(g << 3 | g >> 2);
        row[3 * x + 2] = (BYTE)(r << 3 | r >> 2);
    }
}

// Fills the row buffer with the next row by the coding: read as it is, run-length decoded, or
// from 16- or 32-bit pixels. A row of a coding the filter does not decode is blank, so that a
// rebuilt chunk is the same as its first build whatever rows the buffer held before.
void bmf_next_row(VWHFILE f, BMFSTATE* st, BYTE* row, BYTE* src) {
    BMFSECTION* s = &st->sect;
    bool decoded = true;
    switch (s->coding) {
    case BMF_RAW: {
        // A row cut short by the data's end is 0 after what was read, whatever row came before.
        DWORD got = bmf_read(f, row, s->row_len);
        memset(row + got, 0, s->row_len - got);
        break;
    }
    case BMF_RLE8:
        if ((decoded = s->bits == 8)) rle_row(f, st, row, 8);
        break;
    case BMF_RLE4:
        if ((decoded = s->bits == 4)) rle_row(f, st, row, 4);
        break;
    case BMF_PIX32:
    case BMF_PIX16:
        if ((decoded = src != nullptr)) pixel_row(f, st, row, src);
        break;
    default: decoded = false; break;
    }
    if (!decoded) memset(row, 0, s->row_len);
}

} // namespace

// Delivers rows until a break says stop or the image ends; after the image's last row the break
// ends the section (more images follow that can be announced) or the file. An image whose
// announcement failed, or whose buffers are gone, ends the file at once.
SHORT bmf_stream_read(VWHFILE f, void* state) {
    BMFSTATE* st = (BMFSTATE*)state;
    BMFSECTION* s = &st->sect;
    const VWSOBLOCK* so = vw_so(state);
    DWORD copied = so_row_bytes((DWORD)s->width, s->bits >= 16 ? 24 : s->bits);
    DWORD row_need = s->row_len > copied ? s->row_len : copied;
    DWORD src_need = s->coding == BMF_PIX32   ? (DWORD)s->width * 4
                     : s->coding == BMF_PIX16 ? ((DWORD)s->width * 2 + 3) & ~3u
                                              : 0;
    if (!s->height || s->width <= 0 || !st->hrow || st->row_cap < row_need ||
        (src_need && st->src_cap < src_need)) {
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
        return 0;
    }
    BYTE* row = (BYTE*)GlobalLock(st->hrow);
    BYTE* src = src_need ? (BYTE*)GlobalLock(st->hsrc) : nullptr;
    for (;;) {
        bmf_next_row(f, st, row, src);
        if (st->kind == BMF_ICONS) bmf_apply_mask(st, row);
        so_call<SO_PUTSCANLINEDATA>(so, row);
        ++st->save.rows;
        if (st->save.rows >= (WORD)s->height) {
            // The file ends at the last image, or at an earlier one when the next cannot be
            // announced (a directory that counts more images than it holds).
            st->image = (WORD)(s->index + 1);
            bool more =
                st->image < st->images && (st->kind != BMF_ICONS || bmf_icon_ok(f, st, st->image));
            so_call<SO_PUTBREAK>(so, more ? SOBRK_SECTION : SOBRK_EOF, 0);
            break;
        }
        if (so_call<SO_PUTBREAK>(so, SOBRK_SCANLINE, 0)) break;
    }
    if (src) GlobalUnlock(st->hsrc);
    GlobalUnlock(st->hrow);
    return 0;
}
