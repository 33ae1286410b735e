// The vector object player: passes over the section's chunks (start, one chunk a step, end, and
// everything at once), and the execution of each record, rewritten under transforms or inside a
// path first, with groups outside the area skipped.
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <utility>
#include <kvchunk.h>
#include <kvutil.h>
#include "met_private.h"

namespace {

// Ids a skipped group still executes: what keeps the drawing state, and the group records.
BOOL met_kept_when_skipping(WORD id) {
    // The first test takes a range of ids by number, so it covers every id between SOVA_FONT and
    // SOVA_BKMODE. Group records are kept because their depth count decides where the skipping
    // stops.
    return (id >= SOVA_FONT && id <= SOVA_BKMODE) || id == SOVA_RELATIVE || id == SOVO_BEGINGROUP ||
           id == SOVO_ENDGROUP;
}

// A point stored as two 16-bit values, x first. The cast keeps the sign, so 0xFFFF reads as -1.
POINT pt(const BYTE* d, int at) {
    return {(SHORT)kv_get16(d + at), (SHORT)kv_get16(d + at + 2)};
}

// A rectangle stored as four signed 16-bit values: left, top, right, bottom.
RECT box(const BYTE* d) {
    return {(SHORT)kv_get16(d), (SHORT)kv_get16(d + 2), (SHORT)kv_get16(d + 4),
            (SHORT)kv_get16(d + 6)};
}

// A point under the relative rule: added to the current point when relative; the current point
// moves to it.
POINT rel(METPLAYER* pl, POINT p) {
    // With the current point at (100, 100), a relative (-10, 20) gives (90, 120). The sum is held
    // to 16 bits, since the current point is kept in SHORTs.
    if (pl->relative) p = {met_clamp16(pl->cpx + p.x), met_clamp16(pl->cpy + p.y)};
    pl->cpx = (SHORT)p.x, pl->cpy = (SHORT)p.y;
    return p;
}

// Draws an arc, chord or pie of a box and two points with GDI.
void met_gdi_arc(HDC dc, int kind, const RECT& r, POINT s, POINT e) {
    if (kind == MET_PIE)
        Pie(dc, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
    else if (kind == MET_CHORD)
        Chord(dc, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
    else
        Arc(dc, r.left, r.top, r.right, r.bottom, s.x, s.y, e.x, e.y);
}

// A pen's width held to twice the larger side of what the DC shows: a wider pen covers all of it
// just the same, and drawing a ring thousands of pixels wide would take minutes.
void met_pen_width(HDC dc, BYTE* pen) {
    LONG w = (SHORT)kv_get16(pen + SOVLP_WIDTH);
    if (w <= 0) return;
    RECT box;
    if (GetClipBox(dc, &box) == ERROR) return;
    // The first two points measure the width in device units, the other two the clip box, which
    // GetClipBox gives in logical units. Differences are used below, so the mapping's origin drops
    // out.
    POINT p[4] = {{0, 0}, {(int)w, (int)w}, {(int)box.left, (int)box.top},
                  {(int)box.right, (int)box.bottom}};
    LPtoDP(dc, p, 4);
    LONG dx = abs(p[1].x - p[0].x), dy = abs(p[1].y - p[0].y);
    LONG sx = abs(p[3].x - p[2].x), sy = abs(p[3].y - p[2].y);
    // With an area of 800 by 600 pixels the limit is 1600. A pen 5000 units wide at one pixel a
    // unit then becomes 5000 * 1600 / 5000 = 1600 units. The floor of 16 keeps the limit at 32 or
    // more for tiny areas.
    LONG dev = std::max(dx, dy), most = 2 * std::max(std::max(sx, sy), (LONG)16);
    if (dev > most) kv_put16(pen + SOVLP_WIDTH, (WORD)std::max(w * most / dev, (LONG)1));
}

// Selects a pen or brush of a record, its colour gathered for palette animation.
void met_select_coloured(DEVECBLOCK* b, HDC dc, METCACHE* c, const BYTE* d, int colour_at) {
    // The colour and width are changed in a copy, as the record lies in the read-only chunk. The
    // buffer has the size of a pen, so no element of the two caches that come here may be larger.
    BYTE e[SOVLOGPEN_SIZE];
    memcpy(e, d, c->elem_size);
    kv_put32(e + colour_at, met_anim_colour(b, kv_get32(e + colour_at)));
    if (c == &b->pl.pens) met_pen_width(dc, e);
    met_cache_select(c, dc, e);
}

// Starts skipping a group whose box, in device units, meets nothing of the clip region.
void met_group_clip(DEVECBLOCK* b, HDC dc, const BYTE* d) {
    METPLAYER* pl = &b->pl;
    // Inside a group already being skipped there is nothing to decide, and without a clip region,
    // as when recording a metafile, no group is skipped.
    if (pl->skip_depth || !pl->clip) return;
    POINT c[2] = {pt(d, 2), pt(d, 6)};
    LPtoDP(dc, c, 2);
    // The corners are sorted because the mapping may flip an axis. One is added because a
    // rectangle's right and bottom edges lie outside it: a flat group from 50 to 50 becomes 50 to
    // 51 and can still meet the region.
    RECT r = {c[0].x < c[1].x ? c[0].x : c[1].x, c[0].y < c[1].y ? c[0].y : c[1].y,
              (c[0].x > c[1].x ? c[0].x : c[1].x) + 1, (c[0].y > c[1].y ? c[0].y : c[1].y) + 1};
    // The group has already been counted in group_depth, so this is its own depth; SOVO_ENDGROUP
    // lifts the skipping when the depth falls below it.
    if (!RectInRegion(pl->clip, &r)) pl->skip_depth = pl->group_depth;
}

// The shapes of three points and of a centre with two axis ends.
void met_three(DEVECBLOCK* b, HDC dc, WORD id, const BYTE* d) {
    METPLAYER* pl = &b->pl;
    POINT p[3];
    met_three_points(b, id, d, p);
    // The current point moves to the arc's end even when no circle can be found through the points
    // and nothing is drawn.
    if (id == SOVO_ARCFROMCP) pl->cpx = (SHORT)p[2].x, pl->cpy = (SHORT)p[2].y;
    RECT r;
    BOOL cw = FALSE;
    if (!met_circle3(b, p, &r, &cw)) return;
    int kind = id == SOVO_PIE3 ? MET_PIE : id == SOVO_CHORD3 ? MET_CHORD : MET_ARC;
    POINT s = p[0], e = p[2];
    // GDI draws from the first point to the second in one direction, so exchanging them gives the
    // arc on the other side.
    if (cw) std::swap(s, e);
    met_gdi_arc(dc, kind, r, s, e);
}

// Ellipses and their arcs by a centre and the ends of two axes: GDI's own shapes when the first
// axis lies along x or y, else point lists turned by its angle.
void met_turned(DEVECBLOCK* b, HDC dc, WORD id, const BYTE* d) {
    METPLAYER* pl = &b->pl;
    POINT p[3] = {pt(d, 0), pt(d, 4), pt(d, 8)};
    RECT r;
    LONG turn;
    met_ellipse3(b, p, &r, &turn);
    // The angle is in tenths of a degree: 900 and 2700 stand upright and need the box turned
    // below, while 0 and 1800 lie along x and keep it.
    BOOL straight = turn % 900 == 0;
    if (straight && turn % 1800) {
        // The first axis stands upright: it gives the box's height, the second its width.
        LONG rx = (r.right - p[0].x) * pl->dirx, ry = (r.bottom - p[0].y) * pl->diry;
        // The half width and half height trade places around the centre. With both directions 1,
        // centre (100, 100), right 150 and bottom 120, the halves 50 and 20 give the box 80, 50,
        // 120, 150.
        r = {met_clamp16(p[0].x - ry * pl->dirx), met_clamp16(p[0].y - rx * pl->diry),
             met_clamp16(p[0].x + ry * pl->dirx), met_clamp16(p[0].y + rx * pl->diry)};
    }
    if (id == SOVO_ELLIPSE3) {
        if (straight) {
            Ellipse(dc, r.left, r.top, r.right, r.bottom);
            return;
        }
        // Four Bezier curves that share their end points take 4 * 3 + 1 = 13 points.
        POINT e[13];
        met_ellipse_bezier(&r, e);
        met_turn_points(b, e, 13, p[0], turn);
        // A list of its own is used so that points being gathered in the player's polygon are not
        // disturbed. It must be freed on the way out.
        METPOINTS tmp{};
        for (POINT q : e) met_points_add(&tmp, q.x, q.y);
        met_draw_poly(b, dc, SOVPOLY_CLOSEDBEZIER, &tmp);
        met_points_free(&tmp);
        return;
    }
    int kind = id == SOVO_ROTPIE ? MET_PIE : id == SOVO_ROTCHORD ? MET_CHORD : MET_ARC;
    if (straight) {
        met_gdi_arc(dc, kind, r, pt(d, 12), pt(d, 16));
        return;
    }
    METPOINTS tmp{};
    met_flatten_arc(b, &r, pt(d, 12), pt(d, 16), FALSE, turn, kind, &tmp);
    // An arc stays an open line, while a pie or chord is drawn as a closed polygon and so gets
    // filled.
    met_draw_poly(b, dc, kind == MET_ARC ? SOVPOLY_POLYLINE : SOVPOLY_POLYGON, &tmp);
    met_points_free(&tmp);
}

// An arc around a centre from the current point, or a pie at the current point.
void met_around(DEVECBLOCK* b, HDC dc, WORD id, const BYTE* d) {
    RECT r;
    POINT s, e;
    // A negative result marks an arc that runs the other way, so its ends are exchanged for GDI.
    if (met_around_shape(b, id, d, &r, &s, &e) < 0) std::swap(s, e);
    met_gdi_arc(dc, id == SOVO_PIEATCP ? MET_PIE : MET_ARC, r, s, e);
}

// Executes a record as its id says.
BOOL met_exec(DEVECBLOCK* b, HDC dc, WORD id, const BYTE* d, WORD len) {
    METPLAYER* pl = &b->pl;
    // The cases read fixed offsets without checking the length, so a record must be whole on
    // arrival; met_record tests this with sov_whole. An id without a case returns FALSE, which
    // ends the playing of the chunk.
    switch (id) {
    case SOVA_FONT: met_cache_select(&pl->fonts, dc, d); break;
    case SOVA_PEN: met_select_coloured(b, dc, &pl->pens, d, SOVLP_COLOUR); break;
    case SOVA_BRUSH: met_select_coloured(b, dc, &pl->brushes, d, SOVLB_COLOUR); break;
    case SOVA_POLYFILLMODE:
        pl->fill_mode = kv_get16(d);
        SetPolyFillMode(dc, pl->fill_mode);
        break;
    case SOVA_TEXTEXTRA:
        pl->char_extra = (SHORT)kv_get16(d);
        SetTextCharacterExtra(dc, pl->char_extra);
        break;
    case SOVA_DRAWMODE:
        pl->rop = kv_get16(d);
        SetROP2(dc, pl->rop);
        break;
    case SOVA_TEXTCOLOR:
        pl->text_colour = met_anim_colour(b, kv_get32(d));
        SetTextColor(dc, pl->text_colour);
        break;
    case SOVA_BKMODE:
        pl->bk_mode = kv_get16(d);
        SetBkMode(dc, pl->bk_mode);
        break;
    case SOVA_BKCOLOR:
        pl->bk_colour = kv_get32(d);
        SetBkColor(dc, pl->bk_colour);
        break;
    case SOVA_OBJECTTRANSFORM:
        // A new object transform replaces the former one instead of adding to it, so the stack is
        // emptied first. The flags are worked out again after each change to the stacks during a
        // pass.
        met_stack_clear(&pl->object_stack);
        met_push(b, &pl->object_stack, d + 2, kv_get16(d));
        met_xform_flags(b);
        break;
    case SOVA_CLIPMODE:
        pl->clip_mode = kv_get16(d);
        met_apply_clip(b, dc);
        break;
    case SOVA_RELATIVE: pl->relative = kv_get16(d) != SOVREL_ABSOLUTE; break;
    case SOVA_PARAINDENTS: {
        pl->indent_first = (SHORT)kv_get16(d);
        pl->indent_left = (SHORT)kv_get16(d + 2);
        pl->indent_right = (SHORT)kv_get16(d + 4);
        // The frame's sides may be in either order, hence the absolute value. It is capped before
        // the indent comes off: sides at -20000 and 20000 give 40000, held to 32767, and a right
        // indent of 100 leaves 32667.
        LONG w = labs((LONG)pl->frame.right - pl->frame.left);
        pl->line_width = met_clamp16((w > 32767 ? 32767 : w) - pl->indent_right);
        break;
    }
    case SOVA_PARAALIGN: pl->align = kv_get16(d); break;
    case SOVA_PARASPACING:
        pl->spacing_line = kv_get16(d);
        pl->spacing_para = kv_get16(d + 2);
        break;
    case SOVO_ARC:
    case SOVO_CHORD:
    case SOVO_PIE:
    case SOVO_ARCCW: {
        POINT s = pt(d, 8), e = pt(d, 12);
        if (id == SOVO_ARCCW) std::swap(s, e);
        met_gdi_arc(dc,
                    id == SOVO_PIE     ? MET_PIE
                    : id == SOVO_CHORD ? MET_CHORD
                                       : MET_ARC,
                    box(d), s, e);
        break;
    }
    case SOVO_TEXTINBOX: {
        RECT r = box(d);
        // DrawText places its text by the box, so the DC is put back to the default top left
        // alignment first.
        SetTextAlign(dc, 0);
        DrawText(dc, (LPCSTR)d + 12, kv_get16(d + 10), &r, kv_get16(d + 8));
        break;
    }
    case SOVO_ELLIPSE: {
        RECT r = box(d);
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
        break;
    }
    case SOVO_FLOODFILL: FloodFill(dc, pt(d, 0).x, pt(d, 0).y, kv_get32(d + 4)); break;
    case SOVO_LINE:
        MoveTo(dc, pt(d, 0).x, pt(d, 0).y);
        LineTo(dc, pt(d, 4).x, pt(d, 4).y);
        break;
    case SOVO_BEGINPOLY:
        pl->poly_type = kv_get16(d);
        // The points arrive in later SOVO_POLYPOINTS records and are drawn at SOVO_ENDPOLY. The
        // two kinds that start from the current point get it as their first vertex here.
        pl->poly.count = 0;
        if (pl->poly_type == SOVPOLY_POLYLINEFROMCP || pl->poly_type == SOVPOLY_POLYGONFROMCP)
            met_points_add(&pl->poly, pl->cpx, pl->cpy);
        break;
    case SOVO_ENDPOLY: met_draw_poly(b, dc, pl->poly_type, &pl->poly); break;
    case SOVO_RECTANGLE: {
        RECT r = box(d);
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        break;
    }
    case SOVO_BEGINPATH:
        if (pl->path_depth == MET_MAXDEPTH) break;
        // Only the outermost path empties the store; a nested one adds its figures to the same
        // path.
        if (pl->path_depth++ == 0) met_path_clear(pl);
        // Paths push their transforms on the same stack as groups, so paths and groups must be
        // closed in the reverse of the order in which they were opened.
        met_push(b, &pl->group_stack, d + 12, kv_get16(d + 10));
        met_xform_flags(b);
        break;
    case SOVO_ENDPATH:
        if (!pl->path_depth) break;
        met_pop(b, &pl->group_stack);
        // A figure still open when the outermost path ends is counted as it stands, without being
        // closed.
        if (--pl->path_depth == 0 && pl->figure_open) met_path_end_figure(b);
        met_xform_flags(b);
        break;
    case SOVO_CLOSEFIGURE: met_path_close_figure(b); break;
    case SOVO_DRAWPATH: met_path_draw(b, dc, kv_get16(d)); break;
    case SOVO_BEGINGROUP:
        if (pl->group_depth == MET_MAXDEPTH) break;
        ++pl->group_depth;
        met_push(b, &pl->group_stack, d + 12, kv_get16(d + 10));
        met_xform_flags(b);
        met_group_clip(b, dc, d);
        break;
    case SOVO_ENDGROUP:
        if (!pl->group_depth) break;
        met_pop(b, &pl->group_stack);
        --pl->group_depth;
        // If the group at depth 2 is being skipped, the end of a nested group brings the depth
        // from 3 to 2 and skipping goes on. Its own end brings it to 1, and drawing resumes.
        if (pl->skip_depth && pl->group_depth < pl->skip_depth) pl->skip_depth = 0;
        met_xform_flags(b);
        break;
    case SOVO_ROUNDRECT: {
        RECT r = box(d);
        RoundRect(dc, r.left, r.top, r.right, r.bottom, (SHORT)kv_get16(d + 8),
                  (SHORT)kv_get16(d + 10));
        break;
    }
    case SOVO_PIXEL: SetPixel(dc, pt(d, 0).x, pt(d, 0).y, kv_get32(d + 4)); break;
    case SOVO_TEXT:
        met_text_out(b, dc, pt(d, 0).x, pt(d, 0).y, kv_get16(d + 4), d + 8, kv_get16(d + 6));
        break;
    case SOVO_POLYPOINTS: {
        // A point takes four bytes, so a record of 10 bytes holds two points and the odd two bytes
        // are ignored.
        WORD n = (WORD)(len / 4);
        BOOL from_cp =
            pl->poly_type == SOVPOLY_POLYLINEFROMCP || pl->poly_type == SOVPOLY_POLYGONFROMCP;
        // Room for all the points is asked for at once, so a shortage is found before a part of
        // them has been added.
        if (!met_points_room(&pl->poly, pl->poly.count + n)) {
            _UTBAILOUT(UTBAIL_NOMEMORY);
            break;
        }
        for (WORD i = 0; i < n; ++i) {
            POINT p = pt(d, 4 * i);
            // Only the kinds that start from the current point follow the relative rule and move
            // that point; other polygons take their points as stored.
            if (from_cp) p = rel(pl, p);
            met_points_add(&pl->poly, p.x, p.y);
        }
        break;
    }
    case SOVO_ARCANGLES:
    case SOVO_CHORDANGLES:
    case SOVO_PIEANGLES:
    case SOVO_ARCANGLESCW: {
        RECT r = box(d);
        POINT s = met_ellipse_point(b, &r, (SHORT)kv_get16(d + 8));
        POINT e = met_ellipse_point(b, &r, (SHORT)kv_get16(d + 10));
        if (id == SOVO_ARCANGLESCW) std::swap(s, e);
        int kind = id == SOVO_PIEANGLES ? MET_PIE : id == SOVO_CHORDANGLES ? MET_CHORD : MET_ARC;
        met_gdi_arc(dc, kind, r, s, e);
        break;
    }
    case SOVO_MOVETO: rel(pl, pt(d, 0)); break;
    case SOVO_LINETO: {
        // The starting point must be read first, because rel moves the current point to the line's
        // end.
        POINT a = {pl->cpx, pl->cpy}, e = rel(pl, pt(d, 0));
        MoveTo(dc, a.x, a.y);
        LineTo(dc, e.x, e.y);
        break;
    }
    case SOVO_RECTTO: {
        // As with lines, the old current point is one corner and has to be read before rel
        // replaces it with the other.
        POINT a = {pl->cpx, pl->cpy}, e = rel(pl, pt(d, 0));
        Rectangle(dc, a.x, a.y, e.x, e.y);
        break;
    }
    case SOVO_TEXTATCP:
        met_text_out(b, dc, pl->cpx, pl->cpy, kv_get16(d), d + 4, kv_get16(d + 2));
        break;
    case SOVO_ELLIPSEATCP: {
        // The record holds two radii, given the signs of the axes so that the box's corners come
        // out in the mapping's own order.
        LONG rx = (SHORT)kv_get16(d) * pl->dirx, ry = (SHORT)kv_get16(d + 2) * pl->diry;
        Ellipse(dc, met_clamp16(pl->cpx - rx), met_clamp16(pl->cpy - ry), met_clamp16(pl->cpx + rx),
                met_clamp16(pl->cpy + ry));
        break;
    }
    case SOVO_ARCFROMCP:
    case SOVO_ARC3:
    case SOVO_PIE3:
    case SOVO_CHORD3: met_three(b, dc, id, d); break;
    case SOVO_ARCAROUND:
    case SOVO_PIEATCP: met_around(b, dc, id, d); break;
    case SOVO_TEXTONELLIPSE: {
        RECT r = box(d);
        POINT p = met_ellipse_point(b, &r, (SHORT)kv_get16(d + 8));
        met_text_out(b, dc, p.x, p.y, kv_get16(d + 12), d + 16, kv_get16(d + 14));
        break;
    }
    case SOVO_BEGINFRAME: met_frame_begin(b, d); break;
    case SOVO_ENDFRAME: met_frame_end(b); break;
    case SOVO_FRAMEOBJECT:
    case SOVO_FRAMEOBJECTEND:
    case SOVO_FRAMETEXT:
    case SOVO_FRAMEPARAEND: met_frame_record(b, dc, id, d, len); break;
    case SOVO_ELLIPSE3:
    case SOVO_ROTARC:
    case SOVO_ROTPIE:
    case SOVO_ROTCHORD: met_turned(b, dc, id, d); break;
    default: return FALSE;
    }
    return TRUE;
}

} // namespace

// Sets the DC's clipping from the clip mode: the collected path within the pass's area, or that
// area alone. A metafile being recorded is left unclipped, as no region is made for it.
void met_apply_clip(DEVECBLOCK* b, HDC dc) {
    METPLAYER* pl = &b->pl;
    if (pl->mode == MET_METAFILE) return;
    if (pl->clip_mode == SOVCLIP_PATH) {
        met_path_clip(b, dc);
        return;
    }
    SelectClipRgn(dc, pl->clip);
}

// Plays one record. FALSE, for an id that is unknown or has no case, stops the chunk; TRUE also
// covers records that are passed over because they are incomplete or lie in a skipped group.
BOOL met_record(DEVECBLOCK* b, HDC dc, WORD id, const BYTE* d, WORD len) {
    METPLAYER* pl = &b->pl;
    if (!sov_known(id)) return FALSE;
    if (!sov_whole(id, d, len)) return TRUE;
    if (pl->skip_depth && !met_kept_when_skipping(id)) return TRUE;
    SOVITEMFORM f = sov_form(id);
    // Points at the characters of a text record in the chunk itself, even if the record is
    // rewritten below, and is null for other kinds.
    pl->rec_chars = f.kind == SOVLEN_TEXT ? d + f.fixed : nullptr;
    if ((pl->active || pl->path_depth) && met_rewrite(b, id, d, len)) {
        // The rewritten record has the same layout as a stored one: id, length, then data from
        // byte 4.
        WORD rid = kv_get16(pl->rewrite), rlen = kv_get16(pl->rewrite + 2);
        // Inside a path a rewritten shape must not be drawn at once, as the path is drawn or made
        // the clip region later. Polygon ends, group starts and fonts still have to be executed.
        if (pl->path_depth && rid != SOVO_ENDPOLY && rid != SOVO_BEGINGROUP && rid != SOVA_FONT)
            return TRUE;
        return met_exec(b, dc, rid, pl->rewrite + 4, rlen);
    }
    return met_exec(b, dc, id, d, len);
}

// Prepares the DC and the player for a pass in the given mode. Every start needs its met_pass_end,
// which releases the regions, lists and caches and sets the mode back so that another pass may
// begin.
void met_pass_start(DEVECBLOCK* b, HDC dc, HRGN update, WORD mode) {
    METPLAYER* pl = &b->pl;
    b->mode = pl->mode = mode;
    pl->next_chunk = 0;
    b->tracking = 0;
    if (b->hdr.start_anno_track) {
        // The result of the first call alone decides whether met_pass_end closes the tracking.
        b->tracking = b->hdr.start_anno_track(&b->hdr, b->base_pos, b->track[0]);
        b->hdr.start_anno_track(&b->hdr, b->base_pos, b->track[1]);
    }
    SetTextAlign(dc, 0);
    // A whole metafile is played in one piece by met_whole_play, so the record player's state
    // below is not needed for it.
    if (met_whole_kind(b)) return;
    pl->clip = 0;
    if (mode != MET_METAFILE) {
        POINT c[2] = {{b->left, b->top}, {b->right, b->bottom}};
        // Regions are in device units, so the drawing's corners are converted, and sorted in case
        // the mapping flips an axis.
        LPtoDP(dc, c, 2);
        pl->clip =
            CreateRectRgn(c[0].x < c[1].x ? c[0].x : c[1].x, c[0].y < c[1].y ? c[0].y : c[1].y,
                          c[0].x > c[1].x ? c[0].x : c[1].x, c[0].y > c[1].y ? c[0].y : c[1].y);
        // Narrowing to the update region also lets met_group_clip skip groups that lie outside
        // what has to be repainted.
        if (pl->clip && update) CombineRgn(pl->clip, pl->clip, update, RGN_AND);
    }
    met_path_free(pl);
    met_stack_clear(&pl->group_stack);
    met_stack_clear(&pl->object_stack);
    met_caches_start(pl, dc);
    pl->poly.count = pl->scratch.count = 0;
    pl->path_depth = pl->group_depth = pl->skip_depth = 0;
    met_frame_free(pl);
    pl->dirx = b->dirx, pl->diry = b->diry;
    met_xform_flags(b);
    // Colours are gathered only for a drawing that asks for it on a 256-colour device; in other
    // cases met_anim_colour returns them unchanged.
    pl->animate =
        mode != MET_PRINTER && (b->vec_flags & SOVH_GATHERPALETTE) && b->dev_palette == 256;
    if (!met_points_room(&pl->poly, 25)) _UTBAILOUT(UTBAIL_NOMEMORY);
    // From here the attributes take their starting values, so a section that leaves one out does
    // not inherit it from the pass before.
    pl->clip_mode = 0;
    pl->fill_mode = ALTERNATE;
    pl->bk_mode = TRANSPARENT;
    pl->rop = R2_COPYPEN;
    pl->char_extra = 0;
    pl->cpx = pl->cpy = 0;
    pl->relative = FALSE;
    pl->poly_type = 0;
    pl->spacing_line = pl->spacing_para = 100;
    pl->align = SOVALIGN_LEFT;
    pl->indent_first = pl->indent_left = pl->indent_right = 0;
    met_apply_clip(b, dc);
    SetPolyFillMode(dc, pl->fill_mode);
    SetTextCharacterExtra(dc, pl->char_extra);
    SetROP2(dc, pl->rop);
    SetTextColor(dc, pl->text_colour);
    SetBkMode(dc, pl->bk_mode);
    SetBkColor(dc, pl->bk_colour);
    BYTE pen[SOVLOGPEN_SIZE] = {5, 0, 1, 0, 0, 0}, brush[SOVLOGBRUSH_SIZE] = {0};
    kv_put32(pen + SOVLP_COLOUR, b->bk_colour);
    kv_put32(brush + SOVLB_COLOUR, b->bk_colour);
    // Going through met_exec puts this pen and brush in the caches and gathers their colour like
    // any from a record. The rectangle that follows then paints the drawing's box in the
    // background colour under everything else.
    met_exec(b, dc, SOVA_PEN, pen, sizeof pen);
    met_exec(b, dc, SOVA_BRUSH, brush, sizeof brush);
    Rectangle(dc, b->left, b->top, b->right, b->bottom);
}

// Plays the next chunk and returns FALSE while further chunks are ready. TRUE means that those
// read so far are done; next_chunk stays in place, so a later call in the same pass goes on with
// chunks read since.
BOOL met_pass_chunk(DEVECBLOCK* b, HDC dc) {
    METPLAYER* pl = &b->pl;
    if (met_whole_kind(b)) {
        if (pl->next_chunk == 0) met_whole_play(b, dc);
        pl->next_chunk = 1;
        return TRUE;
    }
    DESECINFO s;
    if (!b->ch || !met_section(b, &s)) return TRUE;
    WORD complete = b->ch->total_chunks(b->hdr.section, b->hdr.filter);
    if (pl->next_chunk < complete) {
        // The index moves on before the chunk is fetched, so one that cannot be locked is passed
        // over and not tried again for ever.
        WORD i = pl->next_chunk++;
        HGLOBAL h = b->ch->get_chunk(b->hdr.section, i, b->hdr.filter);
        const BYTE* p = h ? (const BYTE*)GlobalLock(h) : nullptr;
        if (p) {
            DWORD len = GlobalSize(h);
            const BYTE* table = s.chunks ? (const BYTE*)GlobalLock(s.chunks) : nullptr;
            // The entry must lie wholly inside the table: chunk 2 needs room for three entries.
            if (table && (DWORD)(i + 1) * sizeof(CHCHUNKENTRY) <= GlobalSize(s.chunks)) {
                // The stored length plus two bounds the content: 100 gives 102 bytes. It is used
                // only when smaller than the block, as GlobalSize may report more than was filled.
                DWORD content =
                    (DWORD)kv_get16(table + i * sizeof(CHCHUNKENTRY) + CHCE_VEC_LENGTH) + 2;
                if (content < len) len = content;
            }
            if (table) GlobalUnlock(s.chunks);
            pl->chunk = p;
            pl->chunk_len = len;
            pl->chunk_index = i;
            pl->laid_out = FALSE;
            try {
                // A record header has to fit before it is read, and a record whose data would run
                // past the end stops the chunk.
                for (DWORD at = 0; at + CHVI_DATA <= len;) {
                    WORD id = kv_get16(p + at + CHVI_ID), n = kv_get16(p + at + CHVI_LENGTH);
                    if (id == CHVEC_END || at + CHVI_DATA + n > len) break;
                    pl->rec = p + at;
                    // This ends the current chunk alone; the next call carries on with the
                    // following one.
                    if (!met_record(b, dc, id, p + at + CHVI_DATA, n)) break;
                    at += CHVI_DATA + n;
                }
            } catch (...) {
                // A bail-out in a record leaves the chunk unlocked, so that its owner can free it.
                pl->chunk = pl->rec = pl->rec_chars = nullptr;
                GlobalUnlock(h);
                throw;
            }
            // These pointers lead into the locked chunk, so they are cleared before it is
            // unlocked.
            pl->chunk = pl->rec = pl->rec_chars = nullptr;
            GlobalUnlock(h);
        }
    }
    if (pl->next_chunk < complete) return FALSE;
    // After the last chunk of a complete section every colour has been met, so the table is
    // closed. A printer pass gathers none and therefore must not close it.
    if (s.complete && pl->mode != MET_PRINTER) pl->anim_done = TRUE;
    return TRUE;
}

// Ends a pass and releases what it collected. The DC may be null, in which case its clipping is
// left alone.
void met_pass_end(DEVECBLOCK* b, HDC dc) {
    METPLAYER* pl = &b->pl;
    if (b->tracking && b->hdr.end_anno_track) b->hdr.end_anno_track(&b->hdr);
    b->tracking = 0;
    met_caches_end(pl, dc);
    met_points_free(&pl->poly);
    met_points_free(&pl->scratch);
    met_frame_free(pl);
    met_path_free(pl);
    met_stack_clear(&pl->group_stack);
    met_stack_clear(&pl->object_stack);
    if (pl->clip) {
        if (dc && pl->mode != MET_METAFILE) SelectClipRgn(dc, 0);
        DeleteObject(pl->clip);
        pl->clip = 0;
    }
    // The mode is cleared last; until then met_draw_all refuses to start another pass.
    b->mode = pl->mode = MET_NONE;
}

// Draws everything in one call, from start to end. A progressive pass is finished first because
// both use the same player state; if a pass is still under way after that, nothing is drawn and
// the result is FALSE.
BOOL met_draw_all(DEVECBLOCK* b, HDC dc, HRGN update, WORD mode) {
    met_finish_progress(b);
    if (b->mode != MET_NONE) return FALSE;
    DESECINFO s;
    // The rest of the section is read before drawing, since met_pass_chunk plays only chunks
    // already there. The guard ends the loop if reading goes on without the section becoming
    // complete.
    for (DWORD guard = 0; guard < 0x1000000 && !met_whole_kind(b) && b->hdr.read_me_ahead &&
                          !b->hdr.read_ended && met_section(b, &s) && !s.complete;
         ++guard)
        b->hdr.read_me_ahead(&b->hdr);
    met_pass_start(b, dc, update, mode);
    while (!met_pass_chunk(b, dc)) {
    }
    met_pass_end(b, dc);
    return TRUE;
}
