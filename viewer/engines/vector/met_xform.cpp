// The player's transforms: the group and object stacks, the flags the stacks give, points passed
// through every transform held, and the rewriting of a record into a form the transforms can
// move (points moved in place, or the shape made a point list).
#include <cstring>
#include <utility>
#include "met_private.h"

namespace {

// A group in a stack: word count, the transforms, the count again (so the last group is found
// from the end).
#define MET_GROUPHEAD 2
#define MET_GROUPTAIL 2

// Data bytes the rewrite buffer keeps of a record.
#define MET_REWRITEDATA (MET_REWRITE - 4)

// A transform record made whole: factors given by an angle filled in, the factors and
// translations not given made neutral. FALSE for one with a zero denominator, which is left out.
BOOL met_normalise(DEVECBLOCK* b, SOVTRANSFORM* t) {
    if (t->bFlags & SOVT_ROTATE) {
        LONG c = met_cos(t->angle), s = met_sin(t->angle) * b->dirx * b->diry;
        t->xxDen = t->yyDen = t->xyDen = t->yxDen = 10000;
        t->xxNum = t->yyNum = (SHORT)c;
        t->xyNum = (SHORT)s;
        t->yxNum = (SHORT)-s;
        t->bFlags |= SOVT_FACTORS;
    }
    if (!(t->bFlags & SOVT_MOVEX)) t->tx = 0;
    if (!(t->bFlags & SOVT_MOVEY)) t->ty = 0;
    if (!(t->bFlags & SOVT_XX)) t->xxDen = 1, t->xxNum = 1;
    if (!(t->bFlags & SOVT_YY)) t->yyDen = 1, t->yyNum = 1;
    if (!(t->bFlags & SOVT_XY)) t->xyDen = 1, t->xyNum = 0;
    if (!(t->bFlags & SOVT_YX)) t->yxDen = 1, t->yxNum = 0;
    return t->xxDen && t->yyDen && t->xyDen && t->yxDen;
}

// Calls each with every transform of a stack: the last pushed group first, a group's transforms
// in their order.
template <class F> void met_each_transform(METXSTACK* s, F each) {
    if (!s->h || !s->used) return;
    const BYTE* p = (const BYTE*)GlobalLock(s->h);
    DWORD end = s->used;
    while (end >= MET_GROUPHEAD + MET_GROUPTAIL) {
        WORD n = kv_get16(p + end - MET_GROUPTAIL);
        DWORD start = end - MET_GROUPTAIL - (DWORD)n * SOVTRANSFORM_SIZE - MET_GROUPHEAD;
        for (WORD i = 0; i < n; ++i) {
            SOVTRANSFORM t;
            memcpy(&t, p + start + MET_GROUPHEAD + (DWORD)i * SOVTRANSFORM_SIZE, sizeof t);
            each(t);
        }
        end = start;
    }
    GlobalUnlock(s->h);
}

// One point through one transform.
void met_apply(const METPLAYER* pl, const SOVTRANSFORM& t, LONG* x, LONG* y) {
    if (pl->translate_only) {
        *x = met_clamp16(*x + t.tx);
        *y = met_clamp16(*y + t.ty);
        return;
    }
    LONG dx = *x - t.px, dy = *y - t.py;
    LONG nx = t.px + t.tx + (LONG)((long long)t.xxNum * dx / t.xxDen) +
              (LONG)((long long)t.xyNum * dy / t.xyDen);
    LONG ny = t.py + t.ty + (LONG)((long long)t.yxNum * dx / t.yxDen) +
              (LONG)((long long)t.yyNum * dy / t.yyDen);
    *x = met_clamp16(nx);
    *y = met_clamp16(ny);
}

// The rewritten record's header, and its data copied from the record as far as the buffer
// holds; a text record keeps the characters that fit, its count cut to them.
BYTE* rw_copy(METPLAYER* pl, WORD id, const BYTE* d, WORD len) {
    WORD keep = len < MET_REWRITEDATA ? len : MET_REWRITEDATA;
    kv_put16(pl->rewrite, id);
    kv_put16(pl->rewrite + 2, keep);
    BYTE* out = pl->rewrite + 4;
    memcpy(out, d, keep);
    SOVITEMFORM f = sov_form(id);
    if (f.kind == SOVLEN_TEXT && kv_get16(out + f.count) > keep - f.fixed)
        kv_put16(out + f.count, (WORD)(keep - f.fixed));
    if (f.kind == SOVLEN_TRANSFORMS &&
        kv_get16(out + f.count) > (keep - f.fixed) / SOVTRANSFORM_SIZE)
        kv_put16(out + f.count, (WORD)((keep - f.fixed) / SOVTRANSFORM_SIZE));
    return out;
}

// A rewritten record of the id whose data is built by the caller.
BYTE* rw_new(METPLAYER* pl, WORD id, WORD len) {
    kv_put16(pl->rewrite, id);
    kv_put16(pl->rewrite + 2, len);
    memset(pl->rewrite + 4, 0, len);
    return pl->rewrite + 4;
}

// Transforms n 16-bit points of the rewritten data in place.
void rw_points(DEVECBLOCK* b, BYTE* d, int n) {
    for (int i = 0; i < n; ++i) {
        POINT p = {(SHORT)kv_get16(d + 4 * i), (SHORT)kv_get16(d + 4 * i + 2)};
        met_xform_points(b, &p, 1);
        kv_put16(d + 4 * i, (WORD)p.x);
        kv_put16(d + 4 * i + 2, (WORD)p.y);
    }
}

// The shape made a point list of a poly type: the list transformed, the buffer an end of poly.
BOOL rw_poly(DEVECBLOCK* b, DWORD type) {
    METPLAYER* pl = &b->pl;
    pl->poly_type = type;
    met_xform_points(b, pl->poly.p, pl->poly.count);
    rw_new(pl, SOVO_ENDPOLY, 0);
    return TRUE;
}

// Fills the point list with points.
void rw_fill(METPLAYER* pl, const POINT* p, int n) {
    pl->poly.count = 0;
    for (int i = 0; i < n; ++i) met_points_add(&pl->poly, p[i].x, p[i].y);
}

POINT rd_point(const BYTE* d, int at) {
    return {(SHORT)kv_get16(d + at), (SHORT)kv_get16(d + at + 2)};
}

RECT rd_box(const BYTE* d) {
    return {(SHORT)kv_get16(d), (SHORT)kv_get16(d + 2), (SHORT)kv_get16(d + 4),
            (SHORT)kv_get16(d + 6)};
}

// Writes a box and two points as an arc record's data.
void wr_arc(BYTE* o, const RECT& r, POINT s, POINT e) {
    WORD v[8] = {(WORD)r.left, (WORD)r.top, (WORD)r.right, (WORD)r.bottom,
                 (WORD)s.x,    (WORD)s.y,   (WORD)e.x,     (WORD)e.y};
    for (int i = 0; i < 8; ++i) kv_put16(o + 2 * i, v[i]);
}

// An arc, chord or pie of a box and two points: as that record with its points moved, or as a
// flattened poly.
BOOL rw_arc(DEVECBLOCK* b, WORD id, const RECT& box, POINT s, POINT e, BOOL cw, int kind) {
    METPLAYER* pl = &b->pl;
    if (pl->translate_only) {
        WORD out = kind == MET_PIE ? (WORD)SOVO_PIE : kind == MET_CHORD ? (WORD)SOVO_CHORD : id;
        if (cw && kind == MET_ARC) out = SOVO_ARCCW;
        if (cw && kind != MET_ARC) std::swap(s, e);
        BYTE* o = rw_new(pl, out, 16);
        wr_arc(o, box, s, e);
        rw_points(b, o, 4);
        return TRUE;
    }
    met_flatten_arc(b, &box, s, e, cw, 0, kind, &pl->poly);
    return rw_poly(b, kind == MET_ARC ? SOVPOLY_POLYLINE : SOVPOLY_POLYGON);
}

// A rectangle as a closed polygon of 5 points.
BOOL rw_rect(DEVECBLOCK* b, const RECT& r) {
    POINT p[5] = {{r.left, r.top},
                  {r.right, r.top},
                  {r.right, r.bottom},
                  {r.left, r.bottom},
                  {r.left, r.top}};
    rw_fill(&b->pl, p, 5);
    return rw_poly(b, SOVPOLY_POLYGON);
}

// An ellipse of a box: the box moved when nothing shears or turns, else a closed Bezier curve.
BOOL rw_ellipse(DEVECBLOCK* b, const RECT& r) {
    if (b->pl.no_shear) {
        BYTE* o = rw_new(&b->pl, SOVO_ELLIPSE, 8);
        wr_arc(o, r, {0, 0}, {0, 0});
        rw_points(b, o, 2);
        return TRUE;
    }
    POINT p[13];
    met_ellipse_bezier(&r, p);
    rw_fill(&b->pl, p, 13);
    return rw_poly(b, SOVPOLY_CLOSEDBEZIER);
}

// A point from the current one under the relative rule, the current point moving to it.
POINT met_rel_point(METPLAYER* pl, POINT p) {
    if (pl->relative) p = {met_clamp16(pl->cpx + p.x), met_clamp16(pl->cpy + p.y)};
    pl->cpx = (SHORT)p.x, pl->cpy = (SHORT)p.y;
    return p;
}

// A text record at a point (786) from a record's alignment, count and characters.
BOOL rw_text_at(DEVECBLOCK* b, POINT at, const BYTE* d, WORD len, WORD from) {
    WORD rest = (WORD)(len - from);
    WORD keep = rest + 4 < MET_REWRITEDATA ? rest : (WORD)(MET_REWRITEDATA - 4);
    BYTE* o = rw_new(&b->pl, SOVO_TEXT, (WORD)(4 + keep));
    kv_put16(o, (WORD)at.x);
    kv_put16(o + 2, (WORD)at.y);
    memcpy(o + 4, d + from, keep);
    if (kv_get16(o + 6) > keep - 4) kv_put16(o + 6, (WORD)(keep - 4));
    rw_points(b, o, 1);
    return TRUE;
}

} // namespace

