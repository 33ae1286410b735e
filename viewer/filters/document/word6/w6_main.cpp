// KS89W6, the Word 6/7 filter: its constants and id table, opening a document (the
// "WordDocument" stream of a compound file or a plain file, the file information block and its
// checks, the piece table, the bin tables), the one text section with its font table, and
// closing.
#include <cstring>
#include "w6_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1082, VWCLASS_DOCUMENT, "Word for Windows 6.0"},
    {1094, VWCLASS_DOCUMENT, "Chicago WordPad"},
    {1102, VWCLASS_DOCUMENT, "Word for Windows 7.0"},
};

// File information block, the fields read:
//   offset size meaning
//   2      2    nFib, 101 to 105
//   11     1    bit 0: encrypted
//   18     1    envr, 0 Windows
//   20     2    chse, 256 Macintosh
//   24     4    fcMin
//   52     4    ccpText
//   56     16   ccpFtn, ccpHdd, ccpMcr, ccpAtn: the stories after the main text, in this order
//   112    8    fcPlcffndTxt, lcbPlcffndTxt: where each footnote's text starts in its story
//   128    8    fcPlcfandTxt, lcbPlcfandTxt: likewise for the annotations
//   96     8    fcStshf, lcbStshf
//   136    8    fcPlcfsed, lcbPlcfsed
//   176    8    fcPlcfhdd, lcbPlcfhdd: likewise for the headers and footers
//   184    8    fcPlcfbteChpx, lcbPlcfbteChpx
//   192    8    fcPlcfbtePapx, lcbPlcfbtePapx
//   208    8    fcSttbfffn, lcbSttbfffn
//   336    8    fcDop, lcbDop
//   344    8    fcSttbfAssoc, lcbSttbfAssoc
//   352    6    fcClx, low word of lcbClx
#define W6FIB_SIZE 358

// A table of character positions: lcb / 4 of them, none when fewer than two.
W6BIN w6_cps(DWORD fc, DWORD lcb) {
    W6BIN b{};
    if (lcb < 8) return b;
    b.at = fc;
    b.count = lcb / 4;
    return b;
}

// A bin table's entries: n + 1 offsets, n page words; (lcb - 4) / 6 of them.
W6BIN w6_bin(DWORD fc, DWORD lcb) {
    W6BIN b{};
    if (lcb < 10) return b;
    b.at = fc;
    b.count = (lcb - 4) / 6;
    return b;
}

// The piece table of the CLX: counts the property groups before it, reads the positions and
// descriptors (stopping where the data stop or a position goes back), finds where the main text's
// pieces end, and records every k-th group's position.
BOOL w6_read_clx(W6STATE* st) {
    VWBUFREADER* r = st->r;
    DWORD end = st->fcClx + st->lcbClx;
    DWORD at = st->fcClx;
    WORD groups = 0;
    DWORD plc_len = 0;
    BOOL found = FALSE;
    while (at < end) {
        w6_seek(st, at);
        int type = VWIOGETC(r);
        if (type == 1) {
            WORD len = vw_get16(r);
            if (vw_ended(r)) break;
            if (groups < 0xFFFF) ++groups;
            at += 3 + (DWORD)len;
        } else if (type == 2) {
            plc_len = vw_get32(r);
            if (vw_ended(r)) break;
            found = TRUE;
            at += 5;
            break;
        } else {
            break;
        }
    }
    if (!found) return FALSE;
    DWORD n = plc_len / 12;
    if (n > W6_MAXPIECES) n = W6_MAXPIECES;
    if (n == 0) return FALSE;
    if (VWGLOBALALLOCLOCK((n + 1) * sizeof(W6PIECE), &st->piece_h, (LPVOID*)&st->pieces,
                          &st->piece_alloc))
        return FALSE;
    // Positions, then the descriptors {flags, fc, prm}; a list shorter than its count stops at the
    // data, and a position that goes back ends the list there.
    w6_seek(st, at);
    DWORD have = 0;
    for (DWORD i = 0; i <= n; ++i) {
        DWORD cp = vw_get32(r);
        if (vw_ended(r)) break;
        if (i > 0 && cp < st->pieces[i - 1].cp) break;
        st->pieces[i].cp = cp;
        have = i + 1;
    }
    if (have < 2) return FALSE;
    DWORD count = have - 1;
    w6_seek(st, at + 4 * (n + 1));
    DWORD described = 0;
    for (DWORD i = 0; i < count; ++i) {
        vw_get16(r);
        DWORD fc = vw_get32(r);
        WORD prm = vw_get16(r);
        if (vw_ended(r)) break;
        st->pieces[i].fc = fc;
        st->pieces[i].prm = prm;
        described = i + 1;
    }
    if (described == 0) return FALSE;
    st->piece_count = (WORD)described;
    // The main text's pieces end at the first piece starting at ccpText.
    WORD main = st->piece_count;
    for (WORD i = 0; i < st->piece_count; ++i)
        if (st->pieces[i].cp >= st->ccpText) {
            main = i;
            break;
        }
    st->main_pieces = main;
    // Every k-th property group's position, at most 32.
    st->group_count = 0;
    st->group_step = (WORD)(groups / 32 + 1);
    if (groups) {
        at = st->fcClx;
        for (WORD g = 0; g < groups; ++g) {
            w6_seek(st, at);
            if (VWIOGETC(r) != 1) break;
            WORD len = vw_get16(r);
            if (vw_ended(r)) break;
            if (g % st->group_step == 0 && st->group_count < 32)
                st->group_pos[st->group_count++] = at;
            at += 3 + (DWORD)len;
        }
    }
    return TRUE;
}

