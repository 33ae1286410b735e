// KS89PP2, the PowerPoint filter's newer build: Intel and Mac files, records read on demand
// through its own buffered reader, the pass-through shell whose Tell and Seek do nothing (a
// restart needs only the slide number at the start of the save data).
#include "ppt_private.h"

extern const PPVARIANT pp_variant = {
    .mac = TRUE,
    .loaded = FALSE,
    .slide_at = 0,
    .own_strides = FALSE,
    .hatch_bkmode = TRUE,
    .orient_always = TRUE,
    .piece_end = 4000,
    .piece_split = TRUE,
};

namespace {
const VWIDENTRY k_ids[] = {{1538, VWCLASS_VECTOR, "PowerPoint"}};
}

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = 0,
    .wSaveSize = 6,
    .wStateSize = sizeof(PPSTATE),
    .pIds = k_ids,
    .wIdCount = 1,
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "12:08:02",
    .Open = pp_open,
    .Section = pp_section,
    .Read = pp_read,
    .Tell = vw_tell_seek_nop,
    .Seek = vw_tell_seek_nop,
    .Close = pp_close,
};

W16_MODULE_DEF = {.name = "KS89PP2", .ordinals = vw_shell_ordinals};
