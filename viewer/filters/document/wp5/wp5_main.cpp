// KS89WP5, the WordPerfect 5 filter: its constants and id table, opening a file (header and
// encryption word), the one text section with the prefix area read before it (index blocks,
// font descriptors and their name pool, initial codes), and the document summary sent at the
// start of the first read.
#include <cstring>
#include <w16/keyboard.h>
#include "wp5_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1005, VWCLASS_DOCUMENT, "WordPerfect 5.0"},
    {1038, VWCLASS_DOCUMENT, "WordPerfect 5.1"},
    {1083, VWCLASS_DOCUMENT, "WordPerfect 5.1 Japan"},
    {1099, VWCLASS_DOCUMENT, "WordPerfect 5 Europa"},
};

// Prefix packet types the filter keeps.
#define WP5PK_SUMMARY 1
#define WP5PK_FONTS 2
#define WP5PK_INITIAL 3
#define WP5PK_POOL 7
#define WP5PK_GRAPHICS 8
#define WP5PK_BOXNAMES 21
#define WP5PK_FONTS2 15
#define WP5PK_INDEXHEAD 0xFFFB
#define WP5_DESCRIPTOR 86

// Header (little-endian):
//   offset size meaning
//   0      4    signature (not examined here)
//   4      4    offset of the document area
//   8      4    product, file type, version (not used)
//   12     2    encryption word: non-zero for a password-protected document
//   16          first prefix index block
SHORT wp5_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    WP5STATE* st = (WP5STATE*)state;
    memset(st, 0, sizeof *st);
    st->reader = (VWBUFREADER*)hFile;
    st->id = id;
    st->europa = id == 1099;
    if (info) {
        info->wClass = VWCLASS_DOCUMENT;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, id == 1005 ? "WordPerfect 5.0" : "WordPerfect 5.1",
                 VWFILTERNAME_SIZE);
    }
    if (!st->reader) return VWERR_FAIL;
    VWIOBUFSEEK(st->reader, 0, IOSEEK_SET);
    WPGETWORD(st->reader);
    WPGETWORD(st->reader);
    wp5_reset_format(&st->save);
    st->codepage = GetKBCodePage();
    st->save.position = vw_get32(st->reader);
    VWIOBUFSEEK(st->reader, 12, IOSEEK_SET);
    return WPGETWORD(st->reader) ? VWERR_PROTECTED : VWERR_OK;
}

// A name from the pool, cleaned: the face name without remarks in parentheses and without the
// point size that follows it. Reads only inside the pool.
void wp5_clean_name(const BYTE* pool, DWORD pool_len, DWORD at, char* out) {
    int n = 0, depth = 0;
    BOOL after_close = FALSE;
    for (DWORD i = at; i < pool_len && pool[i] && n < WP5_FONTNAME; ++i) {
        char c = (char)pool[i];
        if (c == '(') {
            ++depth;
            continue;
        }
        if (c == ')') {
            if (depth) --depth;
            after_close = TRUE;
            continue;
        }
        if (depth) continue;
        if (c == ' ' && (n == 0 || after_close)) continue;
        after_close = FALSE;
        if (c >= '0' && c <= '9') break;
        out[n++] = c;
    }
    while (n && out[n - 1] == ' ') --n;
    out[n] = 0;
}

// The font table: a name for each 86-byte descriptor, from the name pool. A descriptor packet
// whose length is not a multiple of 86 ends with its last whole descriptor.
void wp5_font_table(WP5STATE* st, VWSOBLOCK* so, DWORD pool_off, DWORD pool_len, DWORD desc_off,
                    DWORD desc_len) {
    VWBUFREADER* r = st->reader;
    DWORD size = vw_file_size(r);
    if (size != VWREC_NONE && (pool_off > size || pool_len > size - pool_off)) pool_len = 0;
    HGLOBAL h = 0;
    LPVOID p = nullptr;
    BOOL allocated = FALSE;
    so_call<SO_STARTFONTTABLE>(so);
    if (pool_len < 0x10000 && VWGLOBALALLOCLOCK(pool_len + 10, &h, &p, &allocated) == 0) {
        BYTE* pool = (BYTE*)p;
        VWIOBUFSEEK(r, (LONG)pool_off, IOSEEK_SET);
        DWORD got = vw_read_block(r, pool, pool_len);
        memset(pool + got, 0, pool_len + 10 - got);
        VWIOBUFSEEK(r, (LONG)desc_off, IOSEEK_SET);
        DWORD n = 0;
        for (DWORD left = desc_len; left >= WP5_DESCRIPTOR; left -= WP5_DESCRIPTOR, ++n) {
            BYTE d[WP5_DESCRIPTOR];
            if (vw_read_block(r, d, WP5_DESCRIPTOR) != WP5_DESCRIPTOR) break;
            if (kv_get16(d) == 0xFFFF) break;
            if (n == 0) {
                WORD size5 = kv_get16(d + 8);
                st->save.base_size = (BYTE)(size5 / 5 > 255 ? 255 : size5 / 5);
            }
            DWORD at = kv_get16(d + 18);
            if (at >= got) break;
            char name[WP5_FONTNAME + 1];
            wp5_clean_name(pool, got, at, name);
            so_call<SO_PUTFONTTABLEENTRY>(so, n, (WORD)SOFAMILY_ANY, (LPCSTR)name);
        }
        vw_global_release(h, &allocated);
    }
    so_call<SO_ENDFONTTABLE>(so);
}

