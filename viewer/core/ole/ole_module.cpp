// KV89OLE.DLL: the OLE bridge's module definition, its five entries by ordinal.
#include <w16/module.h>
#include "ole_bridge.h"

namespace {
const W16ORDINAL k_ordinals[] = {
    {OLEORD_LOAD, "OLELOADOLEOBJECTNP", W16_PROC(OLELOADOLEOBJECTNP)},
    {OLEORD_DRAW, "OLEDRAWOLEOBJECTNP", W16_PROC(OLEDRAWOLEOBJECTNP)},
    {OLEORD_ACTIVATE, "OLEACTIVATEOLEOBJECTNP", W16_PROC(OLEACTIVATEOLEOBJECTNP)},
    {OLEORD_FREE, "OLEFREEOLEOBJECTNP", W16_PROC(OLEFREEOLEOBJECTNP)},
    {OLEORD_DEINIT, "OLEDEINITOLENP", W16_PROC(OLEDEINITOLENP)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KV89OLE", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
