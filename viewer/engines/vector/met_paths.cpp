// The player's paths: figures collected from the shapes inside a path, closed, drawn as outlines
// or fills, or made the clip region.
#include <cstring>
#include "met_private.h"

namespace {

// The figure counts, locked; null when there are none.
int* met_counts(METPLAYER* pl) {
    return pl->h_counts ? (int*)GlobalLock(pl->h_counts) : nullptr;
}

// Draws each complete figure, the whole store as polygons or each as a polyline.
void met_path_shapes(METPLAYER* pl, HDC dc, BOOL filled) {
    int* counts = met_counts(pl);
    if (!counts) return;
    // A lone figure of one point is left out, as are one-point figures among the outlines below.
    if (filled && pl->figures == 1) {
        if (counts[0] > 1) Polygon(dc, pl->path.p, counts[0]);
    } else if (filled) {
        PolyPolygon(dc, pl->path.p, counts, pl->figures);
    } else {
        // The figures lie end to end in one store: with counts 4 and 3 the second starts at point
        // 4. The offset moves on even past a figure that is not drawn.
        DWORD at = 0;
        for (WORD f = 0; f < pl->figures; ++f) {
            if (counts[f] > 1) Polyline(dc, pl->path.p + at, counts[f]);
            at += (DWORD)counts[f];
        }
    }
    GlobalUnlock(pl->h_counts);
}

} // namespace

// Empties the path but keeps its memory for the next one; met_path_free gives that back.
void met_path_clear(METPLAYER* pl) {
    pl->figures = 0;
    pl->path.count = 0;
    pl->figure_start = 0;
    pl->figure_open = FALSE;
}

// Appends points to the open figure. The flag set here tells the end of the path that a figure
// still has to be counted.
void met_path_add(DEVECBLOCK* b, const POINT* p, DWORD n) {
    METPLAYER* pl = &b->pl;
    for (DWORD i = 0; i < n; ++i) met_points_add(&pl->path, p[i].x, p[i].y);
    if (n) pl->figure_open = TRUE;
}

// Ends the open figure as it is: its points counted as one figure. A figure that cannot be
// counted is left out of the path.
void met_path_end_figure(DEVECBLOCK* b) {
    METPLAYER* pl = &b->pl;
    DWORD n = pl->path.count - pl->figure_start;
    pl->figure_open = FALSE;
    if (!n) return;
    if (pl->figures == 0xFFFF) {
        // Dropping the uncounted points keeps the sum of the counts equal to the number of stored
        // points, on which the drawing and clipping offsets rest.
        pl->path.count = pl->figure_start;
        return;
    }
    if (pl->figures >= pl->figure_cap) {
        DWORD cap = pl->figure_cap + MET_FIGURESTEP;
        // A failed GlobalReAlloc leaves the old block valid, so the stored handle is replaced only
        // after success and the earlier figures survive.
        HGLOBAL h = pl->h_counts ? GlobalReAlloc(pl->h_counts, cap * sizeof(int), GMEM_MOVEABLE)
                                 : GlobalAlloc(GMEM_MOVEABLE, cap * sizeof(int));
        if (!h) {
            pl->path.count = pl->figure_start;
            return;
        }
        pl->h_counts = h;
        pl->figure_cap = cap;
    }
    int* counts = met_counts(pl);
    counts[pl->figures++] = (int)n;
    GlobalUnlock(pl->h_counts);
    pl->figure_start = pl->path.count;
}

// Closes the open figure by repeating its first point unless the last one equals it: (0,0),
// (10,0), (10,10) becomes four points. Polyline needs this, as it does not join the ends itself.
void met_path_close_figure(DEVECBLOCK* b) {
    METPLAYER* pl = &b->pl;
    if (pl->path.count > pl->figure_start) {
        POINT first = pl->path.p[pl->figure_start], last = pl->path.p[pl->path.count - 1];
        if (first.x != last.x || first.y != last.y) met_points_add(&pl->path, first.x, first.y);
    }
    met_path_end_figure(b);
}

// Draws the figures with the DC's pen and brush: polygons for outline and fill, polylines for
// outline alone, polygons under a null pen for fill alone. The path is kept, so it can be drawn
// again or used for clipping.
void met_path_draw(DEVECBLOCK* b, HDC dc, WORD flags) {
    METPLAYER* pl = &b->pl;
    if (!pl->figures) return;
    if ((flags & (SOVDP_OUTLINE | SOVDP_FILL)) == (SOVDP_OUTLINE | SOVDP_FILL)) {
        met_path_shapes(pl, dc, TRUE);
    } else if (flags & SOVDP_OUTLINE) {
        met_path_shapes(pl, dc, FALSE);
    } else if (flags & SOVDP_FILL) {
        HGDIOBJ pen = SelectObject(dc, GetStockObject(NULL_PEN));
        met_path_shapes(pl, dc, TRUE);
        SelectObject(dc, pen);
    }
}

// Makes the path the clip region of the DC. With no figures, or when the region cannot be made,
// the clipping stays as it was.
void met_path_clip(DEVECBLOCK* b, HDC dc) {
    METPLAYER* pl = &b->pl;
    if (!pl->figures) return;
    DWORD n = 0;
    int* counts = met_counts(pl);
    if (!counts) return;
    for (WORD f = 0; f < pl->figures; ++f) n += (DWORD)counts[f];
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n * sizeof(POINT) + 1);
    POINT* dev = h ? (POINT*)GlobalLock(h) : nullptr;
    HRGN rgn = 0;
    if (dev) {
        // The points are copied because LPtoDP converts in place and regions need device units,
        // while the path itself must stay in drawing units.
        memcpy(dev, pl->path.p, n * sizeof(POINT));
        LPtoDP(dc, dev, (int)n);
        rgn = pl->figures == 1 ? CreatePolygonRgn(dev, counts[0], pl->fill_mode)
                               : CreatePolyPolygonRgn(dev, counts, pl->figures, pl->fill_mode);
        GlobalUnlock(h);
    }
    if (h) GlobalFree(h);
    GlobalUnlock(pl->h_counts);
    if (!rgn) return;
    // The path may only narrow the pass's own area, so the two regions are intersected.
    if (pl->clip) CombineRgn(rgn, rgn, pl->clip, RGN_AND);
    SelectClipRgn(dc, rgn);
    // SelectClipRgn works from a copy, so the region can be deleted right away.
    DeleteObject(rgn);
}

// Releases the path's points and counts as well as emptying it.
void met_path_free(METPLAYER* pl) {
    met_points_free(&pl->path);
    if (pl->h_counts) GlobalFree(pl->h_counts);
    pl->h_counts = 0;
    pl->figure_cap = 0;
    met_path_clear(pl);
}