// The one text section, with the prefix area read: index blocks (a block already read ends the
// walk), the font table, initial codes.
SHORT wp5_section(VWHFILE, void* state) {
    WP5STATE* st = (WP5STATE*)state;
    VWSOBLOCK* so = vw_so(st);
    VWBUFREADER* r = st->reader;
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_TEXT);
    DWORD pool_off = 0, pool_len = 0, desc_off = 0, desc_len = 0, init_off = 0, init_len = 0;
    BOOL pool = FALSE, desc = FALSE, init = FALSE;
    DWORD block = 16;
    for (WORD blocks = 0; blocks < WP5_INDEXBLOCKS; ++blocks) {
        for (WORD i = 0; i < blocks; ++i)
            if (st->index_seen[i] == block) blocks = WP5_INDEXBLOCKS;
        if (blocks == WP5_INDEXBLOCKS) break;
        st->index_seen[blocks] = block;
        VWIOBUFSEEK(r, (LONG)block, IOSEEK_SET);
        if (vw_get16(r) != WP5PK_INDEXHEAD || vw_ended(r)) break;
        vw_get16(r);
        vw_get16(r);
        DWORD next = vw_get32(r);
        for (int e = 0; e < 4; ++e) {
            WORD type = vw_get16(r);
            DWORD len = vw_get32(r);
            DWORD off = vw_get32(r);
            if (vw_ended(r)) break;
            switch (type) {
            case WP5PK_SUMMARY:
                st->summary_offset = off;
                st->summary_length = len;
                break;
            case WP5PK_FONTS:
            case WP5PK_FONTS2: desc = TRUE, desc_off = off, desc_len = len; break;
            case WP5PK_INITIAL: init = TRUE, init_off = off, init_len = len & 0xFFFF; break;
            case WP5PK_POOL: pool = TRUE, pool_off = off, pool_len = len; break;
            case WP5PK_GRAPHICS:
                if (len == 2) st->has_graphics = TRUE, st->graphics_offset = off;
                break;
            case WP5PK_BOXNAMES: st->has_box_names = TRUE, st->box_names_offset = off; break;
            default: break;
            }
        }
        if (!next) break;
        block = next;
    }
    if (st->has_graphics) wp5_read_graphics(st);
    if (pool && desc) wp5_font_table(st, so, pool_off, pool_len, desc_off, desc_len);
    if (st->has_box_names) wp5_read_box_names(st);
    if (st->summary_offset) st->save.summary_pending = 1;
    if (init && init_len) {
        st->save.doc_offset = st->save.position;
        st->save.position = init_off;
        st->save.reading = WP5R_INITIAL;
        st->save.bytes_left = (WORD)init_len;
    }
    VWIOBUFSEEK(r, (LONG)st->save.position, IOSEEK_SET);
    return 0;
}

// Reads a zero-terminated field of the summary, keeping up to keep bytes; answers the bytes kept.
// Every byte read is taken from the budget; the field ends at the budget's end too.
WORD wp5_summary_field(VWBUFREADER* r, LONG* budget, char* buf, WORD keep) {
    WORD n = 0;
    while (*budget > 0) {
        int c = VWIOGETC(r);
        --*budget;
        if (c <= 0) {
            if (c < 0) *budget = 0;
            break;
        }
        if (n < keep) buf[n++] = (char)c;
    }
    return n;
}

