// KS89WP6, the WordPerfect 6 filter: its constants and id table, opening a file (header,
// encryption word, the function buffer), the one text section with the index area read before
// it (WP6PACKETS, the font descriptors and their name pool, the "U" fonts, the initial font), the
// extended summary, and closing.
#include <cstring>
#include "wp6_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1075, VWCLASS_DOCUMENT, "WordPerfect 6.0"},
    {1097, VWCLASS_DOCUMENT, "WordPerfect 6.1"},
    {1100, VWCLASS_DOCUMENT, "WordPerfect 6 Europa"},
};

// The 40 words that name a style rather than a face.
const char* const k_style_words[40] = {
    "Roman",       "Regular",  "Light",    "Bold",      "Italic",   "Black",      "Narrow",
    "Plain",       "Heavy",    "Thin",     "Ultra",     "Extra",    "Demi",       "Semi",
    "8",           "7",        "100",      "200",       "300",      "Math",       "PI",
    "Emphasized",  "PS",       "Oblique",  "Legal",     "Medium",   "Book",       "Thin",
    "Compact",     "Wide",     "Expanded", "Condensed", "Extended", "Compressed", "Demi-Bold",
    "Half-Height", "Dbl-High", "Double",   "Triple",    "Normal",
};

// Header: 4 document area, 12 encryption word, 14 index area (16 at least).
SHORT wp6_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    WP6STATE* st = (WP6STATE*)state;
    memset(st, 0, sizeof *st);
    st->reader = (VWBUFREADER*)hFile;
    st->id = id;
    st->europa = id == 1100;
    if (info) {
        info->wClass = VWCLASS_DOCUMENT;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, "WordPerfect 6.0", VWFILTERNAME_SIZE);
    }
    if (!st->reader) return VWERR_FAIL;
    VWIOBUFSEEK(st->reader, 0, IOSEEK_SET);
    vw_get32(st->reader);
    wp6_reset_format(&st->save);
    st->save.position = vw_get32(st->reader);
    VWIOBUFSEEK(st->reader, 12, IOSEEK_SET);
    if (WPGETWORD(st->reader)) return VWERR_PROTECTED;
    if (VWGLOBALALLOCLOCK(WP6_BUFSIZE + 4, &st->buf_h, (LPVOID*)&st->buf, &st->buf_alloc))
        return VWERR_NOMEMORY;
    st->buf_size = WP6_BUFSIZE;
    return VWERR_OK;
}

// Reads a name of WordPerfect characters (a byte count, then characters of two bytes: number,
// set), converted, at most 31 of them; then drops the trailing style words.
void wp6_read_name(WP6STATE* st, char* out) {
    VWBUFREADER* r = st->reader;
    WORD len = vw_get16(r) / 2;
    if (len > 31) len = 31;
    int n = 0;
    for (WORD i = 0; i < len; ++i) {
        int c = VWIOGETC(r), set = VWIOGETC(r);
        if (c <= 0 || set < 0) break;
        BYTE b = wp6_charmap((BYTE)set, (BYTE)c, st->europa);
        if (b && n < WP6_FONTNAME) out[n++] = (char)b;
    }
    out[n] = 0;
    for (;;) {
        while (n && out[n - 1] == ' ') out[--n] = 0;
        int start = n;
        while (start && out[start - 1] != ' ') --start;
        if (start == 0) break;
        const char* word = out + start;
        const char* before = out;
        for (int i = start - 2; i >= 0; --i)
            if (out[i] == ' ') {
                before = out + i + 1;
                break;
            }
        BOOL style = FALSE;
        for (const char* w : k_style_words)
            if (strcmp(word, w) == 0) style = TRUE;
        if (style && strcmp(word, "Roman") == 0 && strncmp(before, "Ne", 2) == 0) style = FALSE;
        if (style && (strcmp(word, "Light") == 0 || strcmp(word, "Narrow") == 0) &&
            strncmp(before, "He", 2) == 0)
            style = FALSE;
        if (style && strcmp(word, "Bold") == 0 && strncmp(before, "Br", 2) == 0) style = FALSE;
        if (!style) break;
        n = start;
        out[n] = 0;
    }
}

BYTE* wp6_entry(WP6STATE* st, WORD i) {
    return st->packets + (DWORD)i * WP6_PACKET;
}

