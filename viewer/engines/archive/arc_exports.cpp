// The module of the archive engine: DEPROC at ordinal 100 as every engine has it, the list box
// procedure (200), the progress dialog's procedure (300), the progress routine (301) and the
// directory dialog's hook (303), and the progress dialog "LXARCHID_PRCENT_DLG" in its resources.
#include "arc_private.h"

DE_DEPROC_EXPORT

namespace {
const W16ORDINAL k_ordinals[] = {
    {DEPROC_ORDINAL, "DEPROC", W16_PROC(DEPROC)},
    {200, "LXDEARCLBWNDPROC", W16_PROC(LXDEARCLBWNDPROC)},
    {300, "LXARCHPRCENTDLGFUNC", W16_PROC(LXARCHPRCENTDLGFUNC)},
    {301, "LXARCHPERCENTFUNC", W16_PROC(LXARCHPERCENTFUNC)},
    {303, "LXAHOOKCOMMONDLG", W16_PROC(LXAHOOKCOMMONDLG)},
    {0, nullptr, nullptr},
};
const W16RESOURCE k_resources[] = {
    {RT_DIALOG, ARC_PROGRESSDLG, &arc_progress_template, sizeof arc_progress_template},
    {nullptr, nullptr, nullptr, 0},
};
} // namespace

W16_MODULE_DEF = {.name = DE_MODULE_NAME, .ordinals = k_ordinals, .resources = k_resources};
