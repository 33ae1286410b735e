// The reference painter's preset shapes: the outlines of the coded shapes 0 to 14 in their box,
// worked out in real numbers from the box and the adjust value, and the orientations that turn
// and mirror a shape in its box.
#include "kvdrawref.h"
#include <algorithm>

namespace {

// A box and its adjust lengths, in real numbers.
struct Box {
    double l, t, r, b, w, h, cx, cy, a, bb;
};

Box box_of(const KvDrawObject& ob) {
    Box x;
    x.l = ob.left, x.t = ob.top, x.r = ob.right, x.b = ob.bottom;
    x.w = x.r - x.l, x.h = x.b - x.t;
    x.cx = x.l + x.w / 2, x.cy = x.t + x.h / 2;
    x.a = x.w * ob.adjust / 21600.0;
    x.bb = x.h * ob.adjust / 21600.0;
    return x;
}

typedef std::vector<KvRefPoint> Points;

// The rounded outline of a balloon's body: its box less a fifth at the bottom, corners of a
// seventh of the width and height, as Bezier quarters.
Points balloon_body(const Box& x) {
    double bot = x.b - x.h / 5, rx = x.w / 7, ry = x.h / 7;
    Points p = {{x.r - rx, bot},       {x.r - rx / 2, bot},   {x.r, bot - ry / 2},
                {x.r, bot - ry},       {x.r, bot - ry},       {x.r, x.t + ry},
                {x.r, x.t + ry},       {x.r, x.t + ry / 2},   {x.r - rx / 2, x.t},
                {x.r - rx, x.t},       {x.r - rx, x.t},       {x.l + rx, x.t},
                {x.l + rx, x.t},       {x.l + rx / 2, x.t},   {x.l, x.t + ry / 2},
                {x.l, x.t + ry},       {x.l, x.t + ry},       {x.l, bot - ry},
                {x.l, bot - ry},       {x.l, bot - ry / 2},   {x.l + rx / 2, bot},
                {x.l + rx, bot},       {x.l + rx, bot}};
    return kvdrawref_bezier(p);
}

} // namespace

