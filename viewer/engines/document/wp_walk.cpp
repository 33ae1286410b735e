// The range walker of the export writers and their output block: the text chunks of a range are
// read token by token, every token keeps the formatting state current, and inside the range the
// writer's hooks turn characters and tokens into its format. The output block grows before every
// write that needs room, however long that write is.
#include <cstdarg>
#include <cstring>
#include "wp_writers.h"

namespace {

// What a walk holds: the output block locked, the chunk being read locked, the section's table
// blocks locked. A bail-out from the chunker lets go of all three, the output block freed.
struct WpRangeHold {
    WPWALK* w;
    HGLOBAL chunk = 0;
    BOOL tables = FALSE;
    BOOL done = FALSE;
    ~WpRangeHold() {
        if (chunk) GlobalUnlock(chunk);
        if (tables) wp_unlock_tables(w->b);
        if (!done && w->mem) {
            GlobalUnlock(w->mem);
            GlobalFree(w->mem);
            w->mem = 0;
            w->out = nullptr;
        }
    }
};

// Tokens that are content of the range: the writer's start comes before the first of them.
BOOL wp_is_content(BYTE code) {
    switch (code) {
    case SOTOK_SPECIALCHAR:
    case SOTOK_CHARX:
    case SOTOK_BREAK:
    case SOTOK_TABLEBEGIN:
    case SOTOK_TABLEEND:
    case SOTOK_GRAPHICOBJECT: return TRUE;
    default: return FALSE;
    }
}

// Applies a token to the walk's formatting state.
void wp_walk_apply(WPWALK* w, BYTE code, LPCBYTE t) {
    switch (code) {
    case SOTOK_CHARATTR: w->attrs = wp_apply_attr(w->attrs, t[CHATTR_CODE], t[CHATTR_ON], TRUE); break;
    case SOTOK_CHARHEIGHT: w->height = wp_char_height(t); break;
    case SOTOK_FONTID:
        w->font = kv_get32(t);
        w->has_font = TRUE;
        break;
    case SOTOK_PARAALIGN: w->align = kv_get16(t); break;
    case SOTOK_PARAINDENTS:
        w->left = (LONG)kv_get32(t + CHINDENT_LEFT);
        w->right = (LONG)kv_get32(t + CHINDENT_RIGHT);
        w->first = (LONG)kv_get32(t + CHINDENT_FIRST);
        break;
    case SOTOK_PARASPACING:
        w->rule = kv_get16(t + CHSPACE_RULE);
        w->line = (LONG)kv_get32(t + CHSPACE_VALUE);
        w->before = (LONG)kv_get32(t + CHSPACE_BEFORE);
        w->after = (LONG)kv_get32(t + CHSPACE_AFTER);
        break;
    case SOTOK_TABSTOPS: {
        WORD n = kv_get16(t);
        w->tab_count = 0;
        for (WORD i = 0; i < n && i < WP_TABSTOPS; ++i) {
            SOTABSTOP s = so_get_tabstop(t + 2 + SOTABSTOP_SIZE * i);
            if (s.kind < SOTAB_LEFT || s.kind >= SOTAB_EMPTY) break;
            w->tabs[w->tab_count++] = s;
        }
        break;
    }
    case SOTOK_BREAK:
        if (t[0] == SOBRK_TABLECELL) {
            ++w->cell;
        } else if (t[0] == SOBRK_TABLEROW) {
            ++w->row;
            w->cell = 0;
        }
        break;
    case SOTOK_TABLEBEGIN:
        w->in_table = TRUE;
        w->table = kv_get32(t);
        w->row = w->cell = 0;
        break;
    case SOTOK_TABLEEND: w->in_table = FALSE; break;
    default: break;
    }
}

// The state a chunk starts in: the table, row and cell its entry records.
void wp_walk_chunk_state(WPWALK* w, WORD chunk) {
    LPBYTE e = wp_chunk_entry(w->b, chunk);
    if (!e) return;
    if (e[CHCEOFF_FLAGS2] & CHCE2_INTABLE) {
        w->in_table = TRUE;
        w->table = kv_get32(e + CHCEOFF_TABLE);
        w->row = kv_get16(e + CHCEOFF_ROW);
        w->cell = kv_get16(e + CHCEOFF_CELL);
    }
    wp_unlock_entry(w->b);
}

// The writer's start, once, before the first content of the range.
void wp_walk_start(WPWALK* w) {
    if (w->started) return;
    w->started = TRUE;
    if (w->procs->start) w->procs->start(w);
}

// Walks one chunk from its start to end; FALSE when the walk is over (the end of the file).
BOOL wp_walk_chunk(WPWALK* w, WpRangeHold* hold, WORD chunk) {
    LPDEWPBLOCK b = w->b;
    HGLOBAL h = b->st.ch->get_chunk(b->hdr.section, chunk, b->hdr.filter);
    LPCBYTE text = h ? (LPCBYTE)GlobalLock(h) : nullptr;
    if (!text) return FALSE;
    hold->chunk = h;
    DWORD size = GlobalSize(h);
    WORD len = (WORD)(size < CH_CHUNKSIZE ? size : CH_CHUNKSIZE);
    WORD end = chunk == w->last_chunk && w->last_off < len ? w->last_off : len;
    WORD from = chunk == w->first_chunk ? w->first_off : 0;
    BOOL more = TRUE;
    for (WORD at = 0; at < end && more && !(w->status & WPW_NOMEMORY);) {
        BOOL in = at >= from;
        BYTE ch = text[at];
        if (ch != 0xFF) {
            if (in && ch > 1) {
                wp_walk_start(w);
                w->procs->chars(w, ch);
            }
            ++at;
            continue;
        }
        WORD n = wp_token_length(text, len, at);
        if (!n) break;
        BYTE code = text[at + 1];
        LPCBYTE data = text + at + CHTOK_DATA;
        if (code == SOTOK_BREAK && data[0] == SOBRK_EOF) {
            more = FALSE;
            break;
        }
        if (in && wp_is_content(code)) wp_walk_start(w);
        wp_walk_apply(w, code, data);
        if (in && w->started) {
            if (code == SOTOK_BREAK) {
                if (data[0] == SOBRK_PARA || data[0] == SOBRK_TABLEROW) w->saw_para = TRUE;
            } else if (code == SOTOK_SPECIALCHAR && data[CHCHAR_VALUE] == SOCHAR_LINEBREAK &&
                       !(data[CHCHAR_FLAGS] & SOCF_HIDDEN)) {
                w->saw_line = TRUE;
            } else if (code == SOTOK_GRAPHICOBJECT) {
                w->status |= WPW_OBJECTS;
            }
            w->procs->token(w, code, data);
            if (code == SOTOK_BREAK && data[0] != SOBRK_TABLECELL) w->para_start = TRUE;
        }
        at = (WORD)(at + n);
    }
    GlobalUnlock(h);
    hold->chunk = 0;
    return more;
}

} // namespace

