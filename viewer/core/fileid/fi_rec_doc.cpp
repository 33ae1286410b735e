// Recognizers of word-processor formats told by layout rather than by a fixed signature:
// WordStar 4 text, the MultiMate family, SmartWare II, WordMarc, Navy DIF, Volkswriter and Total
// Word, DEC DX, Wang IWP, MultiMate Note and Ami Pro.
#include "fi_ident.h"

namespace {

const BYTE k_ruler[] = {0x2E, 0x52, 0x52};
const BYTE k_mm_mark[] = {0xFF, 0x03, 0xB3};

// The three bytes at an offset are FF 03 B3, the mark of a MultiMate text block; -1 when they
// lie past the end.
int fi_mm_block(VWBUFREADER* r, DWORD offset) {
    if (!fi_seek(r, offset)) return -1;
    for (BYTE b : k_mm_mark) {
        int c = VWIOGETC(r);
        if (c < 0) return -1;
        if (c != b) return 0;
    }
    return 1;
}

} // namespace

// WordStar 4: scores lines whose soft spaces carry WordStar's high bit, and ruler lines.
FITYPEID fi_rec_wordstar4(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, 1)) return 0;
    DWORD score = 0, line = 0;
    int prev = 0;
    for (int count = 0; count < 3071; ++count) {
        int c = VWIOGETC(r);
        if (c < 0) return (line >= 5 && score + line > 20) ? 1003 : 0;
        if ((c == 0x20 || c == 0x0F || c == 0x1E) && prev > 160) {
            int d = VWIOGETC(r);
            if (d < 0) return (line >= 5 && score + line > 20) ? 1003 : 0;
            line += (d >= 0x41 && d <= 0x7A) ? 2 : 1;
            prev = d;
            continue;
        }
        if (c == 0x0A && prev == 0x0D) {
            if (line >= 5) {
                score += line;
                if (score > 20) return 1003;
            }
            line = 0;
            prev = c;
            int k = 0;
            for (; k < 3; ++k) {
                int d = VWIOGETC(r);
                if (d < 0) return 0;
                prev = d;
                if (d != k_ruler[k]) break;
            }
            if (k < 3) continue;
            score += 5;
            for (int i = 0; i < 511; ++i) {
                int d = VWIOGETC(r);
                if (d < 0) break;
                prev = d;
                if (d == 0x0D) break;
                if (d == 0x2D && ++score >= 20) return 1003;
            }
            continue;
        }
        prev = c;
    }
    return 0;
}

// MultiMate 3.6, Advantage 2 and 4.0: header bytes rule out one version after another.
FITYPEID fi_rec_multimate(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    bool no1007 = false, no1006 = false;
    int b420 = fi_byte_at(r, 420);
    if (b420 < 0) return 0;
    if (b420) no1006 = true;
    int b440 = fi_byte_at(r, 440);
    int b441 = VWIOGETC(r);
    if (b440 < 0 || b441 < 0 || b440 > 9 || b441 != 0) return 0;
    int b467 = fi_byte_at(r, 467);
    if (b467 >= 'A' && b467 <= 'Z') {
        no1006 = true;
    } else if (b467 == 0) {
        if (b420 == 0) no1007 = true;
    } else {
        return 0;
    }
    for (int i = 0; i < 4; ++i) {
        int c = VWIOGETC(r);
        if (c < 0) return 0;
        if (c) no1007 = no1006 = true;
    }
    int b499 = fi_byte_at(r, 499);
    int b500 = VWIOGETC(r);
    if (b499 != 0 || b500 != 0) return 0;
    int b508 = fi_byte_at(r, 508);
    if (b508 < 0) return 0;
    if (b508 == 0 || b508 == 0xFF) no1007 = no1006 = true;
    int b511 = fi_byte_at(r, 511);
    if (b511 < 0) return 0;
    if (b511) no1007 = no1006 = true;
    if (!(no1007 && no1006)) {
        int d = fi_byte_at(r, 512);
        if (d < 0) return 0;
        if (d < 2) {
            no1007 = no1006 = true;
        } else {
            int mark = fi_mm_block(r, (DWORD)d * 512 + 2);
            if (mark < 0) return 0;
            if (!mark) no1007 = no1006 = true;
        }
    }
    if (!no1007) return 1007;
    if (!no1006) return 1006;
    if (b511 != 4) return 0;
    LONG w = fi_word_le_at(r, 512);
    if (w < 2) return 0;
    return fi_mm_block(r, (DWORD)w * 512 + 2) == 1 ? 1039 : 0;
}

