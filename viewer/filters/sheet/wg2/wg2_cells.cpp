// The cells of the 1-2-3 for OS/2 filter: the cell record at a grid position (labels, numbers and
// formulas with their text results, blanks, the packed entries of column runs), the style cache,
// and the display fields of format codes and date/time pictures.
#include "wg2_private.h"

namespace {

SODATACELL* wg2_cell(WG2STATE* st, WORD storage, const WG2FORMAT* f) {
    SODATACELL* c = &st->cell;
    memset(c, 0, sizeof *c);
    c->wSize = SODATACELL_SIZE;
    c->wStorage = storage;
    c->wAlign = SOCALIGN_RIGHT;
    if (f) {
        c->wDisplay = f->display;
        c->dwFlags = f->flags;
        c->wPrecision = f->precision;
        c->wAlign = f->align;
        c->wAttr = f->attr;
    }
    return c;
}

// Style entry (offsets in the 66 bytes): 0 word format code, 6 word picture number, 8 byte label
// alignment, 9 byte number alignment, 53 byte attribute flags (0xFF: none).
const BYTE k_number_align[6] = {SOCALIGN_RIGHT, SOCALIGN_LEFT, SOCALIGN_CENTER,
                                SOCALIGN_RIGHT, SOCALIGN_FILL, SOCALIGN_LEFT};

WORD wg2_attr(BYTE flags) {
    if (flags == 0xFF) return 0;
    return (WORD)((flags & 0x01 ? SOCATTR_ITALIC : 0) | (flags & 0x02 ? SOCATTR_UNDERLINE : 0) |
                  (flags & 0x10 ? SOCATTR_STRIKEOUT : 0) | (flags & 0x20 ? SOCATTR_BOLD : 0));
}

// Reads style n of a group from the style records: entry n mod 30 of the group's (n div 30 + 1)th
// record. False when there is no such entry.
bool wg2_read_style(WG2STATE* st, BYTE group, BYTE index, WORD* code, WORD* picture,
                    BYTE* label, BYTE* number, BYTE* attr) {
    if (st->pos[WG2P_FIRSTSTYLE] == WG2_NONE) return false;
    wg2_seek(st, st->pos[WG2P_FIRSTSTYLE]);
    WORD want = (WORD)(index / WG2_STYLESPER);
    for (;;) {
        WG2REC h = wg2_header(st);
        if (h.type == WG2_END || h.type == WG2R_EOF || h.type == WG2R_STOP) return false;
        if ((h.type == WG2R_STYLE1 || h.type == WG2R_STYLE2) && h.len >= 2) {
            wg2_byte(st);
            if (wg2_byte(st) == group && want-- == 0) {
                DWORD at = WG2_STYLEHEAD + (DWORD)(index % WG2_STYLESPER) * WG2_STYLEENTRY;
                if (at + WG2_STYLEENTRY > h.len) return false;
                BYTE e[WG2_STYLEENTRY];
                wg2_seek(st, h.start + 4 + at);
                if (vw_read_block(st->r, e, sizeof e) != sizeof e) return false;
                *code = kv_get16(e);
                *picture = kv_get16(e + 6);
                *label = e[8];
                *number = e[9];
                *attr = e[53];
                return true;
            }
        }
        wg2_next(st, h);
    }
}

// Record 794 (data offsets): 0 word picture number, 6 word w, then w x 14 + 10 bytes, a byte (80
// general, 81 a list of element bytes ended by 12 or 0). Elements 16-21 are times, 22-23 months,
// 26-27 years, 24-25 and 28-33 days; each group's order is that of its first appearance. The
// search ends at the end of the records or of the file.
void wg2_picture(WG2STATE* st, WORD number, WG2FORMAT* f) {
    f->display = SODISP_GENERAL;
    if (st->pos[WG2P_BOOK1] == WG2_NONE) return;
    wg2_seek(st, st->pos[WG2P_BOOK1]);
    WG2REC h;
    BYTE head[8];
    for (;;) {
        h = wg2_header(st);
        if (h.type == WG2_END || h.type == WG2R_EOF || h.type == WG2R_STOP) return;
        if (h.type == WG2R_PICTURE && h.len >= 8) {
            if (vw_read_block(st->r, head, 8) != 8) return;
            if (kv_get16(head) == number) break;
        }
        wg2_next(st, h);
    }
    DWORD at = 8 + (DWORD)kv_get16(head + 6) * 14 + 10;
    if (at >= h.len) return;
    wg2_seek(st, h.start + 4 + at);
    if (wg2_byte(st) != 81 || st->ended) return;
    enum { TIME, MONTH, YEAR, DAY };
    WORD order[4] = {0, 0, 0, 0}, next = 1;
    for (DWORD i = at + 1; i < h.len; ++i) {
        BYTE e = wg2_byte(st);
        if (st->ended || e == 12 || e == 0) break;
        int g = e >= 16 && e <= 21   ? TIME
                : e == 22 || e == 23 ? MONTH
                : e == 26 || e == 27 ? YEAR
                : (e >= 24 && e <= 33) ? DAY
                                       : -1;
        if (g >= 0 && !order[g]) order[g] = next++;
    }
    bool date = order[MONTH] || order[YEAR] || order[DAY];
    DWORD time = order[TIME] ? 0x000C0000 : 0;
    f->precision = (WORD)(order[YEAR] * 0x200 + order[DAY] * 8 + order[MONTH] * 0x40 +
                          order[TIME] * 0x1000);
    if (!date) {
        f->display = SODISP_TIME;
        f->flags = 0x000C0000;
        return;
    }
    f->display = order[TIME] ? SODISP_DATETIME : SODISP_DATE;
    f->flags = 0x00000100 | (order[YEAR] ? 0x00010000 : 0) | (order[DAY] ? 0x00004000 : 0) |
               (order[MONTH] ? 0x00200000 : 0) | time;
}

// Decimal places of a code: code - base, 0 below it.
WORD wg2_places(WORD code, WORD base) {
    return code > base ? (WORD)(code - base) : 0;
}

// Moves the cache entries from i on one place up or down.
void wg2_cache_insert(WG2STATE* st, WORD i, const WG2STYLE* e) {
    memmove(&st->styles[i + 1], &st->styles[i], (st->style_count - i) * sizeof(WG2STYLE));
    st->styles[i] = *e;
    ++st->style_count;
}

void wg2_cache_remove(WG2STATE* st, WORD i) {
    memmove(&st->styles[i], &st->styles[i + 1], (st->style_count - i - 1) * sizeof(WG2STYLE));
    --st->style_count;
}

} // namespace

