// The Freelance filter's record layer and pages: the record framing, the object reader that
// follows an object into its continuation records, the open's pass over the document tables
// (master pages, symbols, the style list), the search for the next page, the page's reading loop
// and the master pages drawn behind a page.
//   record: code word (bits 0-13 code, bit 14 a 32-bit length, bit 15 continued), length, data
//   page setup (2): 258 bytes, dword, divisor D, x-min, y-min, x-max, y-max (dwords, low words)
//   page (3), 1526: word, master index, name (80 bytes), background index (dword)
//   page (3), 1547: flags (dword), background index, second index taken with flag 0x10
#include <cstring>
#include "flw_private.h"

namespace {

// Reads a name of at most 80 characters from the object data (its zero or its end ends it).
void flw_read_name(FLWSTATE* st, char* out, DWORD most) {
    // Needs room for most + 1 bytes. The reader stops just past the zero, not at the end of a
    // fixed-width field, so a caller that reads on behind such a name must reposition itself.
    DWORD n = 0;
    for (DWORD i = 0; i < most; ++i) {
        int c = flw_getc(st);
        if (c <= 0) break;
        out[n++] = (char)c;
    }
    out[n] = 0;
}

// The 1-based master-page entry of a name, -1 for none.
SHORT flw_master_by_name(const FLWSTATE* st, const char* name) {
    // When two entries carry the same name, the first one wins.
    for (WORD i = 0; i < st->master_count; ++i)
        if (lstrcmp(st->masters[i].name, name) == 0) return (SHORT)(i + 1);
    return -1;
}

// A drawn object of a symbol list: the box that follows its prefix, as x-min, y-max, x-max,
// y-min.
void flw_symbol_box(FLWSTATE* st, SHORT* box) {
    BOOL newer = st->id == FLW_ID_NEW;
    st->coords32 = 0;
    // Each prefix block opens with a length byte that counts itself. In the first block of 1526
    // two more bytes are read, the second giving the coordinate width, so a length of 5 leaves 2
    // bytes to skip. A short length, or the -1 at the object's end, skips nothing.
    for (int b = 0; b < (newer ? 3 : 2); ++b) {
        int s = flw_getc(st);
        if (b == 0 && newer) {
            flw_getc(st);
            st->coords32 = (BYTE)(flw_getc(st) & 1);
            flw_skip(st, s > 3 ? (DWORD)s - 3 : 0);
        } else {
            flw_skip(st, s > 1 ? (DWORD)s - 1 : 0);
        }
    }
    flw_skip(st, newer ? 7 : 8);
    SHORT x, y;
    // The point is read only to get past it, and its width depends on coords32. The box behind it
    // is four words in the order x-min, y-min, x-max, y-max, which the last line rearranges.
    flw_point(st, &x, &y);
    SHORT v[4];
    for (SHORT& e : v) e = (SHORT)flw_get16(st);
    box[0] = v[0], box[1] = v[3], box[2] = v[2], box[3] = v[1];
}

// The symbol list's bookkeeping for one record that starts an object.
struct FlwSymbolScan {
    BOOL inside = FALSE;
    WORD depth = 0;
    BOOL boxed = FALSE; // the open group's symbol has its box
};

// A symbol is either a polyline set outside any group or a whole outermost group. The entry at
// symbol_count is filled while its group is open and counts only once the group closes.
void flw_symbol_record(FLWSTATE* st, FlwSymbolScan* s, WORD code) {
    if (code == FLW_SYMBOLSBEGIN) {
        // Each list start empties the table, so the last list in the file is the one kept.
        st->symbol_count = 0;
        *s = FlwSymbolScan{TRUE, 0, FALSE};
        return;
    }
    if (code == FLW_SYMBOLSEND) {
        s->inside = FALSE;
        return;
    }
    if (!s->inside || st->symbol_count >= FLW_SYMBOLS) return;
    FLWSYMBOL* sym = &st->symbols[st->symbol_count];
    if (code == FLW_GROUPBEGIN) {
        // Only the outermost group gives the symbol its position; nested groups just deepen the
        // count.
        if (s->depth == 0) {
            sym->pos = st->rec_start;
            s->boxed = FALSE;
        }
        // The depth stops at its maximum, since wrapping to 0 would make an inner group look like
        // a new symbol.
        if (s->depth < 0xFFFF) ++s->depth;
    } else if (code == FLW_GROUPEND) {
        // A group end without a begin is ignored; decrementing here would wrap the depth to 65535.
        if (s->depth == 0) return;
        if (--s->depth == 0) ++st->symbol_count;
    } else if (code == FLW_POLY) {
        SHORT b[4];
        flw_symbol_box(st, b);
        if (s->depth == 0) {
            *sym = FLWSYMBOL{st->rec_start, b[0], b[1], b[2], b[3]};
            ++st->symbol_count;
        } else if (!s->boxed) {
            sym->xmin = b[0], sym->ymax = b[1], sym->xmax = b[2], sym->ymin = b[3];
            s->boxed = TRUE;
        } else {
            // Further sets in the group widen the box to the union of them all, nested groups
            // included.
            if (b[0] < sym->xmin) sym->xmin = b[0];
            if (b[3] < sym->ymin) sym->ymin = b[3];
            if (b[2] > sym->xmax) sym->xmax = b[2];
            if (b[1] > sym->ymax) sym->ymax = b[1];
        }
    }
}

// Reads a master-page entry at its position: its nested master index, -1 for none, the reader
// left behind the entry record; FALSE when the position holds no entry.
BOOL flw_master_entry(FLWSTATE* st, WORD index, SHORT* nested) {
    *nested = -1;
    // The index must lie in 1 to master_count; flw_draw_master checks it before the call.
    VWIOBUFSEEK(st->r, (LONG)st->masters[index - 1].pos, IOSEEK_SET);
    WORD code = flw_framing(st);
    if (st->id == FLW_ID_NEW) {
        if (code != FLW_MASTERENTRY) return FALSE;
        flw_get16(st);
        *nested = (SHORT)flw_get16(st);
        flw_skip_record(st);
        return TRUE;
    }
    if (code == FLW_EOF) return FALSE;
    flw_skip_record(st);
    // In 1547 the nested master is named by a later record, so the search runs ahead and then
    // returns here, where the master's own records start. It gives up at the first object or end
    // record, and nested stays -1.
    DWORD after = VWIOBUFTELL(st->r);
    for (;;) {
        code = flw_framing(st);
        if (code == FLW_MASTERNAME) {
            char name[FLW_NAMELEN + 1];
            flw_read_name(st, name, FLW_NAMELEN);
            *nested = flw_master_by_name(st, name);
            break;
        }
        if (code == FLW_END || code == FLW_SHAPE || code == FLW_GROUPBEGIN ||
            (code >= FLW_POLY && code <= 67) || code == FLW_PAGEHEADEREND || code == FLW_EOF)
            break;
        flw_skip_record(st);
    }
    VWIOBUFSEEK(st->r, (LONG)after, IOSEEK_SET);
    return TRUE;
}

// Draws master page index behind the page: on its first pass the master it names first, whole
// and without item breaks, then its own objects from the reader's position. A master already
// being drawn (a chain leading back to it) draws nothing. TRUE when a break stopped it.
BOOL flw_draw_master(FLWSTATE* st, SHORT index, BOOL first) {
    // With first FALSE a new chunk resumes in the middle of the master: the reader already stands
    // at the next record, and neither the entry nor the nested master may be read again.
    if (first) {
        if (index < 1 || index > (SHORT)st->master_count || st->master_busy[index - 1])
            return FALSE;
        SHORT nested;
        if (!flw_master_entry(st, (WORD)index, &nested)) return FALSE;
        if (nested != -1) {
            DWORD after = VWIOBUFTELL(st->r);
            // The busy mark ends circular chains. If master 1 names 2 and 2 names 1, the inner
            // call for 1 finds it busy and returns, then the objects of 2 are drawn and after them
            // those of 1.
            st->master_busy[index - 1] = 1;
            ++st->master_drawing;
            flw_draw_master(st, nested, TRUE);
            --st->master_drawing;
            st->master_busy[index - 1] = 0;
            VWIOBUFSEEK(st->r, (LONG)after, IOSEEK_SET);
        }
    }
    // The range is tested again because a resumed pass skips the check above.
    if (index >= 1 && index <= (SHORT)st->master_count) st->master_busy[index - 1] = 1;
    BOOL stopped = flw_page_records(st, TRUE);
    if (index >= 1 && index <= (SHORT)st->master_count) st->master_busy[index - 1] = 0;
    return stopped;
}

// Skips records until the next page, master-page entry or the end; answers the break.
BOOL flw_end_page(FLWSTATE* st, WORD code) {
    VWSOBLOCK* so = vw_so(st);
    if (code == FLW_PAGE || code == FLW_MASTERENTRY) {
        // Back to the record's code word, so that the scan for the next section meets this record
        // itself and not the one behind it.
        VWIOBUFSEEK(st->r, (LONG)st->rec_start, IOSEEK_SET);
        flw_reset_attrs(st);
        so_call<SO_PUTBREAK>(so, SOBRK_SECTION, 0);
    } else {
        so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
    }
    return TRUE;
}

} // namespace

