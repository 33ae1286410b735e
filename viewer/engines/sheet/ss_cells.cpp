// The sheet engine's reading of its section: the section record, the chunk-table entries, the
// column and field tables, finding a cell in the chunks, the engine's positions of cells and the
// cells of positions, and the position queries and moves of the view window.
#include "ss_private.h"

namespace {

// The number of the first and of the last cell (or record) an entry holds.
void ss_entry_range(LPDESSBLOCK b, const BYTE* e, DWORD* first, DWORD* last) {
    bool db = b->st.section_type == SOSECT_DATABASE;
    *first = kv_get32(e + (db ? CHCE_REC_FIRST : CHCE_CELL_FIRST));
    *last = kv_get32(e + (db ? CHCE_REC_LAST : CHCE_CELL_LAST));
}

// Whether an entry's range holds n: an entry whose last is one before its first holds none.
bool ss_holds(DWORD first, DWORD last, DWORD n) {
    return n - first < last + 1 - first;
}

// The chunk that holds cell (or record) n, found by halving the chunk table, whose entries run
// in cell order; with complete only a chunk that is built counts. Answers the chunk and its
// first number, or false.
bool ss_find_chunk(LPDESSBLOCK b, DWORD n, bool complete, WORD* chunk, DWORD* first_out,
                   DWORD* last_out) {
    DESSSTATE* st = &b->st;
    if (!st->chunk_table) return false;
    const BYTE* t = (const BYTE*)GlobalLock(st->chunk_table);
    if (!t) return false;
    DWORD entries = GlobalSize(st->chunk_table) / sizeof(CHCHUNKENTRY);
    DWORD count = (DWORD)st->last_chunk + 1;
    if (count > entries) count = entries;
    DWORD lo = 0, hi = count;
    while (lo < hi) {
        DWORD mid = (lo + hi) / 2, first, last;
        ss_entry_range(b, t + mid * sizeof(CHCHUNKENTRY), &first, &last);
        if (first <= n)
            lo = mid + 1;
        else
            hi = mid;
    }
    bool found = false;
    for (DWORD i = lo; i-- > 0 && !found;) {
        const BYTE* e = t + i * sizeof(CHCHUNKENTRY);
        DWORD first, last;
        ss_entry_range(b, e, &first, &last);
        if (!ss_holds(first, last, n)) {
            if (last + 1 != first) break;
            continue;
        }
        if (complete && !(e[CHCE_ENTRYFLAGS] & CHCE_COMPLETE)) break;
        *chunk = (WORD)i;
        *first_out = first;
        *last_out = last;
        found = true;
    }
    GlobalUnlock(st->chunk_table);
    return found;
}

// The cell (or record) number of a cell and the index of its first index word in the chunk's
// cells: a database chunk keeps every field of its records.
bool ss_cell_number(LPDESSBLOCK b, DWORD row, DWORD col, DWORD* n) {
    DESSSTATE* st = &b->st;
    if (row > st->last_row || col > st->last_col) return false;
    if (st->section_type == SOSECT_DATABASE) {
        *n = row;
        return true;
    }
    unsigned long long v = (st->state_flags & SSS_COLMAJOR)
                               ? (unsigned long long)col * (st->last_row + 1) + row
                               : (unsigned long long)row * (st->last_col + 1) + col;
    if (v > 0xFFFFFFFFull) return false;
    *n = (DWORD)v;
    return true;
}

// Finds the chunk and local index of a cell, built or (without complete) being built.
bool ss_locate(LPDESSBLOCK b, DWORD row, DWORD col, bool complete, WORD* chunk, DWORD* local,
               DWORD* words) {
    DESSSTATE* st = &b->st;
    DWORD n = 0, first = 0, last = 0;
    if (!ss_cell_number(b, row, col, &n) || !ss_find_chunk(b, n, complete, chunk, &first, &last))
        return false;
    DWORD per = st->section_type == SOSECT_DATABASE ? st->last_col + 1 : 1;
    unsigned long long l = (unsigned long long)(n - first) * per + (per > 1 ? col : 0);
    unsigned long long w = (unsigned long long)(last + 1 - first) * per;
    if (l >= CHCELL_MAXINDEX) return false;
    *local = (DWORD)l;
    *words = w > CHCELL_MAXINDEX ? CHCELL_MAXINDEX : (DWORD)w;
    return true;
}

// The index word of a local index of a locked chunk.
WORD ss_index_word(const BYTE* c, DWORD local) {
    return kv_get16(c + ch_index_at(local));
}

// The length of a spreadsheet record: 10 and its text for a text cell, 28 for a data cell.
WORD ss_record_length(const BYTE* c, WORD at) {
    if (at > CHCELL_INDEXTOP - 2) return 0;
    WORD type = kv_get16(c + at);
    if (type == CHCELL_TEXT && at + CHTC_TEXT <= CHCELL_CHUNKSIZE)
        return (WORD)(CHTC_TEXT + kv_get16(c + at + CHTC_LENGTH));
    return type == CHCELL_DATA ? CHDC_SIZE : 2;
}

} // namespace

