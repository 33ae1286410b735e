// Control drawing, text and borders: three-dimensional text and text turned by a quarter,
// framed and bevelled borders with chiselled lines and drop shadows, and a host picture (bitmap,
// metafile or icon) drawn inside a rectangle. Every GDI object made here is deleted before the
// routine returns.
#include "bv_private.h"

namespace {

// Draws the text at the rectangle moved by (dx, dy) in the colour.
void text_at(HDC dc, LPCSTR text, int len, const RECT& r, int dx, int dy, UINT format,
             COLORREF colour) {
    RECT m{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    SetTextColor(dc, colour);
    DrawText(dc, text, len, &m, format);
}

// The objects a border draws with.
struct BorderKit {
    HDC dc;
    bool paint;
    HBRUSH background, shadow_brush, frame_brush, face_brush;
    HPEN highlight, shadow, face;
};

void line(const BorderKit& k, HPEN pen, int x0, int y0, int x1, int y1) {
    if (!k.paint) return;
    HGDIOBJ old = SelectObject(k.dc, pen);
    MoveTo(k.dc, x0, y0);
    LineTo(k.dc, x1, y1);
    SelectObject(k.dc, old);
}

void fill(const BorderKit& k, const RECT& r, HBRUSH b) {
    if (k.paint && r.right > r.left && r.bottom > r.top) FillRect(k.dc, &r, b);
}

// Frame rings of the frame colour, shrinking the rectangle by one per ring; frame style 2 gives
// the outer ring's corners the background's colour.
void frame_rings(const BorderKit& k, RECT* r, int rings, int style) {
    if (style != 1 && style != 2) return;
    RECT outer = *r;
    for (int i = 0; i < rings && r->right > r->left && r->bottom > r->top; ++i) {
        if (k.paint) FrameRect(k.dc, r, k.frame_brush);
        InflateRect(r, -1, -1);
    }
    if (style == 2 && rings > 0) {
        fill(k, RECT{outer.left, outer.top, outer.left + 1, outer.top + 1}, k.background);
        fill(k, RECT{outer.right - 1, outer.top, outer.right, outer.top + 1}, k.background);
        fill(k, RECT{outer.left, outer.bottom - 1, outer.left + 1, outer.bottom}, k.background);
        fill(k, RECT{outer.right - 1, outer.bottom - 1, outer.right, outer.bottom}, k.background);
    }
}

// Bevel rings: the top and left lines in one pen, the right and bottom ones in the other,
// shrinking by one per ring; with top_left_only, only the top and left lines and edges move.
void bevel_rings(const BorderKit& k, RECT* r, int rings, HPEN tl, HPEN br, bool top_left_only) {
    for (int i = 0; i < rings && r->right > r->left && r->bottom > r->top; ++i) {
        line(k, tl, r->left, r->top, r->right, r->top);
        line(k, tl, r->left, r->top, r->left, r->bottom);
        if (top_left_only) {
            ++r->left;
            ++r->top;
            continue;
        }
        line(k, br, r->right - 1, r->top, r->right - 1, r->bottom);
        line(k, br, r->left, r->bottom - 1, r->right, r->bottom - 1);
        InflateRect(r, -1, -1);
    }
}

// A chiselled double outline: the shadow's one pixel down and right, the highlight's over it.
void chisel_outline(const BorderKit& k, const RECT& r) {
    if (!k.paint || r.right - r.left < 2 || r.bottom - r.top < 2) return;
    RECT s{r.left + 1, r.top + 1, r.right, r.bottom};
    RECT h{r.left, r.top, r.right - 1, r.bottom - 1};
    HGDIOBJ old_brush = SelectObject(k.dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ old = SelectObject(k.dc, k.shadow);
    Rectangle(k.dc, s.left, s.top, s.right, s.bottom);
    SelectObject(k.dc, k.highlight);
    Rectangle(k.dc, h.left, h.top, h.right, h.bottom);
    SelectObject(k.dc, old);
    SelectObject(k.dc, old_brush);
}

// The bevel of a bevel style: 0 inset, 1 highlight at the top and left only, 2 raised and two
// pixels wider, 3 raised; anything else draws none.
void bevel_of_style(const BorderKit& k, RECT* r, int width, int style) {
    switch (style) {
    case 0: bevel_rings(k, r, width, k.shadow, k.highlight, false); break;
    case 1: bevel_rings(k, r, width, k.highlight, k.highlight, true); break;
    case 2: bevel_rings(k, r, width + 2, k.highlight, k.shadow, false); break;
    case 3: bevel_rings(k, r, width, k.highlight, k.shadow, false); break;
    default: break;
    }
}

// A drop shadow of width b, in the highlight pen, along the bottom and right (kind 3) or the top
// and left (kind 4); bevel styles 1 and 2 narrow it by a third or a half, the background filling
// the strip that leaves. The corner squares it leaves uncovered take the background's colour.
void drop_shadow(const BorderKit& k, RECT* r, int b, int kind, int style) {
    int shift = style == 1 ? b / 3 : style == 2 ? b / 2 : 0;
    bool br = kind == 3;
    if (shift) {
        if (br) {
            fill(k, RECT{r->right - shift, r->top, r->right, r->bottom}, k.background);
            fill(k, RECT{r->left, r->bottom - shift, r->right, r->bottom}, k.background);
            r->right -= shift;
            r->bottom -= shift;
        } else {
            fill(k, RECT{r->left, r->top, r->left + shift, r->bottom}, k.background);
            fill(k, RECT{r->left, r->top, r->right, r->top + shift}, k.background);
            r->left += shift;
            r->top += shift;
        }
    }
    int s = b - shift;
    if (s <= 0) return;
    if (br) {
        for (int i = 0; i < s; ++i) {
            line(k, k.highlight, r->left + s, r->bottom - 1 - i, r->right, r->bottom - 1 - i);
            line(k, k.highlight, r->right - 1 - i, r->top + s, r->right - 1 - i, r->bottom);
        }
        fill(k, RECT{r->right - s, r->top, r->right, r->top + s}, k.background);
        fill(k, RECT{r->left, r->bottom - s, r->left + s, r->bottom}, k.background);
        r->right -= s;
        r->bottom -= s;
    } else {
        for (int i = 0; i < s; ++i) {
            line(k, k.highlight, r->left, r->top + i, r->right - s, r->top + i);
            line(k, k.highlight, r->left + i, r->top, r->left + i, r->bottom - s);
        }
        fill(k, RECT{r->right - s, r->top, r->right, r->top + s}, k.background);
        fill(k, RECT{r->left, r->bottom - s, r->left + s, r->bottom}, k.background);
        r->left += s;
        r->top += s;
    }
}

} // namespace

// Draws text with a three-dimensional effect (styles 1 to 4; any other style draws it flat),
// the first pass in the DC's background mode and the later ones transparent; the DC's text
// colour and the caller's rectangle are left as they were. Answers the rectangle.
BVEXPORT LPRECT BVDRAW3DTEXT(HDC hdc, LPCSTR text, SHORT length, LPRECT rc, WORD format, WORD style,
                             COLORREF textColor, COLORREF a, COLORREF b) {
    if (!rc || !text) return rc;
    COLORREF t = BVGETVBSYSCOLORS(textColor), ca = BVGETVBSYSCOLORS(a), cb = BVGETVBSYSCOLORS(b);
    COLORREF old_colour = GetTextColor(hdc);
    RECT r = *rc;
    int len = length;
    auto later = [&](auto draw) {
        int mode = SetBkMode(hdc, TRANSPARENT);
        draw();
        SetBkMode(hdc, mode);
    };
    switch (style) {
    case 1:
        text_at(hdc, text, len, r, 0, 0, format, ca);
        later([&] { text_at(hdc, text, len, r, 1, 1, format, t); });
        break;
    case 2:
    case 4: {
        COLORREF first = style == 2 ? ca : cb, second = style == 2 ? cb : ca;
        text_at(hdc, text, len, r, 0, 0, format, first);
        later([&] {
            text_at(hdc, text, len, r, 2, 2, format, second);
            text_at(hdc, text, len, r, 1, 1, format, t);
        });
        break;
    }
    case 3:
        text_at(hdc, text, len, r, 1, 1, format, ca);
        later([&] { text_at(hdc, text, len, r, 0, 0, format, t); });
        break;
    default: text_at(hdc, text, len, r, 0, 0, format, t); break;
    }
    SetTextColor(hdc, old_colour);
    *rc = r;
    return rc;
}

// Draws three-dimensional text in the turned font the caller selected, the angle taken to its
// quarter (negative angles brought into 0-3599 first): the viewport origin is placed so that the
// turned text lies in the rectangle by the format's alignment. Clipped to the rectangle; answers
// the result of deleting the clip region.
BVEXPORT int BVDRAWROTATED3DTEXT(HDC hdc, LPCSTR text, SHORT, LPRECT rc, WORD format, WORD style,
                                 COLORREF textColor, COLORREF a, COLORREF b, SHORT angle) {
    if (!rc || !text) return 0;
    RECT R = *rc;
    HRGN clip = CreateRectRgnIndirect(&R);
    SelectClipRgn(hdc, clip);
    RECT T = R;
    DrawText(hdc, text, -1, &T, (format & ~0x1Fu) | DT_CALCRECT | DT_SINGLELINE);
    int q = angle % 3600;
    if (q < 0) q += 3600;
    q = q / 900 * 900;
    int W = R.right - R.left, H = R.bottom - R.top, w = T.right - T.left, h = T.bottom - T.top;
    bool right = format & DT_RIGHT, centre = format & DT_CENTER, bottom = format & DT_BOTTOM,
         vcentre = format & DT_VCENTER;
    int x = 0, y = 0;
    switch (q) {
    case 900:
        y = bottom ? H : vcentre ? (H + w) / 2 : w;
        x = right ? W - h : centre ? (W - h) / 2 : 0;
        break;
    case 1800:
        y = bottom ? H : vcentre ? (H + h) / 2 : h;
        x = right ? W : centre ? (W + w) / 2 : w;
        break;
    case 2700:
        y = bottom ? H - w : vcentre ? (H - w) / 2 : 0;
        x = right ? W : centre ? (W + h) / 2 : h;
        break;
    default: T = R; break;
    }
    SetViewportOrg(hdc, x, y);
    BVDRAW3DTEXT(hdc, text, -1, &T, (WORD)(format | DT_NOCLIP), style, textColor, a, b);
    SetViewportOrg(hdc, 0, 0);
    SelectClipRgn(hdc, 0);
    return DeleteObject(clip);
}

// Draws a control's border: the face, frame rings, a bevel (kinds 0 and 1), a chiselled line
// (kind 2) or a drop shadow (kinds 3 and 4), a host picture inside, and an inner bevel. With
// paint other than 1 nothing is drawn. The rectangle becomes the inner rectangle; answers it.
BVEXPORT LPRECT BVWIDLOXDRAWBORDER(HWND hwnd, HDC hdc, WORD bevel, WORD frame, WORD frameStyle,
                                   WORD kind, WORD bevelStyle, WORD fillFace, COLORREF highlight,
                                   COLORREF shadow, COLORREF face, COLORREF frameColor,
                                   HPIC picture, WORD pictureFit, WORD paint, WORD pictureMode,
                                   WORD innerBevel, SHORT innerStyle, LPRECT rc) {
    if (!rc) return rc;
    COLORREF hi = BVGETVBSYSCOLORS(highlight), sh = BVGETVBSYSCOLORS(shadow),
             fc = BVGETVBSYSCOLORS(face), fr = BVGETVBSYSCOLORS(frameColor);
    BorderKit k{hdc,
                paint == 1,
                bv_ctlcolor_brush(hwnd, hdc, innerStyle < 0),
                CreateSolidBrush(sh),
                CreateSolidBrush(fr),
                CreateSolidBrush(fc),
                CreatePen(PS_SOLID, 1, hi),
                CreatePen(PS_SOLID, 1, sh),
                CreatePen(PS_SOLID, 1, fc)};
    int rop = SetROP2(hdc, R2_COPYPEN);
    HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(WHITE_PEN));
    int b = kind == 2 && !fillFace ? 0 : bevel;
    RECT r = *rc;
    if (fillFace && k.paint) {
        if (kind == 2) {
            HBRUSH chisel = BVMAKECHISBRUSH(hdc, k.shadow_brush, k.face);
            fill(k, RECT{r.left, r.top, r.right + 1, r.bottom + 1}, chisel);
            DeleteObject(chisel);
        } else {
            FillRect(hdc, &r, k.face_brush);
            FrameRect(hdc, &r, k.face_brush);
        }
    }
    switch (kind) {
    case 0:
    case 1:
        frame_rings(k, &r, frame, frameStyle);
        bevel_of_style(k, &r, b, bevelStyle);
        break;
    case 2:
        frame_rings(k, &r, frame, frameStyle);
        {
            RECT o = r;
            InflateRect(&o, -(b / 2), -(b / 2));
            chisel_outline(k, o);
        }
        InflateRect(&r, -b, -b);
        break;
    case 3:
    case 4: {
        drop_shadow(k, &r, b, kind, bevelStyle);
        frame_rings(k, &r, frame, frameStyle);
        break;
    }
    default: break;
    }
    int inner = innerStyle < 0 ? -innerStyle : innerStyle;
    if (picture && !(fillFace && k.paint)) {
        RECT p = r;
        InflateRect(&p, -(int)innerBevel, -(int)innerBevel);
        if (k.paint)
            BVWIDLOXDRAWPICTURE(hwnd, hdc, picture, (SHORT)p.bottom, (SHORT)p.right, (SHORT)p.top,
                                (SHORT)p.left, pictureFit, k.background, pictureMode);
    }
    if (innerBevel) {
        if (inner == 0)
            bevel_rings(k, &r, innerBevel, k.highlight, k.shadow, false);
        else if (inner == 1)
            bevel_rings(k, &r, innerBevel, k.shadow, k.highlight, false);
        else {
            chisel_outline(k, r);
            InflateRect(&r, -(int)innerBevel, -(int)innerBevel);
        }
    }
    SetROP2(hdc, rop);
    SelectObject(hdc, old_pen);
    DeleteObject(k.shadow_brush);
    DeleteObject(k.frame_brush);
    DeleteObject(k.face_brush);
    DeleteObject(k.highlight);
    DeleteObject(k.shadow);
    DeleteObject(k.face);
    *rc = r;
    return rc;
}

// Draws a host picture in the rectangle: a bitmap, a metafile played into a bitmap of its size,
// or an icon on the brush's background, each through BVWIDLOXDRAWBITMAP. Answers the type for a
// record of another type (nothing drawn), else the palette clean-up's result.
BVEXPORT int BVWIDLOXDRAWPICTURE(HWND hwnd, HDC hdc, HPIC picture, SHORT bottom, SHORT right,
                                 SHORT top, SHORT left, WORD fit, HBRUSH background, WORD mode) {
    BVPIC pic;
    if (!bv_picture(picture, &pic)) return 0;
    if (pic.picType < BVPIC_BITMAP || pic.picType > BVPIC_ICON) return pic.picType;
    bool v2 = bv_host_version() >= BVHOST_VERSION_200;
    HPALETTE pal = pic.picType == BVPIC_BITMAP ? pic.picData.bmp.hpal : 0, old_pal = 0;
    if (v2 && pal) {
        old_pal = SelectPalette(hdc, pal, TRUE);
        RealizePalette(hdc);
    }
    if (pic.picType == BVPIC_BITMAP) {
        BVWIDLOXDRAWBITMAP(hwnd, hdc, pic.picData.bmp.hbitmap, fit, pal, mode, background, bottom,
                           right, top, left);
    } else {
        int w, h;
        if (pic.picType == BVPIC_METAFILE) {
            w = bv_twips_to_pixels(false, pic.picData.wmf.xExt);
            h = bv_twips_to_pixels(true, pic.picData.wmf.yExt);
        } else {
            w = h = 32;
        }
        if (w > 0 && h > 0 && w <= 4096 && h <= 4096) {
            HBITMAP bm = CreateCompatibleBitmap(hdc, w, h);
            HDC mem = CreateCompatibleDC(hdc);
            HGDIOBJ old = SelectObject(mem, bm);
            RECT all{0, 0, w, h};
            if (pic.picType == BVPIC_METAFILE) {
                SetMapMode(mem, MM_ANISOTROPIC);
                SetWindowExt(mem, right - left, bottom - top);
                SetViewportExt(mem, w, h);
                GetClipBox(mem, &all);
                FillRect(mem, &all, background);
                PlayMetaFile(mem, pic.picData.wmf.hmeta);
            } else {
                FillRect(mem, &all, background);
                DrawIcon(mem, 0, 0, pic.picData.icon.hicon);
            }
            SelectObject(mem, old);
            DeleteDC(mem);
            BVWIDLOXDRAWBITMAP(hwnd, hdc, bm, fit, 0, mode, background, bottom, right, top, left);
            DeleteObject(bm);
        }
    }
    if (!old_pal) return 0;
    SelectPalette(hdc, old_pal, TRUE);
    return RealizePalette(hdc);
}
