// The module definition of KV89VW: its exports, reached by name (the display-block callbacks,
// the option routines, the window procedures and the timer callback).
#include "vw_private.h"

namespace {
const W16ORDINAL k_ordinals[] = {
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KV89VW", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
