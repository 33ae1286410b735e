// KS89WORD, the Word for Windows 1/2 and Macintosh Word filter: its constants and id table, the
// family and byte order, opening a document (file information block per family, the piece-table
// area with its property groups, the piece window), the one text section with its font table,
// and closing.
#include <cstring>
#include "wd_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1030, VWCLASS_DOCUMENT, "Mac Word 4.0"},
    {1073, VWCLASS_DOCUMENT, "Mac Word 5.0"},
    {1054, VWCLASS_DOCUMENT, "Word for Windows 1.0"},
    {1065, VWCLASS_DOCUMENT, "Word for Windows 2.0"},
    {1096, VWCLASS_DOCUMENT, "Word for Windows 2.0"},
};

// The family of each id row; the last row is read as Word for Windows 2, its name.
const BYTE k_family[] = {WD_MAC4, WD_MAC5, WD_WIN1, WD_WIN2, WD_WIN2};

// File information fields per family (offsets from the base; 0: not read).
//   Windows 1, Windows 2, Mac Word 4, Mac Word 5
typedef struct tagWDFIB {
    WORD text, ccp, stsh, stsh_size, chp, chp_size, pap, pap_size, fonts, fonts_size;
    WORD dop, summary, summary_size, pieces, pieces_size, sections, sections_size;
} WDFIB;
const WDFIB k_fib[4] = {
    // Mac Word 4
    {0x14, 0x24, 0x46, 0x4A, 0x76, 0x7A, 0x7C, 0x80, 0xC2, 0xC6, 0, 0, 0, 0xAC, 0xB0, 0, 0},
    // Mac Word 5
    {0x14, 0x24, 0x46, 0x4A, 0x76, 0x7A, 0x7C, 0x80, 0xC2, 0xC6, 0, 0xD4, 0xD8, 0xAC, 0xB0, 0, 0},
    // Word for Windows 1
    {0x18, 0x34, 0x5E, 0x62, 0xA0, 0xA4, 0xA6, 0xAA, 0xB2, 0xB6, 0, 0x10C, 0x110, 0x112, 0x116, 0,
     0},
    // Word for Windows 2
    {0x18, 0x34, 0x5E, 0x62, 0xA0, 0xA4, 0xA6, 0xAA, 0xB2, 0xB6, 0x112, 0x118, 0x11C, 0x11E, 0x122,
     0x7C, 0x80},
};
#define WD_FIBSIZE 0x124

// The piece-table area: counts the property groups ahead of the piece table and finds it; FALSE
// for a type byte other than 1 or 2 or an area without a piece table.
BOOL wd_walk_pieces(WDSTATE* st) {
    VWBUFREADER* r = st->r;
    DWORD at = st->pieces_at, end = st->pieces_at + (DWORD)st->pieces_size;
    WORD groups = 0;
    for (;;) {
        if (at >= end) return FALSE;
        wd_seek(st, at);
        int type = VWIOGETC(r);
        if (type == 1) {
            WORD cb = wd_get16(st);
            if (vw_ended(r)) return FALSE;
            if (groups < 0xFFFF) ++groups;
            at += 3 + (DWORD)cb;
        } else if (type == 2) {
            WORD count = wd_get16(st);
            if (vw_ended(r)) return FALSE;
            st->piece_count = count / 12;
            st->plc_at = at + 3;
            break;
        } else {
            return FALSE;
        }
    }
    if (!st->piece_count) return FALSE;
    st->groups = groups;
    // Main-text pieces: up to the first position that equals the main text's length.
    st->main_pieces = st->piece_count;
    wd_seek(st, st->plc_at);
    for (DWORD i = 0; i < st->piece_count; ++i) {
        DWORD cp = wd_get32(st);
        if (vw_ended(r)) break;
        if (cp == st->ccpText) {
            st->main_pieces = i;
            break;
        }
    }
    // Every k-th group's position (after its type byte), at most 32.
    st->group_step = (WORD)(groups / 32 + 1);
    st->group_have = 0;
    at = st->pieces_at;
    for (WORD g = 0; g < groups; ++g) {
        wd_seek(st, at);
        if (VWIOGETC(r) != 1) break;
        if (g % st->group_step == 0 && st->group_have < 32)
            st->group_pos[st->group_have++] = at + 1;
        WORD cb = wd_get16(st);
        if (vw_ended(r)) break;
        at += 3 + (DWORD)cb;
    }
    return TRUE;
}

void wd_release(WDSTATE* st) {
    vw_global_release(st->style_h, &st->style_alloc);
    st->styles = nullptr;
    vw_global_release(st->perm_h, &st->perm_alloc);
    st->perm = nullptr;
    if (st->r) VWIOBUFCLOSE(st->r);
    st->r = nullptr;
}

