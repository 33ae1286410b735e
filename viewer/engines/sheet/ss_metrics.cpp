// The grid's metrics and geometry: the display font, row and heading sizes, column widths and
// the table of column offsets (32-bit, so that wide sheets do not wrap), the edges of rows and
// columns in the client area, the hit test of a point, and the rows and columns that fit.
#include "ss_private.h"

namespace {

// The widest column in pixels, so that the offsets of 65,535 columns stay within 32 bits.
constexpr DWORD k_max_col_pixels = 0xFFFF;

} // namespace

// The display font in a style, from the font cache; the caller releases it. Null without one.
LPVWFONTENTRY ss_display_font(LPDESSBLOCK b, WORD style, VWFONTREQ* req) {
    memset(req, 0, sizeof *req);
    if (!b->hdr.get_option || !b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_DISPLAYFONT), 0, req)) {
        strcpy(req->face, "Arial");
        req->size = 20;
    }
    req->style = style;
    return b->hdr.get_font ? b->hdr.get_font(&b->hdr, 2, req) : nullptr;
}

// A column's width in characters: its table width, and a field's at least its name's length.
WORD ss_col_chars(LPDESSBLOCK b, DWORD col) {
    const BYTE* e = ss_info_entry(b, col);
    if (!e) return 0;
    WORD chars = kv_get16(e + CHCOL_WIDTH);
    if (b->st.section_type == SOSECT_DATABASE) {
        WORD name = (WORD)strnlen((const char*)e + SOFLD_NAME, SO_NAMEMAX);
        if (name > chars) chars = name;
    }
    ss_info_done(b);
    return chars;
}

// Computes the row and heading sizes from the display font and the column offsets from the
// column widths: (characters x average width x 3) / 2, raised to an even number.
void ss_metrics(LPDESSBLOCK b) {
    DESSSTATE* st = &b->st;
    VWFONTREQ req;
    LPVWFONTENTRY f = ss_display_font(b, 0, &req);
    WORD height = f ? f->line_height : 16;
    st->avg_width = f && f->avg_width ? f->avg_width : 7;
    if (f && b->hdr.release_font) b->hdr.release_font(&b->hdr, f);
    st->row_height = (WORD)(height + 3);
    if (st->row_height & 1) ++st->row_height;
    st->head_height = st->row_height;
    st->head_width = (WORD)(6 * st->avg_width);
    ss_free_offsets(b);
    DWORD cols = st->col_count ? st->col_count : 1;
    HGLOBAL h = GlobalAlloc(GHND, (cols + 1) * sizeof(DWORD));
    LPDWORD off = h ? (LPDWORD)GlobalLock(h) : nullptr;
    if (!off) {
        if (h) GlobalFree(h);
        return;
    }
    DWORD x = 0;
    for (DWORD c = 0; c < cols; ++c) {
        off[c] = x;
        DWORD w = ((DWORD)ss_col_chars(b, c) * st->avg_width * 3) / 2;
        if (w & 1) ++w;
        x += w < k_max_col_pixels ? w : k_max_col_pixels;
    }
    off[cols] = x;
    GlobalUnlock(h);
    st->col_offsets = h;
}

void ss_free_offsets(LPDESSBLOCK b) {
    if (b->st.col_offsets) GlobalFree(b->st.col_offsets);
    b->st.col_offsets = 0;
}

// The distance of a column's left edge from column 0's; columns past the table add nothing.
DWORD ss_col_offset(LPDESSBLOCK b, DWORD col) {
    DESSSTATE* st = &b->st;
    if (!st->col_offsets) return 0;
    DWORD cols = st->col_count ? st->col_count : 1;
    if (col > cols) col = cols;
    LPDWORD off = (LPDWORD)GlobalLock(st->col_offsets);
    DWORD x = off ? off[col] : 0;
    GlobalUnlock(st->col_offsets);
    return x;
}

WORD ss_col_width(LPDESSBLOCK b, DWORD col) {
    return (WORD)(ss_col_offset(b, col + 1) - ss_col_offset(b, col));
}

// A column's left edge in the client area; far columns are held to the reach of 32 bits.
LONG ss_col_left(LPDESSBLOCK b, DWORD col) {
    long long x = (long long)ss_col_offset(b, col) - ss_col_offset(b, b->st.left_col) +
                  b->st.head_width + b->st.client.left;
    return x > 0x3FFFFFFF ? 0x3FFFFFFF : x < -0x3FFFFFFF ? -0x3FFFFFFF : (LONG)x;
}

// A row's top edge in the client area, held likewise.
LONG ss_row_top(LPDESSBLOCK b, DWORD row) {
    const DESSSTATE* st = &b->st;
    long long y =
        ((long long)row - st->top_row) * st->row_height + st->head_height + st->client.top;
    return y > 0x3FFFFFFF ? 0x3FFFFFFF : y < -0x3FFFFFFF ? -0x3FFFFFFF : (LONG)y;
}

// The strips a point lies in (SSHIT_ bits) and the row and column under it: from the top row
// and the left column, the last ones shown when the point lies past the grid.
WORD ss_hit(LPDESSBLOCK b, int x, int y, DWORD* row, DWORD* col) {
    DESSSTATE* st = &b->st;
    WORD hit = 0;
    if (y < st->client.top + st->head_height) hit |= SSHIT_COLHEAD;
    if (x < st->client.left + st->head_width) hit |= SSHIT_ROWHEAD;
    if (hit == (SSHIT_COLHEAD | SSHIT_ROWHEAD)) hit |= SSHIT_CORNER;
    DWORD r = st->top_row;
    if (!(hit & SSHIT_COLHEAD) && st->row_height) {
        DWORD down = (DWORD)(y - st->client.top - st->head_height) / st->row_height;
        r = st->top_row + down;
        if (r > st->last_row || r < st->top_row) r = st->last_row;
    }
    DWORD c = st->left_col;
    if (!(hit & SSHIT_ROWHEAD)) {
        while (c < st->last_col && ss_col_left(b, c + 1) <= x) ++c;
    }
    if (row) *row = r;
    if (col) *col = c;
    return hit;
}

// Rows of the client area below the heading row, for centring.
DWORD ss_visible_rows(LPDESSBLOCK b) {
    const DESSSTATE* st = &b->st;
    LONG h = st->client.bottom - st->client.top - st->head_height;
    return st->row_height && h > 0 ? (DWORD)h / st->row_height : 0;
}

// Rows from the top row (up to the last) that end above the client area's bottom.
DWORD ss_rows_that_fit(LPDESSBLOCK b) {
    const DESSSTATE* st = &b->st;
    DWORD n = 0;
    for (DWORD r = st->top_row;
         r <= st->last_row && ss_row_top(b, r) + st->row_height <= st->client.bottom; ++r)
        ++n;
    return n;
}

// Columns from the left column that end left of the client area's right edge, at least one.
DWORD ss_cols_that_fit(LPDESSBLOCK b) {
    const DESSSTATE* st = &b->st;
    DWORD n = 0;
    for (DWORD c = st->left_col; c <= st->last_col && ss_col_left(b, c + 1) <= st->client.right;
         ++c)
        ++n;
    return n ? n : 1;
}