// One header-info field between its tags: line ends as line breaks.
void wp5_summary_tag(VWSOBLOCK* so, WORD field, const char* text, WORD n) {
    BYTE rec[4];
    kv_put16(rec, field);
    kv_put16(rec + 2, 0);
    so_call<SO_BEGINTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF, (LPCVOID)rec);
    for (WORD i = 0; i < n; ++i) {
        if (text[i] == 0x0A)
            so_call<SO_PUTSPECIALCHARX>(so, (WORD)SOCHAR_LINEBREAK, (WORD)SOCF_COUNT);
        else
            so_call<SO_PUTCHAR>(so, (WORD)(BYTE)text[i]);
    }
    so_call<SO_ENDTAG>(so, (DWORD)SOTAG_HEADER, (DWORD)0xFFFFFFFF);
}

} // namespace

// The formatting state at its defaults.
void wp5_reset_format(WP5SAVE* s) {
    s->right_margin = 12240;
    s->left_margin = 1440;
    s->spacing_mode = SORULE_AUTO;
    s->line_height = 240;
    s->spacing = 256;
    s->indent_base = s->first_indent = s->left_indent = s->right_indent = 0;
    s->default_left = 1440;
    s->align = SOALIGN_LEFT;
    s->decimal_char = '.';
    s->ul_spaces = 1;
    s->attr_a = s->attr_b = s->size_attrs = 0;
}

// The summary packet: the title, subject, author, comments and keywords fields, each between
// header tags, in the order the packet holds them, within its length.
void wp5_summary(WP5STATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    DWORD back = VWIOBUFTELL(r);
    VWIOBUFSEEK(r, (LONG)st->summary_offset, IOSEEK_SET);
    LONG budget = (LONG)(st->summary_length > 0x7FFF ? 0x7FFF : st->summary_length);
    char buf[68];
    static const struct {
        signed char field; // 0 skip
        BYTE keep;
    } k_fields[] = {{0, 0}, {6, 68}, {5, 68}, {4, 68}, {0, 0}, {1, 68}, {0, 0}, {2, 68}};
    for (const auto& f : k_fields) {
        if (budget <= 0) break;
        WORD n = wp5_summary_field(r, &budget, buf, f.keep);
        if (!f.field) continue;
        if (f.field == 6)
            while (n && buf[n - 1] == ' ') --n;
        wp5_summary_tag(so, (WORD)f.field, buf, n);
    }
    VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
}

// A 3-bit WordPerfect line style as a border record. WordPerfect's lines are black: the colour
// word is 0 for every style.
void wp5_border(WORD style, WP5BORDER* b) {
    static const WP5BORDER k_styles[8] = {
        {0, 0, 0, SOBORDER_NONE},    {21, 0, 0, SOBORDER_SINGLE}, {63, 0, 0, SOBORDER_DOUBLE},
        {21, 0, 0, SOBORDER_SINGLE}, {21, 0, 0, SOBORDER_DOTTED}, {42, 0, 0, SOBORDER_THICK},
        {84, 0, 0, SOBORDER_THICK},  {0, 0, 0, SOBORDER_NONE},
    };
    *b = k_styles[style & 7];
}

// A 3-bit line style as the border record of a cell or a graphic object.
SOBORDERREC wp5_border_rec(WORD style) {
    WP5BORDER b;
    wp5_border(style, &b);
    return wp5_border_out(&b);
}

// A kept border as the border record of a cell or a graphic object.
SOBORDERREC wp5_border_out(const WP5BORDER* b) {
    return {b->width, (DWORD)b->zero | (DWORD)b->colour << 16, b->style};
}

SHORT wp5_read(VWHFILE hFile, void* state);

// The buffered shell with the generic Tell and Seek.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = WP5_SAVESIZE,
    .wStateSize = sizeof(WP5STATE),
    .wDynamicSize = 900,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "May  8 1995",
    .pBuildTime = "11:14:02",
    .Open = wp5_open,
    .Section = wp5_section,
    .Read = wp5_read,
    .Close = wp5_close,
};

// The shell's ordinals and the row routine at ordinal 1.
extern "C" const W16ORDINAL wp5_ordinals[] = {
    VW_SHELL_ORDINAL_ROWS,
    {1, "GIVEROWINFORMATION", W16_PROC(GIVEROWINFORMATION)},
    {0, nullptr, nullptr},
};

W16_MODULE_DEF = {.name = "KS89WP5", .ordinals = wp5_ordinals};