// Opens the output block; without memory the status says so and nothing is written.
BOOL wp_out_open(WPWALK* w, DWORD size, DWORD step) {
    w->mem = GlobalAlloc(GMEM_MOVEABLE, size);
    w->out = w->mem ? (LPBYTE)GlobalLock(w->mem) : nullptr;
    if (!w->out) {
        if (w->mem) GlobalFree(w->mem);
        w->mem = 0;
        w->status = WPW_NOMEMORY;
        return FALSE;
    }
    w->cap = size;
    w->step = step;
    w->len = 0;
    return TRUE;
}

// Appends bytes; the block grows by its step, as often as the bytes and the final zero need. When
// it cannot grow it is freed and the status becomes 2.
void wp_out(WPWALK* w, const void* p, DWORD n) {
    if (!w->out || (w->status & WPW_NOMEMORY)) return;
    if (w->len + n + 1 > w->cap) {
        DWORD cap = w->cap;
        while (w->len + n + 1 > cap) cap += w->step;
        GlobalUnlock(w->mem);
        HGLOBAL m = GlobalReAlloc(w->mem, cap, GMEM_MOVEABLE);
        if (!m) {
            GlobalFree(w->mem);
            w->mem = 0;
            w->out = nullptr;
            w->status = WPW_NOMEMORY;
            return;
        }
        w->mem = m;
        w->out = (LPBYTE)GlobalLock(m);
        w->cap = cap;
    }
    memcpy(w->out + w->len, p, n);
    w->len += n;
}

void wp_outs(WPWALK* w, const char* s) {
    wp_out(w, s, (DWORD)strlen(s));
}

