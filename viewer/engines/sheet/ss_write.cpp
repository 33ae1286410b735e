// The export writers' common ground and three of their formats: the growing output block, the
// rectangle of cells walked through the selection's numbering, plain text with tabs, RTF (a
// table, or paragraphs with tab stops) and tag markup; and the messages that ask for them
// (DEM_RENDERCLIP, DEM_RENDERRANGE, DEM_SAVERTF).
#include <cstdarg>
#include <cstdlib>
#include <utility>
#include "ss_write.h"

namespace {

// Bytes written to the file at a time.
constexpr DWORD k_piece = 10240;

// The escaped RTF of a text: "\", "{" and "}" behind a "\", bytes 128-255 as \'hh, zeros left
// out.
void ss_rtf_text(SsBuf& o, LPCSTR t, WORD n) {
    o.reserve((DWORD)n * 4 + 64);
    for (WORD i = 0; i < n; ++i) {
        BYTE c = (BYTE)t[i];
        if (!c) continue;
        if (c == '\\' || c == '{' || c == '}') {
            o.put('\\');
            o.put((char)c);
        } else if (c >= 128) {
            o.printf("\\'%02x", c);
        } else {
            o.put((char)c);
        }
    }
}

// The tab stops of a row (the name row when names is set, all centred): a running position
// that advances 180 twips before each column, a stop by the cell's alignment, then the width.
void ss_rtf_tabs(SsWriter& w, DWORD row, bool names) {
    LONG pos = 0;
    for (DWORD c = w.c0; c <= w.c1; ++c) {
        pos += 180;
        LONG width = w.widths[c - w.c0];
        DESSCELLTEXT t;
        bool missing = !names && !ss_writer_cell(w, row, c, &t);
        WORD align = names ? SOCALIGN_CENTER : t.align;
        if (missing) {
            if (w.clip_mode == 2) w.out.printf("\\tx%ld ", (long)pos);
        } else if (align == SOCALIGN_RIGHT) {
            w.out.printf("\\tqr\\tx%ld ", (long)(pos + width));
        } else if (align == SOCALIGN_CENTER) {
            w.out.printf("\\tqc\\tx%ld ", (long)(pos + width / 2));
        } else {
            w.out.printf("\\tx%ld ", (long)pos);
        }
        if (!names && !missing) ss_text_done(&t);
        pos += width;
    }
}

// One cell of RTF: in table mode its plain, font, attribute and alignment words before the
// text; in the tab modes its words, a tab and the text (a missing cell only the tab, with mode
// 2).
void ss_rtf_cell(SsWriter& w, const DESSCELLTEXT* t, bool missing) {
    SsBuf& o = w.out;
    bool table = w.clip_mode == 0;
    if (missing) {
        if (!table && w.clip_mode == 2) o.puts("\\tab ");
        return;
    }
    if (!t->len) return;
    o.printf("\\plain\\f0\\fs%u ", (unsigned)w.font_size);
    if (t->attr & SOCATTR_BOLD) o.puts("\\b ");
    if (t->attr & SOCATTR_ITALIC) o.puts("\\i ");
    if (t->attr & SOCATTR_UNDERLINE) o.puts("\\ul ");
    if (table)
        o.puts(t->align == SOCALIGN_RIGHT    ? "\\qr "
               : t->align == SOCALIGN_CENTER ? "\\qc "
                                             : "\\ql ");
    else
        o.puts("\\tab ");
    ss_rtf_text(o, t->text, t->len);
}

// A row of RTF (the name row when names is set).
void ss_rtf_row(SsWriter& w, DWORD row, bool names, SsBuf& last_tabs) {
    SsBuf& o = w.out;
    bool table = w.clip_mode == 0;
    if (!table) {
        DWORD from = o.used;
        o.puts("\\pard ");
        ss_rtf_tabs(w, row, names);
        o.puts("{}");
        DWORD n = o.used - from;
        if (!names && last_tabs.used == n && o.p && !memcmp(last_tabs.p, o.p + from, n)) {
            o.used = from;
        } else if (o.p) {
            last_tabs.used = 0;
            last_tabs.write(o.p + from, n);
        }
    }
    for (DWORD c = w.c0; c <= w.c1 && !o.failed; ++c) {
        DESSCELLTEXT t;
        bool missing = false;
        if (names) {
            memset(&t, 0, sizeof t);
            t.text = t.buf;
            t.len = ss_column_name(w.b, c, t.buf, sizeof t.buf);
        } else {
            missing = !ss_writer_cell(w, row, c, &t);
        }
        ss_rtf_cell(w, &t, missing);
        if (!names && !missing) ss_text_done(&t);
        if (table) o.puts("\\cell \\pard \\intbl \r\n");
        o.keep_free();
    }
    o.puts(table ? "\\row \\pard \\intbl \r\n" : "\\par \r\n");
}

// RTF of the rectangle.
void ss_write_rtf(SsWriter& w) {
    SsBuf& o = w.out;
    o.printf("{\\rtf1\\ansi \\deff0 \r\n{\\fonttbl\\f0\\fnil %s;}\r\n", w.face);
    if (w.clip_mode == 0) {
        o.puts("\\trowd \\trgaph108 \\trleft-108 \r\n");
        LONG x = 0;
        for (DWORD c = w.c0; c <= w.c1; ++c) {
            x += w.widths[c - w.c0];
            o.printf("\\cellx%ld ", (long)x);
            o.keep_free();
        }
        o.puts("\r\n\\pard \\intbl \r\n");
    } else {
        o.puts("\\par \r\n");
    }
    o.keep_free();
    SsBuf last_tabs;
    last_tabs.init(1024);
    if (w.names) ss_rtf_row(w, 0, true, last_tabs);
    for (DWORD r = w.r0; r <= w.r1 && !o.failed; ++r) ss_rtf_row(w, r, false, last_tabs);
    last_tabs.free();
    o.puts("\\pard\\plain}");
}

// Plain text: a tab before every field, a line end after every row.
void ss_write_text(SsWriter& w) {
    SsBuf& o = w.out;
    if (w.names) {
        for (DWORD c = w.c0; c <= w.c1; ++c) {
            char name[SS_TEXTMAX];
            WORD n = ss_column_name(w.b, c, name, sizeof name);
            o.put('\t');
            o.write(name, n);
        }
        o.puts("\r\n");
    }
    for (DWORD r = w.r0; r <= w.r1 && !o.failed; ++r) {
        for (DWORD c = w.c0; c <= w.c1; ++c) {
            DESSCELLTEXT t;
            o.put('\t');
            if (ss_writer_cell(w, r, c, &t)) {
                o.reserve(t.len);
                for (WORD i = 0; i < t.len; ++i)
                    if (t.text[i]) o.put(t.text[i]);
                ss_text_done(&t);
            }
            o.keep_free();
        }
        o.puts("\r\n");
    }
}

// Tag markup of WordStar for Windows and Legacy: the font, then per cell the attribute changes
// against the cell written before, a tab and the text with "<" doubled.
void ss_write_tags(SsWriter& w) {
    SsBuf& o = w.out;
    o.printf("<AL0><FN%s><PT%u>", w.face, (unsigned)w.font_size * 5);
    if (w.names) {
        for (DWORD c = w.c0; c <= w.c1; ++c) {
            char name[SS_TEXTMAX];
            WORD n = ss_column_name(w.b, c, name, sizeof name);
            o.put('\t');
            o.write(name, n);
        }
        o.puts("\r\n\r\n");
    }
    WORD attr = 0;
    for (DWORD r = w.r0; r <= w.r1 && !o.failed; ++r) {
        for (DWORD c = w.c0; c <= w.c1; ++c) {
            DESSCELLTEXT t;
            if (!ss_writer_cell(w, r, c, &t)) {
                o.put('\t');
                continue;
            }
            if (t.len) {
                WORD change = attr ^ t.attr;
                if (change & SOCATTR_BOLD) o.puts(t.attr & SOCATTR_BOLD ? "<FW700>" : "<FW-1>");
                if (change & SOCATTR_ITALIC) o.puts(t.attr & SOCATTR_ITALIC ? "<IT2>" : "<IT0>");
                if (change & SOCATTR_UNDERLINE)
                    o.puts(t.attr & SOCATTR_UNDERLINE ? "<UL2>" : "<UL0>");
                attr = t.attr & (SOCATTR_BOLD | SOCATTR_ITALIC | SOCATTR_UNDERLINE);
                o.put('\t');
                o.reserve((DWORD)t.len * 2);
                for (WORD i = 0; i < t.len; ++i) {
                    if (t.text[i] == '<') o.put('<');
                    if (t.text[i]) o.put(t.text[i]);
                }
            }
            ss_text_done(&t);
            o.keep_free();
        }
        o.puts("\r\n\r\n");
    }
}

} // namespace

