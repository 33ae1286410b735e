// The module definition of KV89UT: the ordinals its importers use; every other export is reached
// by name.
#include "ut_private.h"

namespace {
const W16ORDINAL k_ordinals[] = {
    {100, "EXCEPTIONHANDLER", W16_PROC(EXCEPTIONHANDLER)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KV89UT", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
