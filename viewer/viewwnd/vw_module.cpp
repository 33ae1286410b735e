// The module definition of KV89VW: its exports are reached by name (the display-block callbacks,
// the option routines, the window procedures and the timer callback), the printer metrics and the
// tab strip's procedure also by ordinal; LibMain registers the window classes.
#include "vw_private.h"

namespace {

// Library entry: a failed start-up fails the load.
int vw_libmain(HINSTANCE inst, WORD, WORD, LPSTR) {
    return vw_startup(inst) ? 1 : 0;
}

// Library exit.
int vw_wep(int) {
    return 1;
}

const W16ORDINAL k_ordinals[] = {
    {VWCALCPRINTERINFO_ORDINAL, "VWCALCPRINTERINFO", W16_PROC(VWCALCPRINTERINFO)},
    {VW_TABWNDPROC_ORDINAL, "TABWNDPROC", W16_PROC(TABWNDPROC)},
    {KVXVWPRINTABORTPROC_ORDINAL, "KVXVWPRINTABORTPROC", W16_PROC(KVXVWPRINTABORTPROC)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KV89VW", k_ordinals, nullptr, vw_resources, vw_libmain, vw_wep, nullptr, 0};