void met_stack_clear(METXSTACK* s) {
    if (s->h) GlobalFree(s->h);
    *s = METXSTACK{};
}

void met_push(DEVECBLOCK* b, METXSTACK* s, const BYTE* records, WORD n) {
    DWORD room = MET_GROUPHEAD + (DWORD)n * SOVTRANSFORM_SIZE + MET_GROUPTAIL;
    if (s->used + room > MET_MAXSTACK) room = MET_GROUPHEAD + MET_GROUPTAIL, n = 0;
    if (s->used + room > MET_MAXSTACK) {
        ++s->lost;
        return;
    }
    if (s->used + room > s->capacity) {
        DWORD cap = s->used + room + 512;
        HGLOBAL h =
            s->h ? GlobalReAlloc(s->h, cap, GMEM_MOVEABLE) : GlobalAlloc(GMEM_MOVEABLE, cap);
        if (!h) {
            ++s->lost;
            return;
        }
        s->h = h;
        s->capacity = cap;
    }
    BYTE* p = (BYTE*)GlobalLock(s->h) + s->used;
    WORD kept = 0;
    for (WORD i = 0; i < n; ++i) {
        SOVTRANSFORM t;
        memcpy(&t, records + (DWORD)i * SOVTRANSFORM_SIZE, sizeof t);
        if (!met_normalise(b, &t)) continue;
        memcpy(p + MET_GROUPHEAD + (DWORD)kept * SOVTRANSFORM_SIZE, &t, sizeof t);
        ++kept;
    }
    kv_put16(p, kept);
    kv_put16(p + MET_GROUPHEAD + (DWORD)kept * SOVTRANSFORM_SIZE, kept);
    GlobalUnlock(s->h);
    s->used += MET_GROUPHEAD + (DWORD)kept * SOVTRANSFORM_SIZE + MET_GROUPTAIL;
    ++s->groups;
}