BOOL ss_read_section(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    DESECINFO sec;
    if (!st->ch || !st->ch->section_info(b->hdr.filter, b->hdr.section, &sec)) return FALSE;
    if (sec.type != SOSECT_SPREADSHEET && sec.type != SOSECT_DATABASE) return FALSE;
    st->sec = sec;
    st->section_type = sec.type;
    st->chunk_table = sec.chunks;
    st->info = sec.cell_info;
    st->col_count = sec.cell_info_count;
    st->first_chunk = 0;
    st->last_chunk = sec.last;
    if (sec.complete) st->state_flags |= SSS_COMPLETE;
    st->date_base = sec.date_base;
    st->date_flag = sec.date_flag;
    return TRUE;
}

// The grid's size at open: rows from the last chunk-table entry, columns from the table (or,
// column by column, from the last entry until the section is complete).
void ss_refresh_size(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    DWORD count = st->col_count;
    LPBYTE e = ss_entry(b, st->last_chunk);
    st->last_col = count ? count - 1 : 0;
    if (st->section_type == SOSECT_DATABASE) {
        st->last_row = e ? kv_get32(e + CHCE_REC_LAST) : 0;
        if (e && kv_get32(e + CHCE_REC_LAST) == 0xFFFFFFFF) st->last_row = 0;
    } else if (st->sec.layout_options & SOLAYOUT_COLUMNMAJOR) {
        st->state_flags |= SSS_COLMAJOR;
        st->last_row = st->sec.layout_count ? st->sec.layout_count - 1 : 0;
        if (!(st->state_flags & SSS_COMPLETE))
            st->last_col = e ? kv_get16(e + CHCE_CELL_LASTCOL) : 0;
    } else {
        st->last_row = e ? kv_get16(e + CHCE_CELL_LASTROW) : 0;
    }
    if (e) ss_entry_done(b);
}

LPBYTE ss_entry(LPDESSBLOCK b, WORD chunk) {
    DESSSTATE* st = &b->st;
    if (!st->chunk_table || chunk > st->last_chunk) return nullptr;
    if ((DWORD)(chunk + 1) * sizeof(CHCHUNKENTRY) > GlobalSize(st->chunk_table)) return nullptr;
    LPBYTE t = (LPBYTE)GlobalLock(st->chunk_table);
    return t ? t + (DWORD)chunk * sizeof(CHCHUNKENTRY) : nullptr;
}

void ss_entry_done(LPDESSBLOCK b) {
    GlobalUnlock(b->st.chunk_table);
}

// Finds a cell's record. The reference's chunk is the chunker's; nothing stays locked.
BOOL ss_cell_ref(LPDESSBLOCK b, DWORD row, DWORD col, DESSCELLREF* ref) {
    DESSSTATE* st = &b->st;
    memset(ref, 0, sizeof *ref);
    WORD chunk = 0;
    DWORD local = 0, words = 0;
    if (!ss_locate(b, row, col, true, &chunk, &local, &words)) return FALSE;
    HGLOBAL h = st->ch->get_chunk(b->hdr.section, chunk, b->hdr.filter);
    const BYTE* c = h ? (const BYTE*)GlobalLock(h) : nullptr;
    if (!c) return FALSE;
    WORD at = GlobalSize(h) >= CHCELL_CHUNKSIZE ? ss_index_word(c, local) : CHCELL_EMPTY;
    if (!(at & CHCELL_EMPTY) && at < CHCELL_INDEXTOP) {
        ref->found = TRUE;
        ref->chunk = h;
        ref->record = at;
        ref->index = chunk;
        if (st->section_type == SOSECT_DATABASE) {
            const BYTE* f = ss_info_entry(b, col);
            bool var = f && kv_get16(f + SOFLD_STORAGE) == SOSTORE_VARTEXT;
            if (f) ss_info_done(b);
            ref->data = (WORD)(at + (var ? CHVF_TEXT : 0));
        } else {
            ref->data = (WORD)(at + (kv_get16(c + at) == CHCELL_TEXT ? CHTC_TEXT : CHDC_RECORD));
        }
    }
    GlobalUnlock(h);
    return ref->found;
}

