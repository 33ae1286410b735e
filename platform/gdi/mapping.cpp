// Coordinates: mapping modes, window and viewport origins and extents, LPtoDP/DPtoLP. A device
// coordinate is (logical - window origin) * viewport extent / window extent + viewport origin,
// the product divided with rounding half away from zero, as Windows rounds it.
#include <cstdlib>
#include "gdi_private.h"

namespace {

// a * b / c rounded half away from zero, in 64 bits.
int scale(int a, int b, int c) {
    // The converters below pass extents as the divisor, and a zero one answers 0 here instead of
    // trapping.
    if (c == 0) return 0;
    int64_t n = (int64_t)a * b;
    int64_t d = c;
    // The sign moves to the numerator, so d / 2 is a positive half and the sign of n alone picks
    // the rounding branch.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Integer division truncates toward zero, so the half is added to the magnitude and the sign
    // put back afterwards: 5 / 2 gives (5 + 1) / 2 = 3 and -5 / 2 gives -((5 + 1) / 2) = -3.
    int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    // A quotient too large for int saturates before the cast instead of wrapping to a wrong sign.
    if (q > INT32_MAX) q = INT32_MAX;
    if (q < INT32_MIN) q = INT32_MIN;
    return (int)q;
}

// Units per inch of the fixed modes.
int units_per_inch(int mode) {
    switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    // 0 marks a mode without a fixed unit; SetMapMode tests for it to tell the fixed modes from
    // the rest.
    default: return 0;
    }
}

// In MM_ISOTROPIC one logical unit is as long in x as in y (the pixels are square): the viewport
// extent whose scale is larger is cut down to the other's.
void fix_isotropic(W16DC* dc) {
    W16DCSTATE& s = dc->st;
    // Leaving on a zero extent keeps both divisions below defined.
    if (s.mapmode != MM_ISOTROPIC || !s.we.cx || !s.we.cy || !s.ve.cx || !s.ve.cy) return;
    // The scales ve.cx / we.cx and ve.cy / we.cy are compared cross-multiplied, which needs no
    // fractions. With a window of 100 x 100 and a viewport of 400 x 200, sx is 40000 and sy 20000,
    // so ve.cx is cut to 100 * 200 / 100 = 200.
    int64_t sx = (int64_t)std::abs(s.ve.cx) * std::abs(s.we.cy);
    int64_t sy = (int64_t)std::abs(s.ve.cy) * std::abs(s.we.cx);
    if (sx > sy) {
        int v = scale(std::abs(s.we.cx), std::abs(s.ve.cy), std::abs(s.we.cy));
        // The size was worked out from magnitudes, so the sign is put back here and a mirrored
        // axis stays mirrored.
        s.ve.cx = s.ve.cx < 0 ? -v : v;
    } else if (sy > sx) {
        int v = scale(std::abs(s.we.cy), std::abs(s.ve.cx), std::abs(s.we.cx));
        s.ve.cy = s.ve.cy < 0 ? -v : v;
    }
}

// In the other modes the extents belong to the mode, and set_ext and scale_ext leave them alone.
bool scalable(const W16DC* dc) {
    return dc->st.mapmode == MM_ISOTROPIC || dc->st.mapmode == MM_ANISOTROPIC;
}

// x goes in the low word and y in the high word, each cut to 16 bits: (-1, 2) packs as 0x0002FFFF.
// unpack_to reverses this with sign extension.
DWORD pack(int x, int y) {
    return (DWORD)MAKELONG(x, y);
}

} // namespace

// The result does not include dc->origin; a caller that addresses the surface adds it, as
// gdi_lrect_to_surface does. With wo.x = 10, we.cx = 100, ve.cx = 50 and vo.x = 5, x = 31 gives 21
// * 50 / 100 = 10.5, rounded to 11, plus 5 = 16.
POINT gdi_lp_to_dp(const W16DC* dc, POINT p) {
    const W16DCSTATE& s = dc->st;
    if (s.mapmode == MM_TEXT) return POINT{p.x - s.wo.x + s.vo.x, p.y - s.wo.y + s.vo.y};
    return POINT{scale(p.x - s.wo.x, s.ve.cx, s.we.cx) + s.vo.x,
                 scale(p.y - s.wo.y, s.ve.cy, s.we.cy) + s.vo.y};
}

