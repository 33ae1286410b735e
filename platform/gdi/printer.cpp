// Printer DCs: the page printer named in WIN.INI. Until a device is set up there, CreateDC and
// CreateIC of a printer fail as they do in Windows for a device that is not installed.
#include "gdi_private.h"

HDC gdi_create_printer_dc(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init,
                          bool info) {
    (void)driver;
    (void)device;
    (void)output;
    (void)init;
    (void)info;
    return 0;
}

void gdi_printer_dc_free(W16DC* dc) {
    (void)dc;
}

int gdi_printer_caps(W16DC* dc, int index, bool* known) {
    (void)dc;
    (void)index;
    *known = false;
    return 0;
}
