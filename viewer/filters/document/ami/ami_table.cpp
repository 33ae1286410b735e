// KS89AMI's tables: the table definition of a frame read into the work blocks, the walk over its
// cells (empty ones, row formats and breaks), the table's beginning and end, and the cell
// numbers formatted by the paragraph style's number settings.
#include <cstring>
#include "ami_private.h"

namespace {

AMIROW* row_at(AMISTATE* st, DWORD r) {
    return (AMIROW*)ami_index_at(&st->rows_block, sizeof(AMIROW), r);
}
WORD* col_at(AMISTATE* st, DWORD c) {
    return (WORD*)ami_index_at(&st->cols_block, sizeof(WORD), c);
}
AMICELL* cell_at(AMISTATE* st, DWORD r, DWORD c) {
    return (AMICELL*)ami_index_at(&st->cells_block, sizeof(AMICELL), r * st->cols + c);
}

WORD ami_word(LONG v) {
    return (WORD)(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v);
}

// The frame of a number, null when there is none.
const AMIFRAME* ami_frame(const AMISTATE* st, WORD number) {
    if (number < 1 || number > st->frames.count) return nullptr;
    return (const AMIFRAME*)ami_index_at(&st->frames, sizeof(AMIFRAME), (DWORD)(number - 1));
}

// A cell line of "[data]":
//   row, column, cell flags, row span, column span, shading, border nibbles, text marker
// with marker 1 the cell's text follows on the next line, up to the ">" that closes it. Cells
// and spans outside the table are not taken.
void ami_data_line(AMISTATE* st, BOOL* more) {
    VWBUFREADER* r = st->reader;
    LONG row = ami_number(r, more), col = ami_number(r, more), flags = ami_number(r, more);
    LONG rspan = ami_number(r, more), cspan = ami_number(r, more);
    LONG shade = ami_number(r, more), borders = ami_number(r, more);
    LONG marker = ami_number(r, more);
    DWORD text_at = 0;
    if (*more && marker == 1) {
        text_at = VWIOBUFTELL(r);
        ami_skip_codes(r, (flags & 0x40) ? 2 : 1);
        ami_skip_line(r);
    }
    if (row < 0 || col < 0 || row >= st->rows || col >= st->cols) return;
    if (rspan < 1) rspan = 1;
    if (cspan < 1) cspan = 1;
    if (rspan > st->rows - row) rspan = st->rows - row;
    if (cspan > st->cols - col) cspan = st->cols - col;
    AMICELL* c = cell_at(st, (DWORD)row, (DWORD)col);
    c->text_at = text_at;
    c->flags = (WORD)flags;
    c->shading = (BYTE)(shade < 0 ? 0 : shade > 255 ? 255 : shade);
    if (!((flags & 0x8000) && !(flags & 0x100))) c->borders = (WORD)borders;
    if (!(flags & 0x100)) return;
    for (LONG dr = 0; dr < rspan; ++dr)
        for (LONG dc = 0; dc < cspan; ++dc) {
            AMICELL* m = cell_at(st, (DWORD)(row + dr), (DWORD)(col + dc));
            BYTE merge = 0;
            if (dc > 0) merge |= SOCELLF_MERGELEFT;
            if (dc < cspan - 1) merge |= SOCELLF_MERGERIGHT;
            if (dr > 0) merge |= SOCELLF_MERGEUP;
            if (dr < rspan - 1) merge |= SOCELLF_MERGEDOWN;
            m->merge = merge;
            if (dr || dc) {
                m->borders = c->borders;
                m->text_at = 0;
            }
        }
}

// A border of a cell from its nibble: 0 none, else a single line that many times the frame's
// line width (15 twips when the frame gives none).
SOBORDERREC ami_border(WORD nibble, WORD width) {
    if (!nibble) return {0, 0, SOBORDER_NONE};
    return {(WORD)(nibble * (width ? width : 15)), 0, SOBORDER_SINGLE};
}

// The row's format and its cell records.
void ami_row_format(AMISTATE* st, VWSOBLOCK* so, WORD row) {
    const AMIROW* rw = row_at(st, row);
    so_call<SO_PUTTABLEROWFORMAT>(so, (DWORD)0, rw->height,
                                  (WORD)((rw->flags & 1) ? SORULE_ATLEAST : SORULE_EXACT),
                                  (WORD)(rw->gap / 2), (WORD)SOALIGN_LEFT, st->cols);
    const AMIFRAME* f = ami_frame(st, st->save.table_frame);
    WORD width = f ? f->border : 0;
    for (WORD c = 0; c < st->cols; ++c) {
        const AMICELL* cell = cell_at(st, row, c);
        SOCELL rec{};
        rec.width = *col_at(st, c);
        rec.flags = cell->merge;
        for (int side = 0; side < 4; ++side)
            rec.borders[side] = ami_border((WORD)((cell->borders >> (4 * side)) & 15), width);
        BYTE out[SOCELL_SIZE];
        so_put_cell(out, rec);
        so_call<SO_PUTTABLECELLINFO>(so, (LPCVOID)out);
    }
}

// The paragraph state at the start of a cell's text or of the text after a table.
void ami_fresh_para(AMISTATE* st) {
    st->para = AMI_PARA_START;
    st->cell_text = FALSE;
    st->save.style_done = AMI_NOSTYLE;
    st->slot = st->save.table_return && st->table_style != AMI_NOSTYLE ? st->table_style : st->body;
}

} // namespace

