// GDI objects: the handle table they live in, the stock objects, pens and brushes, and the calls
// that work on any object (SelectObject, DeleteObject, GetObject). An object deleted while a DC
// still holds it is freed once the last DC lets it go, instead of leaving the DC a dead handle.
#include <cstring>
#include "gdi_private.h"

namespace {

// State shared by the whole file, reached through os(). The default bitmap is kept outside the
// stock array, so GetStockObject cannot hand it out, though it is marked stock like the rest.
struct ObjState {
    w16::HandleTable<W16GDIOBJ> table{w16::HT_GDI_FIRST, w16::HT_GDI_STEP, w16::HT_GDI_COUNT};
    HGDIOBJ stock[17]{};
    HBITMAP default_bitmap = 0;
    bool made = false;
};

// Built on first use and never deleted, so it stays valid for code that still runs while statics
// are destroyed at exit.
ObjState& os() {
    static ObjState* s = new ObjState;
    return *s;
}

// The stock mark makes DeleteObject answer TRUE without freeing and keeps the object out of
// w16_gdi_object_count.
HGDIOBJ make_stock(W16GDIOBJ* o) {
    o->stock = true;
    return os().table.add(o);
}

HGDIOBJ stock_brush(UINT style, COLORREF c) {
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_BRUSH;
    o->brush = LOGBRUSH{style, c, 0};
    return make_stock(o);
}

HGDIOBJ stock_pen(UINT style, COLORREF c) {
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_PEN;
    o->pen = LOGPEN{style, POINT{1, 0}, c};
    return make_stock(o);
}

HGDIOBJ stock_font(int height, int weight, BYTE charset, BYTE pitch, const char* face) {
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_FONT;
    o->font.lfHeight = height;
    o->font.lfWeight = weight;
    o->font.lfCharSet = charset;
    o->font.lfPitchAndFamily = pitch;
    strncpy(o->font.lfFaceName, face, LF_FACESIZE - 1);
    return make_stock(o);
}

// Makes the stock objects once per process; they are never freed.
void make_stocks() {
    ObjState& s = os();
    if (s.made) return;
    // Set before anything is built, so a nested call would return at once. The helpers also add to
    // the table directly, because gdi_add would call back into here.
    s.made = true;
    s.stock[WHITE_BRUSH] = stock_brush(BS_SOLID, RGB(255, 255, 255));
    s.stock[LTGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(192, 192, 192));
    s.stock[GRAY_BRUSH] = stock_brush(BS_SOLID, RGB(128, 128, 128));
    s.stock[DKGRAY_BRUSH] = stock_brush(BS_SOLID, RGB(64, 64, 64));
    s.stock[BLACK_BRUSH] = stock_brush(BS_SOLID, RGB(0, 0, 0));
    s.stock[NULL_BRUSH] = stock_brush(BS_NULL, 0);
    s.stock[WHITE_PEN] = stock_pen(PS_SOLID, RGB(255, 255, 255));
    s.stock[BLACK_PEN] = stock_pen(PS_SOLID, RGB(0, 0, 0));
    s.stock[NULL_PEN] = stock_pen(PS_NULL, 0);
    s.stock[OEM_FIXED_FONT] =
        stock_font(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
    s.stock[ANSI_FIXED_FONT] =
        stock_font(13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
    s.stock[ANSI_VAR_FONT] =
        stock_font(13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    s.stock[SYSTEM_FONT] =
        stock_font(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    s.stock[DEVICE_DEFAULT_FONT] =
        stock_font(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    s.stock[SYSTEM_FIXED_FONT] =
        stock_font(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
    W16GDIOBJ* pal = new W16GDIOBJ;
    pal->kind = GK_PALETTE;
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 gives red 255, green
    // 128, blue 0.
    for (uint32_t c : gdi_static_colours)
        pal->palette.push_back(PALETTEENTRY{(BYTE)(c >> 16), (BYTE)(c >> 8), (BYTE)c, 0});
    s.stock[DEFAULT_PALETTE] = make_stock(pal);
    W16GDIOBJ* bm = new W16GDIOBJ;
    bm->kind = GK_BITMAP;
    bm->surf = new W16SURFACE;
    bm->surf->w = bm->surf->h = 1;
    bm->surf->bits = 1;
    bm->surf->px.assign(1, 0);
    s.default_bitmap = make_stock(bm);
}

// Deletes the object with the surfaces it owns but leaves the table alone, so the handle must be
// removed first or never have been added.
void free_obj(W16GDIOBJ* o) {
    delete o->pattern;
    delete o->surf;
    delete o->mask;
    delete o;
}

} // namespace

// Kind 0 accepts any kind. A handle of the wrong kind answers null, just like an unknown one, so
// callers need one test only.
W16GDIOBJ* gdi_obj(HGDIOBJ h, int kind) {
    make_stocks();
    W16GDIOBJ* o = os().table.get(h);
    if (!o || (kind && o->kind != kind)) return nullptr;
    return o;
}

HGDIOBJ gdi_add(W16GDIOBJ* o) {
    make_stocks();
    HGDIOBJ h = os().table.add(o);
    // The call takes ownership either way: when the table gives no handle the object is freed
    // here, and the caller must not touch it again.
    if (!h) free_obj(o);
    return h;
}

W16GDIOBJ* gdi_stock(int index) {
    return gdi_obj(GetStockObject(index), 0);
}

HBITMAP gdi_default_bitmap() {
    make_stocks();
    return os().default_bitmap;
}

HBITMAP gdi_new_bitmap(int w, int h, int bits) {
    // The limit counts pixels, widened to 64 bits so the product cannot overflow: 8192 x 8192 is
    // exactly 67108864 and passes, 8192 x 8193 is refused.
    if (w <= 0 || h <= 0 || (int64_t)w * h > 64 * 1024 * 1024) return 0;
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_BITMAP;
    o->surf = new W16SURFACE;
    o->surf->w = w;
    o->surf->h = h;
    o->surf->bits = bits;
    // A new bitmap is black, a monochrome one too.
    o->surf->px.assign((size_t)w * h, 0);
    return gdi_add(o);
}

// Call this after the DC has dropped the handle, as SelectPalette does by storing the new palette
// first. Otherwise gdi_dc_uses still finds it and the object stays.
void gdi_release_pending(HGDIOBJ h) {
    W16GDIOBJ* o = os().table.get(h);
    if (!o || !o->delete_pending || gdi_dc_uses(h)) return;
    free_obj(os().table.remove(h));
}

void gdi_each_bitmap_surface(void (*fn)(W16SURFACE*)) {
    os().table.each([&](uint16_t, W16GDIOBJ* o) {
        if (o->kind == GK_BITMAP && o->surf) fn(o->surf);
    });
}

W16API int w16_gdi_object_count() {
    make_stocks();
    int n = 0;
    // Objects waiting for a DC to let them go are still in the table, so they are counted.
    os().table.each([&](uint16_t, W16GDIOBJ* o) { n += o->stock ? 0 : 1; });
    return n;
}

W16EXPORT HGDIOBJ GetStockObject(int index) {
    make_stocks();
    // SYSTEM_FIXED_FONT is 16, the last of the 17 slots. Index 9 has no stock object, so its slot
    // stays 0.
    if (index < 0 || index > SYSTEM_FIXED_FONT) return 0;
    return os().stock[index];
}

W16EXPORT BOOL IsGDIObject(HGDIOBJ obj) {
    return gdi_obj(obj, 0) != nullptr;
}

// Frees the object; stock objects stay. An object still selected into a DC is freed when the DC
// lets it go.
W16EXPORT BOOL DeleteObject(HGDIOBJ obj) {
    W16GDIOBJ* o = gdi_obj(obj, 0);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    // Done while the handle still resolves, and ahead of the pending cases, so a postponed
    // deletion is reported too.
    gdi_mf_deleted(obj);
    // A selected bitmap is known by its own selected_in field; the other kinds rely on the
    // gdi_dc_uses search below. Either way the handle keeps working until gdi_release_pending
    // frees the object.
    if (o->kind == GK_BITMAP && o->selected_in) {
        o->delete_pending = true;
        return TRUE;
    }
    if (gdi_dc_uses(obj)) {
        o->delete_pending = true;
        return TRUE;
    }
    free_obj(os().table.remove(obj));
    return TRUE;
}

W16EXPORT HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return 0;
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_PEN;
    o->pen = *lp;
    // A negative style passed to CreatePen becomes a large UINT, so it ends up as PS_SOLID too.
    if (o->pen.lopnStyle > PS_INSIDEFRAME) o->pen.lopnStyle = PS_SOLID;
    o->pen.lopnWidth.y = 0;
    // A width of -3 becomes 3, while 0 is stored as it is.
    if (o->pen.lopnWidth.x < 0) o->pen.lopnWidth.x = -o->pen.lopnWidth.x;
    return gdi_add(o);
}

W16EXPORT HPEN CreatePen(int style, int width, COLORREF color) {
    LOGPEN lp{(UINT)style, POINT{width, 0}, color};
    return CreatePenIndirect(&lp);
}

W16EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return 0;
    // For the two pattern styles lbHatch carries a handle, not a hatch number, and the function
    // called builds the whole brush.
    switch (lb->lbStyle) {
    case BS_PATTERN: return CreatePatternBrush((HBITMAP)lb->lbHatch);
    case BS_DIBPATTERN: return CreateDIBPatternBrush((HGLOBAL)lb->lbHatch, LOWORD(lb->lbColor));
    case BS_HATCHED:
        if (lb->lbHatch < HS_HORIZONTAL || lb->lbHatch > HS_DIAGCROSS) return 0;
        break;
    case BS_SOLID:
    case BS_NULL: break;
    default: return 0;
    }
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_BRUSH;
    o->brush = *lb;
    return gdi_add(o);
}

W16EXPORT HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

W16EXPORT HBRUSH CreateHatchBrush(int style, COLORREF color) {
    LOGBRUSH lb{BS_HATCHED, color, style};
    return CreateBrushIndirect(&lb);
}

// The brush keeps its own copy of the bitmap, so the bitmap may be deleted afterwards.
W16EXPORT HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    W16GDIOBJ* bm = gdi_obj(bitmap, GK_BITMAP);
    if (!bm || !bm->surf) return 0;
    W16GDIOBJ* o = new W16GDIOBJ;
    o->kind = GK_BRUSH;
    // GetObject hands this bitmap handle back, but it is only a record: it does not stop
    // DeleteObject from freeing the bitmap.
    o->brush = LOGBRUSH{BS_PATTERN, 0, bitmap};
    o->pattern = new W16SURFACE(*bm->surf);
    // Only the colours in px are kept. Without indexes and palette the pattern no longer follows
    // later changes to the system palette.
    o->pattern->idx.clear();
    o->pattern->pal = nullptr;
    o->pattern_mono = bm->surf->bits == 1;
    return gdi_add(o);
}

W16EXPORT BOOL UnrealizeObject(HGDIOBJ obj) {
    return gdi_obj(obj, 0) != nullptr;
}

// Copies the object's logical description; answers the bytes copied (or needed when out is NULL).
W16EXPORT int GetObject(HGDIOBJ obj, int size, LPVOID out) {
    W16GDIOBJ* o = gdi_obj(obj, 0);
    if (!o || size < 0) return 0;
    const void* src = nullptr;
    int n = 0;
    // These two live outside the switch because src may point at them until the final memcpy.
    BITMAP bm{};
    WORD count = 0;
    switch (o->kind) {
    case GK_PEN:
        src = &o->pen;
        n = sizeof(LOGPEN);
        break;
    case GK_BRUSH:
        src = &o->brush;
        n = sizeof(LOGBRUSH);
        break;
    case GK_FONT:
        src = &o->font;
        n = sizeof(LOGFONT);
        break;
    case GK_BITMAP:
        bm.bmType = 0;
        bm.bmWidth = o->surf->w;
        bm.bmHeight = o->surf->h;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = (BYTE)o->surf->bits;
        // Rows are padded to whole 16-bit words: 17 pixels of 1 bit give (17 + 15) / 16 = 2 words,
        // so 4 bytes.
        bm.bmWidthBytes = ((o->surf->w * o->surf->bits + 15) / 16) * 2;
        src = &bm;
        n = sizeof(BITMAP);
        break;
    case GK_PALETTE:
        // A palette reports just its number of entries; GetPaletteEntries reads the colours.
        count = (WORD)o->palette.size();
        src = &count;
        n = sizeof(WORD);
        break;
    default: return 0;
    }
    if (!out) return n;
    // A short buffer gets the first bytes of the description, and the answer is then the shortened
    // count.
    if (n > size) n = size;
    memcpy(out, src, (size_t)n);
    return n;
}