// The one piece of a file without a piece table.
BOOL w6_one_piece(W6STATE* st) {
    if (VWGLOBALALLOCLOCK(2 * sizeof(W6PIECE), &st->piece_h, (LPVOID*)&st->pieces,
                          &st->piece_alloc))
        return FALSE;
    st->pieces[0] = {0, st->fcMin, 0};
    st->pieces[1] = {st->ccpText, 0, 0};
    st->piece_count = 1;
    st->main_pieces = 1;
    st->one_piece = TRUE;
    return TRUE;
}

void w6_release(W6STATE* st) {
    w6_free_styles(st);
    vw_global_release(st->piece_h, &st->piece_alloc);
    vw_global_release(st->group_h, &st->group_alloc);
    st->pieces = nullptr;
    st->group = nullptr;
    if (st->r) VWIOBUFCLOSE(st->r);
    st->r = nullptr;
    if (st->own_io && st->io) st->io->Close(st->io);
    st->io = nullptr;
    st->own_io = FALSE;
}

SHORT w6_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    W6STATE* st = (W6STATE*)state;
    memset(st, 0, sizeof *st);
    IOOBJ io = (IOOBJ)hFile;
    if (!io) return VWERR_FAIL;
    (void)id;
    if (io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr) == IOERR_OK) {
        IOSPECNAMED spec = {io, "WordDocument"};
        IOOBJ stream = nullptr;
        if (io->Open(&stream, IOSPEC_SUBSTREAM, &spec, IOFLAG_READ) != IOERR_OK || !stream)
            return VWERR_NOSTREAM;
        st->own_io = TRUE;
        st->root = io;
        io = stream;
    }
    st->io = io;
    st->r = VWIOBUFOPEN(io);
    if (!st->r) {
        w6_release(st);
        return VWERR_NOMEMORY;
    }
    BYTE h[W6FIB_SIZE];
    w6_seek(st, 0);
    DWORD got = vw_read_block(st->r, h, W6FIB_SIZE);
    memset(h + got, 0, W6FIB_SIZE - got);
    if (info) {
        info->wClass = VWCLASS_DOCUMENT;
        info->wCharset = kv_get16(h + 20) == 256 ? VWCHARSET_MAC : VWCHARSET_ANSI;
        lstrcpyn(info->szName, k_ids[0].szName, VWFILTERNAME_SIZE);
    }
    st->windows = h[18] == 0;
    st->nfib = kv_get16(h + 2);
    if (st->nfib < 101 || st->nfib > 105) {
        w6_release(st);
        return VWERR_VERSION;
    }
    if (h[11] & 1) {
        w6_release(st);
        return VWERR_PROTECTED;
    }
    st->fcMin = kv_get32(h + 24);
    st->ccpText = kv_get32(h + 52);
    st->ccpFtn = kv_get32(h + 56);
    st->ccpHdd = kv_get32(h + 60);
    st->ccpMcr = kv_get32(h + 64);
    st->ccpAtn = kv_get32(h + 68);
    st->ftn_plc = w6_cps(kv_get32(h + 112), kv_get32(h + 116));
    st->atn_plc = w6_cps(kv_get32(h + 128), kv_get32(h + 132));
    st->hdd_plc = w6_cps(kv_get32(h + 176), kv_get32(h + 180));
    st->fcStshf = kv_get32(h + 96);
    st->lcbStshf = kv_get32(h + 100);
    if (st->lcbStshf) w6_load_styles(st);
    st->fcFonts = kv_get32(h + 208);
    st->lcbFonts = kv_get32(h + 212);
    DWORD fcDop = kv_get32(h + 336), lcbDop = kv_get32(h + 340);
    st->default_tab = 720;
    if (lcbDop > 10) {
        w6_seek(st, fcDop + 10);
        SHORT tab = (SHORT)vw_get16(st->r);
        if (!vw_ended(st->r) && tab > 0) st->default_tab = tab;
    }
    st->fcAssoc = kv_get32(h + 344);
    st->lcbAssoc = kv_get32(h + 348);
    st->fcClx = kv_get32(h + 352);
    st->lcbClx = kv_get16(h + 356);
    if (!st->lcbClx) st->fcClx = 0;
    st->chp_bin = w6_bin(kv_get32(h + 184), kv_get32(h + 188));
    st->pap_bin = w6_bin(kv_get32(h + 192), kv_get32(h + 196));
    DWORD lcbSed = kv_get32(h + 140);
    st->sed_bin.at = kv_get32(h + 136);
    st->sed_bin.count = lcbSed >= 4 ? (lcbSed - 4) / 16 : 0;
    // The property-group buffer: (styles + 2) x 51 bytes, at most 6,732, a multiple of 4.
    DWORD size = ((DWORD)st->cstd + 2) * 51;
    if (size > W6_GROUPMAX) size = W6_GROUPMAX;
    size &= ~3u;
    if (VWGLOBALALLOCLOCK(size, &st->group_h, (LPVOID*)&st->group, &st->group_alloc)) {
        w6_free_styles(st);
        if (VWGLOBALALLOCLOCK(size, &st->group_h, (LPVOID*)&st->group, &st->group_alloc)) {
            w6_release(st);
            return VWERR_NOMEMORY;
        }
    }
    st->group_size = (WORD)size;
    BOOL pieces = st->fcClx ? w6_read_clx(st) : FALSE;
    if (!pieces) {
        vw_global_release(st->piece_h, &st->piece_alloc);
        st->pieces = nullptr;
        if (!w6_one_piece(st)) {
            w6_release(st);
            return VWERR_NOMEMORY;
        }
    }
    st->save.window_fc = st->pieces[0].fc;
    return VWERR_OK;
}

