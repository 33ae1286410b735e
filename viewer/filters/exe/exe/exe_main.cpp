// KS89EXE, the older build of the executable filter: its id table and build stamp, the older
// shell of 64 stream-output slots, fixed texts written character by character from its own
// data, and headers and table records read as raw blocks from the file object.
#include "exe_old.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1800, VWCLASS_DOCUMENT, "Executable"},
};

// A fixed text, a character at a time.
void exe_old_put_text(VWSOBLOCK* so, WORD text) {
    for (const char* p = exe_old_words(text); *p; ++p) so_call<SO_PUTCHAR>(so, (BYTE)*p);
}

// A block read straight from the object the reader wraps; nothing where the object cannot go.
WORD exe_old_read_record(VWBUFREADER* r, DWORD offset, BYTE* buf, WORD count) {
    WORD got = 0;
    if (VWIOSEEK(r->io, IOSEEK_SET, (LONG)offset) != 0 || VWIOREAD(r->io, buf, count, &got) != 0)
        return 0;
    return got;
}

} // namespace

extern "C" const EXEBUILD exe_build = {
    .PutText = exe_old_put_text,
    .ReadRecord = exe_old_read_record,
    .wFlags = EXEB_SEGMENTBAIL | EXEB_IMPORTBREAK,
};

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED | VWSHELL_64SLOT,
    .wSaveSize = EXE_SAVESIZE,
    .wStateSize = sizeof(EXEFILTERSTATE),
    .wDynamicSize = 872,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Dec 20 1994",
    .pBuildTime = "12:57:08",
    .Open = exe_open,
    .Section = exe_section,
    .Read = exe_read,
    .Tell = exe_tell,
    .Seek = exe_seek_restart,
};

W16_MODULE_DEF = {.name = "KS89EXE", .ordinals = vw_shell_ordinals};