WORD flw_framing(FLWSTATE* st) {
    VWBUFREADER* r = st->r;
    // Kept before anything is read, so that callers can seek back and read the same record again.
    // As an example of the code word, 0xC03F is code 63 with a 32-bit length and a continuation to
    // follow.
    st->rec_start = VWIOBUFTELL(r);
    int lo = VWIOGETC(r);
    int hi = VWIOGETC(r);
    if (lo < 0 || hi < 0) {
        // An empty record without continuation: skipping it stays in place and reading from it
        // ends at once.
        st->at = FLWAT{VWIOBUFTELL(r), 0, 0, 0};
        return st->code = FLW_EOF;
    }
    WORD word = (WORD)(lo | hi << 8);
    DWORD len = (word & FLW_LONGLEN) ? vw_get32(r) : vw_get16(r);
    DWORD pos = VWIOBUFTELL(r);
    // A length past the file is held to what the file holds.
    if (st->file_size != VWREC_NONE) {
        // A position at or past the end gives no room, as the unsigned subtraction would otherwise
        // wrap to a huge length.
        DWORD room = pos < st->file_size ? st->file_size - pos : 0;
        if (len > room) len = room;
    }
    st->at = FLWAT{pos, len, 0, (WORD)((word & FLW_CONTINUED) ? 1 : 0)};
    return st->code = (WORD)(word & FLW_CODEMASK);
}