// The one text section, with the index area read: the packet table (a count of 0, or one the
// file cannot hold, is refused), the font table, the initial font.
SHORT wp6_section(VWHFILE, void* state) {
    WP6STATE* st = (WP6STATE*)state;
    VWSOBLOCK* so = vw_so(st);
    VWBUFREADER* r = st->reader;
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_TEXT);
    VWIOBUFSEEK(r, 14, IOSEEK_SET);
    WORD index = vw_get16(r);
    if (index < 16) index = 16;
    VWIOBUFSEEK(r, (LONG)index + 2, IOSEEK_SET);
    so_call<SO_STARTFONTTABLE>(so);
    WORD n = vw_get16(r);
    DWORD size = vw_file_size(r);
    BOOL fits = n > 0 && !vw_ended(r) &&
                (size == VWREC_NONE || (DWORD)index + 14 + (DWORD)(n - 1) * WP6_INDEXENTRY <= size);
    if (fits && VWGLOBALALLOCLOCK((DWORD)n * WP6_PACKET, &st->packets_h, (LPVOID*)&st->packets,
                                  &st->packets_alloc) == 0) {
        memset(st->packets, 0, (DWORD)n * WP6_PACKET);
        st->packet_count = n;
        VWIOBUFSEEK(r, (LONG)index + 14, IOSEEK_SET);
        WORD fonts_u = 0, pool = 0, desc = 0;
        for (WORD i = 1; i < n; ++i) {
            BYTE* e = wp6_entry(st, i);
            e[1] = (BYTE)VWIOGETC(r);
            e[0] = (BYTE)VWIOGETC(r);
            vw_get16(r);
            vw_get16(r);
            kv_put32(e + 3, vw_get32(r));
            kv_put32(e + 7, vw_get32(r));
            kv_put16(e + 11, i);
            if (e[0] == 0x12) st->summary_entry = i;
            if (e[0] == 0x20) pool = i;
            if (e[0] == 0x22) desc = i;
            if (e[0] == 0x55) kv_put16(e + 11, fonts_u++);
        }
        if (st->summary_entry) st->save.summary_pending = 1;
        // Descriptors of packet 0x22, named from the pool of packet 0x20.
        if (pool && desc) {
            DWORD count = kv_get32(wp6_entry(st, desc) + 3) / WP6_DESCRIPTOR;
            if (count > 1024) count = 1024;
            DWORD pool_off = kv_get32(wp6_entry(st, pool) + 7);
            DWORD desc_off = kv_get32(wp6_entry(st, desc) + 7);
            for (DWORD d = 0; d < count; ++d) {
                VWIOBUFSEEK(r, (LONG)(desc_off + d * WP6_DESCRIPTOR + 22), IOSEEK_SET);
                WORD name_at = vw_get16(r);
                if (vw_ended(r)) break;
                VWIOBUFSEEK(r, (LONG)(pool_off + name_at + 15), IOSEEK_SET);
                int flags = VWIOGETC(r);
                VWIOGETC(r);
                for (int k = 0; k < 5; ++k) VWIOGETC(r);
                char name[WP6_FONTNAME + 1];
                wp6_read_name(st, name);
                if (d == 0) st->save.font_flags = flags >= 128 ? WP6F_BOLD : 0;
                so_call<SO_PUTFONTTABLEENTRY>(so, d, (WORD)1, (LPCSTR)name);
            }
            st->descriptors = (WORD)count;
        }
        // "%" (the initial font) and "U" (fonts after the descriptors).
        for (WORD i = 1; i < n; ++i) {
            BYTE* e = wp6_entry(st, i);
            DWORD off = kv_get32(e + 7);
            if (e[0] == 0x25) {
                VWIOBUFSEEK(r, (LONG)off, IOSEEK_SET);
                WORD font = vw_get16(r);
                WORD sz = (WORD)(vw_get16(r) / 25);
                if (font < n) st->save.font_id = kv_get16(wp6_entry(st, font) + 11);
                if (sz >= 2 && sz < 256) st->save.base_size = (BYTE)sz;
            } else if (e[0] == 0x55) {
                VWIOBUFSEEK(r, (LONG)off + 15, IOSEEK_SET);
                int flags = VWIOGETC(r);
                e[13] = (BYTE)(flags >= 128 ? WP6F_BOLD : 0);
                for (int k = 0; k < 5; ++k) VWIOGETC(r);
                char name[WP6_FONTNAME + 1];
                wp6_read_name(st, name);
                WORD fid = (WORD)(kv_get16(e + 11) + st->descriptors);
                kv_put16(e + 11, fid);
                so_call<SO_PUTFONTTABLEENTRY>(so, (DWORD)fid, (WORD)1, (LPCSTR)name);
            }
        }
    }
    so_call<SO_ENDFONTTABLE>(so);
    return 0;
}

SHORT wp6_close(VWHFILE, void* state) {
    WP6STATE* st = (WP6STATE*)state;
    vw_global_release(st->buf_h, &st->buf_alloc);
    vw_global_release(st->packets_h, &st->packets_alloc);
    return 0;
}

} // namespace

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = WP6_SAVESIZE,
    .wStateSize = sizeof(WP6STATE),
    .wDynamicSize = 1780,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "May  8 1995",
    .pBuildTime = "11:16:04",
    .Open = wp6_open,
    .Section = wp6_section,
    .Read = wp6_read,
    .Tell = vw_tell_seek_nop,
    .Seek = vw_tell_seek_nop,
    .Close = wp6_close,
};

// The shell's ordinals and the row routine at ordinal 1.
extern "C" const W16ORDINAL wp6_ordinals[] = {
    VW_SHELL_ORDINAL_ROWS,
    {1, "GIVEROWINFORMATION", W16_PROC(GIVEROWINFORMATION)},
    {0, nullptr, nullptr},
};

W16_MODULE_DEF = {.name = "KS89WP6", .ordinals = wp6_ordinals};