// The inverse of gdi_lp_to_dp with the extents swapped. Rounding means a round trip need not
// return the start: with the same numbers, 16 gives 11 * 100 / 50 + 10 = 32, not 31.
POINT gdi_dp_to_lp(const W16DC* dc, POINT p) {
    const W16DCSTATE& s = dc->st;
    if (s.mapmode == MM_TEXT) return POINT{p.x - s.vo.x + s.wo.x, p.y - s.vo.y + s.wo.y};
    return POINT{scale(p.x - s.vo.x, s.we.cx, s.ve.cx) + s.wo.x,
                 scale(p.y - s.vo.y, s.we.cy, s.ve.cy) + s.wo.y};
}

// A length has no position, so the origins stay out, and the result is a magnitude whatever the
// signs of the extents. There is no MM_TEXT branch: SetMapMode sets both extents to 1 for that
// mode, which makes the scale 1.
int gdi_lx_to_dx_len(const W16DC* dc, int len) {
    return std::abs(scale(len, dc->st.ve.cx, dc->st.we.cx));
}

int gdi_ly_to_dy_len(const W16DC* dc, int len) {
    return std::abs(scale(len, dc->st.ve.cy, dc->st.we.cy));
}

// Two points are converted and subtracted, so the origins cancel except for their effect on
// rounding. Unlike gdi_lx_to_dx_len, this keeps the sign.
int gdi_dx_to_lx(const W16DC* dc, int len) {
    return gdi_dp_to_lp(dc, POINT{len, 0}).x - gdi_dp_to_lp(dc, POINT{0, 0}).x;
}

// Where the y axis points up the answer is negative: at 96 dpi in MM_LOMETRIC with a zero viewport
// origin, 96 pixels give 96 * 254 / -96 = -254.
int gdi_dy_to_ly(const W16DC* dc, int len) {
    return gdi_dp_to_lp(dc, POINT{0, len}).y - gdi_dp_to_lp(dc, POINT{0, 0}).y;
}

// A logical rectangle in surface coordinates, ordered so that left <= right and top <= bottom.
RECT gdi_lrect_to_surface(const W16DC* dc, int l, int t, int r, int b) {
    // The corners are ordered after the mapping, because a negative extent swaps them: top 0 and
    // bottom -254 in MM_LOMETRIC at 96 dpi become 0 and 96.
    POINT a = gdi_lp_to_dp(dc, POINT{l, t}), c = gdi_lp_to_dp(dc, POINT{r, b});
    RECT out{a.x < c.x ? a.x : c.x, a.y < c.y ? a.y : c.y, a.x < c.x ? c.x : a.x,
             a.y < c.y ? c.y : a.y};
    OffsetRect(&out, dc->origin.x, dc->origin.y);
    return out;
}

// Setting a mode sets the extents that mode implies; MM_ISOTROPIC and MM_ANISOTROPIC keep the
// extents in force, as Windows does.
W16EXPORT int SetMapMode(HDC hdc, int mode) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    // The range test comes first, so a rejected mode never reaches this recording step.
    GDI_MF(hdc, META_SETMAPMODE, mode);
    W16DCSTATE& s = dc->st;
    int old = s.mapmode;
    s.mapmode = mode;
    if (mode == MM_TEXT) {
        s.we = s.ve = SIZE{1, 1};
    } else if (int u = units_per_inch(mode)) {
        // One inch is u logical units and dpi pixels, and the minus makes logical y grow upward.
        // In MM_LOMETRIC at 96 dpi, (100, 100) maps to 100 * 96 / 254, about (38, -38) before the
        // viewport origin.
        s.we = SIZE{u, u};
        s.ve = SIZE{dc->dpi_x, -dc->dpi_y};
    } else if (mode == MM_ISOTROPIC && old != MM_ANISOTROPIC && old != MM_ISOTROPIC) {
        // Coming from MM_TEXT both extents are 1 and nothing changes; coming from a fixed mode the
        // viewport is cut if dpi_x and dpi_y differ.
        fix_isotropic(dc);
    }
    return old;
}