// ---- the output block ----

void SsBuf::init(DWORD size) {
    h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    p = h ? (BYTE*)GlobalLock(h) : nullptr;
    this->size = p ? size : 0;
    used = 0;
    failed = !p;
}

void SsBuf::free() {
    if (h) {
        GlobalUnlock(h);
        GlobalFree(h);
    }
    h = 0;
    p = nullptr;
    size = used = 0;
}

// Grows the block so that n bytes more fit behind the used ones with 1,024 to spare: to the
// larger of its size + 4,096 and the bytes used + n + 1,024. A block that cannot grow is freed
// and the writing fails.
void SsBuf::reserve(DWORD n) {
    if (failed || used + n + k_keep_free <= size) return;
    DWORD want = size + 4096 > used + n + k_keep_free ? size + 4096 : used + n + k_keep_free;
    GlobalUnlock(h);
    HGLOBAL g = GlobalReAlloc(h, want, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!g) {
        GlobalFree(h);
        h = 0;
        p = nullptr;
        failed = true;
        return;
    }
    h = g;
    p = (BYTE*)GlobalLock(h);
    size = want;
    failed = !p;
}

void SsBuf::keep_free() {
    reserve(0);
}

void SsBuf::write(const void* data, DWORD n) {
    reserve(n);
    if (failed) return;
    memcpy(p + used, data, n);
    used += n;
}