void flw_skip_record(FLWSTATE* st) {
    // Stops at this record even when it is continued; flw_skip_object is the one that passes the
    // continuations too.
    VWIOBUFSEEK(st->r, (LONG)(st->at.pos + st->at.len), IOSEEK_SET);
    st->at.consumed = st->at.len;
}

int flw_getc(FLWSTATE* st) {
    // A loop and not a single test, because a continuation record may itself be empty.
    while (st->at.consumed >= st->at.len) {
        if (!st->at.cont) {
            st->obj_end = TRUE;
            return -1;
        }
        // The continuation's framing replaces st->at, but rec_start and code go on describing the
        // object's first record.
        DWORD start = st->rec_start;
        WORD code = st->code;
        flw_framing(st);
        st->rec_start = start;
        st->code = code;
    }
    int c = VWIOGETC(st->r);
    if (c < 0) {
        // The file ended inside the record. Cutting the length and the continuation flag makes
        // every later read of this object answer -1 as well.
        st->at.len = st->at.consumed;
        st->at.cont = 0;
        st->obj_end = TRUE;
        return -1;
    }
    ++st->at.consumed;
    return c;
}

WORD flw_get16(FLWSTATE* st) {
    // Past the object's end each missing byte counts as 0xFF, so a wholly missing word reads as
    // 0xFFFF, which is -1 as a SHORT.
    int lo = flw_getc(st);
    int hi = flw_getc(st);
    return (WORD)((lo & 0xFF) | (hi & 0xFF) << 8);
}