// The engine position of a cell (without the base): the offset of its record, or of the next
// filled cell's of its chunk, 4,095 when none follows; with end the spreadsheet record's length
// is added.
BOOL ss_cell_position(LPDESSBLOCK b, DWORD row, DWORD col, BOOL end, DWORD* pos) {
    DESSSTATE* st = &b->st;
    WORD chunk = 0;
    DWORD local = 0, words = 0;
    if (!ss_locate(b, row, col, false, &chunk, &local, &words)) return FALSE;
    HGLOBAL h = st->ch->get_chunk(b->hdr.section, chunk, b->hdr.filter);
    const BYTE* c = h ? (const BYTE*)GlobalLock(h) : nullptr;
    if (!c) return FALSE;
    WORD offset = CHCELL_ENDOFFSET;
    if (GlobalSize(h) >= CHCELL_CHUNKSIZE) {
        for (DWORD i = local; i < words; ++i) {
            WORD w = ss_index_word(c, i);
            if (w & CHCELL_EMPTY) continue;
            offset = w;
            if (end && st->section_type == SOSECT_SPREADSHEET)
                offset = (WORD)(offset + ss_record_length(c, w));
            break;
        }
    }
    GlobalUnlock(h);
    *pos = MAKELONG(offset, chunk);
    return TRUE;
}

// The cell of an engine position (without the base): the cell whose record holds or precedes
// the offset.
BOOL ss_position_cell(LPDESSBLOCK b, DWORD pos, DWORD* row, DWORD* col) {
    DESSSTATE* st = &b->st;
    WORD chunk = HIWORD(pos), offset = LOWORD(pos);
    if (chunk > st->last_chunk || offset > CHCELL_INDEXTOP) return FALSE;
    LPBYTE e = ss_entry(b, chunk);
    if (!e) return FALSE;
    DWORD first, last;
    ss_entry_range(b, e, &first, &last);
    ss_entry_done(b);
    DWORD per = st->section_type == SOSECT_DATABASE ? st->last_col + 1 : 1;
    unsigned long long w = (unsigned long long)(last + 1 - first) * per;
    DWORD words = w > CHCELL_MAXINDEX ? CHCELL_MAXINDEX : (DWORD)w;
    HGLOBAL h = st->ch->get_chunk(b->hdr.section, chunk, b->hdr.filter);
    const BYTE* c = h ? (const BYTE*)GlobalLock(h) : nullptr;
    if (!c) return FALSE;
    LONG at = -1, last_filled = -1;
    if (GlobalSize(h) >= CHCELL_CHUNKSIZE) {
        for (DWORD i = 0; i < words; ++i) {
            WORD x = ss_index_word(c, i);
            if (x & CHCELL_EMPTY) continue;
            last_filled = (LONG)i;
            if (x >= offset) {
                at = (LONG)i;
                break;
            }
        }
        if (at < 0) at = last_filled;
        while (at > 0 && ss_index_word(c, (DWORD)at) > offset &&
               !(ss_index_word(c, (DWORD)at - 1) & CHCELL_EMPTY))
            --at;
    }
    GlobalUnlock(h);
    if (at < 0) return FALSE;
    DWORD n = (DWORD)at;
    if (st->section_type == SOSECT_DATABASE) {
        *row = n / per + first;
        *col = n % per;
    } else if (st->state_flags & SSS_COLMAJOR) {
        *col = (n + first) / (st->last_row + 1);
        *row = (n + first) % (st->last_row + 1);
    } else {
        *row = (n + first) / (st->last_col + 1);
        *col = (n + first) % (st->last_col + 1);
    }
    return TRUE;
}

