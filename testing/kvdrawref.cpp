// The reference painter: a description's objects drawn one by one with GDI calls into a memory
// DC mapped from the drawing's box (MM_ANISOTROPIC), pens, brushes and fonts made from the
// description's own values, turned shapes and curves as point lists of the painter's own.
#include "kvdrawref.h"
#include <cmath>
#include <cstring>
#include <w16/w16.h>

namespace {

// Paints a drawing with GDI into a memory bitmap and hands it back as 0xRRGGBB pixels.
// kvdrawref_paint joins the master's and the page's objects into one list and picks the scheme;
// kvdrawref_paint_objects maps the drawing's box onto the bitmap and walks that list in order. A
// path is drawn there as one polypolygon of its members' outlines, while the other kinds go
// through ref_object. The DC is the shared state: its mapping has to be set before objects are
// drawn or converted to device points, and helpers that select a pen, brush or font put the old
// one back.
const double k_pi = 3.14159265358979323846;

COLORREF ref_colour(const KvDrawing& d, int scheme, int index) {
    KvRgb c = {0, 0, 0};
    d.colour(scheme, index, &c);
    return RGB(c[0], c[1], c[2]);
}

POINT ref_round(KvRefPoint p) {
    return {(LONG)std::lround(p.x), (LONG)std::lround(p.y)};
}

std::vector<POINT> ref_points(const std::vector<KvRefPoint>& p) {
    std::vector<POINT> out;
    for (const KvRefPoint& q : p) out.push_back(ref_round(q));
    return out;
}

KvRefPoint ref_centre(const KvDrawObject& ob) {
    return {(ob.left + ob.right) / 2.0, (ob.top + ob.bottom) / 2.0};
}

// An ellipse in its box as a closed point list of 72 points.
std::vector<KvRefPoint> ref_ellipse(const KvDrawObject& ob) {
    KvRefPoint c = ref_centre(ob);
    double rx = (ob.right - ob.left) / 2.0, ry = (ob.bottom - ob.top) / 2.0;
    std::vector<KvRefPoint> p;
    // Steps of 5 degrees from the right end of the box, counter-clockwise as seen since y points
    // down. The first point is not repeated, so the caller's polygon call has to close the list.
    for (int i = 0; i < 72; ++i) {
        double a = i * 2 * k_pi / 72;
        p.push_back({c.x + rx * std::cos(a), c.y - ry * std::sin(a)});
    }
    return p;
}

// The pen of an object: none, solid, dashed, dotted or dash-dot, of its width in the drawing's
// units.
HPEN ref_pen(const KvDrawing& d, int s, const KvDrawObject& ob) {
    static const int k_styles[5] = {PS_NULL, PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT};
    int style = ob.line_style >= 0 && ob.line_style < 5 ? k_styles[ob.line_style] : PS_SOLID;
    return CreatePen(style, ob.line_width, ref_colour(d, s, ob.line));
}

// The brush of an object: hollow, hatched or solid.
HBRUSH ref_brush(const KvDrawing& d, int s, const KvDrawObject& ob) {
    if (ob.fill_type == 0) return (HBRUSH)GetStockObject(NULL_BRUSH);
    if (ob.hatch >= 0) return CreateHatchBrush(ob.hatch, ref_colour(d, s, ob.fill));
    return CreateSolidBrush(ref_colour(d, s, ob.fill));
}

// Selects an object's pen and brush into the DC for the life of the value.
struct RefTools {
    HDC dc;
    HGDIOBJ old_pen, old_brush;
    HPEN pen;
    HBRUSH brush;
    bool opaque;
    RefTools(HDC dc_, const KvDrawing& d, int s, const KvDrawObject& ob) : dc(dc_) {
        pen = ref_pen(d, s, ob);
        brush = ref_brush(d, s, ob);
        old_pen = SelectObject(dc, pen);
        old_brush = SelectObject(dc, brush);
        opaque = ob.fill_type != 0 && ob.hatch >= 0 && ob.opaque_hatch;
        if (opaque) {
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, ref_colour(d, s, ob.pattern_bg));
        }
    }
    ~RefTools() {
        if (opaque) SetBkMode(dc, TRANSPARENT);
        // The old objects go back first, because GDI must not delete a pen or brush that is still
        // selected into a DC.
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
};

// The start and end points of an arc on its box's ellipse, counter-clockwise from start to end.
void ref_arc_points(const KvDrawObject& ob, POINT* from, POINT* to) {
    KvRefPoint c = ref_centre(ob);
    double rx = (ob.right - ob.left) / 2.0, ry = (ob.bottom - ob.top) / 2.0;
    // Angles are in 1/16 degree, so 180 * 16 = 2880 units make pi. A start of 1440 is 90 degrees
    // and gives the top middle of the box.
    double a = ob.start * k_pi / (180.0 * 16), b = (ob.start + ob.sweep) * k_pi / (180.0 * 16);
    // GDI draws counter-clockwise from the first point to the second, so a clockwise sweep swaps
    // its ends: start 1440 with sweep -2160 runs from -45 to 90 degrees.
    if (ob.sweep < 0) std::swap(a, b);
    *from = ref_round({c.x + rx * std::cos(a), c.y - ry * std::sin(a)});
    *to = ref_round({c.x + rx * std::cos(b), c.y - ry * std::sin(b)});
}

// Lines of text from the object's origin, a paragraph a line: each run in its font and colour at
// its offset, the next line 6/5 of the last run's font height below.
void ref_text(HDC dc, const KvDrawing& d, int s, const KvDrawObject& ob) {
    int y = ob.top;
    SetTextAlign(dc, ob.baseline ? TA_BASELINE : TA_TOP | TA_LEFT);
    for (const KvDrawPara& p : ob.text) {
        int height = 0;
        for (const KvDrawRun& r : p.runs) {
            LOGFONT lf{};
            height = kvdrawing_font_units(d, r);
            // GDI reads a negative height as the character height and a positive one as the cell
            // height, which includes internal leading.
            lf.lfHeight = (SHORT)(r.char_height ? -height : height);
            // A negative index turns into a huge size_t and, like one past the end, selects font
            // 0; the drawing must therefore hold at least one font.
            const KvDrawFont& f = d.fonts[(size_t)r.font < d.fonts.size() ? (size_t)r.font : 0];
            lf.lfWeight = (r.style & 1) ? 700 : (SHORT)f.weight;
            lf.lfItalic = (r.style & 2) ? 1 : 0;
            lf.lfUnderline = (r.style & 4) ? 1 : 0;
            lf.lfStrikeOut = (r.style & 0x100) ? 1 : 0;
            lf.lfEscapement = lf.lfOrientation = (SHORT)ob.turn;
            strncpy(lf.lfFaceName, f.face.c_str(), LF_FACESIZE - 1);
            HFONT font = CreateFontIndirect(&lf);
            HGDIOBJ old = SelectObject(dc, font);
            SetTextColor(dc, ref_colour(d, s, r.colour));
            TextOut(dc, ob.left + r.dx, y, r.text.c_str(), (int)r.text.size());
            SelectObject(dc, old);
            DeleteObject(font);
        }
        y += height * 6 / 5;
    }
}

// Device points of a point list, for a region.
std::vector<POINT> ref_device(HDC dc, const std::vector<KvRefPoint>& p) {
    std::vector<POINT> out = ref_points(p);
    // Regions take device units and ignore the DC's mapping, so the points are converted here with
    // the mapping in force at the call.
    if (!out.empty()) LPtoDP(dc, out.data(), (int)out.size());
    return out;
}

// The outlines of members first..last of a path as one list with its counts.
void ref_members(const std::vector<KvDrawObject>& objects, const KvDrawObject& path, HDC dc,
                 bool device, std::vector<POINT>* pts, std::vector<int>* counts) {
    for (int i = path.first; i <= path.last && i >= 0 && (size_t)i < objects.size(); ++i) {
        std::vector<KvRefPoint> o = kvdrawref_outline(objects[(size_t)i]);
        // Text, groups and nested paths have empty outlines and drop out here; the members of a
        // nested group still come through if their indices lie in the range.
        if (o.size() < 2) continue;
        std::vector<POINT> p = device ? ref_device(dc, o) : ref_points(o);
        pts->insert(pts->end(), p.begin(), p.end());
        counts->push_back((int)p.size());
    }
}

// A coded shape's outlines, oriented and turned: the first filled, the cube's edges as lines, the
// balloon's tail filled.
void ref_preset(HDC dc, const KvDrawObject& ob) {
    std::vector<std::vector<KvRefPoint>> lists = kvdrawref_preset(ob);
    KvRefPoint c = ref_centre(ob);
    int turn = kvdrawref_turn_of(ob);
    for (size_t i = 0; i < lists.size(); ++i) {
        // Orienting comes first, as it mirrors within the unturned box; mirroring after the turn
        // would reverse the direction of the turn.
        for (KvRefPoint& q : lists[i]) q = kvdrawref_turn(kvdrawref_orient(q, ob), c, turn);
        std::vector<POINT> p = ref_points(lists[i]);
        if (i > 0 && ob.shape == 12)
            Polyline(dc, p.data(), (int)p.size());
        else
            Polygon(dc, p.data(), (int)p.size());
    }
}

// One object (not a path's member, which its path draws).
void ref_object(HDC dc, const KvDrawing& d, int s, const KvDrawObject& ob) {
    if (ob.kind == KVD_TEXT) {
        ref_text(dc, d, s, ob);
        return;
    }
    if (ob.kind == KVD_GROUP || ob.kind == KVD_PATH) return;
    RefTools tools(dc, d, s, ob);
    if (ob.kind == KVD_LINE) {
        std::vector<POINT> p = ref_points(kvdrawref_outline(ob));
        Polyline(dc, p.data(), (int)p.size());
        return;
    }
    if (ob.kind == KVD_ARC) {
        POINT a, b;
        ref_arc_points(ob, &a, &b);
        if (ob.closure == KVA_PIE)
            Pie(dc, ob.left, ob.top, ob.right, ob.bottom, a.x, a.y, b.x, b.y);
        else if (ob.closure == KVA_CHORD)
            Chord(dc, ob.left, ob.top, ob.right, ob.bottom, a.x, a.y, b.x, b.y);
        else
            Arc(dc, ob.left, ob.top, ob.right, ob.bottom, a.x, a.y, b.x, b.y);
        return;
    }
    if (ob.kind == KVD_SHAPE && ob.shape < 0xFFD) {
        ref_preset(dc, ob);
        return;
    }
    // GDI's box calls cannot turn a shape, so they serve unturned ones; a turned shape falls
    // through to its outline below.
    if (ob.kind == KVD_SHAPE && !kvdrawref_turn_of(ob)) {
        if (ob.shape == 0xFFF) {
            Ellipse(dc, ob.left, ob.top, ob.right, ob.bottom);
        } else if (ob.shape == 0xFFE) {
            // A set radius wins; otherwise the corner is a share of the shorter side: a 960 x 720
            // box with adjust 5400 gives 720 * 5400 / 21600 = 180. The product is taken in long
            // long so that it does not overflow an int.
            int c = ob.radius ? ob.radius
                              : (int)((long long)std::min(ob.right - ob.left, ob.bottom - ob.top) *
                                      ob.adjust / 21600);
            RoundRect(dc, ob.left, ob.top, ob.right, ob.bottom, c, c);
        } else {
            Rectangle(dc, ob.left, ob.top, ob.right, ob.bottom);
        }
        return;
    }
    std::vector<POINT> p = ref_points(kvdrawref_outline(ob));
    if (p.empty()) return;
    bool open = ob.kind == KVD_POLY && (ob.poly == KVP_POLYLINE || ob.poly == KVP_BEZIER);
    if (open)
        Polyline(dc, p.data(), (int)p.size());
    else
        Polygon(dc, p.data(), (int)p.size());
}

} // namespace