void wg2_format(WG2STATE* st, WORD code, WORD picture, WG2FORMAT* f) {
    f->display = SODISP_GENERAL;
    f->flags = 0;
    f->precision = 0;
    const DWORD grouped = SOFMT_PARENS | SOFMT_THOUSANDS;
    if (code >= 1 && code <= 63) {
        f->display = SODISP_FIXED;
        f->precision = (WORD)(code - 1);
    } else if (code >= 64 && code <= 127) {
        f->display = SODISP_SCIENTIFIC;
        f->precision = wg2_places(code, 101);
    } else if (code >= 192 && code <= 255) {
        f->display = SODISP_FIXED;
        f->flags = grouped;
        f->precision = wg2_places(code, 201);
    } else if (code >= 256 && code <= 319) {
        f->display = SODISP_CURRENCY;
        f->flags = grouped;
        f->precision = wg2_places(code, 301);
    } else if (code >= 384 && code <= 447) {
        f->display = SODISP_PERCENT;
        f->precision = wg2_places(code, 401);
    } else if (code >= 601 && code <= 609) {
        const VWLOTUSDATETIME& d = VW_LOTUS_DATETIME[code - 601];
        f->display = d.wDisplay;
        f->flags = d.dwFlags;
        f->precision = d.wOrder;
    } else if (code == 65533) {
        wg2_picture(st, picture, f);
    }
}

// The cache is searched by halving; a miss reads the entry (a style the records lack takes the
// defaults) and takes the place of the entry used longest ago when the cache is full.
const WG2STYLE* wg2_style(WG2STATE* st, BYTE group, BYTE index) {
    WORD key = (WORD)(group << 8 | index), lo = 0, hi = st->style_count;
    while (lo < hi) {
        WORD mid = (WORD)((lo + hi) / 2);
        WORD k = (WORD)(st->styles[mid].group << 8 | st->styles[mid].index);
        if (k == key) {
            st->styles[mid].use = ++st->use_clock;
            return &st->styles[mid];
        }
        if (k < key)
            lo = (WORD)(mid + 1);
        else
            hi = mid;
    }
    WG2STYLE e = {};
    e.group = group;
    e.index = index;
    e.use = ++st->use_clock;
    WORD code = 0, picture = 0;
    BYTE label = 0, number = 0, attr = 0xFF;
    // What the style records give does not depend on whether the cache held the style, nor
    // does the ended flag of the cell being read.
    BOOL ended = st->ended;
    wg2_read_style(st, group, index, &code, &picture, &label, &number, &attr);
    wg2_format(st, code, picture, &e.data);
    st->ended = ended;
    e.data.align = number < sizeof k_number_align ? k_number_align[number] : SOCALIGN_RIGHT;
    e.data.attr = wg2_attr(attr);
    e.text_align = label == 2   ? SOCALIGN_CENTER
                   : label == 3 ? SOCALIGN_RIGHT
                   : label == 4 ? SOCALIGN_FILL
                                : SOCALIGN_LEFT;
    if (st->style_count == WG2_STYLES) {
        WORD old = 0;
        for (WORD i = 1; i < st->style_count; ++i)
            if (st->styles[i].use < st->styles[old].use) old = i;
        wg2_cache_remove(st, old);
        if (old < lo) --lo;
    }
    wg2_cache_insert(st, lo, &e);
    return &st->styles[lo];
}