// Reads the table definition of a frame into the work blocks:
//   rows, columns, default height, not used, default width, default gap, row flags
//   [h]    lines {row, height}
//   [w]    lines {column, width, gap}; column 0's gap is every row's
//   [data] cell lines (ami_data_line)
//   [tble] ends it
// FALSE when the frame has no table the blocks can hold.
BOOL ami_table_load(AMISTATE* st, WORD frame) {
    const AMIFRAME* f = ami_frame(st, frame);
    st->loaded_frame = frame;
    st->rows = st->cols = 0;
    if (!f || !f->table_at || !st->max_cells || !st->cells_block.alloc) return FALSE;
    VWBUFREADER* r = st->reader;
    DWORD back = VWIOBUFTELL(r);
    VWIOBUFSEEK(r, (LONG)f->table_at, IOSEEK_SET);
    BOOL more = TRUE;
    LONG rows = ami_number(r, &more), cols = ami_number(r, &more);
    LONG height = ami_number(r, &more);
    ami_number(r, &more);
    LONG width = ami_number(r, &more), gap = ami_number(r, &more), flags = ami_number(r, &more);
    if (rows < 1 || cols < 1 || rows > st->max_rows || cols > st->max_cols ||
        (DWORD)rows * (DWORD)cols > st->max_cells) {
        VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
        return FALSE;
    }
    st->rows = (WORD)rows;
    st->cols = (WORD)cols;
    for (WORD i = 0; i < st->rows; ++i)
        *row_at(st, i) = {ami_word(height), ami_word(gap), ami_word(flags)};
    for (WORD i = 0; i < st->cols; ++i) *col_at(st, i) = ami_word(width + gap);
    memset(st->cells_block.mem, 0, (DWORD)st->rows * st->cols * sizeof(AMICELL));
    char line[AMI_LINE + 1];
    ami_skip_to_bracket(r);
    while (ami_line(r, line)) {
        int n = ami_lookup(line);
        if (n == AMI_TBLE || n == AMI_EDOC) break;
        more = TRUE;
        if (n == AMI_H) {
            while (more) {
                LONG row = ami_number(r, &more), h = ami_number(r, &more);
                if (row >= 0 && row < st->rows) row_at(st, (DWORD)row)->height = ami_word(h);
            }
        } else if (n == AMI_W) {
            while (more) {
                LONG col = ami_number(r, &more), w = ami_number(r, &more), g = ami_number(r, &more);
                if (col < 0 || col >= st->cols) continue;
                *col_at(st, (DWORD)col) = ami_word(w + g);
                if (col == 0)
                    for (WORD i = 0; i < st->rows; ++i) row_at(st, i)->gap = ami_word(g);
            }
        } else if (n == AMI_DATA) {
            while (more) ami_data_line(st, &more);
        }
        ami_skip_to_bracket(r);
    }
    VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
    return TRUE;
}

// A table anchor of a frame: the text after it is where reading returns; a paragraph holding
// text is ended first (the table begun on the next entry when that break stops the read).
int ami_table_begin(AMISTATE* st, VWSOBLOCK* so, WORD frame) {
    const AMIFRAME* f = ami_frame(st, frame);
    if (!f || !(f->flags & AMI_FRAMETABLE) || !f->table_at) return AMI_GOON;
    VWBUFREADER* r = st->reader;
    DWORD at = VWIOBUFTELL(r);
    if (VWIOGETC(r) == 13 && VWIOGETC(r) == 10) at = VWIOBUFTELL(r);
    VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
    st->save.table_return = at;
    st->save.table_frame = frame;
    st->save.row = st->save.col = 0;
    if (st->para == AMI_PARA_TEXT) {
        ami_attrs_off(st, so);
        st->save.pending = AMI_PEND_BEGINTABLE;
        if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_PARA, (DWORD)0)) return AMI_STOP;
        st->save.pending = AMI_PEND_NONE;
    }
    so_call<SO_BEGINTABLE>(so);
    if (!ami_table_load(st, frame)) st->rows = 0;
    return ami_table_walk(st, so);
}

// Positions the reader at the next cell that has text, passing empty cells; at the end of the
// table ends it. AMI_GOON positioned (in the cell or after the table), AMI_STOP when a break
// stops the read.
int ami_table_walk(AMISTATE* st, VWSOBLOCK* so) {
    for (;;) {
        if (st->save.row >= st->rows) return ami_table_end(st, so);
        if (st->save.col >= st->cols) st->save.col = 0;
        const AMICELL* c = cell_at(st, st->save.row, st->save.col);
        if (c->text_at) {
            VWIOBUFSEEK(st->reader, (LONG)c->text_at, IOSEEK_SET);
            ami_fresh_para(st);
            return AMI_GOON;
        }
        if (ami_cell_end(st, so)) return AMI_STOP;
    }
}