DWORD flw_get32(FLWSTATE* st) {
    // The low word is read in its own statement, since the order in which the two operands of |
    // are evaluated is not fixed.
    DWORD lo = flw_get16(st);
    return lo | (DWORD)flw_get16(st) << 16;
}

void flw_skip(FLWSTATE* st, DWORD n) {
    while (n) {
        // Seeks within a record and lets flw_getc cross into the next. With 6 of 10 bytes read and
        // 7 to skip, it seeks over 4, takes 1 byte from the continuation and seeks over the last
        // 2.
        if (st->at.consumed < st->at.len) {
            DWORD step = st->at.len - st->at.consumed;
            if (step > n) step = n;
            VWIOBUFSEEK(st->r, (LONG)(st->at.pos + st->at.consumed + step), IOSEEK_SET);
            st->at.consumed += step;
            n -= step;
        } else if (flw_getc(st) < 0) {
            return;
        } else {
            --n;
        }
    }
}

void flw_point(FLWSTATE* st, SHORT* x, SHORT* y) {
    if (st->coords32) {
        *x = (SHORT)flw_get32(st);
        *y = (SHORT)flw_get32(st);
    } else {
        *x = (SHORT)flw_get16(st);
        *y = (SHORT)flw_get16(st);
    }
}

void flw_skip_object(FLWSTATE* st) {
    for (;;) {
        flw_skip_record(st);
        if (!st->at.cont) return;
        DWORD start = st->rec_start;
        WORD code = st->code;
        flw_framing(st);
        st->rec_start = start;
        st->code = code;
    }
}

void flw_seek_at(FLWSTATE* st, const FLWAT* at) {
    // Restores the framing with the position, so a place in an earlier record of the object works
    // too. The fields rec_start, code and obj_end are left as they are.
    st->at = *at;
    VWIOBUFSEEK(st->r, (LONG)(at->pos + at->consumed), IOSEEK_SET);
}

void flw_prescan(FLWSTATE* st) {
    VWIOBUFSEEK(st->r, (LONG)st->data_start, IOSEEK_SET);
    FlwSymbolScan sym;
    BOOL page_met = FALSE, prev_cont = FALSE;
    for (;;) {
        WORD code = flw_framing(st);
        // A record that follows a continued one carries on its object and must not be counted as a
        // new symbol or group.
        BOOL starts = !prev_cont;
        prev_cont = st->at.cont;
        if (code == FLW_END || code == FLW_EOF) break;
        switch (code) {
        case FLW_PAGE: page_met = TRUE; break;
        case FLW_MASTERENTRY:
        case 101:
        case 102:
        case 112:
        case 700:
            if (st->master_count < FLW_MASTERS) {
                // In 1526 the entry counts at once. In 1547 only its position is noted, and the
                // name record that follows completes and counts it.
                st->masters[st->master_count].pos = st->rec_start;
                if (st->id == FLW_ID_NEW) ++st->master_count;
            }
            break;
        case FLW_NAME:
            // Once a page has been met, name records belong to pages and no longer to master
            // pages.
            if (!page_met && st->master_count < FLW_MASTERS) {
                flw_read_name(st, st->masters[st->master_count].name, FLW_NAMELEN);
                ++st->master_count;
            }
            break;
        case FLW_STYLELIST:
            // Only the first style list is used; style_start is the position just behind its
            // record.
            if (!st->style_start) {
                st->style_count = flw_get16(st);
                flw_skip_record(st);
                st->style_start = VWIOBUFTELL(st->r);
            }
            break;
        case FLW_SYMBOLSBEGIN:
        case FLW_SYMBOLSEND:
        case FLW_GROUPBEGIN:
        case FLW_GROUPEND:
        case FLW_POLY:
            if (starts || code == FLW_SYMBOLSBEGIN || code == FLW_SYMBOLSEND)
                flw_symbol_record(st, &sym, code);
            break;
        default: break;
        }
        flw_skip_record(st);
    }
}

