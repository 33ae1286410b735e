// The module definition of KV89UT: the ordinals its importers use; every other export is reached
// by name.
#include "ut_private.h"

namespace {
const W16ORDINAL k_ordinals[] = {
    {100, "EXCEPTIONHANDLER", W16_PROC(EXCEPTIONHANDLER)},
    {200, "IOCREATE", W16_PROC(IOCREATE)},
    {201, "IOOPEN", W16_PROC(IOOPEN)},
    {202, "IOREADNP", W16_PROC(IOREADNP)},
    {203, "IOWRITENP", W16_PROC(IOWRITENP)},
    {204, "IOSEEKNP", W16_PROC(IOSEEKNP)},
    {205, "IOTELLNP", W16_PROC(IOTELLNP)},
    {206, "IOCLOSENP", W16_PROC(IOCLOSENP)},
    {207, "IOGETINFONP", W16_PROC(IOGETINFONP)},
    {208, "IOREADRANGE", W16_PROC(IOREADRANGE)},
    {209, "IOWRITERANGE", W16_PROC(IOWRITERANGE)},
    {210, "IOSEEKRANGE", W16_PROC(IOSEEKRANGE)},
    {211, "IOTELLRANGE", W16_PROC(IOTELLRANGE)},
    {212, "IOCLOSERANGE", W16_PROC(IOCLOSERANGE)},
    {213, "IOGETINFORANGE", W16_PROC(IOGETINFORANGE)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"KV89UT", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