W16EXPORT int GetMapMode(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? dc->st.mapmode : 0;
}

// Sets the window or the viewport origin.
static BOOL set_org(HDC hdc, bool viewport, int x, int y, LPPOINT old) {
    // y is given before x, the order in which play() in metaplay.cpp reads the words back (x from
    // word 1, y from word 0).
    GDI_MF(hdc, viewport ? META_SETVIEWPORTORG : META_SETWINDOWORG, y, x);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    POINT& o = viewport ? dc->st.vo : dc->st.wo;
    if (old) *old = o;
    o = POINT{x, y};
    return TRUE;
}

// Sets the window or the viewport extent: only in the scalable modes, and never to zero.
static BOOL set_ext(HDC hdc, bool viewport, int x, int y, LPSIZE old) {
    GDI_MF(hdc, viewport ? META_SETVIEWPORTEXT : META_SETWINDOWEXT, y, x);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return FALSE;
    SIZE& e = viewport ? dc->st.ve : dc->st.we;
    if (old) *old = e;
    // A fixed mode or MM_TEXT counts as success: the caller gets the current extent through old,
    // and nothing changes.
    if (!scalable(dc)) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    e = SIZE{x, y};
    // It is the stored viewport that is cut, even when the window extent was the one set, so a
    // later query shows the reduced value.
    fix_isotropic(dc);
    return TRUE;
}

W16EXPORT BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return set_org(hdc, false, x, y, old);
}

W16EXPORT BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return set_org(hdc, true, x, y, old);
}

W16EXPORT BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
    return set_ext(hdc, false, x, y, old);
}

W16EXPORT BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
    return set_ext(hdc, true, x, y, old);
}

// 0 is the answer for a failure and also for an old origin of (0, 0); SetWindowOrgEx tells the two
// apart.
W16EXPORT DWORD SetWindowOrg(HDC hdc, int x, int y) {
    POINT old{};
    return SetWindowOrgEx(hdc, x, y, &old) ? pack(old.x, old.y) : 0;
}

W16EXPORT DWORD SetViewportOrg(HDC hdc, int x, int y) {
    POINT old{};
    return SetViewportOrgEx(hdc, x, y, &old) ? pack(old.x, old.y) : 0;
}

W16EXPORT DWORD SetWindowExt(HDC hdc, int x, int y) {
    SIZE old{};
    return SetWindowExtEx(hdc, x, y, &old) ? pack(old.cx, old.cy) : 0;
}

W16EXPORT DWORD SetViewportExt(HDC hdc, int x, int y) {
    SIZE old{};
    return SetViewportExtEx(hdc, x, y, &old) ? pack(old.cx, old.cy) : 0;
}

W16EXPORT DWORD GetWindowOrg(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? pack(dc->st.wo.x, dc->st.wo.y) : 0;
}

W16EXPORT DWORD GetViewportOrg(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? pack(dc->st.vo.x, dc->st.vo.y) : 0;
}

W16EXPORT DWORD GetWindowExt(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? pack(dc->st.we.cx, dc->st.we.cy) : 0;
}

W16EXPORT DWORD GetViewportExt(HDC hdc) {
    W16DC* dc = gdi_dc(hdc);
    return dc ? pack(dc->st.ve.cx, dc->st.ve.cy) : 0;
}

// Moves the window or the viewport origin and answers the old one.
static DWORD offset_org(HDC hdc, bool viewport, int dx, int dy) {
    GDI_MF(hdc, viewport ? META_OFFSETVIEWPORTORG : META_OFFSETWINDOWORG, dy, dx);
    W16DC* dc = gdi_dc(hdc);
    if (!dc) return 0;
    POINT& o = viewport ? dc->st.vo : dc->st.wo;
    DWORD old = pack(o.x, o.y);
    o.x += dx;
    o.y += dy;
    return old;
}

W16EXPORT DWORD OffsetWindowOrg(HDC hdc, int dx, int dy) {
    return offset_org(hdc, false, dx, dy);
}

W16EXPORT DWORD OffsetViewportOrg(HDC hdc, int dx, int dy) {
    return offset_org(hdc, true, dx, dy);
}

