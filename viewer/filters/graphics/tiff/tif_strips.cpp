// Strips and rows of KS89TIF6: the buffers of a directory, strips loaded whole (their bits
// reversed for FillOrder 2) and decoded whole by LZW or PackBits or row by row as CCITT data,
// rows read straight from their strip when uncompressed, and the horizontal differencing of Predictor 2 undone in LZW rows.
#include <cstring>
#include "tif_private.h"

namespace {

// An entry of the LZW string table: the last character, the first character, the length of the
// string (16 bits: runs of one value in large strips make strings far longer than 255) and the
// code of its prefix.
struct LzwEntry {
    BYTE last, first;
    WORD length;
    WORD prefix;
};

constexpr WORD k_clear = 256, k_end = 257;

// The reader of codes, most significant bit first, that ends at the strip's last byte.
struct Bits {
    const BYTE* in;
    DWORD count, at = 0;
    DWORD acc = 0;
    int have = 0;
    // The next code of width bits, or -1 when the strip ends first.
    int next(int width) {
        while (have < width) {
            if (at >= count) return -1;
            acc = (acc << 8) | in[at++];
            have += 8;
        }
        have -= width;
        return (int)((acc >> have) & ((1u << width) - 1));
    }
};

BYTE reversed(BYTE b) {
    b = (BYTE)((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = (BYTE)((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return (BYTE)((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// Undoes horizontal differencing of 8-bit samples in place: each byte from the pixel's
// samples-per-pixel-th on adds the byte that many places before it.
void predict(BYTE* row, DWORD width, WORD spp) {
    DWORD n = width * spp;
    for (DWORD i = spp; i < n; ++i) row[i] = (BYTE)(row[i] + row[i - spp]);
}

// The rows of strip s.
DWORD strip_rows(const TIFDIR* d, DWORD s) {
    DWORD first = s * d->rows_per_strip;
    DWORD rest = d->height > first ? d->height - first : 0;
    return rest < d->rows_per_strip ? rest : d->rows_per_strip;
}

// The largest byte count of the strips.
DWORD largest_strip(const TIFDIR* d) {
    DWORD most = 0;
    for (WORD i = 0; i < d->strips; ++i) {
        DWORD c = tif_value(d->hcounts, i);
        if (c > most) most = c;
    }
    return most;
}

// The bytes a strip of count bytes can decode to at most: PackBits gives 128 bytes for 2,
// LZW at most 4096 characters a code and, with the early change, a few thousand times its input
// before its table fills; so a buffer is never sized beyond what the strip can fill.
DWORD decoded_bound(const TIFDIR* d, DWORD count) {
    DWORD factor = d->compression == TIF_PACKBITS ? 64 : 2048;
    return count > 0xFFFFFFFFu / factor ? 0xFFFFFFFFu : count * factor + 128;
}

// Loads strip s into the strip buffer (its bits reversed for FillOrder 2) and decodes it whole
// for LZW and PackBits; a CCITT strip is decoded row by row, from its start when row b, the
// row asked for, is its first (a row further in, reached by a restart, keeps the read position
// restored from the save data). False when the strip cannot be read.
bool load_strip(VWHFILE f, TIFSTATE* st, DWORD s, DWORD b) {
    TIFDIR* d = &st->dir;
    bool ccitt = tif_is_ccitt(d);
    if (ccitt && b == 0) st->save.ccitt_at = 0, st->save.ccitt_bit = 0;
    if ((LONG)s == d->loaded_strip) return true;
    DWORD count = tif_value(d->hcounts, s), offset = tif_value(d->hoffsets, s);
    if (count > d->strip_cap) count = d->strip_cap;
    BYTE* raw = (BYTE*)GlobalLock(d->hstrip);
    DWORD got = count ? tif_read_at(f, st, offset, raw, count) : 0;
    if (!got) {
        GlobalUnlock(d->hstrip);
        return false;
    }
    if (d->has_fill && d->fill == 2)
        for (DWORD i = 0; i < got; ++i) raw[i] = reversed(raw[i]);
    d->strip_bytes = got;
    d->loaded_strip = (LONG)s;
    if (ccitt) {
        GlobalUnlock(d->hstrip);
        return true;
    }
    BYTE* out = (BYTE*)GlobalLock(d->hdecode);
    DWORD size = strip_rows(d, s) * d->row_bytes;
    if (size > d->decode_cap) size = d->decode_cap;
    memset(out, 0, size);
    if (d->compression == TIF_LZW) {
        tif_lzw_decode(raw, got, out, size, (BYTE*)GlobalLock(d->hlzw));
        GlobalUnlock(d->hlzw);
    } else {
        tif_packbits_decode(raw, got, out, d->row_bytes, size / d->row_bytes);
    }
    GlobalUnlock(d->hdecode);
    GlobalUnlock(d->hstrip);
    return true;
}

} // namespace

DWORD tif_lzw_table_size() {
    return 4096 * sizeof(LzwEntry);
}

DWORD tif_lzw_decode(const BYTE* in, DWORD count, BYTE* out, DWORD size, BYTE* table_bytes) {
    LzwEntry* t = (LzwEntry*)table_bytes;
    for (WORD i = 0; i < 256; ++i) t[i] = {(BYTE)i, (BYTE)i, 1, 0xFFFF};
    Bits bits{in, count};
    int width = 9;
    DWORD next = 258, limit = 512, done = 0;
    int previous = -1;
    // The first code must be a Clear.
    if (bits.next(width) != k_clear) return 0;
    for (;;) {
        int code = bits.next(width);
        if (code < 0 || code == k_end) break;
        if (code == k_clear) {
            width = 9, next = 258, limit = 512, previous = -1;
            continue;
        }
        if (previous < 0) {
            // The code after a Clear is one character.
            if (done >= size) break;
            out[done++] = (BYTE)code;
            previous = code & 0xFF;
            continue;
        }
        DWORD length;
        BYTE first;
        if ((DWORD)code < next) {
            length = t[code].length;
            first = t[code].first;
        } else if ((DWORD)code == next) {
            length = (DWORD)t[previous].length + 1;
            first = t[previous].first;
        } else {
            break;
        }
        if (length > size - done) break;
        // The string, written from its last character back along the prefixes.
        if ((DWORD)code == next) {
            out[done + length - 1] = first;
            int c = previous;
            for (DWORD k = length - 1; k-- > 0 && c >= 0;) {
                out[done + k] = t[c].last;
                c = t[c].prefix == 0xFFFF ? -1 : t[c].prefix;
            }
        } else {
            int c = code;
            for (DWORD k = length; k-- > 0 && c >= 0;) {
                out[done + k] = t[c].last;
                c = t[c].prefix == 0xFFFF ? -1 : t[c].prefix;
            }
        }
        // The new entry: the previous string and the first character of this one.
        if (next < 4096) {
            t[next] = {first, t[previous].first, (WORD)(t[previous].length + 1), (WORD)previous};
            ++next;
        }
        done += length;
        previous = code;
        // The early change: the width grows one code before the table needs it.
        if (next + 1 >= limit && width < 12) {
            ++width;
            limit <<= 1;
        }
        if (next >= 4096) break;
    }
    return done;
}

void tif_packbits_decode(const BYTE* in, DWORD count, BYTE* out, DWORD row_bytes, DWORD rows) {
    DWORD at = 0;
    for (DWORD r = 0; r < rows; ++r) {
        BYTE* row = out + r * row_bytes;
        DWORD n = 0;
        while (n < row_bytes && at < count) {
            signed char c = (signed char)in[at++];
            if (c >= 0) {
                DWORD k = (DWORD)c + 1;
                if (k > row_bytes - n) k = row_bytes - n;
                if (k > count - at) k = count - at;
                memcpy(row + n, in + at, k);
                n += k;
                at += k;
            } else if (c != -128) {
                if (at >= count) break;
                DWORD k = 1 - (int)c;
                if (k > row_bytes - n) k = row_bytes - n;
                memset(row + n, in[at++], k);
                n += k;
            }
        }
    }
}

bool tif_prepare(TIFSTATE* st) {
    TIFDIR* d = &st->dir;
    auto make = [](HGLOBAL* h, DWORD size) {
        *h = GlobalAlloc(GHND, size ? size : 1);
        return *h != 0;
    };
    if (!make(&d->hrow, d->row_bytes + 12)) return false;
    if (d->compression == TIF_NONE || d->compression == TIF_JPEG) return true;
    d->strip_cap = largest_strip(d);
    if (tif_is_ccitt(d)) {
        // One row decoded at a time, from the strip's raw bytes.
        d->decode_cap = d->row_bytes;
        return make(&d->hstrip, d->strip_cap + 16) && make(&d->hdecode, d->row_bytes + 128) &&
               tif_ccitt_setup(d);
    }
    DWORD whole = (DWORD)d->rows_per_strip * d->row_bytes, bound = decoded_bound(d, d->strip_cap);
    d->decode_cap = whole < bound ? whole : bound;
    d->decode_cap -= d->decode_cap % d->row_bytes;
    if (!make(&d->hstrip, d->strip_cap + 16) || !make(&d->hdecode, d->decode_cap + 128))
        return false;
    if (d->compression == TIF_LZW && !make(&d->hlzw, tif_lzw_table_size())) return false;
    return true;
}

bool tif_read_row(VWHFILE f, TIFSTATE* st, WORD r, BYTE* row) {
    TIFDIR* d = &st->dir;
    DWORD s = r / d->rows_per_strip, b = r % d->rows_per_strip;
    memset(row, 0, d->row_bytes);
    if (d->compression == TIF_NONE) {
        tif_read_at(f, st, tif_value(d->hoffsets, s) + b * d->row_bytes, row, d->row_bytes);
    } else {
        if (!load_strip(f, st, s, b)) return false;
        if (tif_is_ccitt(d)) {
            tif_ccitt_row(st, b);
            memcpy(row, (BYTE*)GlobalLock(d->hdecode), d->row_bytes);
            GlobalUnlock(d->hdecode);
        } else if ((b + 1) * d->row_bytes <= d->decode_cap) {
            memcpy(row, (BYTE*)GlobalLock(d->hdecode) + b * d->row_bytes, d->row_bytes);
            GlobalUnlock(d->hdecode);
        }
    }
    if (d->predictor == 2 && d->compression == TIF_LZW) predict(row, d->width, d->spp);
    return true;
}