void wg2_empty_cell(WG2STATE* st, VWSOBLOCK* so) {
    so_call<SO_PUTDATACELL>(so, wg2_cell(st, SOSTORE_EMPTY, nullptr));
}

namespace {

// A text of n bytes from the reading position as a text cell in pieces of 128 bytes.
void wg2_text(WG2STATE* st, VWSOBLOCK* so, const SOTEXTATTR* attr, WORD n) {
    char piece[WG2_PIECE];
    WORD done = 0;
    do {
        WORD len = (WORD)(n - done < WG2_PIECE ? n - done : WG2_PIECE);
        len = (WORD)vw_read_block(st->r, piece, len);
        bool more = len && done + len < n;
        if (done == 0)
            so_call<SO_PUTTEXTCELL>(so, attr, len, piece, (WORD)more);
        else
            so_call<SO_PUTMORETEXT>(so, len, piece, (WORD)more);
        done = (WORD)(done + len);
        if (!more) break;
    } while (done < n);
}

SOTEXTATTR wg2_text_attr(const WG2STYLE* style) {
    return {SOTEXTATTR_SIZE, style->text_align, style->data.attr};
}

// The 10-byte real of a formula whose result is text.
bool wg2_text_marker(const BYTE* v) {
    return (v[9] & 0x7F) == 0x7F && v[8] == 0xFF && v[7] == 0;
}

// Record 773 (data offsets): 0 place, 6 word length n (0: empty), 8 byte style group, 9 byte
// style index, 12 n text bytes.
void wg2_label(WG2STATE* st, VWSOBLOCK* so, const WG2REC& h) {
    BYTE b[6];
    if (h.len < 12 || vw_read_block(st->r, b, 6) != 6) {
        wg2_empty_cell(st, so);
        return;
    }
    WORD n = kv_get16(b);
    if (n > h.len - 12) n = (WORD)(h.len - 12);
    if (n == 0) {
        wg2_empty_cell(st, so);
        return;
    }
    SOTEXTATTR a = wg2_text_attr(wg2_style(st, b[2], b[3]));
    wg2_seek(st, h.start + 4 + 12);
    wg2_text(st, so, &a, n);
}

// Records 776 and 777 (data offsets): 0 place, 8 byte style group, 9 byte style index, 10 the
// 10-byte real. A formula's text result is the record 791 after it at the same place: 0 place,
// 6 word length n, 8 n text bytes; one of length 10 holds none, and one cut by the end of the
// file gives an empty cell (the cells before it show, in this sheet and the sheets before).
void wg2_number(WG2STATE* st, VWSOBLOCK* so, const WG2REC& h, const WG2PLACE& at) {
    BYTE b[14];
    if (h.len < 20 || vw_read_block(st->r, b, 14) != 14) {
        wg2_empty_cell(st, so);
        return;
    }
    const BYTE* v = b + 4;
    if (wg2_text_marker(v)) {
        wg2_seek(st, h.start + 4 + h.len);
        WG2REC t = wg2_header(st);
        if (t.type == WG2R_TEXTRESULT && t.len != 10 && t.len >= 8) {
            WG2PLACE p = wg2_place(st, t);
            WORD n = wg2_word(st);
            if (n > t.len - 8) n = (WORD)(t.len - 8);
            if (p.sheet == at.sheet && p.col == at.col && p.row == at.row && n && !st->ended) {
                SOTEXTATTR a = wg2_text_attr(wg2_style(st, b[2], b[3]));
                wg2_seek(st, t.start + 4 + 8);
                wg2_text(st, so, &a, n);
                return;
            }
        }
        wg2_empty_cell(st, so);
        return;
    }
    const WG2STYLE* style = wg2_style(st, b[2], b[3]);
    SODATACELL* c = wg2_cell(st, SOSTORE_EXTENDED, &style->data);
    memcpy(c->value, v, 10);
    so_call<SO_PUTDATACELL>(so, c);
}

// A packed entry of a run (record 772 from data offset 12): control byte (bits 3-7 rows skipped
// before the cell, bits 0-1 kind: 1 integer, 2 formatted blank, 3 real), style group, style
// index; kinds 1 and 3 then two bytes not used and an int16 code or a 10-byte real.
struct Wg2Entry {
    BYTE kind, group, index;
    BYTE value[10];
    DWORD size;
};

bool wg2_entry(WG2STATE* st, DWORD at, DWORD end, Wg2Entry* e, BYTE* skip) {
    BYTE b[15];
    if (at + 3 > end) return false;
    wg2_seek(st, at);
    if (vw_read_block(st->r, b, 3) != 3) return false;
    e->kind = b[0] & 3;
    *skip = (BYTE)(b[0] >> 3);
    e->group = b[1];
    e->index = b[2];
    e->size = e->kind == 1 ? 7 : e->kind == 3 ? 15 : 3;
    if (at + e->size > end) return false;
    if (e->size > 3 && vw_read_block(st->r, b + 3, e->size - 3) != e->size - 3) return false;
    memset(e->value, 0, sizeof e->value);
    if (e->size > 5) memcpy(e->value, b + 5, e->size - 5);
    return true;
}

// The cell of a run at a row: its entry, or an empty cell where the run skips the row. The walk
// remembers where it stands in the run, so a column of one run is read once.
void wg2_run(WG2STATE* st, VWSOBLOCK* so, const WG2REC& h, const WG2PLACE& p, WORD row) {
    DWORD end = h.start + 4 + h.len;
    if (st->run_pos != h.start || st->run_row > row) {
        st->run_pos = h.start;
        st->run_next = h.start + 4 + 12;
        st->run_row = (WORD)(p.row - 1);
    }
    Wg2Entry e;
    BYTE skip = 0;
    while (wg2_entry(st, st->run_next, end, &e, &skip)) {
        DWORD at = (DWORD)st->run_row + skip;
        if (at > row || at + 1 > p.end_row) break;
        st->run_next += e.size;
        st->run_row = (WORD)(at + 1 > 0xFFFF ? 0xFFFF : at + 1);
        if (at < row) continue;
        const WG2STYLE* style = wg2_style(st, e.group, e.index);
        SODATACELL* c;
        if (e.kind == 1) {
            SHORT code = (SHORT)kv_get16(e.value);
            c = wg2_cell(st, SOSTORE_LONG, &style->data);
            LONG v = code & 1 ? code >> 4 : code >> 1;
            if (code & 1) c->dwFlags |= (DWORD)(32 + 16 * ((code >> 1) & 7));
            kv_put32(c->value, (DWORD)v);
        } else if (e.kind == 3) {
            c = wg2_cell(st, SOSTORE_EXTENDED, &style->data);
            memcpy(c->value, e.value, 10);
        } else if (e.kind == 2) {
            c = wg2_cell(st, SOSTORE_EMPTY, &style->data);
        } else {
            c = wg2_cell(st, SOSTORE_EMPTY, nullptr);
        }
        so_call<SO_PUTDATACELL>(so, c);
        return;
    }
    wg2_empty_cell(st, so);
}

} // namespace

