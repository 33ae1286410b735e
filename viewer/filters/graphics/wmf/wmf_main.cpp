// KS89WMF, the Windows metafile filter: its constants and id table, the open that chooses the
// mode (the engine plays stand-alone metafiles itself; embedded ones are converted record by
// record), the section announcement with its scan of the first records, and Tell and Seek.
//   metafile header (18 bytes): type, header size in words, version, size in words (dword),
//   objects, largest record in words (dword), parameters
#include <cstring>
#include "wmf_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1508, VWCLASS_VECTOR, "Windows Meta File"},
    {5000, VWCLASS_VECTOR, "Word for Windows Meta File"},
    {5006, VWCLASS_VECTOR, "Word for Windows 6 Meta Picture"},
};

// The placeable metafile key, and the prefix of the Word 6 form.
const BYTE k_key[4] = {0xD7, 0xCD, 0xC6, 0x9A};
#define WMF_WORD6PREFIX 8
// Words of the header the filter reads; any more are passed over.
#define WMF_HEADERWORDS 8

// Units per inch of the mapping modes 1 to 6.
const WORD k_units[7] = {0, 1440, 254, 2540, 100, 1000, 1440};

// Reads the metafile header at the reader's position: the object count, the reader left behind
// the header.
WORD wmf_header(WMFSTATE* st) {
    VWBUFREADER* r = st->r;
    vw_get16(r);
    WORD words = vw_get16(r);
    vw_get16(r);
    vw_get32(r);
    WORD objects = vw_get16(r);
    vw_get32(r);
    if (words > WMF_HEADERWORDS)
        VWIOBUFSEEK(r, (LONG)(st->start + 2u * words), IOSEEK_SET);
    return objects;
}

// Chooses the mode and reads what record conversion needs.
SHORT wmf_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    WMFSTATE* st = (WMFSTATE*)state;
    memset(st, 0, sizeof *st);
    st->r = (VWBUFREADER*)hFile;
    if (!st->r) return VWERR_FAIL;
    WORD row;
    if (id == 5000) {
        BYTE key[4] = {0, 0, 0, 0};
        VWIOBUFSEEK(st->r, 0, IOSEEK_SET);
        vw_read_block(st->r, key, 4);
        VWIOBUFSEEK(st->r, 0, IOSEEK_SET);
        row = memcmp(key, k_key, 4) == 0 ? 0 : 1;
    } else if (id == 5006) {
        row = 2;
    } else if (id == 1508) {
        row = 0;
    } else {
        return VWERR_BADFORMAT;
    }
    st->row = row;
    if (info) {
        info->wClass = VWCLASS_VECTOR;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpy(info->szName, k_ids[row].szName);
    }
    if (row == 0) {
        st->whole = 1;
        return VWERR_OK;
    }
    st->start = row == 2 ? WMF_WORD6PREFIX : 0;
    VWIOBUFSEEK(st->r, (LONG)st->start, IOSEEK_SET);
    st->header = {SOVECTORHEADER_SIZE, 0, 0, 100, 100, 72, 72, SOVH_GATHERPALETTE, 0x02FFFFFF};
    WORD objects = wmf_header(st);
    if (!wmf_objects_alloc(st, objects ? objects : WMF_OBJECTSTEP)) {
        if (st->h_objects) GlobalFree(st->h_objects);
        st->h_objects = 0;
        return VWERR_NOMEMORY;
    }
    st->save.pos = VWIOBUFTELL(st->r);
    st->map_mode = 7;
    st->save.para_align = 1;
    st->save.transforms = 1;
    st->save.a.bFlags = st->save.b.bFlags = WMFX_OFF;
    return VWERR_OK;
}

// The palette record: entries {red, green, blue, flags} after a version word and a count.
void wmf_palette(WMFSTATE* st) {
    VWSOBLOCK* so = vw_so(st);
    vw_get16(st->r);
    WORD n = vw_get16(st->r);
    DWORD room = vw_rec_left(st->r) / 4;
    if (n > room) n = (WORD)room;
    so_call<SO_STARTPALETTE>(so);
    for (WORD i = 0; i < n; ++i) {
        BYTE e[4];
        vw_read_block(st->r, e, 4);
        so_call<SO_PUTPALETTEENTRY>(so, e[0], e[1], e[2]);
    }
    so_call<SO_ENDPALETTE>(so);
    st->header.wFlags = (WORD)((st->header.wFlags & ~SOVH_GATHERPALETTE) | SOVH_FILTERPALETTE);
}

