// The row decoders of CCITT bilevel data: the bit reader over coded data (bits past the data's
// end read as 0 and never come from memory past it), Modified Huffman rows, two-dimensional rows
// against a reference row (vertical, horizontal and pass modes, uncompressed mode, the end of the
// facsimile block), the end-of-line search and the run scan of the reference row.
#include "ccitt.h"

namespace {

BYTE byte_at(const CCITTPOS* p, DWORD i) {
    return i < p->size ? p->data[i] : 0;
}

// The next n bits (n at most 24) at the position, most significant first.
DWORD peek(const CCITTPOS* p, int n) {
    DWORD at = p->at;
    DWORD w = (DWORD)byte_at(p, at) << 24 | (DWORD)byte_at(p, at + 1) << 16 |
              (DWORD)byte_at(p, at + 2) << 8 | byte_at(p, at + 3);
    return (w << p->bit) >> (32 - n);
}

void skip(CCITTPOS* p, DWORD n) {
    DWORD total = p->bit + n;
    p->at += total >> 3;
    p->bit = (WORD)(total & 7);
    // Past the data the position rests at its end: enough to say it is spent.
    if (p->at > p->size) p->at = p->size;
}

bool spent(const CCITTPOS* p) {
    return p->at >= p->size;
}

// The position of the first 1 bit in the next 13 bits, counted from 1; 14 when there is none.
int first_one(const CCITTPOS* p) {
    DWORD w = peek(p, 13);
    for (int i = 1; i <= 13; ++i)
        if (w & (1u << (13 - i))) return i;
    return 14;
}

// The code of a colour at the position: its index, or CCITT_NOCODE.
BYTE next_code(const CCITTTABLES* t, CCITTPOS* p, int colour) {
    const BYTE* look = colour ? t->black_lookup : t->white_lookup;
    BYTE i = look[peek(p, CCITT_LOOKUP_BITS)];
    if (i == CCITT_NOCODE || i >= CCITT_CODES) return CCITT_NOCODE;
    skip(p, (colour ? t->black_lengths : t->white_lengths)[i]);
    return i;
}

bool pixel(const BYTE* row, DWORD x) {
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// The state of a two-dimensional row while it is decoded.
struct Row2D {
    BYTE* row;
    const BYTE* reference;
    DWORD width;
    DWORD a0 = 0;
    int colour = 0;
    bool pass = false; // the mode set last is pass: the colour is kept
};

// b1: the first pixel right of a0 on the reference row that changes to the colour opposite a0's.
DWORD find_b1(const Row2D& r) {
    DWORD p = r.a0;
    if (!(p == 0 && r.colour == 0)) p += CCITTSCANRUN((WORD)r.colour, r.reference, p, r.width - p);
    return p + CCITTSCANRUN((WORD)!r.colour, r.reference, p, r.width - p);
}

// A run of the current colour from a0: written (up to the width), a0 moved; false when the run
// would pass the width.
bool put_run(Row2D& r, DWORD run) {
    bool fits = run <= r.width - r.a0;
    DWORD end = fits ? r.a0 + run : r.width;
    if (r.colour) ccitt_set_black(r.row, r.a0, end);
    r.a0 = end;
    if (!r.pass) r.colour ^= 1;
    return fits;
}

// Pixels of uncompressed mode: whites, then one black when asked; false past the width.
bool put_literal(Row2D& r, DWORD whites, bool black) {
    DWORD n = whites + (black ? 1 : 0);
    bool fits = n <= r.width - r.a0;
    DWORD end = fits ? r.a0 + n : r.width;
    if (black && fits) ccitt_set_black(r.row, end - 1, end);
    r.a0 = end;
    return fits;
}

} // namespace

void ccitt_set_black(BYTE* row, DWORD from, DWORD to) {
    if (from >= to) return;
    DWORD first = from >> 3, last = (to - 1) >> 3;
    BYTE head = (BYTE)(0xFF >> (from & 7)), tail = (BYTE)(0xFF << (7 - ((to - 1) & 7)));
    if (first == last) {
        row[first] |= head & tail;
        return;
    }
    row[first] |= head;
    for (DWORD i = first + 1; i < last; ++i) row[i] = 0xFF;
    row[last] |= tail;
}

DWORD CCITTSCANRUN(WORD colour, const BYTE* row, DWORD start, DWORD limit) {
    DWORD n = 0;
    BYTE skipped = colour ? 0x00 : 0xFF;
    while (n < limit) {
        DWORD x = start + n;
        if ((x & 7) == 0) {
            while (n + 8 < limit && row[x >> 3] == skipped) n += 8, x += 8;
        }
        if (pixel(row, x) == (colour != 0)) break;
        ++n;
    }
    return n;
}

int CCITT1DLINE(const CCITTTABLES* t, CCITTPOS* pos, BYTE* row, DWORD width) {
    CCITTPOS start = *pos;
    DWORD done = 0, makeup = 0;
    bool pending = false;
    int colour = 0;
    while (done < width || pending) {
        BYTE i = next_code(t, pos, colour);
        if (i == CCITT_NOCODE) {
            *pos = start;
            return CCITT_ERR_CODE;
        }
        DWORD run = ccitt_run_of(i);
        if (i >= 64) {
            // Make-up codes add up; a total past the width ends the row.
            makeup += run;
            pending = true;
            if (makeup > width - done) {
                *pos = start;
                return CCITT_ERR_WIDTH;
            }
            continue;
        }
        run += makeup;
        makeup = 0;
        pending = false;
        if (run > width - done) {
            *pos = start;
            return CCITT_ERR_WIDTH;
        }
        if (colour) ccitt_set_black(row, done, done + run);
        done += run;
        colour ^= 1;
    }
    return 0;
}

int CCITT2DLINE(const CCITTTABLES* t, CCITTPOS* pos, BYTE* row, const BYTE* reference, DWORD width,
                WORD* end_of_image) {
    CCITTPOS start = *pos;
    Row2D r{row, reference, width};
    int horizontal = 0, eols = 0;
    bool uncompressed = false;
    DWORD makeup = 0;
    while (r.a0 < width || horizontal) {
        // Data that never end a row (zero runs, pass codes) stop at the data's end.
        if (spent(pos)) return CCITT_ERR_CODE;
        if (horizontal) {
            BYTE i = next_code(t, pos, r.colour);
            if (i == CCITT_NOCODE) {
                *pos = start;
                return CCITT_ERR_CODE;
            }
            DWORD run = ccitt_run_of(i);
            if (i >= 64) {
                makeup += run;
                if (makeup > width - r.a0) return CCITT_ERR_WIDTH;
                continue;
            }
            run += makeup;
            makeup = 0;
            --horizontal;
            if (!put_run(r, run)) return CCITT_ERR_WIDTH;
            continue;
        }
        int i = first_one(pos);
        if (uncompressed) {
            bool fits = true;
            if (i <= 6) {
                skip(pos, (DWORD)i);
                fits = put_literal(r, (DWORD)i - 1, i < 6);
            } else if (i <= 11) {
                skip(pos, (DWORD)i);
                fits = put_literal(r, (DWORD)i - 7, false);
                uncompressed = false;
                r.colour = (int)peek(pos, 1);
                skip(pos, 1);
            } else {
                skip(pos, i > 13 ? 13 : (DWORD)i);
            }
            if (!fits) return CCITT_ERR_WIDTH;
            continue;
        }
        LONG delta = 0;
        bool vertical = true;
        switch (i) {
        case 1: skip(pos, 1); break;
        case 2:
            delta = peek(pos, 3) & 1 ? 1 : -1;
            skip(pos, 3);
            break;
        case 5:
            delta = peek(pos, 6) & 1 ? 2 : -2;
            skip(pos, 6);
            break;
        case 6:
            delta = peek(pos, 7) & 1 ? 3 : -3;
            skip(pos, 7);
            break;
        default: vertical = false; break;
        }
        if (vertical) {
            r.pass = false;
            LONG run = (LONG)find_b1(r) - (LONG)r.a0 + delta;
            if (!put_run(r, run < 0 ? 0 : (DWORD)run)) return CCITT_ERR_WIDTH;
            continue;
        }
        if (i == 3) {
            skip(pos, 3);
            r.pass = false;
            horizontal = 2;
            continue;
        }
        if (i == 4) {
            skip(pos, 4);
            r.pass = true;
            DWORD b1 = find_b1(r);
            DWORD b2 = b1 + CCITTSCANRUN((WORD)r.colour, reference, b1, width - b1);
            if (!put_run(r, b2 - r.a0)) return CCITT_ERR_WIDTH;
            continue;
        }
        if (i == 7 || i == 8) {
            skip(pos, (DWORD)i + 3);
            uncompressed = true;
            continue;
        }
        if (i == 12) {
            skip(pos, 12);
            // The first end-of-line code of a row is passed over; a second ends the facsimile
            // block.
            if (++eols >= 2) {
                *end_of_image = 1;
                return 0;
            }
            continue;
        }
        // Other runs of zeros have no mode of their own: passed over, the mode set last kept.
        skip(pos, i > 13 ? 13 : (DWORD)i);
        if (!put_run(r, 0)) return CCITT_ERR_WIDTH;
    }
    return r.a0 > width ? CCITT_ERR_WIDTH : 0;
}

int CCITTFINDEOL(CCITTPOS* pos, DWORD bytes_left) {
    if (!bytes_left || pos->at >= pos->size) return 0;
    DWORD have = pos->size - pos->at;
    if (bytes_left < have) have = bytes_left;
    if (have > 0x1FFFFFFF) have = 0x1FFFFFFF;
    DWORD bits = have * 8 - pos->bit;
    if (bits < 12) return 0;
    const BYTE* d = pos->data + pos->at;
    DWORD reg = 0, k = 0;
    for (DWORD b = 0; b < bits; ++b) {
        DWORD x = b + pos->bit;
        reg = ((reg << 1) | ((d[x >> 3] >> (7 - (x & 7))) & 1)) & 0xFFF;
        if (b >= 11 && reg == 1) {
            k = b - 11;
            skip(pos, k + 12);
            return k ? 2 : 1;
        }
    }
    return 0;
}
