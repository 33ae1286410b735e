// Design-time rectangles: the areas of control windows that the developer moves and sizes with
// the mouse, in one table shared by every task. Hit tests against the rectangles, the moving and
// sizing cursors, the dotted focus rectangle of a drag, the final rectangle handed back, and a
// message filter that keeps left-button clicks away while a control sizes.
#include <cstring>
#include <utility>
#include "bv_private.h"

namespace {

// A row of the table, 12 bytes as it was in its shareable block:
//   offset  size  meaning
//   0       2     the caller's id of the rectangle
//   2       8     left, top, right, bottom (signed, client coordinates, kept normalised)
//   10      2     owner window; 0 marks a free row
// Only rows 0 to count - 2 are used; the last row stays free, so a removal by shifting always
// pulls a free row in.
typedef struct tagBVDESIGNROW {
    WORD id;
    SHORT left, top, right, bottom;
    HWND window;
} BVDESIGNROW;
static_assert(sizeof(BVDESIGNROW) == 12, "a design row is 12 bytes");

const WORD k_grow = 20;
const int k_tolerance = 2;

struct DesignGlobals {
    bool exists = false;
    WORD rows = 0;
    HGLOBAL block = 0;
    BVDESIGNROW* table = nullptr;
    int selected = -1;
    int hit = 0; // 0 whole rectangle, 1 left, 2 right, 3 top, 4 bottom edge
    POINT anchor{};
    HCURSOR edge_we = 0, edge_ns = 0, move = 0, arrow = 0;
    bool cursors = false;
};

DesignGlobals g;

void normalise(BVDESIGNROW* r) {
    if (r->right < r->left) std::swap(r->left, r->right);
    if (r->bottom < r->top) std::swap(r->top, r->bottom);
}

RECT rect_of(const BVDESIGNROW& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

void focus_rect(HWND hwnd, const BVDESIGNROW& r) {
    HDC dc = GetDC(hwnd);
    RECT rc = rect_of(r);
    DrawFocusRect(dc, &rc);
    ReleaseDC(hwnd, dc);
}

bool make_table() {
    HGLOBAL h = GlobalAlloc(GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE,
                            (DWORD)k_grow * sizeof(BVDESIGNROW));
    BVDESIGNROW* t = h ? (BVDESIGNROW*)GlobalLock(h) : nullptr;
    if (!t) {
        if (h) GlobalFree(h);
        return false;
    }
    g.block = h;
    g.table = t;
    g.rows = k_grow;
    g.exists = true;
    if (!g.cursors) {
        g.edge_we = LoadCursor(bv_instance(), MAKEINTRESOURCE(10200));
        g.edge_ns = LoadCursor(bv_instance(), MAKEINTRESOURCE(10201));
        g.move = LoadCursor(bv_instance(), MAKEINTRESOURCE(10202));
        g.arrow = LoadCursor(0, IDC_ARROW);
        g.cursors = true;
    }
    return true;
}

bool grow() {
    WORD rows = (WORD)(g.rows + k_grow);
    GlobalUnlock(g.block);
    HGLOBAL h = GlobalReAlloc(g.block, (DWORD)rows * sizeof(BVDESIGNROW),
                              GMEM_DDESHARE | GMEM_ZEROINIT | GMEM_MOVEABLE);
    if (h) g.block = h;
    g.table = (BVDESIGNROW*)GlobalLock(g.block);
    if (!h) return false;
    g.rows = rows;
    return true;
}

// Ends the drag from the library's side: the focus rectangle erased, the capture given back.
void end_drag() {
    if (g.selected < 0) return;
    const BVDESIGNROW& r = g.table[g.selected];
    if (IsWindow(r.window)) focus_rect(r.window, r);
    if (GetCapture() == r.window && r.window) ReleaseCapture();
    g.selected = -1;
}

// Removes row i by shifting the later rows up; a drag of that row ends, and the dragged row
// keeps its place in the drag when an earlier row goes.
void remove_row(int i) {
    if (i == g.selected) end_drag();
    if (g.selected > i) --g.selected;
    memmove(&g.table[i], &g.table[i + 1], (size_t)(g.rows - 1 - i) * sizeof(BVDESIGNROW));
    memset(&g.table[g.rows - 1], 0, sizeof(BVDESIGNROW));
}

// Frees the table when no usable row has a window; the cursors stay loaded.
void free_if_empty() {
    for (int i = 0; i < g.rows - 1; ++i)
        if (g.table[i].window) return;
    GlobalUnlock(g.block);
    GlobalFree(g.block);
    g.block = 0;
    g.table = nullptr;
    g.exists = false;
    g.rows = 0;
    g.selected = -1;
}

// Drops the rows of windows that are gone; false when the table went with them.
bool drop_dead_rows() {
    if (!g.exists) return false;
    bool dropped = false;
    for (int i = g.rows - 2; i >= 0; --i)
        if (g.table[i].window && !IsWindow(g.table[i].window)) {
            if (i == g.selected) g.selected = -1; // the window took its capture with it
            remove_row(i);
            dropped = true;
        }
    if (dropped) free_if_empty();
    return g.exists;
}

// Whether the point lies on the row (2 pixels of tolerance, strict comparisons), and its code:
// 0 inside, 1 left, 2 right, 3 top, 4 bottom edge; a later test overrides an earlier one, so a
// corner takes the code of its horizontal edge.
bool hit_test(const BVDESIGNROW& r, int x, int y, int* code) {
    const int t = k_tolerance;
    if (!(r.left - t < x && x < r.right + t && r.top - t < y && y < r.bottom + t)) return false;
    *code = 0;
    if (r.left - t < x && x < r.left + t) *code = 1;
    if (r.right - t < x && x < r.right + t) *code = 2;
    if (r.top - t < y && y < r.top + t) *code = 3;
    if (r.bottom - t < y && y < r.bottom + t) *code = 4;
    return true;
}

int find_row(HWND hwnd, WORD id, bool last) {
    int found = -1;
    for (int i = 0; i < g.rows - 1; ++i)
        if (g.table[i].window == hwnd && g.table[i].id == id) {
            found = i;
            if (!last) break;
        }
    return found;
}

} // namespace

// Registers (or replaces) the window's rectangle with the id; answers its row.
BVEXPORT SHORT BVDESIGNWINDOWREGISTER(HWND hwnd, SHORT left, SHORT top, SHORT right, SHORT bottom,
                                      WORD id) {
    drop_dead_rows();
    if (!g.exists && !make_table()) return -1;
    int row = find_row(hwnd, id, false);
    while (row < 0) {
        for (int i = 0; i < g.rows - 1 && row < 0; ++i)
            if (!g.table[i].window) row = i;
        if (row < 0 && !grow()) return -1;
    }
    BVDESIGNROW& r = g.table[row];
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    normalise(&r);
    r.window = hwnd;
    r.id = id;
    return (SHORT)row;
}

// Starts a drag of the rectangle under the point (edges before insides, later rows before
// earlier ones): draws its focus rectangle, takes the capture and posts BVM_DESIGNHIT; answers
// its id, or -1 for no hit or while another window has the capture.
BVEXPORT SHORT BVDESIGNWINDOWCHECKHIT(HWND hwnd, DWORD point) {
    HWND previous = SetCapture(hwnd);
    ReleaseCapture();
    if (previous) return -1;
    if (!drop_dead_rows()) return -1;
    int x = (SHORT)LOWORD(point), y = (SHORT)HIWORD(point);
    int best = 0, row = -1;
    for (int i = 0; i < g.rows - 1; ++i) {
        int code;
        if (g.table[i].window != hwnd || !hit_test(g.table[i], x, y, &code)) continue;
        if (code >= best) {
            best = code;
            row = i;
        }
    }
    if (row >= 0) {
        g.anchor = POINT{x, y};
        focus_rect(hwnd, g.table[row]);
        SetCapture(hwnd);
    }
    g.selected = row;
    g.hit = row >= 0 ? best : 0;
    if (row < 0) return -1;
    PostMessage(hwnd, BVM_DESIGNHIT, 0, 0);
    return (SHORT)g.table[row].id;
}

// Follows the mouse: during a drag moves the dragged edge or rectangle and keeps the drag going
// (-1); otherwise sets the hover cursor and answers the hover state (-1 none, 0 inside, 1-4
// edges).
BVEXPORT SHORT BVDESIGNWINDOWMOUSEMOVE(HWND hwnd) {
    if (!drop_dead_rows()) return -1;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    if (g.selected >= 0) {
        BVDESIGNROW& r = g.table[g.selected];
        if (p.x != g.anchor.x || p.y != g.anchor.y) {
            focus_rect(hwnd, r);
            int dx = p.x - g.anchor.x, dy = p.y - g.anchor.y;
            switch (g.hit) {
            case 0:
                r.left = (SHORT)(r.left + dx);
                r.right = (SHORT)(r.right + dx);
                r.top = (SHORT)(r.top + dy);
                r.bottom = (SHORT)(r.bottom + dy);
                break;
            case 1: r.left = (SHORT)(r.left + dx); break;
            case 2: r.right = (SHORT)(r.right + dx); break;
            case 3: r.top = (SHORT)(r.top + dy); break;
            default: r.bottom = (SHORT)(r.bottom + dy); break;
            }
            normalise(&r);
            focus_rect(hwnd, r);
            g.anchor = p;
        }
        MSG m;
        while (PeekMessage(&m, hwnd, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_REMOVE | PM_NOYIELD)) {
        }
        if (!PeekMessage(&m, hwnd, WM_RBUTTONUP, WM_RBUTTONUP, PM_NOREMOVE | PM_NOYIELD))
            PostMessage(hwnd, BVM_DESIGNHIT, 0, 0);
        return -1;
    }
    int state = -1;
    for (int i = 0; i < g.rows - 1; ++i) {
        int code;
        if (g.table[i].window != hwnd || !hit_test(g.table[i], p.x, p.y, &code)) continue;
        state = code;
        SetCursor(code == 0 ? g.move : code <= 2 ? g.edge_we : code <= 4 ? g.edge_ns : g.arrow);
        if (code > 0) break;
    }
    return (SHORT)state;
}

// Ends the drag: the final rectangle to the caller, the focus rectangle erased, the capture
// released and the window repainted.
BVEXPORT void BVDESIGNWINDOWMOUSEREL(HWND hwnd, LPRECT out) {
    if (!g.exists || g.selected < 0) return;
    const BVDESIGNROW& r = g.table[g.selected];
    if (out) *out = rect_of(r);
    focus_rect(hwnd, r);
    g.selected = -1;
    ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Removes the window's last rectangle with the id.
BVEXPORT void BVDESIGNWINDOWRELEASEWIN(HWND hwnd, WORD id) {
    if (!g.exists) return;
    int row = find_row(hwnd, id, true);
    if (row < 0) return;
    remove_row(row);
    free_if_empty();
}

// Removes every rectangle of the window.
BVEXPORT void BVDESIGNWINDOWRELEASEWINALL(HWND hwnd) {
    if (!g.exists) return;
    for (int i = g.rows - 2; i >= 0; --i)
        if (g.table[i].window == hwnd) remove_row(i);
    free_if_empty();
}

// Frames every rectangle of the window in black.
BVEXPORT void BVDESIGNWINDOWDRAWRECTS(HWND hwnd, HDC hdc) {
    if (!drop_dead_rows()) return;
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(hdc, black);
    for (int i = 0; i < g.rows - 1; ++i) {
        if (g.table[i].window != hwnd) continue;
        RECT rc = rect_of(g.table[i]);
        FrameRect(hdc, &rc, black);
    }
    SelectObject(hdc, old);
    DeleteObject(black);
}

// A message filter for the time a control sizes: left-button messages are answered with a beep
// and taken out of the modal loop's way; every other message goes on along the hook chain. The
// loop that calls the filter has taken the message from the queue already, so answering non-zero
// is what removes it: a GetMessage here would wait for a further button message, or eat one.
BVEXPORT LRESULT BVSIZEWFILTER(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* msg = (const MSG*)lParam;
    if (msg && msg->message >= WM_LBUTTONDOWN && msg->message <= WM_LBUTTONDBLCLK) {
        MessageBeep(0);
        return 1;
    }
    return DefHookProc(code, wParam, lParam, nullptr);
}