// SmartWare II: the words of the header block sum, with the stored check word, to 0.
FITYPEID fi_rec_smartware(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    LONG e = fi_word_le_at(r, 4);
    LONG s = fi_word_le(r);
    LONG c = fi_word_le(r);
    if (e < 0 || s < 0 || c < 0 || e + 32 > 2048) return 0;
    // A start after the end, or an odd distance, never meets the end: the sum would run off
    // the file, which is no match.
    if (s > e || ((e - s) & 1)) return 0;
    if (!fi_seek(r, (DWORD)s + 32)) return 0;
    WORD sum = 0;
    for (LONG at = s; at < e; at += 2) {
        LONG w = fi_word_le(r);
        if (w < 0) return 0;
        sum = (WORD)(sum + w);
    }
    return (WORD)(sum + c) == 0 ? 1010 : 0;
}

// WordMarc: four records chained from offset 0, each framed by its big-endian length.
FITYPEID fi_rec_wordmarc(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    DWORD p = 0;
    for (int i = 0; i < 4; ++i) {
        if (p > 2048 || !fi_seek(r, p)) return 0;
        LONG len = fi_word_be(r);
        if (len < 0) return 0;
        DWORD tail = p + (DWORD)len - 2;
        if (tail > 2048 || !fi_seek(r, tail) || fi_word_be(r) != len) return 0;
        p += (DWORD)len;
    }
    return 1018;
}

// Navy DIF: ESC [, any number of 0, then 1 $ K.
FITYPEID fi_rec_navydif(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    static const BYTE head[] = {0x1B, 0x5B};
    static const BYTE tail[] = {0x24, 0x4B};
    if (!fi_seek(r, 0) || !fi_expect(r, head, 2)) return 0;
    int c = VWIOGETC(r);
    while (c == 0x30) c = VWIOGETC(r);
    return (c == 0x31 && fi_expect(r, tail, 2)) ? 1019 : 0;
}

// Volkswriter and Total Word: a layout signature padded with 1A to a 128-byte boundary near the
// end of a file made of 128-byte blocks.
FITYPEID fi_rec_volkswriter(FIIDSTATE* st, FITYPEID) {
    static const BYTE sig[14] = {0x1A, 0x1A, 0x4C, 0x41, 0x59, 0x4F, 0x55,
                                 0x54, 0x20, 0x30, 0x30, 0x30, 0x0D, 0x0A};
    VWBUFREADER* r = st->reader;
    DWORD size = 0;
    if (!fi_file_size(r, &size) || size % 128 > 1) return 0;
    DWORD start = 0;
    if (size > 5120) start = (size % 128 == 0) ? size - 5121 : size - 5120;
    if (!fi_seek(r, start)) return 0;
    for (;;) {
        if (VWIOBUFSEEK(r, 127, 1) != 0) return 0;
        int c = VWIOGETC(r);
        if (c < 0) return 0;
        if (c == 0x1A) break;
    }
    DWORD at = VWIOBUFTELL(r);
    if (at < 256 || !fi_seek(r, at - 256)) fi_seek(r, 0);
    for (;;) {
        DWORD k = 0;
        while (k < sizeof sig) {
            int c = VWIOGETC(r);
            if (c < 0) return 0;
            k = (c == sig[k]) ? k + 1 : 0;
        }
        bool padded = true;
        while (VWIOBUFTELL(r) % 128 != 0) {
            int c = VWIOGETC(r);
            if (c < 0) return 0;
            if (c != 0x1A) {
                padded = false;
                break;
            }
        }
        if (!padded) continue;
        int b[3];
        for (int& x : b)
            if ((x = VWIOGETC(r)) < 0) return 0;
        return b[2] <= 2 ? 1020 : 1024;
    }
}

