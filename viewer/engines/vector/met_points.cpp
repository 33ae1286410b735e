// The player's point lists: global blocks of points in the drawing's units that grow in steps of
// 128 points, locked while the pass uses them; and coordinates held to 16 bits.
#include <kvutil.h>
#include "met_private.h"

SHORT met_clamp16(LONG v) {
    return v > 32767 ? (SHORT)32767 : v < -32768 ? (SHORT)-32768 : (SHORT)v;
}

// Makes room for n points in all; FALSE when the block cannot grow.
BOOL met_points_room(METPOINTS* l, DWORD n) {
    if (n <= l->capacity) return TRUE;
    DWORD cap = (n / MET_POINTSTEP + 1) * MET_POINTSTEP;
    if (cap > 0x01000000) return FALSE;
    HGLOBAL h = 0;
    if (l->h) {
        GlobalUnlock(l->h);
        h = GlobalReAlloc(l->h, cap * sizeof(POINT), GMEM_MOVEABLE);
        if (!h) {
            l->p = (POINT*)GlobalLock(l->h);
            return FALSE;
        }
    } else {
        h = GlobalAlloc(GMEM_MOVEABLE, cap * sizeof(POINT));
        if (!h) return FALSE;
    }
    l->h = h;
    l->p = (POINT*)GlobalLock(h);
    l->capacity = cap;
    return TRUE;
}

// Appends a point, held to 16 bits; a list that cannot grow abandons the message.
void met_points_add(METPOINTS* l, LONG x, LONG y) {
    if (!met_points_room(l, l->count + 1)) {
        _UTBAILOUT(UTBAIL_NOMEMORY);
        return;
    }
    l->p[l->count++] = {met_clamp16(x), met_clamp16(y)};
}

void met_points_free(METPOINTS* l) {
    if (l->h) {
        GlobalUnlock(l->h);
        GlobalFree(l->h);
    }
    *l = METPOINTS{};
}
