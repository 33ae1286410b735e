// The rectangle helpers of Windows: pure geometry on RECT, used by USER and GDI alike. An empty
// rectangle has no width or no height; results that come out empty are set to all zeros.
#include <w16/rect.h>

// Sets the four edges.
W16EXPORT BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    r->left = left;
    r->top = top;
    r->right = right;
    r->bottom = bottom;
    return TRUE;
}

// Makes the rectangle empty at the origin.
W16EXPORT BOOL SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}

W16EXPORT BOOL CopyRect(LPRECT dst, LPCRECT src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

// Moves the rectangle by dx, dy.
W16EXPORT BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

// Grows the rectangle by dx on the left and right and dy on the top and bottom (shrinks if < 0).
W16EXPORT BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

W16EXPORT BOOL IsRectEmpty(LPCRECT r) {
    return !r || r->right <= r->left || r->bottom <= r->top;
}

// The common part of a and b; FALSE and an all-zero rectangle when they do not overlap.
W16EXPORT BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b) return FALSE;
    RECT r{a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
           a->right < b->right ? a->right : b->right,
           a->bottom < b->bottom ? a->bottom : b->bottom};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

// The smallest rectangle holding a and b; an empty operand does not count.
W16EXPORT BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b) return FALSE;
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    RECT r{a->left < b->left ? a->left : b->left, a->top < b->top ? a->top : b->top,
           a->right > b->right ? a->right : b->right,
           a->bottom > b->bottom ? a->bottom : b->bottom};
    *dst = r;
    return TRUE;
}

// a less b, which is a rectangle only when b spans a fully in one direction; otherwise a itself.
W16EXPORT BOOL SubtractRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    if (!dst || !a || !b) return FALSE;
    RECT r = *a, x;
    if (IsRectEmpty(a)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (IntersectRect(&x, a, b)) {
        if (x.left == r.left && x.right == r.right) {
            if (x.top == r.top)
                r.top = x.bottom;
            else if (x.bottom == r.bottom)
                r.bottom = x.top;
        } else if (x.top == r.top && x.bottom == r.bottom) {
            if (x.left == r.left)
                r.left = x.right;
            else if (x.right == r.right)
                r.right = x.left;
        }
    }
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

// Whether pt lies inside: the left and top edges count, the right and bottom do not.
W16EXPORT BOOL PtInRect(LPCRECT r, POINT pt) {
    return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

W16EXPORT BOOL EqualRect(LPCRECT a, LPCRECT b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
