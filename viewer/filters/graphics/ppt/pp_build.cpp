// KS89PP, the PowerPoint filter's older build: Intel files only, each directory entry loaded
// whole on first use and kept to the close, lists stepped by their own strides, the older shell
// of 64 slots over the raw object. Its save data keep the slide number at byte 4; bytes 0-3
// take the raw position the generic Tell stores, which no restart needs.
#include "ppt_private.h"

extern const PPVARIANT pp_variant = {
    .mac = FALSE,
    .loaded = TRUE,
    .slide_at = 4,
    .own_strides = TRUE,
    .hatch_bkmode = FALSE,
    .orient_always = FALSE,
    .piece_end = 500,
    .piece_split = FALSE,
};

namespace {
const VWIDENTRY k_ids[] = {{1538, VWCLASS_VECTOR, "PowerPoint"}};
}

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_NOREADER | VWSHELL_64SLOT,
    .wSaveSize = 14,
    .wStateSize = sizeof(PPSTATE),
    .pIds = k_ids,
    .wIdCount = 1,
    .pBuildDate = "Dec 26 1994",
    .pBuildTime = "11:01:42",
    .Open = pp_open,
    .Section = pp_section,
    .Read = pp_read,
    .Close = pp_close,
};

W16_MODULE_DEF = {.name = "KS89PP", .ordinals = vw_shell_ordinals};
