// Palettes: logical palettes, their selection and realisation into the system palette of a 4- or
// 8-bit screen, and the colour look-ups that go through them.
#include "gdi_private.h"

// On an indexed surface a logical palette entry shows as the nearest system palette entry.
bool gdi_palette_index_value(W16DC* dc, int index, uint32_t* v) {
    W16SURFACE* s = dc->surf;
    W16GDIOBJ* pal = gdi_obj(dc->st.palette, GK_PALETTE);
    if (!s || !s->indexed() || !pal || index < 0 || (size_t)index >= pal->palette.size())
        return false;
    const PALETTEENTRY& e = pal->palette[(size_t)index];
    *v = gdi_colour_value(s, RGB(e.peRed, e.peGreen, e.peBlue));
    return true;
}