void met_pop(DEVECBLOCK*, METXSTACK* s) {
    if (s->lost) {
        --s->lost;
        return;
    }
    if (!s->groups || !s->h) return;
    const BYTE* p = (const BYTE*)GlobalLock(s->h);
    WORD n = kv_get16(p + s->used - MET_GROUPTAIL);
    GlobalUnlock(s->h);
    s->used -= MET_GROUPHEAD + (DWORD)n * SOVTRANSFORM_SIZE + MET_GROUPTAIL;
    --s->groups;
}

void met_xform_flags(DEVECBLOCK* b) {
    METPLAYER* pl = &b->pl;
    BOOL active = FALSE, factors = FALSE, shear = FALSE;
    LONG rotation = 0;
    auto look = [&](const SOVTRANSFORM& t) {
        if (!(t.bFlags & SOVT_NOREWRITE)) active = TRUE;
        if (t.bFlags & SOVT_FACTORS) factors = TRUE;
        if (t.bFlags & SOVT_SHEAR) shear = TRUE;
        if (t.bFlags & SOVT_ROTATE) rotation += t.angle;
    };
    met_each_transform(&pl->group_stack, look);
    met_each_transform(&pl->object_stack, look);
    pl->active = active;
    pl->translate_only = !factors && !pl->path_depth;
    pl->no_shear = !shear && !pl->path_depth;
    pl->rotation = (SHORT)(rotation % 3600);
}

