// KS89QPW2, the filter of Quattro Pro for Windows notebooks: its id table, the open that checks
// the version and scans the notebook header, the sections (one a sheet, then one a named graph),
// the read, its own Seek that rebuilds the column index of another sheet, and its own Close.
#include "qpw_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1420, VWCLASS_SPREADSHEET, "Quattro Pro for Windows"},
    {1429, VWCLASS_SPREADSHEET, "Quattro Pro 6.0 for Windows"},
};

// Frees the chart list and the column readers; a second close, or one after a failed open,
// frees nothing.
SHORT qpw_close(VWHFILE, void* state) {
    QPWSTATE* st = (QPWSTATE*)state;
    vw_global_free(&st->chart_handle);
    st->chart_list = nullptr;
    st->chart_capacity = 0;
    if (st->q.main) qpw_release_readers(st);
    return 0;
}

SHORT qpw_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    QPWSTATE* st = (QPWSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    if (!r) return VWERR_FAIL;
    if (info) {
        info->wClass = VWCLASS_SPREADSHEET;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, k_ids[0].szName, sizeof info->szName);
    }
    memset(st->col_reader, 0, sizeof st->col_reader);
    memset(&st->s, 0, sizeof st->s);
    memset(&st->sect, 0, sizeof st->sect);
    st->chart_handle = 0;
    st->chart_list = nullptr;
    st->chart_capacity = 0;
    st->index_first = 0xFFFFFFFF;
    st->sect.type = SOSECT_SPREADSHEET;
    SHORT res = qpw_open_notebook(&st->q, r, id, qpw_graph_record, st);
    st->q.time_of_day = TRUE;
    if (res != VWERR_OK) qpw_close(hFile, state);
    return res;
}

SHORT qpw_section(VWHFILE, void* state) {
    QPWSTATE* st = (QPWSTATE*)state;
    VWSOBLOCK* so = vw_so(state);
    so_call<SO_PUTSECTIONTYPE>(so, st->sect.type);
    if (st->sect.type == SOSECT_VECTOR) {
        qpw_setup_chart(st, so);
        if (st->sect.name[0]) so_call<SO_PUTSECTIONNAME>(so, st->sect.name);
        return 0;
    }
    SHORT r = QPWBEGINSHEET(st, so);
    so_call<SO_SETDATEBASE>(so, SODATEBASE_1899, 0);
    return r;
}

SHORT qpw_read(VWHFILE, void* state) {
    QPWSTATE* st = (QPWSTATE*)state;
    VWSOBLOCK* so = vw_so(state);
    if (st->sect.type == SOSECT_VECTOR) return qpw_read_chart(st, so);
    return qpw_read_sheet(st, so);
}

// Back at a saved state: the column index of its sheet when the index is another's, then the
// saved position.
SHORT qpw_seek_saved(VWHFILE hFile, void* state) {
    QPWSTATE* st = (QPWSTATE*)state;
    if (!qpw_restart(&st->q, (VWBUFREADER*)hFile)) return -1;
    if (st->sect.type == SOSECT_SPREADSHEET && !qpw_index_current(st)) {
        if (st->s.last_col > QPW_COLUMNS - 1) st->s.last_col = QPW_COLUMNS - 1;
        qpw_build_index(st);
    }
    qpw_seek(&st->q, st->s.position);
    return 0;
}

} // namespace

// The buffered shell of 64 slots with section data; the generic Tell, its own Seek and Close.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED | VWSHELL_SECTIONDATA | VWSHELL_64SLOT,
    .wSaveSize = sizeof(QPWSAVE),
    .wStateSize = sizeof(QPWSTATE),
    .wDynamicSize = 63,
    .wUserSaveSize = 0,
    .wSectionSaveSize = sizeof(QPWSECTION),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Dec 29 1994",
    .pBuildTime = "13:24:51",
    .Open = qpw_open,
    .Section = qpw_section,
    .Read = qpw_read,
    .Seek = qpw_seek_saved,
    .Close = qpw_close,
};

W16_MODULE_DEF = {.name = "KS89QPW2", .ordinals = vw_shell_ordinals};