void flw_scan_section(FLWSTATE* st, DWORD* background) {
    FLWSAVE* sv = &st->save;
    VWSOBLOCK* so = vw_so(st);
    flw_reset_attrs(st);
    // Stays 0 when no page follows, and then *background is left untouched as well.
    sv->master_pending = sv->master_first = 0;
    BOOL page_met = FALSE;
    for (;;) {
        WORD code = flw_framing(st);
        if (code == FLW_END || code == FLW_EOF) break;
        BOOL done = FALSE;
        switch (code) {
        case FLW_PAGESETUP: {
            flw_skip(st, 258 + 4);
            sv->divisor = (LONG)flw_get32(st);
            sv->xmin = (SHORT)flw_get32(st);
            sv->ymin = (SHORT)flw_get32(st);
            sv->xmax = (SHORT)flw_get32(st);
            sv->ymax = (SHORT)flw_get32(st);
            break;
        }
        case FLW_PALETTE:
            if (!sv->palette_pos) sv->palette_pos = st->rec_start;
            // The sum stops growing once it has passed 0xFFFF.
            if (sv->palette_sum <= 0xFFFF) sv->palette_sum += st->at.len;
            break;
        case FLW_COLOURMAP: {
            BOOL newer = st->id == FLW_ID_NEW;
            flw_skip(st, newer ? 22 : 17);
            // Entries are words of which the low byte is kept; map entries beyond the 64 or 128
            // read keep their values.
            for (int i = 0; i < (newer ? 64 : 128); ++i) sv->colour_map[i] = (BYTE)flw_get16(st);
            break;
        }
        case FLW_PAGE:
            sv->master_pending = sv->master_first = 1;
            if (st->id == FLW_ID_NEW) {
                char name[FLW_NAMELEN + 1];
                flw_get16(st);
                sv->master = (SHORT)flw_get16(st);
                // The name may end before its 80 bytes do. After "Intro" the reader has taken 6
                // bytes, so it goes back to the field's start and skips the full width to reach
                // the background index.
                FLWAT field = st->at;
                flw_read_name(st, name, FLW_NAMELEN);
                flw_seek_at(st, &field);
                flw_skip(st, FLW_NAMELEN);
                *background = flw_get32(st);
                if (name[0]) so_call<SO_PUTSECTIONNAME>(so, name);
                done = TRUE;
            } else {
                DWORD flags = flw_get32(st);
                *background = flw_get16(st);
                WORD second = flw_get16(st);
                if (flags & 0x10) *background = second;
                // No master until a master-name record gives one, so the previous page's master
                // does not carry over. The 1547 page header goes on to its end record, hence
                // page_met and not done.
                sv->master = -1;
                page_met = TRUE;
            }
            break;
        case FLW_NAME:
            if (page_met) {
                char name[FLW_NAMELEN + 1];
                flw_read_name(st, name, FLW_NAMELEN);
                if (name[0]) so_call<SO_PUTSECTIONNAME>(so, name);
            }
            break;
        case FLW_MASTERNAME:
            if (st->id == FLW_ID_OLD) {
                char name[FLW_NAMELEN + 1];
                flw_read_name(st, name, FLW_NAMELEN);
                sv->master = flw_master_by_name(st, name);
            }
            break;
        case FLW_PAGEHEADEREND: done = st->id == FLW_ID_OLD && page_met; break;
        default: break;
        }
        // Skipping before leaving the loop puts content_pos at the first record behind the page
        // header.
        flw_skip_record(st);
        if (done) break;
    }
    sv->content_pos = VWIOBUFTELL(st->r);
}