void met_xform_points(DEVECBLOCK* b, POINT* pts, DWORD n) {
    METPLAYER* pl = &b->pl;
    for (DWORD i = 0; i < n; ++i) {
        LONG x = pts[i].x, y = pts[i].y;
        auto apply = [&](const SOVTRANSFORM& t) { met_apply(pl, t, &x, &y); };
        met_each_transform(&pl->object_stack, apply);
        met_each_transform(&pl->group_stack, apply);
        pts[i] = {x, y};
    }
}

void met_frame_translate(DEVECBLOCK* b, LONG tx, LONG ty) {
    METXSTACK* s = &b->pl.group_stack;
    if (!s->h || b->pl.frame_group == 0 || b->pl.frame_group > s->groups) return;
    BYTE* p = (BYTE*)GlobalLock(s->h);
    DWORD at = 0;
    for (WORD g = 1; g < b->pl.frame_group; ++g)
        at += MET_GROUPHEAD + (DWORD)kv_get16(p + at) * SOVTRANSFORM_SIZE + MET_GROUPTAIL;
    if (kv_get16(p + at) >= 1) {
        SOVTRANSFORM t;
        memcpy(&t, p + at + MET_GROUPHEAD, sizeof t);
        t.tx = met_clamp16(tx);
        t.ty = met_clamp16(ty);
        memcpy(p + at + MET_GROUPHEAD, &t, sizeof t);
    }
    GlobalUnlock(s->h);
}

