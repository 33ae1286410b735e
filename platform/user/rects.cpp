// Rectangle arithmetic USER needs for window areas and update regions beyond the exported
// helpers of rect.h: offset copies, and lists of disjoint rectangles that rectangles are added to
// and cut out of (right and bottom excluded).
#include <algorithm>
#include "user_private.h"

RECT user_rect_offset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

void user_rects_subtract(std::vector<RECT>* list, const RECT& cut) {
    if (IsRectEmpty(&cut)) return;
    std::vector<RECT> out;
    for (const RECT& r : *list) {
        RECT i;
        if (!IntersectRect(&i, &r, &cut)) {
            out.push_back(r);
            continue;
        }
        // Up to four bands remain: above, below, and left and right of the cut.
        if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    list->swap(out);
}

void user_rects_add(std::vector<RECT>* list, const RECT& r) {
    if (IsRectEmpty(&r)) return;
    std::vector<RECT> piece{r};
    for (const RECT& have : *list) user_rects_subtract(&piece, have);
    list->insert(list->end(), piece.begin(), piece.end());
}

void user_rects_clip(std::vector<RECT>* list, const RECT& clip) {
    std::vector<RECT> out;
    for (const RECT& r : *list) {
        RECT i;
        if (IntersectRect(&i, &r, &clip)) out.push_back(i);
    }
    list->swap(out);
}

RECT user_rects_bounds(const std::vector<RECT>& list) {
    RECT b{0, 0, 0, 0};
    bool first = true;
    for (const RECT& r : list) {
        if (first) {
            b = r;
            first = false;
            continue;
        }
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}