// For example, (10, 0) turned about (0, 0) by 900 gives x = 0 and y = -10, which is above the
// centre when y points down.
KvRefPoint kvdrawref_turn(KvRefPoint p, KvRefPoint c, int tenths) {
    double a = tenths * k_pi / 1800.0, dx = p.x - c.x, dy = p.y - c.y;
    return {c.x + dx * std::cos(a) + dy * std::sin(a), c.y - dx * std::sin(a) + dy * std::cos(a)};
}

std::vector<KvRefPoint> kvdrawref_bezier(const std::vector<KvRefPoint>& p, int steps) {
    if (p.size() < 4) return p;
    std::vector<KvRefPoint> out = {p[0]};
    // Neighbouring segments share a point, hence the step of 3. Points left over after the last
    // full segment are dropped: 6 points give one segment, while 13 give four and, at 16 steps, 65
    // points out.
    for (size_t i = 0; i + 3 < p.size(); i += 3)
        for (int s = 1; s <= steps; ++s) {
            // s starts at 1 because the segment's start is already in the list; at s == steps t is
            // exactly 1, which lands on the end point.
            double t = (double)s / steps, u = 1 - t;
            double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
            out.push_back({a * p[i].x + b * p[i + 1].x + c * p[i + 2].x + e * p[i + 3].x,
                           a * p[i].y + b * p[i + 1].y + c * p[i + 2].y + e * p[i + 3].y});
        }
    return out;
}

