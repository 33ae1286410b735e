// The rectangle an OLE object draws into: its device rectangle widened by the crop margins so the
// visible part fills it, then narrowed to the natural aspect ratio and centred as asked.
#include <so_text.h>
#include <kvole.h>

BOOL ole_crop_bounds(const OLECROP* c, const RECT* dev, RECTL* out) {
    // Sizes and margins come from the document: worked in 128 bits, range-checked at the end.
    typedef __int128 wide;
    wide nw = c->own_w, nh = c->own_h;
    wide cl = c->left, ct = c->top, cr = c->right, cb = c->bottom;
    if (nw <= 0 || nh <= 0 || cl < 0 || ct < 0 || cr < 0 || cb < 0) return FALSE;
    wide vw = nw - cl - cr, vh = nh - ct - cb;
    if (vw <= 0 || vh <= 0) return FALSE;
    wide dw = (wide)dev->right - dev->left, dh = (wide)dev->bottom - dev->top;
    if (dw <= 0 || dh <= 0) return FALSE;
    // The whole picture at the scale that makes its visible part fill the rectangle.
    wide left = dev->left - cl * dw / vw, top = dev->top - ct * dh / vh;
    wide right = dev->right + cr * dw / vw, bottom = dev->bottom + cb * dh / vh;
    wide ww = right - left, wh = bottom - top;
    wide tw, th, ox, oy;
    ole_fit_aspect(ww, wh, nw, nh, (c->flags & SOOBJF_ASPECT) != 0,
                   (c->flags & SOOBJF_CENTRE) != 0, &tw, &th, &ox, &oy);
    ox += left;
    oy += top;
    const wide all[4] = {ox, oy, ox + tw, oy + th};
    for (wide v : all)
        if (v < -(wide)0x7FFFFFFF || v > (wide)0x7FFFFFFF) return FALSE;
    out->left = (LONG)ox;
    out->top = (LONG)oy;
    out->right = (LONG)(ox + tw);
    out->bottom = (LONG)(oy + th);
    return TRUE;
}