// The one text section and the font table: per entry a length byte n, a flags byte, four bytes
// (weight, character set, alternate name), the zero-terminated name; n of 5 or less ends it.
SHORT w6_section(VWHFILE, void* state) {
    W6STATE* st = (W6STATE*)state;
    VWSOBLOCK* so = vw_so(st);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_TEXT);
    so_call<SO_STARTFONTTABLE>(so);
    if (st->lcbFonts > 2) {
        VWBUFREADER* r = st->r;
        w6_seek(st, st->fcFonts + 2);
        DWORD left = st->lcbFonts - 2;
        for (DWORD id = 0; left > 0 && id < 0x10000; ++id) {
            int n = VWIOGETC(r);
            if (n <= 5) break;
            if ((DWORD)n + 1 > left) break;
            left -= (DWORD)n + 1;
            for (int i = 0; i < 5; ++i) VWIOGETC(r);
            char name[W6_NAMEMAX + 1];
            int kept = 0;
            for (int i = 0; i < n - 5; ++i) {
                int c = VWIOGETC(r);
                if (c < 0) break;
                if (kept < W6_NAMEMAX) name[kept++] = (char)c;
            }
            if (vw_ended(r)) break;
            name[kept] = 0;
            so_call<SO_PUTFONTTABLEENTRY>(so, id, (WORD)4096, (LPCSTR)name);
        }
    }
    so_call<SO_ENDFONTTABLE>(so);
    return 0;
}

SHORT w6_close(VWHFILE, void* state) {
    w6_release((W6STATE*)state);
    return 0;
}

} // namespace

// The reader at a file offset of the document stream.
void w6_seek(W6STATE* st, DWORD fc) {
    VWIOBUFSEEK(st->r, (LONG)(fc > 0x7FFFFFFFu ? 0x7FFFFFFFu : fc), IOSEEK_SET);
}

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_NOREADER,
    .wSaveSize = sizeof(W6SAVE),
    .wStateSize = sizeof(W6STATE),
    .wDynamicSize = 120,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "May  8 1995",
    .pBuildTime = "10:27:11",
    .Open = w6_open,
    .Section = w6_section,
    .Read = w6_read,
    .Tell = w6_tell,
    .Seek = w6_seek_saved,
    .Close = w6_close,
};

W16_MODULE_DEF = {.name = "KS89W6", .ordinals = vw_shell_ordinals};