std::vector<KvRefPoint> kvdrawref_outline(const KvDrawObject& ob) {
    std::vector<KvRefPoint> p;
    switch (ob.kind) {
    case KVD_LINE:
        p = {{(double)ob.left, (double)ob.top}, {(double)ob.right, (double)ob.bottom}};
        break;
    case KVD_SHAPE:
        if (ob.shape < 0xFFD) {
            // Just the first list counts as the outline, so a path member gets neither the cube's
            // inner edges nor the balloon's tail.
            std::vector<std::vector<KvRefPoint>> lists = kvdrawref_preset(ob);
            if (!lists.empty())
                for (const KvRefPoint& q : lists[0]) p.push_back(kvdrawref_orient(q, ob));
        } else if (ob.shape == 0xFFF)
            p = ref_ellipse(ob);
        else
            p = {{(double)ob.left, (double)ob.top},
                 {(double)ob.right, (double)ob.top},
                 {(double)ob.right, (double)ob.bottom},
                 {(double)ob.left, (double)ob.bottom}};
        break;
    case KVD_POLY:
    case KVD_FREEFORM:
        for (const auto& q : ob.points) p.push_back({(double)q.first, (double)q.second});
        if (ob.kind == KVD_POLY && (ob.poly == KVP_BEZIER || ob.poly == KVP_CLOSEDBEZIER))
            p = kvdrawref_bezier(p);
        break;
    default: return p;
    }
    // The turn is about the centre of the object's box, so for point lists the box has to fit the
    // points.
    if (int turn = kvdrawref_turn_of(ob)) {
        KvRefPoint c = ref_centre(ob);
        for (KvRefPoint& q : p) q = kvdrawref_turn(q, c, turn);
    }
    return p;
}

