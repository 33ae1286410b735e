// KS89XL5, the Excel filter for workbooks of BIFF2 to BIFF5 (BIFF5 in the "Book" stream of a
// compound file) and chart files: its constants and id table, the open, the section
// announcement, the read of a worksheet or chart section, its own Tell, Seek and Close, and the
// export GETSOFORMAT.
#include "xl_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1405, VWCLASS_SPREADSHEET, "Microsoft Excel"},
    {1415, VWCLASS_SPREADSHEET, "Microsoft Excel 3"},
    {1419, VWCLASS_SPREADSHEET, "Microsoft Excel 4"},
    {1424, VWCLASS_SPREADSHEET, "Microsoft Excel 5"},
    {1529, VWCLASS_VECTOR, "Excel 2.x Chart"},
    {1530, VWCLASS_VECTOR, "Excel 3.0 Chart"},
    {1531, VWCLASS_VECTOR, "Excel 4.0 Chart"},
};
// The level code of each id.
const WORD k_levels[] = {XL_LEVEL2, XL_LEVEL3, XL_LEVEL4, XL_LEVEL5, 0x20, 0x30, 0x40};

// Whether the current section is a chart's.
bool xl_is_chart(const XLSTATE* st) {
    return (st->level & XL_CHARTFILE) || st->s.in_chart ||
           (st->level == XL_LEVEL5 && st->s.sheet_kind == XL_BOF_CHART);
}

// Frees what Open made.
void xl_release(XLSTATE* st) {
    if (st->charts) GlobalFree(st->charts);
    st->charts = 0;
    if (st->stream) st->stream->Close(st->stream);
    st->stream = nullptr;
    st->io = nullptr;
}

// Opens the workbook: the "Book" stream of a compound file, the level of the id, the table of
// embedded charts, and the header walk up to the first cell (or the first sheet's).
SHORT xl_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    XLSTATE* st = (XLSTATE*)state;
    memset(st, 0, sizeof *st);
    IOOBJ io = (IOOBJ)hFile;
    if (!io) return VWERR_FAIL;
    if (io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr) == IOERR_OK) {
        IOSPECNAMED spec = {io, "Book"};
        IOOBJ stream = nullptr;
        if (io->Open(&stream, IOSPEC_SUBSTREAM, &spec, IOFLAG_READ) != IOERR_OK || !stream)
            return VWERR_NOSTREAM;
        st->stream = stream;
        io = stream;
    }
    st->io = io;
    int which = -1;
    for (int i = 0; i < (int)(sizeof k_ids / sizeof k_ids[0]); ++i)
        if (k_ids[i].wId == id) which = i;
    if (info && which >= 0) {
        info->wClass = k_ids[which].bClass;
        info->wCharset = VWCHARSET_ANSI;
        lstrcpyn(info->szName, k_ids[which].szName, sizeof info->szName);
    }
    if (which < 0) {
        xl_release(st);
        return VWERR_BADFORMAT;
    }
    st->level = k_levels[which];
    st->charts = GlobalAlloc(GHND, (DWORD)XL_CHARTSTEP * 4);
    if (!st->charts) {
        xl_release(st);
        return VWERR_NOMEMORY;
    }
    st->chart_capacity = XL_CHARTSTEP;
    st->a1 = 1;
    st->def_width = 9;
    st->s.cache_key = 0xFFFF;
    xl_seek(st, 0);
    if (st->level & XL_CHARTFILE) return VWERR_OK;
    SHORT r = xl_header_walk(st);
    if (r != VWERR_OK) xl_release(st);
    return r;
}

// Announces the current section: a chart's, or a worksheet's with its name (BIFF5), date base
// and columns.
SHORT xl_section(VWHFILE, void* state) {
    XLSTATE* st = (XLSTATE*)state;
    VWSOBLOCK* so = vw_so(state);
    if (xl_is_chart(st)) {
        xl_chart_section(st, so);
        return 0;
    }
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_SPREADSHEET);
    if (st->level == XL_LEVEL5) so_call<SO_PUTSECTIONNAME>(so, st->sheet_name);
    so_call<SO_SETDATEBASE>(so, st->date1904 ? SODATEBASE_1904 : SODATEBASE_1900, SODATEF_LEAP1900);
    so_call<SO_STARTCELLINFO>(so);
    xl_column_info(st, so);
    so_call<SO_ENDCOLUMNINFO>(so);
    return 0;
}

SHORT xl_read(VWHFILE, void* state) {
    XLSTATE* st = (XLSTATE*)state;
    if (!st->io) return -1;
    return xl_is_chart(st) ? xl_read_chart(st, vw_so(state)) : xl_read_sheet(st, vw_so(state));
}

// The restart state's reader position.
SHORT xl_tell_saved(VWHFILE, void* state) {
    XLSTATE* st = (XLSTATE*)state;
    st->s.position = xl_tell(st);
    return 0;
}

// The reader back at the restart state's position.
SHORT xl_seek_saved(VWHFILE, void* state) {
    XLSTATE* st = (XLSTATE*)state;
    if (!st->io) return -1;
    xl_seek(st, st->s.position);
    return 0;
}

SHORT xl_close(VWHFILE, void* state) {
    xl_release((XLSTATE*)state);
    return 0;
}

} // namespace

// GETSOFORMAT: the display kind, flags and places of an Excel number-format index, into a
// data-cell record, at the level of the instance's workbook.
W16EXPORT void GETSOFORMAT(WORD index, SODATACELL* cell, VWHPROC hProc) {
    XLSTATE* st = hProc ? (XLSTATE*)LocalLock(hProc) : nullptr;
    if (!st || !cell) {
        if (st) LocalUnlock(hProc);
        return;
    }
    xl_getsoformat(st, index, cell);
    LocalUnlock(hProc);
}

// The pass-through shell with the filter's own Tell, Seek and Close.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = 0,
    .wSaveSize = sizeof(XLSAVE),
    .wStateSize = sizeof(XLSTATE),
    .wDynamicSize = 100,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "13:00:42",
    .Open = xl_open,
    .Section = xl_section,
    .Read = xl_read,
    .Tell = xl_tell_saved,
    .Seek = xl_seek_saved,
    .Close = xl_close,
};

W16_MODULE_DEF = {.name = "KS89XL5", .ordinals = vw_shell_ordinals};
