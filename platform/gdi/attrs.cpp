// The DC's drawing attributes: text and background colours and mode, the binary raster operation,
// the polygon fill and stretching modes, the brush origin and the text spacing settings.
#include "gdi_private.h"

namespace {

// Sets an attribute of the DC and answers the old value, or fail when the DC does not exist.
template <class T, class V> T swap_attr(HDC hdc, T W16DCSTATE::*field, V value, T fail) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return fail;
    T old = dc->st.*field;
    dc->st.*field = (T)value;
    return old;
}

template <class T> T get_attr(HDC hdc, T W16DCSTATE::*field, T fail) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? dc->st.*field : fail;
}

} // namespace

W16EXPORT COLORREF SetTextColor(HDC hdc, COLORREF color) {
    GDI_MF_COLOUR(hdc, META_SETTEXTCOLOR, color);
    return swap_attr(hdc, &W16DCSTATE::text, color, (COLORREF)CLR_INVALID);
}

W16EXPORT COLORREF GetTextColor(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::text, (COLORREF)0);
}

W16EXPORT COLORREF SetBkColor(HDC hdc, COLORREF color) {
    GDI_MF_COLOUR(hdc, META_SETBKCOLOR, color);
    return swap_attr(hdc, &W16DCSTATE::bk, color, (COLORREF)CLR_INVALID);
}

W16EXPORT COLORREF GetBkColor(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::bk, (COLORREF)0);
}

W16EXPORT int SetBkMode(HDC hdc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    GDI_MF(hdc, META_SETBKMODE, mode);
    return swap_attr(hdc, &W16DCSTATE::bkmode, mode, 0);
}

W16EXPORT int GetBkMode(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::bkmode, 0);
}

W16EXPORT int SetROP2(HDC hdc, int rop2) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    GDI_MF(hdc, META_SETROP2, rop2);
    return swap_attr(hdc, &W16DCSTATE::rop2, rop2, 0);
}

W16EXPORT int GetROP2(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::rop2, 0);
}

W16EXPORT int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    GDI_MF(hdc, META_SETPOLYFILLMODE, mode);
    return swap_attr(hdc, &W16DCSTATE::polyfill, mode, 0);
}

W16EXPORT int GetPolyFillMode(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::polyfill, 0);
}

W16EXPORT int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    GDI_MF(hdc, META_SETSTRETCHBLTMODE, mode);
    return swap_attr(hdc, &W16DCSTATE::stretch, mode, 0);
}

W16EXPORT int GetStretchBltMode(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::stretch, 0);
}

W16EXPORT UINT SetTextAlign(HDC hdc, UINT align) {
    GDI_MF(hdc, META_SETTEXTALIGN, (int)align);
    return swap_attr(hdc, &W16DCSTATE::textalign, align, (UINT)0);
}

W16EXPORT UINT GetTextAlign(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::textalign, (UINT)0);
}

// The extra spacing is given in logical units and kept in device pixels.
W16EXPORT int SetTextCharacterExtra(HDC hdc, int extra) {
    GDI_MF(hdc, META_SETTEXTCHAREXTRA, extra);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0x8000;
    int old = dc->st.charextra;
    dc->st.charextra = extra < 0 ? -gdi_lx_to_dx_len(dc, -extra) : gdi_lx_to_dx_len(dc, extra);
    return old;
}

W16EXPORT int GetTextCharacterExtra(HDC hdc) {
    return get_attr(hdc, &W16DCSTATE::charextra, 0x8000);
}

// Spreads extra pixels over the break characters of the next runs of text; 0 breaks resets it.
W16EXPORT int SetTextJustification(HDC hdc, int extra, int breaks) {
    GDI_MF(hdc, META_SETTEXTJUSTIFICATION, breaks, extra);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    if (breaks <= 0 || extra == 0) {
        dc->st.break_extra = dc->st.break_count = dc->st.break_err = 0;
        return 1;
    }
    dc->st.break_extra = gdi_lx_to_dx_len(dc, extra < 0 ? -extra : extra) * (extra < 0 ? -1 : 1);
    dc->st.break_count = breaks;
    dc->st.break_err = 0;
    return 1;
}

// The brush origin is a surface position (the screen for a window's DC), as in Windows 3.1.
W16EXPORT DWORD SetBrushOrg(HDC hdc, int x, int y) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    DWORD old = (DWORD)MAKELONG(dc->st.brushorg.x, dc->st.brushorg.y);
    dc->st.brushorg = POINT{x, y};
    return old;
}

W16EXPORT DWORD GetBrushOrg(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? (DWORD)MAKELONG(dc->st.brushorg.x, dc->st.brushorg.y) : 0;
}

W16EXPORT BOOL GetBrushOrgEx(HDC hdc, LPPOINT out) {
    return gdi_get_ex(hdc, &W16DCSTATE::brushorg, out);
}

W16EXPORT COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return CLR_INVALID;
    W16SURFACE* s = dc->surf ? dc->surf : gdi_screen();
    return gdi_value_colour(s, gdi_dc_value(dc, color));
}

W16EXPORT DWORD SetMapperFlags(HDC hdc, DWORD flags) {
    (void)flags;
    return gdi_dc(hdc) ? 0 : (DWORD)-1;
}

W16EXPORT DWORD GetAspectRatioFilter(HDC hdc) {
    return gdi_dc(hdc) ? (DWORD)MAKELONG(0, 0) : 0;
}
