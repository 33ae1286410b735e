// The Ami Pro file as text: lines and section names, decimal numbers, escaped characters, the
// nested-code skipper, rulers and page layouts, and the growable global-memory indexes.
#include <cstring>
#include "ami_private.h"

namespace {

// Section names, compared whole (case matters) with a line.
const char k_names[AMI_NOMATCH][10] = {
    "[tag]",   "[fnt]",  "[algn]", "[lay]", "[rght]", "[lft]",  "[txt]",  "[elay]", "[frmlay]",
    "[nfmt]",  "[frm]",  "[tbl]",  "[e]",   "[w]",    "[data]", "[tble]", "[edoc]", "[hrght]",
    "[frght]", "[hlft]", "[flft]", "[spc]", "[h]",    "[isd]",  "[lang]",
};

// A number held to what a twips value of a page can be, so that sums of two cannot overflow.
LONG ami_hold(LONG v) {
    return v > SO_MAXINDENT ? SO_MAXINDENT : v < -SO_MAXINDENT ? -SO_MAXINDENT : v;
}

} // namespace

// The next byte without consuming it; -1 at the end of the file.
int ami_peek(VWBUFREADER* r) {
    int c = VWIOGETC(r);
    vw_unget(r, c);
    return c;
}

// A line up to its CR and the byte after it (the LF); tabs dropped, at most AMI_LINE
// characters kept (a longer line loses its last kept one to the terminator). FALSE at the end of
// the file with nothing read.
BOOL ami_line(VWBUFREADER* r, char* out) {
    int n = 0, c;
    BOOL any = FALSE, longer = FALSE;
    while ((c = VWIOGETC(r)) >= 0) {
        any = TRUE;
        if (c == 13) {
            VWIOGETC(r);
            break;
        }
        if (c == 9) continue;
        if (n < AMI_LINE)
            out[n++] = (char)c;
        else
            longer = TRUE;
    }
    out[n] = 0;
    if (longer) out[AMI_LINE - 1] = 0;
    return any;
}

// The number of a section name, AMI_NOMATCH for any other line.
int ami_lookup(const char* line) {
    for (int i = 0; i < AMI_NOMATCH; ++i)
        if (strcmp(line, k_names[i]) == 0) return i;
    return AMI_NOMATCH;
}

// Moves to the next "[" (left unread) or the end of the file.
void ami_skip_to_bracket(VWBUFREADER* r) {
    int c;
    while ((c = VWIOGETC(r)) >= 0)
        if (c == '[') {
            vw_unget(r, c);
            return;
        }
}

// Moves past the next LF.
void ami_skip_line(VWBUFREADER* r) {
    int c;
    while ((c = VWIOGETC(r)) >= 0 && c != 10) {
    }
}

// A decimal number: blanks before it skipped, then its digits and minus signs up to a comma, a
// LF, a ">" or (after a digit) a blank; at most AMI_NUMLEN characters count. "[", ">" and the
// end of the file are left unread, and clear *more: "[" and the end give -1, ">" 0 when no digit
// came. Held to the range of twips values of a page.
LONG ami_number(VWBUFREADER* r, BOOL* more) {
    int c;
    while ((c = VWIOGETC(r)) == ' ' || c == 9) {
    }
    long long v = 0;
    BOOL digit = FALSE, minus = FALSE;
    int len = 0;
    for (;; c = VWIOGETC(r)) {
        if (c < 0 || c == '[' || c == '>') {
            vw_unget(r, c);
            if (more) *more = FALSE;
            if (c == '>' || digit) break;
            return -1;
        }
        if (c == ',' || c == 10 || (c == ' ' && digit)) break;
        if (c == '-' && len < AMI_NUMLEN) {
            minus = TRUE;
            ++len;
        } else if (c >= '0' && c <= '9' && len < AMI_NUMLEN) {
            v = v * 10 + (c - '0');
            digit = TRUE;
            ++len;
        }
    }
    if (v > 0x7FFFFFFF) v = 0x7FFFFFFF;
    return ami_hold((LONG)(minus ? -v : v));
}

// A single character value: control characters below 14 skipped, then either a plain byte or
// "<", a prefix, the character, ">" (prefix "*" subtracts 32, "/" adds 64, "\" adds 128).
int ami_escaped_char(VWBUFREADER* r) {
    int c;
    while ((c = VWIOGETC(r)) >= 0 && c < 14) {
    }
    if (c != '<') return c;
    int prefix = VWIOGETC(r), ch = VWIOGETC(r);
    if (prefix < 0 || ch < 0) return -1;
    if (VWIOGETC(r) != '>') return -1;
    if (prefix == '*') return (ch - 32) & 0xFF;
    if (prefix == '/') return (ch + 64) & 0xFF;
    if (prefix == '\\') return (ch + 128) & 0xFF;
    return ch;
}

// Reads until levels of angle-bracket codes are closed: "<<" is a literal and opens nothing,
// "<" with anything else opens one more level, ">" closes one; the end of the file stops.
void ami_skip_codes(VWBUFREADER* r, WORD levels) {
    DWORD depth = levels;
    int c;
    while (depth && (c = VWIOGETC(r)) >= 0) {
        if (c == '<') {
            int d = VWIOGETC(r);
            if (d != '<') {
                vw_unget(r, d);
                ++depth;
            }
        } else if (c == '>') {
            --depth;
        }
    }
}

// The name of a "[tag]" line: its characters 33 to 126 up to the LF, at most AMI_TAGNAME.
void ami_tag_name(VWBUFREADER* r, char* out) {
    int n = 0, c;
    while ((c = VWIOGETC(r)) >= 0 && c != 10)
        if (c >= 33 && c <= 126 && n < AMI_TAGNAME) out[n++] = (char)c;
    out[n] = 0;
}

