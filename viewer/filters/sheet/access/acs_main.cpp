// KS89ACS, the Access filter: its constants and id, the open that finds the catalog chains and
// the first user table, and the section of each table: its name, its fields, the date base.
// Pages are read in acs_page.cpp, the catalog in acs_catalog.cpp, the rows in acs_read.cpp.
#include "acs_private.h"

namespace {

const VWIDENTRY k_ids[] = {{1218, VWCLASS_DATABASE, "Microsoft Access"}};

// Refuses another id; with no user table holding rows, there is nothing to show.
SHORT acs_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    ACSSTATE* st = (ACSSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    if (!vw_open_id(id, info, VWCHARSET_ANSI) || !r) return VWERR_BADFORMAT;
    DWORD size = vw_file_size(r);
    st->pages = size == VWREC_NONE ? 0xFFFF : size / ACS_PAGE;
    if (st->pages > 0xFFFF) st->pages = 0xFFFF;
    st->held = 0;
    st->held_ok = FALSE;
    memset(&st->save, 0, sizeof st->save);
    memset(&st->sect, 0, sizeof st->sect);
    for (ACSCOLUMN& c : st->sect.column) c.type = ACS_TEXT;
    WORD first = 0;
    if (acs_load(r, st, ACS_COLUMNS) && acs_load(r, st, ACS_OBJECTS))
        first = kv_get16(st->page + ACS_NEXT);
    acs_walk_start(&st->sect.catalog, first);
    if (!first || !acs_next_table(r, st)) return VWERR_NODATA;
    return VWERR_OK;
}

// A database section named after its table; days counted from 30 December 1899.
SHORT acs_section(VWHFILE hFile, void* state) {
    ACSSTATE* st = (ACSSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    VWSOBLOCK* so = vw_so(state);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_DATABASE);
    so_call<SO_PUTSECTIONNAME>(so, st->sect.name);
    acs_fields(r, st, so);
    so_call<SO_SETDATEBASE>(so, SODATEBASE_1899, 0);
    acs_walk_start(&st->save.row, st->sect.first_row);
    st->save.at_end = st->sect.first_row == 0;
    st->save.emitted = 0;
    return 0;
}

} // namespace

// The buffered shell with section data, its own Seek and record routine; the position lives in
// the save data, so Tell has nothing to add.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED | VWSHELL_SECTIONDATA,
    .wSaveSize = ACS_SAVESIZE,
    .wStateSize = sizeof(ACSSTATE),
    .wDynamicSize = 377,
    .wSectionSaveSize = ACS_SECTIONSIZE,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "11:25:02",
    .Open = acs_open,
    .Section = acs_section,
    .Read = acs_read,
    .Tell = vw_tell_seek_nop,
    .Seek = acs_seek,
    .ReadRecord = acs_read_record,
};

W16_MODULE_DEF = {.name = "KS89ACS", .ordinals = vw_shell_ordinals};
