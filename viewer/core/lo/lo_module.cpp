// The module definition of KV89LO: its exports are reached by name, and its resources are the
// string table and the dialog templates.
#include "lo_private.h"

namespace {
const W16ORDINAL k_ordinals[] = {
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KV89LO", k_ordinals, lo_string_table, lo_resources,
                  nullptr,  nullptr,    nullptr,         0};
