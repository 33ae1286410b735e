// Recognizer of WordPerfect 4.2 and Mac WordPerfect 1.x: scores the function codes in the first
// 3,072 text positions, each closed by its own code byte, and collects evidence of the PC or the
// Macintosh form of the codes.
#include "fi_ident.h"

namespace {

#define WP_LIMIT 3072

enum { WP_GO, WP_FAIL, WP_END };

// The scan: position counter, score, evidence and the pending bits of paired codes. The score is
// a signed int, not a byte: a run cut short subtracts 2, and a byte score of 0 or 1 would wrap to
// 254 or 255 there and pass the "6 or more" test of a real document.
struct WPSCAN {
    VWBUFREADER* r;
    DWORD n;
    int s;
    bool pc, mac;
    bool d2, e2, d1ff, f2;
};

// The next byte is the code byte c.
bool wp_then(WPSCAN* w, int c) {
    return VWIOGETC(w->r) == c;
}

// Skips k bytes, then the next byte must be c; adds n and s when it is.
int wp_fixed(WPSCAN* w, int c, DWORD k, DWORD n, int s) {
    if (!fi_skip(w->r, k) || !wp_then(w, c)) return WP_FAIL;
    w->n += n;
    w->s += s;
    return WP_GO;
}

// The two forms of a code: skips k bytes; the code byte next is the short PC form; otherwise
// the long Macintosh form has more bytes and then the code byte. Adds n and s when either holds.
int wp_forms(WPSCAN* w, int c, DWORD k, DWORD more, DWORD n, int s) {
    if (!fi_skip(w->r, k)) return WP_FAIL;
    int b = VWIOGETC(w->r);
    if (b < 0) return WP_FAIL;
    if (b == c) {
        w->pc = true;
    } else if (fi_skip(w->r, more) && wp_then(w, c)) {
        w->mac = true;
    } else {
        return WP_FAIL;
    }
    w->n += n;
    w->s += s;
    return WP_GO;
}

// Reads up to the next byte c; each byte after the first adds 1 to n. A run that passes the
// position limit subtracts 2 from the score and ends the scan. The length read, closing byte
// included, goes to *len.
int wp_run(WPSCAN* w, int c, DWORD* len) {
    DWORD k = 0;
    for (;;) {
        int b = VWIOGETC(w->r);
        if (b < 0) return WP_FAIL;
        if (++k > 1 && ++w->n > WP_LIMIT) {
            w->s -= 2;
            return WP_END;
        }
        if (b == c) break;
    }
    *len = k;
    return WP_GO;
}

// A framed Macintosh record: evidence of the Macintosh form, worth 10.
bool wp_frame(WPSCAN* w) {
    if (!fi_framed_record(w->r)) return false;
    w->mac = true;
    w->s += 10;
    return true;
}

// The closing half of a paired code: evidence of the PC form, worth 10.
int wp_pair_closed(WPSCAN* w) {
    w->pc = true;
    w->s += 10;
    return WP_GO;
}

// A paired PC code: the first of a pair checks its bytes and sets its pending bit, the second
// closes the pair.
int wp_paired(WPSCAN* w, bool* pending, DWORD k, int mark, DWORD after) {
    if (w->mac) return WP_FAIL;
    if (*pending) {
        *pending = false;
        return wp_pair_closed(w);
    }
    if (!fi_skip(w->r, k) || !wp_then(w, mark) || !fi_skip(w->r, after)) return WP_FAIL;
    *pending = true;
    return WP_GO;
}

// A PC code run closed by its own code byte and at least min bytes long: 2 points, PC evidence.
int wp_pc_run(WPSCAN* w, int c, DWORD min) {
    if (w->mac) return WP_FAIL;
    DWORD len = 0;
    int rc = wp_run(w, c, &len);
    if (rc != WP_GO) return rc;
    if (len < min) return WP_FAIL;
    w->s += 2;
    w->pc = true;
    return WP_GO;
}

// Codes C9 to DF that carry more than a fixed check.
int wp_code_long(WPSCAN* w, int c) {
    int rc = WP_GO;
    switch (c) {
    case 0xC9:
        if (wp_frame(w)) return WP_GO;
        rc = wp_fixed(w, c, 40, 42, 5);
        if (rc == WP_GO) w->pc = true;
        return rc;
    case 0xD1: {
        if (wp_frame(w)) {
            w->d1ff = false;
            return WP_GO;
        }
        if (!fi_skip(w->r, 2) || !wp_then(w, 0xFF) || !wp_then(w, 0xFF)) return WP_FAIL;
        int x = VWIOGETC(w->r);
        int y = VWIOGETC(w->r);
        if (x < 0 || y < 0) return WP_FAIL;
        if (x != 0xFF) {
            w->d1ff = true;
            return WP_GO;
        }
        if (!fi_skip(w->r, 1) || !wp_then(w, 0xD1)) return WP_FAIL;
        w->d1ff = false;
        return WP_GO;
    }
    case 0xD2: return wp_paired(w, &w->d2, 2, 0xFF, 2);
    case 0xD7:
    case 0xDC: {
        rc = wp_pc_run(w, c, 7);
        if (rc != WP_GO) return rc;
        if (c == 0xDC) {
            int b = VWIOGETC(w->r);
            if (b < 0) return WP_END;
            if (b == 0x0B || b == 0x0C || b == 0xAF || b == 0xB0) w->s += 2;
            if (b > 0xBB && VWIOBUFSEEK(w->r, -1, 1) != 0) return WP_FAIL;
        }
        return WP_GO;
    }
    case 0xDF:
        if (wp_frame(w)) return WP_GO;
        return wp_pc_run(w, c, 0);
    default: return WP_FAIL;
    }
}

// Codes E2 to FF that carry more than a fixed check.
int wp_code_high(WPSCAN* w, int c) {
    int rc = WP_GO;
    switch (c) {
    case 0xE2: {
        if (w->e2) {
            w->e2 = false;
            return wp_pair_closed(w);
        }
        w->e2 = true;
        if (wp_frame(w)) return WP_GO;
        if (!fi_skip(w->r, 7)) return WP_FAIL;
        bool found = false;
        for (int i = 0; i < 16 && !found; ++i) {
            int b = VWIOGETC(w->r);
            if (b < 0 || ++w->n > WP_LIMIT) return WP_END;
            found = (b == 0xFF);
        }
        if (!found) return WP_END;
        int x = VWIOGETC(w->r);
        int y = VWIOGETC(w->r);
        if (x < 0 || y < 0 || y < x) return WP_FAIL;
        w->n += 3;
        return WP_GO;
    }
    case 0xE9: {
        if (!fi_skip(w->r, 6)) return WP_FAIL;
        int b = VWIOGETC(w->r);
        if (b < 0) return WP_FAIL;
        w->n += 8;
        if (b == 0xE9) {
            w->s += 2;
            return WP_GO;
        }
        for (;;) {
            int d = VWIOGETC(w->r);
            if (d < 0) return WP_FAIL;
            if (++w->n > WP_LIMIT) return WP_END;
            if (d == 0xE9) return WP_GO;
        }
    }
    case 0xEA: {
        bool found = false;
        for (;;) {
            int d = VWIOGETC(w->r);
            if (d < 0) return WP_FAIL;
            if (++w->n > WP_LIMIT) return WP_END;
            if (d == 0xEA) return WP_GO;
            if (!found && (d == 0x00 || d == 0xFF)) {
                (d == 0x00 ? w->pc : w->mac) = true;
                w->s += 2;
                found = true;
            }
        }
    }
    case 0xED: return wp_pc_run(w, c, 0);
    case 0xF2: return wp_paired(w, &w->f2, 3, 0x00, 0);
    case 0xF4:
    case 0xF7:
    case 0xF8:
    case 0xFB:
        if (w->pc) return WP_FAIL;
        rc = wp_fixed(w, c, 2, 4, 1);
        if (rc == WP_GO) w->mac = true;
        return rc;
    case 0xF5:
    case 0xFA:
    case 0xFE: return wp_frame(w) ? WP_GO : WP_FAIL;
    case 0xF9:
        rc = wp_fixed(w, c, 6, 8, 1);
        if (rc == WP_GO) w->mac = true;
        return rc;
    case 0xFF:
        if (!w->d1ff) return WP_GO;
        if (!fi_skip(w->r, 2) || !wp_then(w, 0xD1)) return WP_FAIL;
        w->d1ff = false;
        return wp_pair_closed(w);
    default: return WP_FAIL;
    }
}

// One function code: its check, what it adds to n and s, and its evidence.
int wp_code(WPSCAN* w, int c) {
    VWBUFREADER* r = w->r;
    switch (c) {
    case 0xBC:
    case 0xBD: {
        if (VWIOGETC(r) < 0) return WP_END;
        if (VWIOGETC(r) == c) w->s += 1;
        return WP_GO;
    }
    case 0xBE:
    case 0xBF: return WP_GO;
    case 0xC0:
    case 0xC5: return wp_forms(w, c, 4, 3, 6, 2);
    case 0xC1:
    case 0xC6:
    case 0xD3:
    case 0xD4:
    case 0xD5:
    case 0xD9:
    case 0xDB:
    case 0xE0: return wp_fixed(w, c, 2, 4, 1);
    case 0xC2:
    case 0xCA: return wp_forms(w, c, 1, 1, 3, 1);
    case 0xC3: {
        int first = VWIOGETC(r);
        if (first < 0 || !fi_skip(r, 2)) return WP_FAIL;
        int rc = wp_forms(w, c, 0, 1, 7, 2);
        if (rc == WP_GO && first < 4) w->s += 2;
        return rc;
    }
    case 0xC4: {
        int t = VWIOGETC(r);
        if (t < 0) return WP_FAIL;
        if (t >= 0x80) return fi_skip(r, 3) ? WP_GO : WP_FAIL;
        return wp_forms(w, c, 2, 1, 7, 2);
    }
    case 0xC7:
    case 0xCB:
    case 0xD0:
    case 0xD6:
    case 0xF0: return wp_fixed(w, c, 4, 6, 1);
    case 0xC8: return wp_fixed(w, c, 6, 8, 1);
    case 0xCC:
    case 0xCE:
    case 0xDE: return wp_forms(w, c, 2, 1, 4, 2);
    case 0xCD:
    case 0xCF:
    case 0xE1:
    case 0xE7:
    case 0xE8: {
        int b = VWIOGETC(r);
        if (b < 0 || !wp_then(w, c)) return WP_FAIL;
        w->n += 3;
        if (b != c) w->s += 1;
        return WP_GO;
    }
    case 0xD8: {
        if (w->mac) return WP_FAIL;
        int rc = wp_fixed(w, c, 2, 4, 1);
        if (rc == WP_GO) w->pc = true;
        return rc;
    }
    case 0xDA: {
        int b1 = VWIOGETC(r);
        int b2 = VWIOGETC(r);
        if (b1 < 0 || b2 < 0 || !wp_then(w, c)) return WP_FAIL;
        w->n += 4;
        if (b2 < 4) w->s += 1;
        return WP_GO;
    }
    case 0xDD: return wp_fixed(w, c, 22, 24, 1);
    case 0xE3: return wp_fixed(w, c, 148, 150, 1);
    case 0xE4: return wp_forms(w, c, 4, 1, 6, 1);
    case 0xE5: return wp_fixed(w, c, 21, 23, 1);
    case 0xE6: return wp_fixed(w, c, 9, 11, 1);
    case 0xEB: return wp_fixed(w, c, 30, 32, 1);
    case 0xEC: return wp_forms(w, c, 2, 1, 4, 1);
    case 0xEE: return wp_fixed(w, c, 42, 44, 1);
    case 0xEF: return wp_fixed(w, c, 16, 18, 1);
    case 0xF1: return wp_fixed(w, c, 104, 106, 1);
    case 0xF3: return wp_forms(w, c, 98, 95, 100, 1);
    case 0xF6:
    case 0xFC:
    case 0xFD: return WP_FAIL;
    default: return c >= 0xE2 ? wp_code_high(w, c) : wp_code_long(w, c);
    }
}

} // namespace

// WordPerfect 4.2 (1023) or Mac WordPerfect 1.x (1035): six points of function codes, with the
// evidence of one form only.
FITYPEID fi_rec_wp42(FIIDSTATE* st, FITYPEID) {
    WPSCAN w{};
    w.r = st->reader;
    if (!fi_seek(w.r, 0)) return 0;
    while (w.n < WP_LIMIT) {
        int c = VWIOGETC(w.r);
        if (c < 0) break;
        if (c < 0xBC) {
            ++w.n;
            continue;
        }
        int rc = wp_code(&w, c);
        if (rc == WP_FAIL) return 0;
        if (rc == WP_END || w.s >= 6) break;
    }
    if (w.s < 6) return 0;
    if (w.mac && !w.pc) return 1035;
    if (!w.mac) return 1023;
    return 0;
}
