// KS89QP6, the later build of the Quattro Pro for Windows filter: the same notebooks and ids,
// one sheet section a sheet and no graphs, the cells column by column in file order. Its id
// table, the open, the sections, the read and the Seek that returns to the saved record.
#include <cstddef>
#include "qp6_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1420, VWCLASS_SPREADSHEET, "Quattro Pro for Windows"},
    {1429, VWCLASS_SPREADSHEET, "Quattro Pro 6.0 for Windows"},
};

// The notebook header's scan passes graph names over: this build shows the sheets alone.
SHORT qp6_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    QP6STATE* st = (QP6STATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    if (!r) return VWERR_FAIL;
    memset(st, 0, sizeof *st);
    if (info) {
        info->wClass = VWCLASS_SPREADSHEET;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, k_ids[0].szName, sizeof info->szName);
    }
    st->sect.type = SOSECT_SPREADSHEET;
    return qpw_open_notebook(&st->q, r, id, nullptr, nullptr);
}

// The sheet, its date base and its layout: the cells of a column follow each other.
SHORT qp6_section(VWHFILE, void* state) {
    QP6STATE* st = (QP6STATE*)state;
    VWSOBLOCK* so = vw_so(state);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_SPREADSHEET);
    SHORT res = qp6_begin_sheet(st, so);
    so_call<SO_SETDATEBASE>(so, SODATEBASE_1899, 0);
    BYTE layout[SOLAYOUT_SIZE + 2] = {};
    kv_put16(layout, sizeof layout);
    kv_put32(layout + SOLAYOUT_COUNT, st->s.rows);
    kv_put16(layout + SOLAYOUT_OPTIONS, SOLAYOUT_COLUMNMAJOR);
    so_call<SO_CELLLAYOUTINFO>(so, layout);
    return res;
}

SHORT qp6_read(VWHFILE, void* state) {
    return qp6_read_sheet((QP6STATE*)state, vw_so(state));
}

// The saved state holds the header of the record reading continues at: the reader goes back to
// the saved position, nothing is rebuilt.
SHORT qp6_seek(VWHFILE hFile, void* state) {
    QP6STATE* st = (QP6STATE*)state;
    if (!qpw_restart(&st->q, (VWBUFREADER*)hFile)) return -1;
    qpw_seek(&st->q, st->s.position);
    return 0;
}

} // namespace

// The buffered shell of 65 slots with section data; the generic Tell, its own Seek, and the
// close of the one block (none is made).
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED | VWSHELL_SECTIONDATA | VWSHELL_CLOSEBLOCK,
    .wSaveSize = sizeof(QP6SAVE),
    .wStateSize = sizeof(QP6STATE),
    .wDynamicSize = 63,
    .wUserSaveSize = 0,
    .wSectionSaveSize = sizeof(QP6SECTION),
    .wCloseBlock = offsetof(QP6STATE, block),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Oct  6 1995",
    .pBuildTime = "14:39:29",
    .Open = qp6_open,
    .Section = qp6_section,
    .Read = qp6_read,
    .Seek = qp6_seek,
};

W16_MODULE_DEF = {.name = "KS89QP6", .ordinals = vw_shell_ordinals};