// The layout of a file without one: margins 1440 and 10800, 20 left tabs every 720 twips.
void ami_default_layout(AMIRULER* l) {
    memset(l, 0, sizeof *l);
    l->left = 1440;
    l->width = 10800;
    l->count = 20;
    for (WORD i = 0; i < 20; ++i) {
        l->kind[i] = 1;
        l->pos[i] = 720 * (i + 1);
    }
}

// A ruler at the reading position:
//   set count (at most AMI_SETS sets read), then per set: left, right, tab count and the tabs as
//   {kind code, position} pairs
// The first set's margins and tabs (at most AMI_TABS) are kept; a ruler that gives no set
// leaves out as it was. Reading stops at a "[", a ">" or the end of the file.
void ami_read_ruler(VWBUFREADER* r, AMIRULER* out) {
    BOOL more = TRUE;
    LONG sets = ami_number(r, &more);
    for (LONG s = 0; s < sets && s < AMI_SETS && more; ++s) {
        LONG left = ami_number(r, &more), right = ami_number(r, &more);
        LONG tabs = ami_number(r, &more);
        if (s == 0) {
            out->left = left;
            out->width = right;
            out->count = 0;
        }
        for (LONG t = 0; t < tabs && more; ++t) {
            LONG kind = ami_number(r, &more), pos = ami_number(r, &more);
            if (s == 0 && out->count < AMI_TABS) {
                out->kind[out->count] = (WORD)kind;
                out->pos[out->count++] = pos;
            }
        }
    }
}

// A page layout from its section's first line on (the line after its name): its "[rght]" or
// "[lft]" page gives 14 numbers (not used), then the ruler. Up to the next "[lay]", "[elay]" or
// "[edoc]"; TRUE when a page was read.
BOOL ami_read_layout(VWBUFREADER* r, AMIRULER* out) {
    char line[AMI_LINE + 1];
    BOOL got = FALSE;
    for (;;) {
        if (!ami_line(r, line)) return got;
        int n = ami_lookup(line);
        if (n == AMI_LAY || n == AMI_ELAY || n == AMI_EDOC) return got;
        if (n == AMI_RGHT || n == AMI_LFT) {
            BOOL more = TRUE;
            for (int i = 0; i < 14 && more; ++i) ami_number(r, &more);
            if (more) {
                ami_read_ruler(r, out);
                got = TRUE;
            }
        }
        ami_skip_to_bracket(r);
    }
}

// A ruler's tabs as tab stops: kind code AND 7 gives centre (2), right (3), decimal (4) or left,
// the top two bits of the code the leader; a tab at position 0 is left out.
void ami_put_ruler(const VWSOBLOCK* so, const AMIRULER* l) {
    static const WORD k_leaders[4] = {SOLEADER_NONE, SOLEADER_HYPHENS, SOLEADER_DOTS,
                                      SOLEADER_UNDERLINE};
    so_call<SO_STARTTABSTOPS>(so);
    for (WORD i = 0; i < l->count && i < AMI_TABS; ++i) {
        if (l->pos[i] == 0) continue;
        WORD code = l->kind[i];
        SOTABSTOP t{};
        switch (code & 7) {
        case 2: t.kind = SOTAB_CENTER; break;
        case 3: t.kind = SOTAB_RIGHT; break;
        case 4:
            t.kind = SOTAB_DECIMAL;
            t.decimal = '.';
            break;
        default: t.kind = SOTAB_LEFT; break;
        }
        t.leader = k_leaders[(code >> 14) & 3];
        t.pos = l->pos[i];
        BYTE rec[SOTABSTOP_SIZE];
        so_put_tabstop(rec, t);
        so_call<SO_PUTTABSTOP>(so, (LPCVOID)rec);
    }
    so_call<SO_ENDTABSTOPS>(so);
}

// Makes the block hold at least bytes (its old content kept); FALSE when it cannot.
BOOL ami_block(AMIINDEX* x, DWORD bytes) {
    if (bytes == 0) bytes = 1;
    if (!x->alloc) return VWGLOBALALLOCLOCK(bytes, &x->handle, (LPVOID*)&x->mem, &x->alloc) == 0;
    if (GlobalSize(x->handle) >= bytes) return TRUE;
    GlobalUnlock(x->handle);
    HGLOBAL h = GlobalReAlloc(x->handle, bytes, GMEM_MOVEABLE);
    if (h) x->handle = h;
    x->mem = (BYTE*)GlobalLock(x->handle);
    return h != 0 && x->mem != nullptr;
}

// A new entry at the end of an index, grown by ten entries at a time; null when it cannot grow
// (the entries already there stay).
void* ami_index_add(AMIINDEX* x, WORD size) {
    if (x->count >= AMI_INDEXMAX) return nullptr;
    if (x->count == x->room) {
        if (!ami_block(x, (DWORD)(x->room + 10) * size)) return nullptr;
        x->room = (WORD)(x->room + 10);
    }
    BYTE* e = x->mem + (DWORD)x->count++ * size;
    memset(e, 0, size);
    return e;
}

// Entry i of an index or a work block.
void* ami_index_at(const AMIINDEX* x, WORD size, DWORD i) {
    return x->mem + i * size;
}

// Frees an index's block.
void ami_index_free(AMIINDEX* x) {
    vw_global_release(x->handle, &x->alloc);
    x->mem = nullptr;
    x->count = x->room = 0;
}