// The cell at a position of the current sheet: the column's cursor moves past the records that
// lie before the position, and a record at it gives the cell; without one the cell is empty.
void wg2_emit_cell(WG2STATE* st, VWSOBLOCK* so, WORD col, WORD row) {
    WG2SAVE* s = &st->s;
    DWORD sheet = (DWORD)s->sheet + 1, column = (DWORD)col + 1, at_row = (DWORD)row + 1;
    if (s->cursor != WG2_NONE && s->cursor == st->hint_pos &&
        st->hint_sheet == s->sheet && st->hint_col == col && at_row < st->hint_row) {
        wg2_empty_cell(st, so);
        return;
    }
    DWORD next = 0xFFFFFFFF;
    while (s->cursor != WG2_NONE) {
        wg2_seek(st, s->cursor);
        WG2REC h = wg2_header(st);
        if (wg2_ends_cells(h.type)) break;
        if (wg2_is_cell(h.type)) {
            WG2PLACE p = wg2_place(st, h);
            if (p.sheet > sheet || (p.sheet == sheet && p.col > column)) break;
            bool before = p.sheet < sheet || p.col < column || p.end_row < at_row;
            if (!before) {
                if (p.row > at_row) {
                    next = p.row;
                    break;
                }
                switch (h.type) {
                case WG2R_RUN: wg2_run(st, so, h, p, row); return;
                case WG2R_LABEL: wg2_label(st, so, h); return;
                case WG2R_NUMBER:
                case WG2R_FORMULA: wg2_number(st, so, h, p); return;
                default: wg2_empty_cell(st, so); return;
                }
            }
        }
        s->cursor = h.start + 4 + h.len;
    }
    st->hint_pos = s->cursor;
    st->hint_row = next;
    st->hint_sheet = s->sheet;
    st->hint_col = col;
    wg2_empty_cell(st, so);
}