// The column- or field-table entry of a column, locked until ss_info_done; null past the table.
const BYTE* ss_info_entry(LPDESSBLOCK b, DWORD col) {
    DESSSTATE* st = &b->st;
    DWORD size = st->section_type == SOSECT_DATABASE ? CHFLD_SIZE : CHCOL_SIZE;
    if (!st->info || col >= st->col_count || (col + 1) * size > GlobalSize(st->info))
        return nullptr;
    const BYTE* p = (const BYTE*)GlobalLock(st->info);
    return p ? p + col * size : nullptr;
}

void ss_info_done(LPDESSBLOCK b) {
    GlobalUnlock(b->st.info);
}

// Reads the whole section: read-ahead until it is complete, the view window says reading has
// ended, or a read makes no more progress.
void ss_read_all(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    for (int idle = 0; !(st->state_flags & SSS_COMPLETE) && b->hdr.read_me_ahead &&
                       !b->hdr.read_ended && idle < 2;) {
        WORD before = st->last_chunk;
        b->hdr.read_me_ahead(&b->hdr);
        ss_grew(b);
        idle = st->last_chunk == before && !(st->state_flags & SSS_COMPLETE) ? idle + 1 : 0;
    }
}

// DEM_QUERYPOSITION: {w 16, w 0, d kind, d position, d answer}; answers 0 with the answer
// filled (the base added), 25 for a kind or position without one.
LONG_PTR ss_query_position(LPDESSBLOCK b, LPBYTE rec) {
    DESSSTATE* st = &b->st;
    if (!rec) return 25;
    DWORD kind = kv_get32(rec + 4), given = kv_get32(rec + 8);
    DWORD row = 0, col = 0, pos = 0;
    BOOL end = FALSE;
    if (kind == 3 || kind == 4 || kind == 11 || kind == 12) {
        if (given < st->base_position ||
            !ss_position_cell(b, given - st->base_position, &row, &col))
            return 25;
    }
    switch (kind) {
    case 1: row = col = 0; break;
    case 2:
        ss_read_all(b);
        row = st->last_row, col = st->last_col, end = TRUE;
        break;
    case 3:
        if (col > 0) {
            --col;
        } else {
            if (row == 0) return 25;
            --row, col = st->last_col;
        }
        break;
    case 4: {
        DWORD start = 0;
        if (!ss_cell_position(b, row, col, FALSE, &start)) return 25;
        if (start + st->base_position > given) {
            pos = start;
            kv_put32(rec + 12, pos + st->base_position);
            return 0;
        }
        if (col < st->last_col) {
            ++col;
        } else {
            if (row >= st->last_row) return 25;
            ++row, col = 0;
        }
        break;
    }
    case 5: row = st->anchor_row, col = st->anchor_col; break;
    case 6: row = st->ext_row, col = st->ext_col; break;
    case 7: row = st->top_row, col = st->left_col; break;
    case 9: row = st->ext_row, col = 0; break;
    case 10: row = st->ext_row, col = st->last_col, end = TRUE; break;
    case 11:
        if (row == 0) return 25;
        --row;
        break;
    case 12:
        if (row >= st->last_row) return 25;
        ++row;
        break;
    default: return 25;
    }
    if (!ss_cell_position(b, row, col, end, &pos)) return 25;
    kv_put32(rec + 12, pos + st->base_position);
    return 0;
}

// DEM_GOTOPOSITION: {.., d flags at 4, d position at 8}: the position's cell brought into view,
// in the middle (flag 2), at the bottom (flag 4) or at the top.
LONG_PTR ss_goto_position(LPDESSBLOCK b, const BYTE* rec) {
    DESSSTATE* st = &b->st;
    if (!rec) return 0;
    DWORD flags = kv_get32(rec + 4), given = kv_get32(rec + 8);
    DWORD row = 0, col = 0;
    if (given < st->base_position || !ss_position_cell(b, given - st->base_position, &row, &col))
        return 0;
    DWORD v = ss_visible_rows(b), t = row;
    if (flags & 2)
        t = row > v / 2 ? row - v / 2 : 0;
    else if (flags & 4)
        t = row > v ? row - (v - 1) : 0;
    bool centred = (flags & 6) != 0;
    if (t < st->top_row || (unsigned long long)t >= (unsigned long long)st->top_row + v ||
        (centred && t != st->top_row))
        ss_set_top(b, t, TRUE);
    DWORD fit = ss_cols_that_fit(b);
    if (col < st->left_col || col >= st->left_col + fit) ss_set_left(b, col, TRUE);
    return 0;
}
