// Recognizers of database, worksheet and picture formats told by header structure: dBase,
// Paradox, the three R:Base kinds, generic worksheet records, icons and cursors, MacPaint and
// binary CGM.
#include "fi_ident.h"

// dBase III (1201) or IV (1202): a plausible date, header length, first field type and the
// header's closing 0D.
FITYPEID fi_rec_dbase(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    int version = fi_byte_at(r, 0);
    int month = fi_byte_at(r, 2);
    int day = VWIOGETC(r);
    LONG h = fi_word_le_at(r, 8);
    int type = fi_byte_at(r, 43);
    if (version < 0 || month < 0 || month > 12 || day < 0 || day > 31 || h < 48) return 0;
    if (type != 0x43 && type != 0x44 && type != 0x46 && type != 0x4C && type != 0x4D &&
        type != 0x4E)
        return 0;
    int e1 = fi_byte_at(r, (DWORD)h - 2);
    int e2 = VWIOGETC(r);
    if (e1 < 0 || e2 < 0 || (e1 != 0x0D && e2 != 0x0D)) return 0;
    return (version == 0x03 || version == 0x83) ? 1201 : 1202;
}

// Paradox: field types of the header; version byte 9 is Paradox 4, header size 2,048 is 3.5.
FITYPEID fi_rec_paradox(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    LONG h = fi_word_le_at(r, 2);
    int b32 = fi_byte_at(r, 32);
    int fields = VWIOGETC(r);
    int v = fi_byte_at(r, 57);
    int b62 = fi_byte_at(r, 62);
    int b63 = VWIOGETC(r);
    if (h < 0 || b32 != 0 || fields <= 0 || v < 0 || b62 != 0x1F || b63 != 0x0F) return 0;
    if (!fi_seek(r, v == 9 ? 120 : 88)) return 0;
    for (int i = 0; i < fields; ++i) {
        int t = VWIOGETC(r);
        if (t < 0 || VWIOGETC(r) < 0) return 0;
        if (!((t >= 1 && t <= 6) || (t >= 12 && t <= 16))) return 0;
    }
    if (v == 9) return 1217;
    return h == 2048 ? 1207 : 1206;
}

namespace {

// The little-endian word at an offset taken as signed and made positive; false when unreadable.
bool fi_abs_word_at(VWBUFREADER* r, DWORD offset, DWORD* v) {
    LONG w = fi_word_le_at(r, offset);
    if (w < 0) return false;
    SHORT s = (SHORT)w;
    *v = (DWORD)(s < 0 ? -s : s);
    return true;
}

} // namespace

// R:Base System V: the first pointers of the file lead to a record that points back.
FITYPEID fi_rec_rbase5(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    DWORD q0 = 0, q1 = 0, back = 0, w = 0;
    if (!fi_dword_le_at(r, 0, &q0)) return 0;
    if (q0 == 0 && (!fi_abs_word_at(r, 8, &w) || !fi_dword_le_at(r, 10 + w, &q0))) return 0;
    DWORD a = q0 - 1;
    if (!fi_dword_le_at(r, a, &q1)) return 0;
    if (q1 == 0) {
        if (!fi_abs_word_at(r, a + 8, &w)) return 0;
        a = a + 10 + w;
        if (!fi_dword_le_at(r, a, &q1)) return 0;
    }
    if (!fi_dword_le_at(r, q1 + 3, &back)) return 0;
    return (back - 1 == a && back - 1 > 0) ? 1210 : 0;
}

// R:Base File 1: the eight bytes at 34 stand again at a place the header names.
FITYPEID fi_rec_rbase1(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    LONG magic = fi_word_le_at(r, 0);
    LONG p = fi_word_le_at(r, 14);
    if (magic != 0xFF37 || p < 0 || (DWORD)p + 15 < 1024) return 0;
    DWORD at = (DWORD)p + 15;
    BYTE key[8];
    if (!fi_seek(r, 34)) return 0;
    for (BYTE& b : key) {
        int c = VWIOGETC(r);
        if (c < 0) return 0;
        b = (BYTE)c;
    }
    if (fi_seek(r, at) && fi_expect(r, key, 8)) return 1212;
    if (fi_seek(r, at + 42) && fi_expect(r, key, 8)) return 1212;
    return 0;
}

// R:Base File 3: a file of 512-byte blocks with the marker FF FF FF 7F in its first entries.
FITYPEID fi_rec_rbase3(FIIDSTATE* st, FITYPEID) {
    static const BYTE mark[] = {0xFF, 0xFF, 0xFF, 0x7F};
    VWBUFREADER* r = st->reader;
    DWORD size = 0;
    if (fi_file_size(r, &size) && size % 512 != 0) return 0;
    for (DWORD at = 0; at <= 492; at += 12) {
        if (!fi_seek(r, at)) return 0;
        if (fi_expect(r, mark, 4)) return 1213;
    }
    return 0;
}