void SsBuf::puts(const char* s) {
    write(s, (DWORD)strlen(s));
}

void SsBuf::put(char c) {
    if (!failed && used + 1 >= size) reserve(1);
    if (failed) return;
    p[used++] = (BYTE)c;
}

void SsBuf::printf(const char* f, ...) {
    char tmp[512];
    va_list ap;
    va_start(ap, f);
    int n = wvsprintf(tmp, f, ap);
    va_end(ap);
    if (n > 0) write(tmp, (DWORD)(n < (int)sizeof tmp ? n : (int)sizeof tmp - 1));
}

// ---- the writers ----

// The text of the cell at output row and column; false for a missing cell.
bool ss_writer_cell(SsWriter& w, DWORD row, DWORD col, DESSCELLTEXT* t) {
    DESSCELLREF ref;
    DWORD r = ss_out_row(w.b, row), c = ss_out_col(w.b, col);
    if (!ss_cell_ref(w.b, r, c, &ref)) {
        memset(t, 0, sizeof *t);
        t->text = t->buf;
        return false;
    }
    ss_cell_text(w.b, &ref, c, 0, FALSE, t);
    return true;
}

// Sets a writer up on a rectangle in output numbering: the options, the column widths in twips.
bool ss_writer_begin(SsWriter& w, LPDESSBLOCK b, DWORD r0, DWORD r1, DWORD c0, DWORD c1,
                     DWORD size) {
    DESSSTATE* st = &b->st;
    w.b = b;
    w.r0 = r0, w.r1 = r1, w.c0 = c0, w.c1 = c1;
    if (c1 < c0 || r1 < r0 || c1 - c0 >= 0x10000) return false;
    bool db = st->section_type == SOSECT_DATABASE;
    VWFONTREQ font = {};
    DWORD mode = 0;
    WORD names = 1;
    if (!b->hdr.get_option || !b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_CLIPFONT), 0, &font)) {
        strcpy(font.face, "Arial");
        font.size = 20;
    }
    if (b->hdr.get_option) {
        b->hdr.get_option(&b->hdr, VWOPTID(db ? VWOPT_DBCLIPMODE : VWOPT_SSCLIPMODE), 0, &mode);
        if (db) b->hdr.get_option(&b->hdr, VWOPTID(VWOPT_DBCLIPNAMES), 0, &names);
    }
    wsprintf(w.face, "%.31s", font.face);
    w.font_size = font.size;
    w.clip_mode = mode <= 2 ? (WORD)mode : 0;
    w.names = db && names;
    DWORD n = c1 - c0 + 1;
    w.widths = (LONG*)calloc(n, sizeof(LONG));
    if (!w.widths) return false;
    WORD tpp = st->twips_per_pixel ? st->twips_per_pixel : 15;
    for (DWORD c = c0; c <= c1; ++c) {
        DWORD sheet = ss_out_col(b, c);
        const BYTE* e = ss_info_entry(b, sheet);
        DWORD chars = 0;
        if (e) {
            chars = db ? kv_get16(e + SOFLD_WIDTH) : kv_get32(e + CHCOL_WIDTH);
            ss_info_done(b);
        }
        unsigned long long tw = (unsigned long long)chars * 15 * tpp;
        if (tw & 1) ++tw;
        w.widths[c - c0] = tw > 0x7FFFFFF0 ? 0x7FFFFFF0 : (LONG)tw;
    }
    w.out.init(size);
    return !w.out.failed;
}

// The finished text: its terminating zero written; false when the block could not grow.
bool ss_writer_end(SsWriter& w, HGLOBAL* handle, DWORD* count) {
    ::free(w.widths);
    w.widths = nullptr;
    w.out.put(0);
    if (w.out.failed) {
        w.out.free();
        *handle = 0;
        *count = 0;
        return false;
    }
    *count = w.out.used - 1;
    GlobalUnlock(w.out.h);
    *handle = w.out.h;
    w.out.h = 0;
    w.out.p = nullptr;
    return true;
}

