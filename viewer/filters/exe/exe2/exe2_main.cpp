// KS89EXE2, the executable filter: its id table and build stamp, fixed texts handed to the
// chunker as the localization library's string ids, and headers and table records read through
// the buffered reader.
#include "exe_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1800, VWCLASS_DOCUMENT, "Executable"},
};

// The string of a text: its own number, or for a place with a wording of its own in the older
// build, the string it shares.
WORD exe2_string(WORD text) {
    switch (text) {
    case EXET_PETITLE:
    case EXET_PETITLEDLL: return 13174;
    case EXET_OTHERISSET: return 13133;
    case EXET_NESTACK: return 13508;
    case EXET_PELINKER: return 13522;
    default: return text;
    }
}

// A fixed text as the string id of the localization library's own table.
void exe2_put_text(VWSOBLOCK* so, WORD text) {
    so_call<SO_PUTLOCALSTRING>(so, MAKELONG(exe2_string(text), 1));
}

// A block read through the buffered reader.
WORD exe2_read_record(VWBUFREADER* r, DWORD offset, BYTE* buf, WORD count) {
    return exe_seek(r, offset) ? (WORD)vw_read_block(r, buf, count) : 0;
}

} // namespace

extern "C" const EXEBUILD exe_build = {
    .PutText = exe2_put_text,
    .ReadRecord = exe2_read_record,
    .wFlags = 0,
};

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = EXE_SAVESIZE,
    .wStateSize = sizeof(EXEFILTERSTATE),
    .wDynamicSize = 872,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "11:36:18",
    .Open = exe_open,
    .Section = exe_section,
    .Read = exe_read,
    .Tell = exe_tell,
    .Seek = exe_seek_restart,
};

W16_MODULE_DEF = {.name = "KS89EXE2", .ordinals = vw_shell_ordinals};