// Appends formatted text (wsprintf's forms: %u a word, %lu and %ld a dword); a piece is at most
// a few control words with their numbers.
void wp_outf(WPWALK* w, const char* fmt, ...) {
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    int n = wvsprintf(buf, fmt, ap);
    va_end(ap);
    if (n > 0) wp_out(w, buf, (DWORD)n);
}

// Prepares a walk: the range, the writer, the state before any token, the clipboard font.
void wp_walk_init(WPWALK* w, LPDEWPBLOCK b, const WPWRITERPROCS* procs, WORD format,
                  const DEWPPOS* from, const DEWPPOS* to) {
    memset(w, 0, sizeof *w);
    w->b = b;
    w->procs = procs;
    w->format = format;
    w->first_chunk = from->chunk;
    w->first_off = from->offset;
    w->last_chunk = to->chunk;
    w->last_off = to->offset;
    w->align = SOALIGN_LEFT;
    w->rule = SORULE_AUTO;
    w->para_start = TRUE;
    lstrcpyn(w->clipfont.face, "Arial", sizeof w->clipfont.face);
    w->clipfont.size = 20;
    VWFONTREQ f;
    if (b->hdr.get_option && b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_CLIPFONT), 0, &f)) {
        f.face[sizeof f.face - 1] = 0;
        w->clipfont = f;
    }
    w->height = w->clipfont.size;
    w->status = WPW_WRITING;
}

// The row format of a row of the walk's table (the tables are locked while the walk runs).
LPBYTE wp_walk_row(WPWALK* w, WORD row, BOOL* last) {
    return wp_row_format(w->b, w->table, row, last);
}

// Walks the range: each chunk from the first to the last, the writer's hooks inside the range,
// its finish, the closing zero. The block goes to the caller unlocked.
WORD wp_range_walk(WPWALK* w, HGLOBAL* handle, DWORD* bytes) {
    *handle = 0;
    *bytes = 0;
    WpRangeHold hold{w};
    if (w->out && w->b->st.ch) {
        wp_lock_tables(w->b);
        hold.tables = TRUE;
        wp_walk_chunk_state(w, w->first_chunk);
        for (WORD c = w->first_chunk; c <= w->last_chunk && c <= w->b->st.last_chunk; ++c)
            if (!wp_walk_chunk(w, &hold, c) || (w->status & WPW_NOMEMORY)) break;
        if (!(w->status & WPW_NOMEMORY)) {
            wp_walk_start(w);
            if (w->procs->finish) w->procs->finish(w);
        }
        wp_unlock_tables(w->b);
        hold.tables = FALSE;
    }
    if (w->out && !(w->status & WPW_NOMEMORY)) {
        wp_out(w, "", 1);
        if (w->out) --w->len;
    }
    hold.done = TRUE;
    if (w->mem && w->out && !(w->status & WPW_NOMEMORY)) {
        GlobalUnlock(w->mem);
        *handle = w->mem;
        *bytes = w->len;
        w->out = nullptr;
    }
    w->mem = 0;
    return w->status;
}

// The current font's name and family word from the section's font table; the clipboard font's
// name (family 0) when text has no font of its own or its id is not in the table.
BOOL wp_walk_font(WPWALK* w, char* name, WORD size, WORD* family) {
    const DESECINFO* s = &w->b->st.sec;
    *family = 0;
    lstrcpyn(name, w->clipfont.face, size);
    if (!w->has_font || !s->fonts || !s->font_count) return FALSE;
    DWORD room = GlobalSize(s->fonts) / sizeof(CHFONTENTRY);
    DWORD n = s->font_count < room ? s->font_count : room;
    LPCBYTE t = (LPCBYTE)GlobalLock(s->fonts);
    BOOL found = FALSE;
    for (DWORD i = 0; t && i < n && !found; ++i) {
        LPCBYTE e = t + i * sizeof(CHFONTENTRY);
        if (kv_get32(e + CHFONTOFF_ID) != w->font) continue;
        char face[sizeof(CHFONTENTRY) - CHFONTOFF_NAME + 1];
        memcpy(face, e + CHFONTOFF_NAME, sizeof face - 1);
        face[sizeof face - 1] = 0;
        lstrcpyn(name, face, size);
        *family = kv_get16(e + CHFONTOFF_FAMILY);
        found = TRUE;
    }
    if (t) GlobalUnlock(s->fonts);
    return found;
}
