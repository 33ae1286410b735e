// KS89FAX, the raw Group 3 fax filter: its id table, the open that makes its tables and buffers,
// the section of the first page (its width and height found by the probe), rows delivered one by
// one and the restart from the read position in the save data.
#include <cstring>
#include <initializer_list>
#include <kvutil.h>
#include "fax_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1505, VWCLASS_BITMAP, "CCITT Group 3"},
};

void free_all(FAXSTATE* st) {
    for (HGLOBAL* h : {&st->hrow, &st->hwindow, &st->hwhite, &st->hblack}) {
        if (!*h) continue;
        while (GlobalFlags(*h) & GMEM_LOCKCOUNT) GlobalUnlock(*h);
        GlobalFree(*h);
        *h = 0;
    }
}

// The tables and buffers of the page; false (nothing left made) when one cannot be had.
bool FAXOPENSETUP(FAXSTATE* st) {
    BITREVTABLE(st->bitrev);
    st->hrow = GlobalAlloc(GHND, FAX_ROW_BUFFER);
    st->hwindow = GlobalAlloc(GHND, FAX_WINDOW);
    bool made = ccitt_make_lookups(&st->hwhite, &st->hblack);
    if (!made || !st->hrow || !st->hwindow) {
        free_all(st);
        return false;
    }
    return true;
}

SHORT fax_open(VWHFILE f, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    FAXSTATE* st = (FAXSTATE*)state;
    memset(st, 0, sizeof *st);
    if (id != 1505 || !f) return VWERR_FAIL;
    if (info) {
        info->wClass = VWCLASS_BITMAP;
        info->wCharset = VWCHARSET_PC;
        lstrcpyn(info->szName, k_ids[0].szName, sizeof info->szName);
    }
    st->f = f;
    return FAXOPENSETUP(st) ? 0 : VWERR_FAIL;
}

// The first page: probed, then announced as a bilevel image whose 0 bits show white.
SHORT fax_section(VWHFILE f, void* state) {
    FAXSTATE* st = (FAXSTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    st->f = f;
    st->save.rows = 0;
    if (FAXPROBEPAGE(st) != 0) {
        so_call<SO_BAILOUT>(so, 1);
        return 0;
    }
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_BITMAP);
    BYTE rec[SOBITMAPHEADER_SIZE];
    so_put_bitmap_header(
        rec, so_bitmap_header(SOBMF_BILEVEL | SOBMF_ZEROWHITE, st->width, st->height, 1, 1));
    so_call<SO_PUTBITMAPHEADER>(so, rec);
    return 0;
}

// Rows until a break says stop; a damaged row is delivered as far as it was decoded.
SHORT fax_read(VWHFILE f, void* state) {
    FAXSTATE* st = (FAXSTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    st->f = f;
    while (st->save.rows < st->height) {
        FAXDECODEROW(st);
        ++st->save.rows;
        so_call<SO_PUTSCANLINEDATA>(so, GlobalLock(st->hrow));
        GlobalUnlock(st->hrow);
        if (st->save.rows >= st->height) {
            so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
            return 0;
        }
        if (so_call<SO_PUTBREAK>(so, SOBRK_SCANLINE, 0)) return 0;
    }
    return 0;
}

SHORT fax_tell(VWHFILE f, void* state) {
    FAXSTATE* st = (FAXSTATE*)state;
    st->f = f;
    st->save.raw_pos = VWIOTELL((IOOBJ)f);
    st->save.window_offset = st->window_offset;
    return 0;
}

// The read position came back with the save data; the window is read again only when it stood
// elsewhere.
SHORT fax_seek(VWHFILE f, void* state) {
    FAXSTATE* st = (FAXSTATE*)state;
    st->f = f;
    if (!st->window_loaded || st->save.window_offset != st->window_offset)
        fax_load_window(st, st->save.window_offset);
    VWIOSEEK((IOOBJ)f, IOSEEK_SET, (LONG)st->save.raw_pos);
    return 0;
}

SHORT fax_close(VWHFILE, void* state) {
    free_all((FAXSTATE*)state);
    return 0;
}

} // namespace

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_NOREADER,
    .wSaveSize = sizeof(FAXSAVE),
    .wStateSize = sizeof(FAXSTATE),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "11:37:50",
    .Open = fax_open,
    .Section = fax_section,
    .Read = fax_read,
    .Tell = fax_tell,
    .Seek = fax_seek,
    .Close = fax_close,
};

W16_MODULE_DEF = {.name = "KS89FAX", .ordinals = vw_shell_ordinals};
