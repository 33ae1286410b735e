// KS89DRW, the Micrografx drawing filter: its id table, the open that checks the file's first
// bytes and chooses the byte reader by version, and the section announcement with its scan of
// the records before the first drawing record for the drawing's box.
//   file: 0 byte 1, 1 byte 255, 2 version (above 1: record data packed), 9 the records
#include <cstring>
#include "drw_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1517, VWCLASS_VECTOR, "Micrografx Graphics Format"},
};

// Records the section scan looks at, at most, before the first drawing record.
#define DRW_SCANRECORDS 4096

SHORT drw_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    DRWSTATE* st = (DRWSTATE*)state;
    memset(st, 0, sizeof *st);
    st->r = (VWBUFREADER*)hFile;
    if (id != 1517 || !st->r) return VWERR_FAIL;
    if (info) vw_open_id(id, info, VWCHARSET_ANSI);
    VWIOBUFSEEK(st->r, 0, IOSEEK_SET);
    int a = VWIOGETC(st->r), b = VWIOGETC(st->r), version = VWIOGETC(st->r);
    if (a != 1 || b != 255) return VWERR_BADFORMAT;
    DRWSAVE& s = st->save;
    s.packed = version > 1 ? 1 : 0;
    st->header = {SOVECTORHEADER_SIZE, 0,         0, 3836, 5035, DRW_UNITS, DRW_UNITS,
                  SOVH_GATHERPALETTE,  0x00FFFFFF};
    s.group_depth = s.path_depth = -1;
    s.level = 5;
    s.pen = {0, 1, 1, 0};
    s.font.height = 12;
    s.font.weight = 400;
    strcpy(s.font.faceName, "Arial");
    VWIOBUFSEEK(st->r, DRW_RECORDS, IOSEEK_SET);
    s.pos = DRW_RECORDS;
    return VWERR_OK;
}

// The header's background and box from the records before the first drawing record: a colour
// (type 1), the origin and size (type 14), a width and height (type 27).
void drw_scan(DRWSTATE* st) {
    SOVECTORHEADER& h = st->header;
    DRWSAVE keep = st->save;
    for (int n = 0; n < DRW_SCANRECORDS; ++n) {
        int len = VWIOGETC(st->r);
        if (len < 0) break;
        DWORD size = (DWORD)len;
        if (len == 255) {
            int lo = VWIOGETC(st->r), hi = VWIOGETC(st->r);
            if (lo < 0 || hi < 0) break;
            size = (DWORD)(lo | hi << 8);
        }
        int type = VWIOGETC(st->r);
        if (type < 0) break;
        st->save.rec_left = size;
        st->save.run_left = 0;
        if (type == DRW_BACKGROUND) {
            int r = drw_byte(st), g = drw_byte(st), b = drw_byte(st);
            h.dwBkColor = (DWORD)(r & 0xFF) | (DWORD)(g & 0xFF) << 8 | (DWORD)(b & 0xFF) << 16;
        } else if (type == DRW_BOX) {
            SHORT x = (SHORT)drw_word(st), y = (SHORT)drw_word(st);
            SHORT w = (SHORT)drw_word(st), ht = (SHORT)drw_word(st);
            h.left = x, h.top = y;
            h.right = (SHORT)((LONG)x + w), h.bottom = (SHORT)((LONG)y + ht);
        } else if (type == DRW_SIZE) {
            SHORT w = (SHORT)drw_word(st), ht = (SHORT)drw_word(st);
            h.right = (SHORT)((LONG)h.left + w), h.bottom = (SHORT)((LONG)h.top + ht);
        }
        drw_skip(st, st->save.rec_left);
        if (type == DRW_POINTS || type == DRW_OBJECT || type == DRW_TEXT || type == 20 ||
            type == DRW_SIZE || type == DRW_TEXTFONT || type == DRW_RUNS || type == DRW_END)
            break;
    }
    st->save = keep;
}

SHORT drw_section(VWHFILE, void* state) {
    DRWSTATE* st = (DRWSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    VWIOBUFSEEK(st->r, DRW_RECORDS, IOSEEK_SET);
    drw_scan(st);
    VWIOBUFSEEK(st->r, DRW_RECORDS, IOSEEK_SET);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_VECTOR);
    so_call<SO_PUTVECTORHEADER>(so, &st->header);
    return 0;
}

} // namespace

// The buffered shell with the generic Tell and Seek: the save data open with the position.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = sizeof(DRWSAVE),
    .wStateSize = sizeof(DRWSTATE),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "11:30:59",
    .Open = drw_open,
    .Section = drw_section,
    .Read = drw_read,
};

W16_MODULE_DEF = {.name = "KS89DRW", .ordinals = vw_shell_ordinals};