// Looks at the first records for what the header needs: the palette, the background and
// mapping modes, relative mode, the window origin and extent.
void wmf_scan(WMFSTATE* st) {
    SOVECTORHEADER& h = st->header;
    BOOL base = FALSE;
    for (int n = 0; n < WMF_SCANRECORDS; ++n) {
        DWORD size = 0;
        WORD function = 0;
        if (!wmf_record(st, &size, &function)) {
            vw_rec_reset(st->r);
            break;
        }
        WORD v = function == WMF_CREATEPALETTE ? 0 : vw_get16(st->r);
        switch (function) {
        case WMF_CREATEPALETTE: wmf_palette(st); break;
        case WMF_SETBKMODE: st->save.bk_mode = v == 1 ? 1 : 2; break;
        case WMF_SETMAPMODE:
            st->map_mode = v;
            if (v >= 1 && v <= 6) h.wUnitsX = h.wUnitsY = k_units[v];
            if (v >= 2 && v <= 6) h.wFlags |= SOVH_YUP;
            if (h.wFlags & SOVH_YUP) std::swap(h.top, h.bottom);
            break;
        case WMF_SETRELABS: st->relative = v == 1 ? 0 : 1; break;
        case WMF_SETWINDOWORG: {
            SHORT x = (SHORT)vw_get16(st->r);
            st->org_x = x, st->org_y = (SHORT)v;
            if (base) {
                h.left = x, h.top = (SHORT)v;
                h.right = (SHORT)(x + st->base_x), h.bottom = (SHORT)(v + st->base_y);
            } else {
                h.left = x, h.top = (SHORT)v;
            }
            break;
        }
        case WMF_SETWINDOWEXT: {
            SHORT x = (SHORT)vw_get16(st->r);
            if (st->map_mode != 7 && st->map_mode != 8) break;
            h.left = st->org_x, h.top = st->org_y;
            h.right = (SHORT)(st->org_x + x), h.bottom = (SHORT)(st->org_y + (SHORT)v);
            st->base_x = x, st->base_y = (SHORT)v;
            base = TRUE;
            break;
        }
        default: break;
        }
        vw_rec_end(st->r);
    }
    if ((h.wFlags & SOVH_YUP) && h.top < h.bottom)
        std::swap(h.top, h.bottom);
    else if (h.bottom < h.top)
        h.wFlags |= SOVH_YUP;
    if (!base) {
        st->base_x = (SHORT)(h.right - h.left);
        st->base_y = (SHORT)(h.bottom - h.top);
    }
}

// Announces the section; in record conversion from what the first records say.
SHORT wmf_section(VWHFILE, void* state) {
    WMFSTATE* st = (WMFSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_VECTOR);
    if (st->whole) {
        SOVECTORHEADER h = {SOVECTORHEADER_SIZE, 0, 0, 10000, 10000, 1000, 1000,
                            SOVH_GATHERPALETTE, 0x00FFFFFF};
        so_call<SO_PUTVECTORHEADER>(so, &h);
        return 0;
    }
    DWORD pos = VWIOBUFTELL(st->r);
    st->save.first_read = 1;
    st->save.index_base = 1;
    st->save.update_cp = 0;
    st->relative = 0;
    st->org_x = st->header.left, st->org_y = st->header.top;
    wmf_scan(st);
    VWIOBUFSEEK(st->r, (LONG)pos, IOSEEK_SET);
    so_call<SO_PUTVECTORHEADER>(so, &st->header);
    st->save.ext_x = st->save.ext_y = 0;
    return 0;
}

// The save data takes the reading position (nothing in whole-metafile mode).
SHORT wmf_tell(VWHFILE, void* state) {
    WMFSTATE* st = (WMFSTATE*)state;
    if (!st->whole && st->r) st->save.pos = VWIOBUFTELL(st->r);
    return 0;
}

// The reading goes back to the save data's position, with no record open.
SHORT wmf_seek(VWHFILE, void* state) {
    WMFSTATE* st = (WMFSTATE*)state;
    if (st->whole || !st->r) return 0;
    vw_rec_reset(st->r);
    st->poly.active = FALSE;
    VWIOBUFSEEK(st->r, (LONG)st->save.pos, IOSEEK_SET);
    return 0;
}

} // namespace

// The buffered shell with its own Tell and Seek; the close frees the object table.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED | VWSHELL_CLOSEBLOCK,
    .wSaveSize = sizeof(WMFSAVE),
    .wStateSize = sizeof(WMFSTATE),
    .wCloseBlock = offsetof(WMFSTATE, h_objects),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "12:49:19",
    .Open = wmf_open,
    .Section = wmf_section,
    .Read = wmf_read,
    .Tell = wmf_tell,
    .Seek = wmf_seek,
};

W16_MODULE_DEF = {.name = "KS89WMF", .ordinals = vw_shell_ordinals};
