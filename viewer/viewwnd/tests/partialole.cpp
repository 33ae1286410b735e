// KV00OLE.DLL, a bridge for the tests that serves only four of the five entries (no shutdown),
// so a view window must not use it. Each load is counted in WIN.INI [KV00OLE] loads.
#include <w16/module.h>
#include <w16/w16.h>
#include "ole_bridge.h"

namespace {

int partial_libmain(HINSTANCE, WORD, WORD, LPSTR) {
    int n = GetProfileInt("KV00OLE", "loads", 0);
    char text[16];
    wsprintf(text, "%d", n + 1);
    WriteProfileString("KV00OLE", "loads", text);
    return 1;
}

const W16ORDINAL k_ordinals[] = {
    {OLEORD_LOAD, "OLELOADOLEOBJECTNP", W16_PROC(OLELOADOLEOBJECTNP)},
    {OLEORD_DRAW, "OLEDRAWOLEOBJECTNP", W16_PROC(OLEDRAWOLEOBJECTNP)},
    {OLEORD_ACTIVATE, "OLEACTIVATEOLEOBJECTNP", W16_PROC(OLEACTIVATEOLEOBJECTNP)},
    {OLEORD_FREE, "OLEFREEOLEOBJECTNP", W16_PROC(OLEFREEOLEOBJECTNP)},
    {0, nullptr, nullptr},
};

} // namespace

W16_MODULE_DEF = {"KV00OLE", k_ordinals, nullptr, nullptr, partial_libmain, nullptr, nullptr, 0};