BOOL met_rewrite(DEVECBLOCK* b, WORD id, const BYTE* d, WORD len) {
    METPLAYER* pl = &b->pl;
    BOOL path = pl->path_depth > 0;
    BOOL moves = pl->translate_only;
    switch (id) {
    case SOVA_FONT: {
        if (!pl->rotation) return FALSE;
        BYTE* o = rw_copy(pl, id, d, len);
        LONG e =
            ((SHORT)kv_get16(o + SOVLF_ESCAPEMENT) + pl->rotation * pl->dirx * pl->diry) % 3600;
        kv_put16(o + SOVLF_ESCAPEMENT, (WORD)e);
        o[SOVLF_CLIPPRECISION] |= SOVLF_LHANGLES;
        return TRUE;
    }
    case SOVO_ARC:
    case SOVO_CHORD:
    case SOVO_PIE:
    case SOVO_ARCCW: {
        RECT box = rd_box(d);
        POINT s = rd_point(d, 8), e = rd_point(d, 12);
        if (moves) {
            rw_points(b, rw_copy(pl, id, d, len), 4);
            return TRUE;
        }
        int kind = id == SOVO_PIE ? MET_PIE : id == SOVO_CHORD ? MET_CHORD : MET_ARC;
        return rw_arc(b, id, box, s, e, id == SOVO_ARCCW, kind);
    }
    case SOVO_TEXTINBOX:
        if (moves) {
            rw_points(b, rw_copy(pl, id, d, len), 2);
            return TRUE;
        }
        return rw_rect(b, rd_box(d));
    case SOVO_ELLIPSE: return rw_ellipse(b, rd_box(d));
    case SOVO_FLOODFILL:
    case SOVO_PIXEL:
    case SOVO_TEXT: rw_points(b, rw_copy(pl, id, d, len), 1); return TRUE;
    case SOVO_LINE:
    case SOVO_LINETO: {
        POINT a = rd_point(d, 0), e = rd_point(d, id == SOVO_LINE ? 4 : 0);
        if (id == SOVO_LINETO) {
            a = {pl->cpx, pl->cpy};
            e = met_rel_point(pl, e);
        }
        if (path) {
            POINT p[2] = {a, e};
            rw_fill(pl, p, 2);
            return rw_poly(b, SOVPOLY_POLYLINE);
        }
        BYTE* o = rw_new(pl, SOVO_LINE, 8);
        wr_arc(o, {a.x, a.y, e.x, e.y}, {0, 0}, {0, 0});
        rw_points(b, o, 2);
        return TRUE;
    }
    case SOVO_ENDPOLY: met_xform_points(b, pl->poly.p, pl->poly.count); return FALSE;
    case SOVO_RECTANGLE: return rw_rect(b, rd_box(d));
    case SOVO_RECTTO: {
        POINT a = {pl->cpx, pl->cpy}, e = met_rel_point(pl, rd_point(d, 0));
        return rw_rect(b, {a.x, a.y, e.x, e.y});
    }
    case SOVO_BEGINGROUP: rw_points(b, rw_copy(pl, id, d, len) + 2, 2); return TRUE;
    case SOVO_ROUNDRECT: {
        if (moves) {
            rw_points(b, rw_copy(pl, id, d, len), 2);
            return TRUE;
        }
        POINT p[25];
        RECT box = rd_box(d);
        met_rrect_bezier(&box, (SHORT)kv_get16(d + 8), (SHORT)kv_get16(d + 10), p);
        rw_fill(pl, p, 25);
        return rw_poly(b, SOVPOLY_CLOSEDBEZIER);
    }
    case SOVO_ARCANGLES:
    case SOVO_CHORDANGLES:
    case SOVO_PIEANGLES:
    case SOVO_ARCANGLESCW: {
        RECT box = rd_box(d);
        POINT s = met_ellipse_point(b, &box, (SHORT)kv_get16(d + 8));
        POINT e = met_ellipse_point(b, &box, (SHORT)kv_get16(d + 10));
        int kind = id == SOVO_PIEANGLES ? MET_PIE : id == SOVO_CHORDANGLES ? MET_CHORD : MET_ARC;
        return rw_arc(b, SOVO_ARC, box, s, e, id == SOVO_ARCANGLESCW, kind);
    }
    case SOVO_TEXTATCP: return rw_text_at(b, {pl->cpx, pl->cpy}, d, len, 0);
    case SOVO_ELLIPSEATCP: {
        LONG rx = (SHORT)kv_get16(d) * pl->dirx, ry = (SHORT)kv_get16(d + 2) * pl->diry;
        return rw_ellipse(b, {met_clamp16(pl->cpx - rx), met_clamp16(pl->cpy - ry),
                              met_clamp16(pl->cpx + rx), met_clamp16(pl->cpy + ry)});
    }
    case SOVO_ARCFROMCP:
    case SOVO_ARC3:
    case SOVO_PIE3:
    case SOVO_CHORD3: {
        POINT p[3];
        met_three_points(b, id, d, p);
        RECT box;
        BOOL cw = FALSE;
        if (!met_circle3(b, p, &box, &cw)) return FALSE;
        if (id == SOVO_ARCFROMCP) pl->cpx = (SHORT)p[2].x, pl->cpy = (SHORT)p[2].y;
        int kind = id == SOVO_PIE3 ? MET_PIE : id == SOVO_CHORD3 ? MET_CHORD : MET_ARC;
        return rw_arc(b, SOVO_ARC, box, p[0], p[2], cw, kind);
    }
    case SOVO_ARCAROUND:
    case SOVO_PIEATCP: {
        RECT box;
        POINT s, e;
        SHORT sweep = met_around_shape(b, id, d, &box, &s, &e);
        return rw_arc(b, SOVO_ARC, box, s, e, sweep < 0, id == SOVO_PIEATCP ? MET_PIE : MET_ARC);
    }
    case SOVO_TEXTONELLIPSE: {
        RECT box = rd_box(d);
        return rw_text_at(b, met_ellipse_point(b, &box, (SHORT)kv_get16(d + 8)), d, len, 12);
    }
    case SOVO_ELLIPSE3: {
        if (moves) {
            rw_points(b, rw_copy(pl, id, d, len), 3);
            return TRUE;
        }
        POINT p[3] = {rd_point(d, 0), rd_point(d, 4), rd_point(d, 8)};
        RECT box;
        LONG turn;
        met_ellipse3(b, p, &box, &turn);
        POINT e[13];
        met_ellipse_bezier(&box, e);
        met_turn_points(b, e, 13, p[0], turn);
        rw_fill(pl, e, 13);
        return rw_poly(b, SOVPOLY_CLOSEDBEZIER);
    }
    case SOVO_ROTARC:
    case SOVO_ROTPIE:
    case SOVO_ROTCHORD: {
        if (moves) {
            rw_points(b, rw_copy(pl, id, d, len), 5);
            return TRUE;
        }
        POINT p[3] = {rd_point(d, 0), rd_point(d, 4), rd_point(d, 8)};
        RECT box;
        LONG turn;
        met_ellipse3(b, p, &box, &turn);
        int kind = id == SOVO_ROTPIE ? MET_PIE : id == SOVO_ROTCHORD ? MET_CHORD : MET_ARC;
        met_flatten_arc(b, &box, rd_point(d, 12), rd_point(d, 16), FALSE, turn, kind, &pl->poly);
        return rw_poly(b, kind == MET_ARC ? SOVPOLY_POLYLINE : SOVPOLY_POLYGON);
    }
    default: return FALSE;
    }
}