// Multiplies the extents by num / denom (integer division, as Windows does).
static DWORD scale_ext(HDC hdc, bool viewport, int xn, int xd, int yn, int yd) {
    // Reverse argument order again: the player takes xn from word 3 and yd from word 0.
    GDI_MF(hdc, viewport ? META_SCALEVIEWPORTEXT : META_SCALEWINDOWEXT, yd, yn, xd, xn);
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !xd || !yd) return 0;
    SIZE& e = viewport ? dc->st.ve : dc->st.we;
    DWORD old = pack(e.cx, e.cy);
    if (!scalable(dc)) return old;
    // The product is formed in 64 bits before the division, which drops the fraction: 5 * 1 / 2
    // gives 2.
    SIZE n{(int)((int64_t)e.cx * xn / xd), (int)((int64_t)e.cy * yn / yd)};
    // If either axis would shrink to zero, neither is changed, though the old extents are still
    // answered.
    if (!n.cx || !n.cy) return old;
    e = n;
    fix_isotropic(dc);
    return old;
}

W16EXPORT DWORD ScaleWindowExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom) {
    return scale_ext(hdc, false, xnum, xdenom, ynum, ydenom);
}

W16EXPORT DWORD ScaleViewportExt(HDC hdc, int xnum, int xdenom, int ynum, int ydenom) {
    return scale_ext(hdc, true, xnum, xdenom, ynum, ydenom);
}

W16EXPORT BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
    W16DC* dc = gdi_dc(hdc);
    // A null array is accepted only with a count of 0. The points are converted in place.
    if (!dc || (!pts && count)) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = gdi_lp_to_dp(dc, pts[i]);
    return TRUE;
}

W16EXPORT BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || (!pts && count)) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = gdi_dp_to_lp(dc, pts[i]);
    return TRUE;
}

// The *Ex forms of Windows 3.1: the same values through pointers.
static DWORD unpack_to(DWORD v, int* x, int* y) {
    *x = (SHORT)LOWORD(v);
    *y = (SHORT)HIWORD(v);
    return v;
}

W16EXPORT BOOL GetWindowOrgEx(HDC hdc, LPPOINT out) {
    return gdi_get_ex(hdc, &W16DCSTATE::wo, out);
}

W16EXPORT BOOL GetViewportOrgEx(HDC hdc, LPPOINT out) {
    return gdi_get_ex(hdc, &W16DCSTATE::vo, out);
}

W16EXPORT BOOL GetWindowExtEx(HDC hdc, LPSIZE out) {
    return gdi_get_ex(hdc, &W16DCSTATE::we, out);
}

W16EXPORT BOOL GetViewportExtEx(HDC hdc, LPSIZE out) {
    return gdi_get_ex(hdc, &W16DCSTATE::ve, out);
}

W16EXPORT BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    // The handle is tested first because OffsetWindowOrg answers 0 both for a bad DC and for an
    // old origin of (0, 0).
    if (!gdi_dc(hdc)) return FALSE;
    POINT o;
    unpack_to(OffsetWindowOrg(hdc, dx, dy), &o.x, &o.y);
    if (old) *old = o;
    return TRUE;
}

W16EXPORT BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    if (!gdi_dc(hdc)) return FALSE;
    POINT o;
    unpack_to(OffsetViewportOrg(hdc, dx, dy), &o.x, &o.y);
    if (old) *old = o;
    return TRUE;
}

W16EXPORT BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
    // The same tests scale_ext makes, repeated here so that its 0 for failure is not taken for an
    // old extent.
    if (!gdi_dc(hdc) || !xd || !yd) return FALSE;
    SIZE o;
    unpack_to(ScaleWindowExt(hdc, xn, xd, yn, yd), &o.cx, &o.cy);
    if (old) *old = o;
    return TRUE;
}

W16EXPORT BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old) {
    if (!gdi_dc(hdc) || !xd || !yd) return FALSE;
    SIZE o;
    unpack_to(ScaleViewportExt(hdc, xn, xd, yn, yd), &o.cx, &o.cy);
    if (old) *old = o;
    return TRUE;
}