SHORT wd_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    WDSTATE* st = (WDSTATE*)state;
    memset(st, 0, sizeof *st);
    if (info) info->wClass = VWCLASS_DOCUMENT;
    WORD row = 0;
    while (row < sizeof k_ids / sizeof k_ids[0] && k_ids[row].wId != id) ++row;
    if (row == sizeof k_ids / sizeof k_ids[0]) return VWERR_BADFORMAT;
    st->family = k_family[row];
    st->mac = st->family == WD_MAC4 || st->family == WD_MAC5;
    st->big = st->mac;
    IOOBJ io = (IOOBJ)hFile;
    if (!io) return VWERR_FAIL;
    st->r = VWIOBUFOPEN(io);
    if (!st->r) return VWERR_NOMEMORY;
    if (info) {
        info->wCharset = st->mac ? VWCHARSET_MAC : VWCHARSET_ANSI;
        lstrcpyn(info->szName, k_ids[row].szName, VWFILTERNAME_SIZE);
    }
    st->default_tab = 720;
    BYTE h[WD_FIBSIZE];
    VWIOBUFSEEK(st->r, 0, IOSEEK_SET);
    DWORD got = vw_read_block(st->r, h, 2);
    if (got < 2) memset(h, 0, 2);
    // A Macintosh document that does not start with 0xFE37 sits behind a 128-byte header.
    if (st->mac && kv_get16be(h) != 0xFE37) st->base = 128;
    wd_seek(st, 0);
    got = vw_read_block(st->r, h, WD_FIBSIZE);
    memset(h + got, 0, WD_FIBSIZE - got);
    if (!st->mac && (h[11] & 1)) {
        wd_release(st);
        return VWERR_PROTECTED;
    }
    const WDFIB* f = &k_fib[st->family];
    st->fcMin = wd_dword(st, h + f->text);
    st->ccpText = wd_dword(st, h + f->ccp);
    st->stsh_at = wd_dword(st, h + f->stsh);
    st->stsh_size = wd_word(st, h + f->stsh_size);
    st->chp_table = wd_dword(st, h + f->chp);
    st->chp_size = wd_word(st, h + f->chp_size);
    st->pap_table = wd_dword(st, h + f->pap);
    st->pap_size = wd_word(st, h + f->pap_size);
    st->fonts_at = wd_dword(st, h + f->fonts);
    st->fonts_size = wd_word(st, h + f->fonts_size);
    if (f->summary) {
        st->summary_at = wd_dword(st, h + f->summary);
        st->summary_size = wd_word(st, h + f->summary_size);
    }
    st->pieces_at = wd_dword(st, h + f->pieces);
    st->pieces_size = wd_word(st, h + f->pieces_size);
    if (f->sections) {
        st->sections_at = wd_dword(st, h + f->sections);
        st->sections_size = wd_word(st, h + f->sections_size);
    }
    if (f->dop) {
        st->dop_at = wd_dword(st, h + f->dop);
        if (st->dop_at) {
            wd_seek(st, st->dop_at + 10);
            SHORT tab = (SHORT)wd_get16(st);
            if (!vw_ended(st->r) && tab > 0) st->default_tab = tab;
        }
    }
    st->complex = st->pieces_size != 0;
    if (!st->stsh_size || !wd_load_styles(st)) {
        wd_release(st);
        return VWERR_BADFORMAT;
    }
    // The run tables: n + 1 positions, then n page numbers.
    st->chp_runs.at = st->chp_table;
    st->chp_runs.count = st->chp_size >= 10 ? (st->chp_size - 4u) / 6 : 0;
    st->pap_runs.at = st->pap_table;
    st->pap_runs.count = st->pap_size >= 10 ? (st->pap_size - 4u) / 6 : 0;
    st->chp_runs.page = st->pap_runs.page = 0xFFFF;
    if (st->complex) {
        if (!wd_walk_pieces(st)) {
            wd_release(st);
            return VWERR_BADFORMAT;
        }
        wd_load_window(st, 0);
        st->save.block_fc = st->window_have ? st->window[0].fc : 0;
    } else {
        st->piece_count = st->main_pieces = 1;
        wd_load_window(st, 0);
        st->save.block_fc = st->fcMin;
    }
    return VWERR_OK;
}