int kvdrawref_turn_of(const KvDrawObject& ob) {
    // Dividing first drops the fraction of a degree: rotation 730 gives 45, hence 450 tenths, and
    // a turn of 100 makes it 550.
    return ob.turn + (ob.frame ? ob.rotation / 16 * 10 : 0);
}

KvPicture kvdrawref_paint_objects(const KvDrawing& d, const std::vector<KvDrawObject>& objects,
                                  int w, int h, int scheme) {
    KvPicture pic;
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC: a fresh memory DC holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    HGDIOBJ old_bm = SelectObject(dc, bm);
    RECT all = {0, 0, w, h};
    HBRUSH ground = d.background >= 0 ? CreateSolidBrush(ref_colour(d, scheme, d.background))
                                      : (HBRUSH)GetStockObject(WHITE_BRUSH);
    // Filled before the mapping is set, while a logical unit is still a pixel, so the rectangle
    // covers w x h pixels.
    FillRect(dc, &all, ground);
    if (d.background >= 0) DeleteObject(ground);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrg(dc, d.left, d.top);
    SetWindowExt(dc, d.right - d.left, d.bottom - d.top);
    SetViewportOrg(dc, 0, 0);
    SetViewportExt(dc, w, h);
    SetBkMode(dc, TRANSPARENT);
    std::vector<bool> member(objects.size(), false);
    // Marked before any drawing, so that a path's members are not painted a second time on their
    // own, wherever they stand in the list.
    for (const KvDrawObject& ob : objects)
        if (ob.kind == KVD_PATH)
            for (int i = ob.first; i <= ob.last && i >= 0 && (size_t)i < objects.size(); ++i)
                member[(size_t)i] = true;
    int clipped = 0; // objects still to draw inside the clip
    for (size_t i = 0; i < objects.size(); ++i) {
        const KvDrawObject& ob = objects[i];
        if (ob.kind == KVD_PATH) {
            std::vector<POINT> pts;
            std::vector<int> counts;
            ref_members(objects, ob, dc, false, &pts, &counts);
            if (counts.empty()) continue;
            RefTools tools(dc, d, scheme, ob);
            if (ob.clip) {
                // The clipping path's outline is drawn with its pen alone, before its own clip
                // could cut off the outer half of the line.
                HBRUSH hollow = (HBRUSH)GetStockObject(NULL_BRUSH);
                HGDIOBJ was = SelectObject(dc, hollow);
                PolyPolygon(dc, pts.data(), counts.data(), (int)counts.size());
                SelectObject(dc, was);
                std::vector<POINT> dev;
                std::vector<int> dcounts;
                ref_members(objects, ob, dc, true, &dev, &dcounts);
                // ALTERNATE matches the fill mode a new DC starts with, so overlapping members
                // leave the same holes in the clip as in a filled path.
                HRGN rgn = CreatePolyPolygonRgn(dev.data(), dcounts.data(), (int)dcounts.size(),
                                                ALTERNATE);
                SelectClipRgn(dc, rgn);
                DeleteObject(rgn);
                clipped = ob.last - ob.first + 1;
            } else {
                PolyPolygon(dc, pts.data(), counts.data(), (int)counts.size());
            }
            continue;
        }
        if (member[i]) continue;
        ref_object(dc, d, scheme, ob);
        // Paths and path members leave the loop body earlier, so this counts objects handed to
        // ref_object; at zero a null region lifts the clip.
        if (clipped > 0 && --clipped == 0) SelectClipRgn(dc, 0);
    }
    // GetDIBits wants the bitmap not selected into a DC, and it could not be deleted while
    // selected either.
    SelectObject(dc, old_bm);
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } info{};
    info.h.biSize = sizeof info.h;
    info.h.biWidth = w;
    info.h.biHeight = h;
    info.h.biPlanes = 1;
    info.h.biBitCount = 24;
    // DIB rows are padded to 4 bytes: 5 pixels take 15 bytes and a stride of 16.
    size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    std::vector<BYTE> bits(stride * (size_t)h);
    GetDIBits(dc, bm, 0, (UINT)h, bits.data(), (BITMAPINFO*)&info, DIB_RGB_COLORS);
    pic.w = w, pic.h = h;
    pic.px.resize((size_t)w * (size_t)h);
    for (int y = 0; y < h; ++y) {
        // A positive biHeight stores the bottom row first, so picture row 0 is read from row h -
        // 1. The bytes of a pixel run blue, green, red.
        const BYTE* row = bits.data() + stride * (size_t)(h - 1 - y);
        for (int x = 0; x < w; ++x)
            pic.px[(size_t)y * (size_t)w + (size_t)x] =
                (uint32_t)row[3 * x + 2] << 16 | (uint32_t)row[3 * x + 1] << 8 | row[3 * x];
    }
    DeleteObject(bm);
    DeleteDC(dc);
    return pic;
}

KvPicture kvdrawref_paint(const KvDrawing& d, size_t page, int w, int h) {
    std::vector<KvDrawObject> objects;
    bool master = page >= d.pages.size() || d.pages[page].show_master;
    if (master) objects = d.master.objects;
    if (page < d.pages.size()) {
        const std::vector<KvDrawObject>& own = d.pages[page].objects;
        // Member indices of the page's groups and paths count from the page's first object.
        size_t base = objects.size();
        for (KvDrawObject ob : own) {
            // ob is a copy, so the drawing keeps its own indices. With 3 master objects, a page's
            // path over 1 to 2 becomes 4 to 5.
            if (ob.kind == KVD_PATH || ob.kind == KVD_GROUP)
                ob.first += (int)base, ob.last += (int)base;
            objects.push_back(ob);
        }
    }
    bool own_scheme = page < d.pages.size() && !d.pages[page].follow_master_scheme;
    int scheme = own_scheme ? d.pages[page].scheme : d.master.scheme;
    return kvdrawref_paint_objects(d, objects, w, h, scheme);
}