SHORT flw_read(VWHFILE, void* state) {
    FLWSTATE* st = (FLWSTATE*)state;
    FLWSAVE* sv = &st->save;
    // Work that the last chunk left open is finished before any new record is read, as the reader
    // still stands inside it.
    if (st->pending == FLW_PENDING_POLY && flw_poly_object(st, FALSE)) return 0;
    if (st->pending == FLW_PENDING_TEXT && flw_text_object(st, FALSE)) return 0;
    if (flw_chart_continue(st)) return 0;
    if (sv->master_pending) {
        if (sv->master != -1) {
            st->drawing_master = TRUE;
            BOOL first = sv->master_first != 0;
            // Cleared before the drawing, so that the next chunk resumes the master instead of
            // starting it over. If it stops, master_pending stays set and brings the next call
            // back here.
            sv->master_first = 0;
            BOOL stopped = flw_draw_master(st, sv->master, first);
            st->drawing_master = FALSE;
            if (stopped) return 0;
        }
        sv->master_pending = 0;
        // Drawing the master has moved the reader into the master's records; the page's own
        // content starts at content_pos.
        VWIOBUFSEEK(st->r, (LONG)sv->content_pos, IOSEEK_SET);
    }
    flw_page_records(st, FALSE);
    return 0;
}

BOOL flw_page_records(FLWSTATE* st, BOOL master) {
    FLWDRAW* d = &st->save.draw;
    for (;;) {
        WORD code = flw_framing(st);
        switch (code) {
        case FLW_PAGE:
        case FLW_MASTERENTRY:
        case FLW_END:
        case FLW_EOF:
            if (master) {
                // A master ends without a break. The record is left unread, and FALSE lets the
                // caller go on with what lies in front of the master.
                VWIOBUFSEEK(st->r, (LONG)st->rec_start, IOSEEK_SET);
                return FALSE;
            }
            return flw_end_page(st, code);
        case FLW_PAGEHEADEREND:
            if (master) {
                VWIOBUFSEEK(st->r, (LONG)st->rec_start, IOSEEK_SET);
                return FALSE;
            }
            // Nothing behind this record is drawn; the records up to the next page, master entry
            // or end are passed over.
            for (;;) {
                flw_skip_record(st);
                code = flw_framing(st);
                if (code == FLW_PAGE || code == FLW_MASTERENTRY || code == FLW_END ||
                    code == FLW_EOF)
                    return flw_end_page(st, code);
            }
        case FLW_SHAPE:
        case FLW_POLY:
        case FLW_TEXT:
        case FLW_SHAPE2:
            // The continue goes round the skip at the loop's end, so the object and chart routines
            // must leave the reader at the next record's code word.
            if (flw_object(st, code, st->id == FLW_ID_NEW)) return TRUE;
            continue;
        case FLW_CHARTBEGIN:
        case FLW_CHARTDATA:
        case FLW_CHARTEND:
            if (flw_chart_record(st, code)) return TRUE;
            continue;
        case FLW_FRAMEON:
            d->frame_mode = 1;
            d->pen = {0, 5, 5, FLW_PALBLACK};
            flw_item(st, SOVA_PEN, &d->pen, SOVLOGPEN_SIZE);
            d->brush.style = 1;
            flw_item(st, SOVA_BRUSH, &d->brush, SOVLOGBRUSH_SIZE);
            break;
        // Only the mode ends here; the pen and brush set by the frame-on record stay in the
        // drawing state.
        case FLW_FRAMEOFF: d->frame_mode = 0; break;
        case FLW_SKIPNEXT:
            // In a master the record after this one is dropped too: it is framed here and passed
            // over by the skip at the loop's end. On a page just this record is skipped.
            if (master) {
                flw_skip_record(st);
                if (flw_framing(st) == FLW_EOF) {
                    VWIOBUFSEEK(st->r, (LONG)st->rec_start, IOSEEK_SET);
                    return FALSE;
                }
            }
            break;
        default: break;
        }
        flw_skip_record(st);
    }
}