// DEC DX: the markers |N@ and |O within 100 bytes from 120 (1021) or 118 (1077).
FITYPEID fi_rec_decdx(FIIDSTATE* st, FITYPEID id) {
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, id == 1021 ? 120 : 118)) return 0;
    int state = 0;
    for (int i = 0; i < 100; ++i) {
        int c = VWIOGETC(r);
        if (c < 0) return 0;
        switch (state) {
        case 0: state = (c == 0x7C) ? 1 : 0; break;
        case 1: state = (c == 0x4E) ? 2 : 0; break;
        case 2: state = (c == 0x40) ? 3 : 2; break;
        case 3: state = (c == 0x7C) ? 4 : 3; break;
        case 4: state = (c == 0x4F) ? 5 : 3; break;
        default: break;
        }
    }
    return state == 5 ? id : 0;
}

// Wang IWP: a chain of block numbers in the header, each block starting with 86.
FITYPEID fi_rec_wang(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, 0)) return 0;
    for (int i = 0; i < 3; ++i)
        if (VWIOGETC(r) != 0) return 0;
    LONG w1 = fi_word_le_at(r, 256);
    LONG w2 = fi_word_le(r);
    LONG w3 = fi_word_le(r);
    LONG w4 = fi_word_le(r);
    LONG w5 = fi_word_le(r);
    if (w1 <= 0 || w2 != 0 || w3 < 0 || w4 < 0 || w5 != 0) return 0;
    WORD k = (WORD)(w1 - (w3 != 0) - (w4 != 0));
    if (k > 3) k = 3;
    LONG blocks[3];
    for (WORD i = 0; i < k; ++i)
        if ((blocks[i] = fi_word_le(r)) <= 0) return 0;
    for (WORD i = 0; i < k; ++i)
        if (fi_byte_at(r, (DWORD)blocks[i] * 1024) != 0x86) return 0;
    return 1025;
}

// MultiMate Note: an index of 14-byte entries whose entry 99 points at a text block.
FITYPEID fi_rec_mmnote(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    LONG n = fi_word_le_at(r, 0);
    DWORD base = 0;
    if (n == 130) {
        base = 1824;
    } else if (n == 256) {
        base = 3588;
    } else {
        return 0;
    }
    if (!fi_skip(r, 2)) return 0;
    for (LONG i = 0; i < n; ++i) {
        LONG kind = fi_word_le(r);
        if (kind < 0) return 0;
        if (kind != 99) {
            if (!fi_skip(r, 12)) return 0;
            continue;
        }
        if (fi_word_le(r) != 456 || !fi_skip(r, 4)) return 0;
        DWORD v = 0;
        for (int k = 0; k < 3; ++k) {
            int c = VWIOGETC(r);
            if (c < 0) return 0;
            v |= (DWORD)c << (8 * k);
        }
        return fi_byte_at(r, base + v) == 0xB3 ? 1041 : 0;
    }
    return 0;
}

// Ami Pro: the version line of a [ver] header followed by [sty]; version 4 is Ami Pro.
FITYPEID fi_rec_amipro(FIIDSTATE* st, FITYPEID) {
    static const BYTE head[] = {0x5B, 0x76, 0x65, 0x72, 0x5D, 0x0D, 0x0A};
    static const BYTE sty[] = {0x0A, 0x5B, 0x73, 0x74, 0x79, 0x5D, 0x0D, 0x0A};
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, 0) || !fi_expect(r, head, sizeof head)) return 0;
    int digit = 0;
    for (;;) {
        int c = VWIOGETC(r);
        if (c < 0) return 0;
        if (c == 0x0D) break;
        if (c >= 0x30 && c <= 0x39) digit = c;
    }
    if (!fi_expect(r, sty, sizeof sty)) return 0;
    return digit == 0x34 ? 1057 : 1056;
}
