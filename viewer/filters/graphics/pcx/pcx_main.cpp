// KS89PCX, the PCX, DCX and Ami Pro snapshot filter: its id table, the open (nothing read: the
// first section sets its page up), the section announcement of a page with its palette, the seek
// that sets up the page of a restart, and the close.
#include <cstring>
#include "pcx_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {PCX_ID, VWCLASS_BITMAP, "PCX"},
    {PCX_SNAPSHOT, VWCLASS_BITMAP, "Ami Pro Snapshot"},
    {PCX_DCX, VWCLASS_BITMAP, "DCX"},
};

SHORT pcx_open(VWHFILE f, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    PCXSTATE* st = (PCXSTATE*)state;
    memset(st, 0, sizeof *st);
    const VWIDENTRY* row = nullptr;
    for (const VWIDENTRY& e : k_ids)
        if (e.wId == id) row = &e;
    if (!row || !f) return VWERR_FAIL;
    st->r = (VWBUFREADER*)f;
    st->id = id;
    st->loaded = PCX_NOPAGE;
    st->pages = 1;
    if (info) {
        info->wClass = VWCLASS_BITMAP;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, row->szName, sizeof info->szName);
    }
    return 0;
}

// Announces the current page. A page that cannot be set up sends nothing and fails its section:
// only the first page can, since the header of every later one is checked before its section
// is begun.
SHORT pcx_section(VWHFILE, void* state) {
    PCXSTATE* st = (PCXSTATE*)state;
    const VWSOBLOCK* so = vw_so(state);
    st->save.rows = 0;
    if (st->loaded != st->save.page && !pcx_setup(st)) so_call<SO_BAILOUT>(so, 1);
    if (st->loaded != st->save.page) return 0;
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_BITMAP);
    BYTE rec[SOBITMAPHEADER_SIZE];
    so_put_bitmap_header(rec, st->head);
    so_call<SO_PUTBITMAPHEADER>(so, rec);
    if (st->h.flags & SOBMF_PALETTE)
        pcx_palette(st, so);
    else
        VWIOBUFSEEK(st->r, (LONG)(st->page_off + (st->h.raw ? PCX_SNAPHEADER : PCX_HEADER)),
                    IOSEEK_SET);
    return 0;
}

// Sets up the page of the restart when another is loaded, then moves the reader to its position.
SHORT pcx_seek(VWHFILE, void* state) {
    PCXSTATE* st = (PCXSTATE*)state;
    if (st->loaded != st->save.page && !pcx_setup(st)) return -1;
    vw_rec_reset(st->r);
    return VWIOBUFSEEK(st->r, (LONG)st->save.pos, IOSEEK_SET);
}

SHORT pcx_close(VWHFILE, void* state) {
    pcx_free((PCXSTATE*)state);
    return 0;
}

} // namespace

// The buffered shell: every byte comes through its reader; the generic Tell keeps the reader's
// position.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = sizeof(PCXSAVE),
    .wStateSize = sizeof(PCXSTATE),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "12:52:31",
    .Open = pcx_open,
    .Section = pcx_section,
    .Read = pcx_stream_read,
    .Seek = pcx_seek,
    .Close = pcx_close,
};

W16_MODULE_DEF = {.name = "KS89PCX", .ordinals = vw_shell_ordinals};