// The end of the cell at (row, column): its break, and at the row's last column the row's format
// and row break; the position moves on to the next cell. TRUE when a break stops the read.
int ami_cell_end(AMISTATE* st, VWSOBLOCK* so) {
    WORD row = st->save.row, col = st->save.col;
    if (col + 1 < st->cols) {
        st->save.col = (WORD)(col + 1);
        return so_call<SO_PUTBREAK>(so, (WORD)SOBRK_TABLECELL, (DWORD)0) ? AMI_STOP : AMI_GOON;
    }
    ami_row_format(st, so, row);
    st->save.col = 0;
    st->save.row = (WORD)(row + 1);
    st->save.pending = AMI_PEND_ROWBREAK;
    if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_TABLECELL, (DWORD)0)) return AMI_STOP;
    st->save.pending = st->save.row >= st->rows ? AMI_PEND_ENDTABLE : AMI_PEND_NONE;
    if (so_call<SO_PUTBREAK>(so, (WORD)SOBRK_TABLEROW, (DWORD)0)) return AMI_STOP;
    st->save.pending = AMI_PEND_NONE;
    return AMI_GOON;
}

// The table's end: back to the text after its anchor, the table ended and its paragraph broken.
int ami_table_end(AMISTATE* st, VWSOBLOCK* so) {
    VWIOBUFSEEK(st->reader, (LONG)st->save.table_return, IOSEEK_SET);
    st->save.table_return = 0;
    st->save.pending = AMI_PEND_NONE;
    st->save.flags &= (BYTE)~AMIF_INCELL;
    st->save.row = st->save.col = 0;
    ami_fresh_para(st);
    so_call<SO_ENDTABLE>(so);
    return so_call<SO_PUTBREAK>(so, (WORD)SOBRK_PARA, (DWORD)0) ? AMI_STOP : AMI_GOON;
}

// A number at the start of a cell's text, first its first character: collected up to the LF
// before the cell's ">", then written by the style's number settings. Anything that is no number
// gives the first character as text, and reading goes on after it.
void ami_cell_number(AMISTATE* st, VWSOBLOCK* so, int first) {
    VWBUFREADER* r = st->reader;
    const AMISTYLE* s = ami_style(st, st->slot);
    BYTE cur = s->currency;
    DWORD after = VWIOBUFTELL(r);
    char got[48];
    int n = 0, c = first;
    BOOL comma = FALSE, minus = FALSE, point = FALSE, percent = FALSE, money = FALSE;
    BOOL ok = FALSE;
    for (;; c = VWIOGETC(r)) {
        if (c < 0) return;
        if (c == 10) {
            int d = ami_peek(r);
            if (d == '>') {
                ok = TRUE;
                break;
            }
            continue;
        }
        if (c == 13) continue;
        if (c == '<') {
            ami_skip_codes(r, 1);
            continue;
        }
        BOOL take = FALSE;
        if (c >= '0' && c <= '9')
            take = TRUE;
        else if (c == ',' && !comma)
            take = comma = TRUE;
        else if (c == '-' && !minus)
            take = minus = TRUE;
        else if (c == '.' && !point)
            take = point = TRUE;
        else if (c == '%' && !percent)
            take = percent = TRUE;
        else if (c == cur && !money && !percent)
            take = money = TRUE;
        if (!take || n >= (int)sizeof got - 1) break;
        got[n++] = (char)c;
    }
    if (!ok) {
        VWIOBUFSEEK(r, (LONG)after, IOSEEK_SET);
        so_call<SO_PUTCHAR>(so, (WORD)first);
        return;
    }
    got[n] = 0;
    if (s->num_kind == 1 && point && !comma && !percent && !money) {
        while (n > 0 && got[n - 1] == '0') got[--n] = 0;
        if (n > 0 && got[n - 1] == '.') got[--n] = 0;
    }
    auto put = [&](char ch) { so_call<SO_PUTCHAR>(so, (WORD)(BYTE)ch); };
    BOOL parens = minus && (s->num_flags & 0x40);
    BOOL behind = (s->num_flags & 0x20) != 0;
    if (parens) put('(');
    if (minus && !parens && !behind) put('-');
    if (s->num_kind == 3 && !money && (s->num_flags & 1)) put((char)cur);
    for (int i = 0; i < n; ++i)
        if (got[i] != '-') put(got[i]);
    if (s->num_kind == 3 && !money && !(s->num_flags & 1)) put((char)cur);
    if (s->num_kind == 4 && !percent) put('%');
    if (minus && !parens && behind) put('-');
    if (parens) put(')');
}