// Generic worksheet: five records after the beginning-of-file record, among them the range record
// and two of the usual settings.
FITYPEID fi_rec_worksheet(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    if (!fi_skip(r, 2)) return 0;
    bool range = false;
    int others = 0;
    bool seen[5] = {};
    for (int i = 0; i < 5; ++i) {
        LONG type = fi_word_le(r);
        LONG len = fi_word_le(r);
        if (type < 0 || len < 0 || len > 128) return 0;
        int flag = -1;
        switch (type) {
        case 0x02: flag = 0; break;
        case 0x03: flag = 1; break;
        case 0x2F: flag = 2; break;
        case 0x4B: flag = 3; break;
        case 0x96: flag = 4; break;
        default: break;
        }
        if (type == 0x06) {
            if (len != 8) return 0;
            range = true;
        } else if (flag >= 0 && flag <= 2 && len != 1) {
            return 0;
        } else if (flag >= 0 && !seen[flag]) {
            seen[flag] = true;
            ++others;
        }
        if (!fi_skip(r, (DWORD)len)) return 0;
    }
    return (range && others >= 2) ? 1416 : 0;
}

// Icon (1515) or cursor (1516): a directory whose first image starts with a 40-byte header.
FITYPEID fi_rec_icon(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, 0)) return 0;
    int b0 = VWIOGETC(r), b1 = VWIOGETC(r), kind = VWIOGETC(r), b3 = VWIOGETC(r);
    if (b0 != 0 || b1 != 0 || b3 != 0 || (kind != 1 && kind != 2)) return 0;
    DWORD at = 0, size = 0;
    if (!fi_dword_le_at(r, 18, &at) || !fi_dword_le_at(r, at, &size) || size != 40) return 0;
    return kind == 1 ? 1515 : 1516;
}

// MacPaint: eleven lines from offset 512 decode as PackBits to exactly 72 bytes each, without a
// long stretch of degenerate runs.
FITYPEID fi_rec_macpaint(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, 512)) return 0;
    int degenerate = 0;
    for (int line = 0; line < 11; ++line) {
        int got = 0;
        while (got < 72) {
            int h = VWIOGETC(r);
            if (h < 0) return 0;
            if (h >= 0x80) {
                got += 257 - h;
                if (VWIOGETC(r) < 0) return 0;
                degenerate = 0;
            } else if (h == 0) {
                int b = VWIOGETC(r);
                if (b < 0) return 0;
                got += 1;
                degenerate += (b == 0) ? 2 : 1;
                if (degenerate >= 16) return 0;
            } else if (h <= 72) {
                got += h + 1;
                if (!fi_skip(r, (DWORD)h + 1)) return 0;
                degenerate = 0;
            } else {
                return 0;
            }
        }
        if (got > 72) return 0;
    }
    return 1518;
}

namespace {

// Length of a CGM element's parameters from its header's second byte: the low five bits, or the
// next big-endian word when they are 31; odd lengths are padded to even. -1 when unreadable.
LONG fi_cgm_length(VWBUFREADER* r, int second) {
    LONG len = second & 0x1F;
    if (len == 31) len = fi_word_be(r);
    if (len < 0) return -1;
    return (len + 1) & ~1L;
}

} // namespace

// Binary CGM: BEGIN METAFILE, then METAFILE VERSION 1 within six elements.
FITYPEID fi_rec_cgm(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, 0)) return 0;
    int b0 = VWIOGETC(r), b1 = VWIOGETC(r);
    if (b0 != 0x00 || b1 < 0x20 || b1 > 0x3F) return 0;
    LONG len = fi_cgm_length(r, b1);
    if (len < 0) return 0;
    if (len != 0) {
        int n = VWIOGETC(r);
        if (n < 0 || !fi_skip(r, (DWORD)(len > n ? len : n) - 1)) return 0;
    }
    for (int i = 0; i < 6; ++i) {
        int h0 = VWIOGETC(r), h1 = VWIOGETC(r);
        if (h0 < 0 || h1 < 0) return 0;
        if (h0 == 0x10 && h1 == 0x22) {
            return (VWIOGETC(r) == 0x00 && VWIOGETC(r) == 0x01) ? 1528 : 0;
        }
        LONG skip = fi_cgm_length(r, h1);
        if (skip < 0 || !fi_skip(r, (DWORD)skip)) return 0;
    }
    return 0;
}