// The one text section and the font table.
SHORT wd_section(VWHFILE, void* state) {
    WDSTATE* st = (WDSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    VWBUFREADER* r = st->r;
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_TEXT);
    so_call<SO_STARTFONTTABLE>(so);
    char name[WD_NAMEMAX + 1];
    // A name of n bytes, the first 20 kept.
    auto read_name = [&](int n) {
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            int c = VWIOGETC(r);
            if (c < 0) break;
            if (kept < WD_NAMEMAX) name[kept++] = (char)c;
        }
        name[kept] = 0;
    };
    if (st->mac) {
        // Each entry carries its font number, which the runs choose fonts by, in the low word of
        // its leading dword; the high word is not interpreted.
        wd_seek(st, st->fonts_at);
        WORD n = st->fonts_size >= 2 ? wd_get16(st) : 0;
        for (WORD i = 0; i < n && !vw_ended(r); ++i) {
            wd_get16(st);
            WORD number = wd_get16(st);
            int len = VWIOGETC(r);
            if (len < 0) break;
            read_name(len);
            if (vw_ended(r)) break;
            so_call<SO_PUTFONTTABLEENTRY>(so, (DWORD)number, (WORD)1, (LPCSTR)name);
        }
    } else {
        DWORD id = 0;
        if (st->family == WD_WIN1) {
            so_call<SO_PUTFONTTABLEENTRY>(so, (DWORD)0, (WORD)2, (LPCSTR) "Tms Rmn");
            so_call<SO_PUTFONTTABLEENTRY>(so, (DWORD)1, (WORD)7, (LPCSTR) "Symbol");
            so_call<SO_PUTFONTTABLEENTRY>(so, (DWORD)2, (WORD)3, (LPCSTR) "Helv");
            id = 3;
        }
        int skip = st->family == WD_WIN1 ? 1 : 2;
        LONG left = (LONG)st->fonts_size - 2;
        wd_seek(st, st->fonts_at + 2);
        while (left > 0) {
            int len = VWIOGETC(r);
            if (len < 0) break;
            left -= 1 + len;
            int skipped = len < skip ? len : skip;
            for (int i = 0; i < skipped; ++i) VWIOGETC(r);
            if (len <= skip) continue;
            read_name(len - skip);
            if (vw_ended(r)) break;
            so_call<SO_PUTFONTTABLEENTRY>(so, id++, (WORD)0x1000, (LPCSTR)name);
        }
    }
    so_call<SO_ENDFONTTABLE>(so);
    return 0;
}

SHORT wd_close(VWHFILE, void* state) {
    wd_release((WDSTATE*)state);
    return 0;
}

} // namespace

void wd_seek(WDSTATE* st, DWORD fc) {
    unsigned long long at = (unsigned long long)fc + st->base;
    VWIOBUFSEEK(st->r, (LONG)(at > 0x7FFFFFFFu ? 0x7FFFFFFFu : at), IOSEEK_SET);
}

WORD wd_get16(WDSTATE* st) {
    return st->big ? vw_get16be(st->r) : vw_get16(st->r);
}

DWORD wd_get32(WDSTATE* st) {
    return st->big ? vw_get32be(st->r) : vw_get32(st->r);
}

WORD wd_word(const WDSTATE* st, const BYTE* p) {
    return st->big ? kv_get16be(p) : kv_get16(p);
}

DWORD wd_dword(const WDSTATE* st, const BYTE* p) {
    return st->big ? kv_get32be(p) : kv_get32(p);
}

BYTE wd_mirror(const WDSTATE* st, BYTE b) {
    if (!st->mac) return b;
    BYTE m = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i)) m |= (BYTE)(0x80 >> i);
    return m;
}

// The piece window from piece j: up to 32 of the pieces that exist, each with its file position,
// modifier and character range, and whether it follows the one before it in the file. A
// simple document has its one piece.
void wd_load_window(WDSTATE* st, WORD j) {
    st->window_have = 0;
    st->wpiece = 0;
    st->save.window = j;
    if (!st->complex) {
        st->window[0] = {st->fcMin, 0, st->ccpText, 0, 0};
        st->window_have = 1;
        return;
    }
    if (j >= st->main_pieces) return;
    DWORD m = st->main_pieces - j;
    if (m > WD_WINDOW) m = WD_WINDOW;
    DWORD cps[WD_WINDOW + 1];
    wd_seek(st, st->plc_at + 4 * (DWORD)j);
    DWORD have = 0;
    for (DWORD i = 0; i <= m; ++i) {
        DWORD cp = wd_get32(st);
        if (vw_ended(st->r)) break;
        // Positions that go back end the window there.
        if (i > 0 && cp < cps[i - 1]) break;
        cps[i] = cp;
        have = i + 1;
    }
    if (have < 2) return;
    m = have - 1;
    wd_seek(st, st->plc_at + 4 * (st->piece_count + 1) + 8 * (DWORD)j);
    for (DWORD i = 0; i < m; ++i) {
        wd_get16(st);
        DWORD fc = wd_get32(st);
        WORD prm = wd_get16(st);
        if (vw_ended(st->r)) break;
        WDPIECE* p = &st->window[i];
        p->fc = fc;
        p->prm = prm;
        p->cp = cps[i];
        p->cp_end = cps[i + 1];
        p->follows =
            i > 0 && st->window[i - 1].fc + (st->window[i - 1].cp_end - st->window[i - 1].cp) == fc;
        st->window_have = (WORD)(i + 1);
    }
}

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_NOREADER,
    .wSaveSize = sizeof(WDSAVE),
    .wStateSize = sizeof(WDSTATE),
    .wDynamicSize = 74,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "12:50:13",
    .Open = wd_open,
    .Section = wd_section,
    .Read = wd_read,
    .Tell = wd_tell,
    .Seek = wd_seek_saved,
    .Close = wd_close,
};

W16_MODULE_DEF = {.name = "KS89WORD", .ordinals = vw_shell_ordinals};