std::vector<std::vector<KvRefPoint>> kvdrawref_preset(const KvDrawObject& ob) {
    Box x = box_of(ob);
    const double l = x.l, t = x.t, r = x.r, b = x.b, w = x.w, h = x.h, cx = x.cx, cy = x.cy;
    const double a = x.a, bv = x.bb, m = std::min(x.a, x.bb);
    switch (ob.shape) {
    case 0: return {{{cx, t}, {r, cy}, {cx, b}, {l, cy}}};
    case 1: return {{{l, b}, {ob.flipped ? r - a : l + a, t}, {r, b}}};
    case 2: return {{{l, t}, {l, b}, {r, b}}};
    case 3: return {{{l + a, t}, {r, t}, {r - a, b}, {l, b}}};
    case 4: return {{{r, b}, {l, b}, {l + a, t}, {r - a, t}}};
    case 5: return {{{l + a, t}, {r - a, t}, {r, cy}, {r - a, b}, {l + a, b}, {l, cy}}};
    case 6:
        return {{{l + bv, t}, {r - bv, t}, {r, t + bv}, {r, b - bv}, {r - bv, b}, {l + bv, b},
                 {l, b - bv}, {l, t + bv}}};
    case 7:
        return {{{l + m, t}, {r - m, t}, {r - m, t + m}, {r, t + m}, {r, b - m}, {r - m, b - m},
                 {r - m, b}, {l + m, b}, {l + m, b - m}, {l, b - m}, {l, t + m}, {l + m, t + m}}};
    case 8:
        return {{{cx, t}, {l + 3 * w / 5, b - 5 * h / 8}, {r, b - 5 * h / 8},
                 {r - 3 * w / 10, b - 3 * h / 8}, {r - w / 6, b}, {cx, b - h / 4},
                 {l + w / 6, b}, {l + 3 * w / 10, b - 3 * h / 8}, {l, b - 5 * h / 8},
                 {l + 2 * w / 5, b - 5 * h / 8}}};
    case 9:
    case 10: {
        double s = ob.shape == 9 ? h / 4 : h / 8;
        return {{{l, t + s}, {l, b - s}, {l + a, b - s}, {l + a, b}, {r, cy}, {l + a, t},
                 {l + a, t + s}}};
    }
    case 11: return {{{l, t}, {l + a, t}, {r, cy}, {l + a, b}, {l, b}}};
    case 12:
        // The cube's outline, then its three inner edges as open two-point lists.
        return {{{l + bv, t}, {r, t}, {r, b - bv}, {r - bv, b}, {l, b}, {l, t + bv}},
                {{r - bv, t + bv}, {l, t + bv}},
                {{r - bv, t + bv}, {r - bv, b}},
                {{r - bv, t + bv}, {r, t}}};
    case 13: {
        double bot = b - h / 5;
        return {balloon_body(x), {{l + w / 6, bot}, {l + a, b}, {l + w / 6 + w / 12, bot}}};
    }
    case 14: {
        return {{{cx, t},
                 {cx - w / 14, t + h / 7},
                 {l + 8 * w / 25, t + h / 20},
                 {l + 3 * w / 10, t + h / 5},
                 {l + 3 * w / 20, t + 3 * h / 20},
                 {l + w / 5, t + 3 * h / 10},
                 {l + w / 20, t + 8 * h / 25},
                 {l + w / 7, cy - h / 14},
                 {l, cy},
                 {l + w / 7, cy + h / 14},
                 {l + w / 20, b - 8 * h / 25},
                 {l + w / 5, b - 3 * h / 10},
                 {l + 3 * w / 20, b - 3 * h / 20},
                 {l + 3 * w / 10, b - h / 5},
                 {l + 8 * w / 25, b - h / 20},
                 {cx - w / 14, b - h / 7},
                 {cx, b},
                 {cx + w / 14, b - h / 7},
                 {r - 8 * w / 25, b - h / 20},
                 {r - 3 * w / 10, b - h / 5},
                 {r - 3 * w / 20, b - 3 * h / 20},
                 {r - w / 5, b - 3 * h / 10},
                 {r - w / 20, b - 8 * h / 25},
                 {r - w / 7, cy + h / 14},
                 {r, cy},
                 {r - w / 7, cy - h / 14},
                 {r - w / 20, t + 8 * h / 25},
                 {r - w / 5, t + 3 * h / 10},
                 {r - 3 * w / 20, t + 3 * h / 20},
                 {r - 3 * w / 10, t + h / 5},
                 {r - 8 * w / 25, t + h / 20},
                 {cx + w / 14, t + h / 7}}};
    }
    default: return {};
    }
}

int kvdrawref_orientation(const KvDrawObject& ob) {
    if (ob.kind != KVD_SHAPE) return 0;
    int o = ob.orientation & 15;
    if (ob.flipped) o |= 4;
    return o >= 1 && o <= 7 ? o : 0;
}

KvRefPoint kvdrawref_orient(KvRefPoint p, const KvDrawObject& ob) {
    int o = kvdrawref_orientation(ob);
    if (!o) return p;
    double w = ob.right - ob.left, h = ob.bottom - ob.top;
    KvRefPoint c = {ob.left + w / 2, ob.top + h / 2};
    // Orientations 1, 3, 5 and 7 first stretch the shape to the box turned on its side, then
    // turn it a quarter; 5 and 7 then mirror it top to bottom. 2 mirrors both ways, 4 left to
    // right, 6 top to bottom.
    if (o & 1) {
        if (w) p.x = c.x + (p.x - c.x) * h / w;
        if (h) p.y = c.y + (p.y - c.y) * w / h;
        p = kvdrawref_turn(p, c, o == 1 || o == 7 ? 900 : 2700);
        if (o >= 5) p.y = 2 * c.y - p.y;
        return p;
    }
    if (o == 2 || o == 4) p.x = 2 * c.x - p.x;
    if (o == 2 || o == 6) p.y = 2 * c.y - p.y;
    return p;
}
