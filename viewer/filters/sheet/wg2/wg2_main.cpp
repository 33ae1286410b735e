// KS89WG2, the filter of 1-2-3 for OS/2 Release 2 worksheets and chart files: its id table, the
// open with the protection test and the discovery, and the section and read routines that hand
// a worksheet's sheets to the sheet part and its charts to the chart part.
#include "wg2_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1430, VWCLASS_SPREADSHEET, "Lotus 1-2-3 OS/2 Release 2"},
    {1431, VWCLASS_VECTOR, "Lotus 1-2-3 OS/2 Chart"},
};

// Header record 256 (data offsets):
//   offset size meaning
//   0      4    "DEBR"
//   22     4    "123G" worksheet, "GRPH" chart
//   52     2    protection word: not 0 for a protected file
// Answers whether the file is protected; a file without the record is not (the bail-out slot
// does nothing while the file is opened).
bool wg2_protected(WG2STATE* st) {
    LONG len = WG2FINDRECORD(st, WG2R_HEADER, TRUE);
    if (len < 0) {
        so_call<SO_BAILOUT>(vw_so(st), 1);
        return false;
    }
    if (len < 54) return false;
    wg2_skip(st, 52);
    return WG2GETWORD(st) != 0 && !st->ended;
}

SHORT wg2_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    WG2STATE* st = (WG2STATE*)state;
    memset(st, 0, sizeof *st);
    st->r = (VWBUFREADER*)hFile;
    if (!st->r || !vw_open_id(id, info, VWCHARSET_PC)) {
        if (st->r && info) {
            // Any other id reads as a chart file.
            info->wClass = k_ids[1].bClass;
            info->wCharset = VWCHARSET_PC;
            lstrcpyn(info->szName, k_ids[1].szName, sizeof info->szName);
        }
        if (!st->r) return VWERR_FAIL;
    }
    for (DWORD& p : st->pos) p = WG2_NONE;
    for (DWORD& p : st->sheet_start) p = WG2_NONE;
    for (DWORD& p : st->col_start) p = WG2_NONE;
    st->s.cursor = WG2_NONE;
    st->id = id;
    st->col_sheet = 0xFFFF;
    st->extent_cols = 0xFFFF;
    st->def_width = WG2_DEFWIDTH;
    st->s.section = WG2S_SHEET;
    st->s.row = WG2_NOROW;
    wg2_chart_defaults(st);
    if (id == 1430) {
        if (wg2_protected(st)) return VWERR_PROTECTED;
        st->ended = FALSE;
        wg2_discover(st);
        st->ended = FALSE;
    } else {
        st->s.chart_file = 1;
        st->s.section = WG2S_CHART;
        st->chart_count = 1;
    }
    wg2_seek(st, 0);
    return VWERR_OK;
}

SHORT wg2_section(VWHFILE, void* state) {
    WG2STATE* st = (WG2STATE*)state;
    VWSOBLOCK* so = vw_so(state);
    if (!st->r) return -1;
    st->ended = FALSE;
    so_call<SO_PUTSECTIONTYPE>(so, st->s.section);
    if (st->s.section == WG2S_CHART) return wg2_chart_section(st, so);
    return wg2_sheet_section(st, so);
}

SHORT wg2_read(VWHFILE, void* state) {
    WG2STATE* st = (WG2STATE*)state;
    VWSOBLOCK* so = vw_so(state);
    if (!st->r) return -1;
    st->ended = FALSE;
    if (st->s.section == WG2S_CHART) return wg2_chart_read(st, so);
    return wg2_sheet_read(st, so);
}

SHORT wg2_seek_saved(VWHFILE, void* state) {
    WG2STATE* st = (WG2STATE*)state;
    if (!st->r) return -1;
    return wg2_sheet_seek(st);
}

} // namespace

// The buffered shell with section data; the walk keeps its place in the save data, so Tell has
// nothing to add; Seek finds the sheet's column table again and puts the reader back.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED | VWSHELL_SECTIONDATA,
    .wSaveSize = sizeof(WG2SAVE),
    .wStateSize = sizeof(WG2STATE),
    .wDynamicSize = 486,
    .wSectionSaveSize = sizeof(WG2CHART),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Mar 14 1995",
    .pBuildTime = "16:02:41",
    .Open = wg2_open,
    .Section = wg2_section,
    .Read = wg2_read,
    .Tell = vw_tell_seek_nop,
    .Seek = wg2_seek_saved,
};

W16_MODULE_DEF = {.name = "KS89WG2", .ordinals = vw_shell_ordinals};