// Writes a rectangle in one of the formats of a format bit; 0 for a bit no writer has.
bool ss_write(LPDESSBLOCK b, DWORD format, DWORD r0, DWORD r1, DWORD c0, DWORD c1, HGLOBAL* handle,
              DWORD* count) {
    *handle = 0;
    *count = 0;
    bool tags = format == VWCF_WSWIN || format == VWCF_LEGACY;
    bool ami = format == VWCF_AMI2 || format == VWCF_AMI12 || format == VWCF_PROWRITE;
    if (format != VWCF_TEXT && format != VWCF_RTF && !tags && !ami) return false;
    SsWriter w;
    if (!ss_writer_begin(w, b, r0, r1, c0, c1, tags ? 4096 : 8192)) {
        ::free(w.widths);
        w.out.free();
        return false;
    }
    if (format == VWCF_TEXT)
        ss_write_text(w);
    else if (format == VWCF_RTF)
        ss_write_rtf(w);
    else if (tags)
        ss_write_tags(w);
    else
        ss_write_ami(w, format);
    return ss_writer_end(w, handle, count);
}

// DEM_RENDERCLIP: the selection in the format asked for; 1 when a handle was stored.
LONG_PTR ss_render_clip(LPDESSBLOCK b, LPVWCLIPREQ req) {
    if (!req) return 0;
    DWORD r0, r1, c0, c1;
    if (!ss_bounds(b, &r0, &r1, &c0, &c1)) return 0;
    req->handle = 0;
    HGLOBAL h = 0;
    DWORD count = 0;
    if (!ss_write(b, req->format, r0, r1, c0, c1, &h, &count)) return 0;
    req->handle = h;
    req->bytes = count;
    return h ? 1 : 0;
}

// DEM_RENDERRANGE {.., d format at 8, d start at 12, d end at 16; w handle at 20, d count at 24}:
// the cells from the start position's to the end position's in a format; 15 for a position
// that does not convert or a format no writer has.
LONG_PTR ss_render_range(LPDESSBLOCK b, LPBYTE rec) {
    DESSSTATE* st = &b->st;
    if (!rec) return VWMERR_BADARG;
    DWORD format = kv_get32(rec + 8), start = kv_get32(rec + 12), end = kv_get32(rec + 16);
    kv_put16(rec + 20, 0);
    kv_put16(rec + 22, 0);
    kv_put32(rec + 24, 0);
    kv_put16(rec + 28, 0);
    DWORD r0, c0, r1, c1;
    bool one_bit = format && !(format & (format - 1));
    if (format > VWCF_LEGACY || !one_bit || start < st->base_position || end < st->base_position ||
        !ss_position_cell(b, start - st->base_position, &r0, &c0) ||
        !ss_position_cell(b, end - st->base_position, &r1, &c1))
        return VWMERR_BADARG;
    if (r1 < r0) std::swap(r0, r1);
    if (c1 < c0) std::swap(c0, c1);
    WORD keep = st->mode;
    st->mode = 0;
    HGLOBAL h = 0;
    DWORD count = 0;
    ss_write(b, format, r0, r1, c0, c1, &h, &count);
    st->mode = keep;
    kv_put16(rec + 20, h);
    kv_put32(rec + 24, count);
    return 0;
}

// DEM_SAVERTF: the whole section as an RTF file at a path; 0 when every byte was written, 13
// when the text could not be made for lack of memory, 1 when the file could not be created or
// written (what was written of it is removed).
LONG_PTR ss_save_rtf(LPDESSBLOCK b, LPCSTR path) {
    DESSSTATE* st = &b->st;
    if (!path) return 1;
    ss_read_all(b);
    WORD keep = st->mode;
    st->mode = 0;
    HGLOBAL h = 0;
    DWORD count = 0;
    bool made = ss_write(b, VWCF_RTF, 0, st->last_row, 0, st->last_col, &h, &count);
    st->mode = keep;
    if (!made || !h) return 13;
    HFILE f = _lcreat(path, 0);
    bool ok = f != HFILE_ERROR;
    const BYTE* p = ok ? (const BYTE*)GlobalLock(h) : nullptr;
    for (DWORD at = 0; ok && p && at < count;) {
        DWORD n = count - at < k_piece ? count - at : k_piece;
        ok = _lwrite(f, p + at, (UINT)n) == n;
        at += n;
    }
    if (p) GlobalUnlock(h);
    GlobalFree(h);
    if (f == HFILE_ERROR) return 1;
    _lclose(f);
    if (!ok) {
        OFSTRUCT of;
        OpenFile(path, &of, OF_DELETE);
        return 1;
    }
    return 0;
}
