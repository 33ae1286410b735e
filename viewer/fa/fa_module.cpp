// The module definition of KV89FA: its calls go by ordinal, the filter-list builder and the
// open by file (for tools and tests) by name.
#include "fa_private.h"

namespace {
const W16ORDINAL k_ordinals[] = {
    {FAORD_INFO, "FAINFO", W16_PROC(FAINFO)},
    {FAORD_DIALOG, "FADIALOG", W16_PROC(FADIALOG)},
    {FAORD_OPEN, "FAOPEN", W16_PROC(FAOPEN)},
    {FAORD_CLOSE, "FACLOSE", W16_PROC(FACLOSE)},
    {FAORD_INIT, "FAINIT", W16_PROC(FAINIT)},
    {FAORD_DEINIT, "FADEINIT", W16_PROC(FADEINIT)},
    {8, "_FABUILDFILTERLIST", W16_PROC(_FABUILDFILTERLIST)},
    {9, "FAOPENFILTERFILE", W16_PROC(FAOPENFILTERFILE)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KV89FA", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
