// The spin-button control "KVXMUS": its block of range, position, state and colours, the mouse
// with its auto-repeat, the steps and their scroll messages to the associated window, the twelve
// control messages with their exports, and the painting of the two arrow halves.
#include <cstring>
#include <kvmus.h>
#include "lo_private.h"

namespace {

// These bits share one state word: the disabled bit outlives a press, while the others describe
// the press in progress. In a horizontal control the upper bit stands for the left half and the
// lower bit for the right.
constexpr WORD k_disabled = 1;
constexpr WORD k_outside = 4;
constexpr WORD k_upper = 8;
constexpr WORD k_lower = 16;

// WM_COMMAND notification codes to the associated window.
constexpr WORD k_note_associated = 1;
constexpr WORD k_note_unassociated = 2;
constexpr WORD k_note_range = 3;

// One block belongs to one window, in local memory whose handle sits in window word 0. It is
// allocated zeroed at WM_NCCREATE, filled at WM_CREATE and freed at WM_NCDESTROY.
struct MusBlock {
    HWND assoc;
    DWORD style;
    WORD minimum;
    WORD maximum;
    WORD position;
    WORD state;
    DWORD colours[5];
};

// Answers null while the window word holds no handle, before WM_NCCREATE and once WM_NCDESTROY has
// cleared it; the window procedure then leaves the message to DefWindowProc.
MusBlock* block_of(HWND hwnd) {
    HLOCAL h = (HLOCAL)GetWindowWord(hwnd, 0);
    return h ? (MusBlock*)LocalLock(h) : nullptr;
}

bool vertical(const MusBlock* b) {
    return (b->style & MSS_VERTICAL) != 0;
}

} // namespace

// Parses min,max,pos: three runs of digits separated by commas, each built in 16 bits, an empty
// run 0; anything else fails.
bool lo_spin_parse(LPCSTR text, WORD out[3]) {
    if (!text) return false;
    int field = 0;
    WORD v = 0;
    for (const char* p = text;; ++p) {
        if (*p >= '0' && *p <= '9') {
            // The cast wraps large numbers instead of refusing them: 70000 comes out as 4464.
            v = (WORD)(v * 10u + (unsigned)(*p - '0'));
        } else if (*p == ',' || *p == 0) {
            // A fourth run is refused before it is stored, so out is not written past its three
            // elements. A failed parse may still have changed out.
            if (field > 2) return false;
            out[field++] = v;
            v = 0;
            // The closing zero ends the last run as a comma would, and exactly three must have
            // been stored: "1,2" fails, while ",," gives three zeros.
            if (*p == 0) return field == 3;
        } else {
            return false;
        }
    }
}

namespace {

// The middle of a range, in 32 bits so that a range of large numbers does not wrap.
WORD middle(WORD a, WORD b) {
    // For 60000 and 65000 the sum is 125000, more than a WORD holds, and the middle is 62500.
    return (WORD)(((DWORD)a + (DWORD)b) / 2);
}

void notify(HWND hwnd, HWND to, WORD code) {
    if (to) SendMessage(to, WM_COMMAND, (WPARAM)GetWindowWord(hwnd, GWW_ID), MAKELPARAM(hwnd, code));
}

UINT scroll_msg(const MusBlock* b) {
    return vertical(b) ? WM_VSCROLL : WM_HSCROLL;
}

// Here the position travels in the low word and the high word is 0, whereas step puts the
// control's handle low and the position high. A receiver must look at the scroll code before it
// reads lParam.
void send_position(HWND, MusBlock* b) {
    SendMessage(b->assoc, scroll_msg(b), SB_THUMBTRACK, MAKELPARAM(b->position, 0));
}

// The rectangle of one half.
RECT half_rect(HWND hwnd, const MusBlock* b, bool lower) {
    // The two halves overlap by the row or column of the dividing line: at a height of 20 the
    // upper half covers rows 0 to 10 and the lower one rows 10 to 19. Repainting either half
    // therefore renews the line. WM_MOUSEMOVE uses the same rectangle for its hit test.
    RECT r;
    GetClientRect(hwnd, &r);
    if (vertical(b)) {
        int mid = r.bottom / 2;
        if (lower)
            r.top = mid;
        else
            r.bottom = mid + 1;
    } else {
        int mid = r.right / 2;
        if (lower)
            r.left = mid;
        else
            r.right = mid + 1;
    }
    return r;
}

// UpdateWindow paints at once, so the pressed look appears before the scroll message that follows
// it in the button handler.
void repaint(HWND hwnd, const MusBlock* b, bool lower) {
    RECT r = half_rect(hwnd, b, lower);
    InvalidateRect(hwnd, &r, FALSE);
    UpdateWindow(hwnd);
}

// One step of the pressed half: the position moves within the range and, unless a limit was met
// with no-peg set, the associated window gets the code and the position.
void step(HWND hwnd, MusBlock* b) {
    WORD code = (b->state & k_lower) ? SB_LINEDOWN : SB_LINEUP;
    // The lower half raises the position and the upper half lowers it, unless MSS_INVERTRANGE
    // swaps them. The code sent names the half pressed, not the direction the position took.
    bool rise = (code == SB_LINEDOWN) != ((b->style & MSS_INVERTRANGE) != 0);
    // Testing the limit before moving also keeps the 16-bit position from wrapping, for example
    // from 0 to 65535. With range 0 to 9 and position 9, a rising step leaves 9 and still sends
    // the message unless MSS_NOPEGSCROLL is set.
    bool limit = rise ? b->position >= b->maximum : b->position <= b->minimum;
    if (!limit) b->position = (WORD)(rise ? b->position + 1 : b->position - 1);
    if (limit && (b->style & MSS_NOPEGSCROLL)) return;
    SendMessage(b->assoc, scroll_msg(b), code, MAKELPARAM(hwnd, b->position));
}

COLORREF colour(const MusBlock* b, int i) {
    // The default is resolved at each call, so a control with default colours takes the current
    // system colours whenever it paints.
    if (b->colours[i] != MSCOLOR_DEFAULT) return (COLORREF)b->colours[i];
    // Indexed like the block's colours array; -1 marks the entry that has no system colour here
    // and becomes white.
    static const int k_sys[] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_BTNSHADOW, -1,
                                COLOR_WINDOWFRAME};
    return k_sys[i] < 0 ? RGB(255, 255, 255) : GetSysColor(k_sys[i]);
}

void line(HDC dc, int x0, int y0, int x1, int y1) {
    // LineTo leaves out its end point, so callers pass one pixel beyond the last they want, such
    // as w for a line across the full width.
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
}

void polyline3(HDC dc, int x0, int y0, int x1, int y1, int x2, int y2) {
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

// The edges of a half with corners (l, t) and (r, b).
void edges(HDC dc, HPEN shadow, HPEN light, int l, int t, int r, int bt, bool sunk) {
    // A sunk half gets just a shadow along its top and left. A raised one gets a shadow two pixels
    // deep at the bottom and right, then the light line at the top and left. The last pen stays
    // selected, so the caller must select its own afterwards.
    SelectObject(dc, shadow);
    if (sunk) {
        polyline3(dc, l + 1, bt - 1, l + 1, t + 1, r, t + 1);
        return;
    }
    polyline3(dc, l + 1, bt - 1, r - 1, bt - 1, r - 1, t);
    polyline3(dc, l + 2, bt - 2, r - 2, bt - 2, r - 2, t + 1);
    SelectObject(dc, light);
    polyline3(dc, l + 1, bt - 2, l + 1, t + 1, r - 1, t + 1);
}

void triangle(HDC dc, int x0, int y0, int x1, int y1, int x2, int y2) {
    POINT p[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    Polygon(dc, p, 3);
}

void paint(HWND hwnd, MusBlock* b) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    int w = rc.right, h = rc.bottom;
    HPEN pens[5];
    for (int i = 0; i < 5; ++i) pens[i] = CreatePen(PS_SOLID, 1, colour(b, i));
    HBRUSH face = CreateSolidBrush(colour(b, MSCOLOR_FACE));
    HBRUSH arrow = CreateSolidBrush(colour(b, MSCOLOR_ARROW));
    HGDIOBJ old_pen = SelectObject(dc, pens[MSCOLOR_FRAME]);
    HGDIOBJ old_brush = SelectObject(dc, face);
    // The face brush fills the whole client area here, which is why nothing has to be erased
    // beforehand.
    Rectangle(dc, 0, 0, w, h);
    // A pressed half looks raised again while the pointer is off it, in step with the timer, which
    // makes no steps then.
    bool upper_sunk = (b->state & k_upper) && !(b->state & k_outside);
    bool lower_sunk = (b->state & k_lower) && !(b->state & k_outside);
    HPEN shadow = pens[MSCOLOR_SHADOW], light = pens[MSCOLOR_HIGHLIGHT];
    if (vertical(b)) {
        line(dc, 0, h / 2, w, h / 2);
        edges(dc, shadow, light, 0, 0, w - 1, h / 2, upper_sunk);
        edges(dc, shadow, light, 0, h / 2, w - 1, h - 1, lower_sunk);
    } else {
        line(dc, w / 2, 0, w / 2, h);
        edges(dc, shadow, light, 0, 0, w / 2, h - 1, upper_sunk);
        edges(dc, shadow, light, w / 2, 0, w - 1, h - 1, lower_sunk);
    }
    if (!(b->state & k_disabled)) {
        SelectObject(dc, pens[MSCOLOR_ARROW]);
        SelectObject(dc, arrow);
        // The arrow of a sunk half moves one pixel right and down with it.
        int su = upper_sunk ? 1 : 0, sl = lower_sunk ? 1 : 0;
        if (vertical(b)) {
            int cx = w / 2, qy = h / 4;
            // In a control 16 wide and 32 high, cx and qy are both 8: the raised upper arrow has
            // its tip at (8, 6) and its base on row 9, the lower one its tip at (8, 25) and its
            // base on row 22.
            triangle(dc, cx + su, qy + su - 2, cx + su - 3, qy + su + 1, cx + su + 3, qy + su + 1);
            triangle(dc, cx + sl, qy + h / 2 + sl + 1, cx + sl - 3, qy + h / 2 + sl - 2,
                     cx + sl + 3, qy + h / 2 + sl - 2);
        } else {
            int qx = w / 4, cy = h / 2;
            triangle(dc, qx + su - 2, cy + su, qx + su + 1, cy + su + 3, qx + su + 1, cy + su - 3);
            triangle(dc, qx + w / 2 + sl + 1, cy + sl, qx + w / 2 + sl - 2, cy + sl + 3,
                     qx + w / 2 + sl - 2, cy + sl - 3);
        }
    } else if (vertical(b)) {
        // A disabled arrow is not filled: it is drawn as lines, part in the arrow colour and part
        // in the highlight.
        int cx = w / 2, qy = h / 4;
        SelectObject(dc, pens[MSCOLOR_ARROW]);
        line(dc, cx, qy - 2, cx - 3, qy + 1);
        line(dc, cx - 3, qy + h / 2 - 2, cx + 3, qy + h / 2 - 2);
        SelectObject(dc, light);
        line(dc, cx - 3, qy + 1, cx + 3, qy + 1);
        line(dc, cx + 3, qy + h / 2 - 2, cx, qy + h / 2 + 1);
        // Sets the tip pixel that the line before it stops short of.
        SetPixel(dc, cx, qy + h / 2 + 1, colour(b, MSCOLOR_HIGHLIGHT));
    } else {
        int qx = w / 4, cy = h / 2;
        SelectObject(dc, pens[MSCOLOR_ARROW]);
        line(dc, qx - 2, cy, qx + 1, cy - 3);
        line(dc, qx + w / 2 - 2, cy - 3, qx + w / 2 - 2, cy + 3);
        SelectObject(dc, light);
        line(dc, qx + 1, cy - 3, qx + 1, cy + 3);
        line(dc, qx + w / 2 + 1, cy, qx + w / 2 - 2, cy + 3);
    }
    // The pens and brushes must be out of the device context before they are deleted, so the old
    // ones go back first.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    for (HPEN p : pens) DeleteObject(p);
    DeleteObject(face);
    DeleteObject(arrow);
    EndPaint(hwnd, &ps);
}

void create(HWND hwnd, MusBlock* b, const CREATESTRUCT* cs) {
    // Scroll messages go to the parent until MSM_HWNDASSOCIATESET names another window.
    b->assoc = GetParent(hwnd);
    b->style = (DWORD)cs->style;
    // Vertical wins when both orientations are given.
    if ((b->style & MSS_VERTICAL) && (b->style & MSS_HORIZONTAL)) b->style &= ~MSS_HORIZONTAL;
    WORD v[3];
    // A text whose minimum is not below its maximum gives the default range too: steps would
    // otherwise run past its ends.
    if ((b->style & MSS_TEXTHASRANGE) && lo_spin_parse(cs->lpszName, v) && v[0] < v[1]) {
        b->minimum = v[0];
        b->maximum = v[1];
        // A position outside the range falls back to the middle: "0,100,200" starts at 50, while
        // "0,100,100" keeps 100.
        b->position = (v[2] < v[0] || v[2] > v[1]) ? middle(v[0], v[1]) : v[2];
    } else {
        b->minimum = 0;
        b->maximum = 9;
        b->position = 5;
    }
    b->state = 0;
    for (DWORD& c : b->colours) c = MSCOLOR_DEFAULT;
}

// A style bit set or cleared: 1 when it was set before.
LRESULT set_bit(MusBlock* b, DWORD bit, WPARAM on) {
    LRESULT was = (b->style & bit) ? 1 : 0;
    if (on)
        b->style |= bit;
    else
        b->style &= ~bit;
    return was;
}

LRESULT control_message(HWND hwnd, MusBlock* b, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case MSM_HWNDASSOCIATESET: {
        HWND to = (HWND)wp;
        if (!IsWindow(to)) return -1;
        HWND old = b->assoc;
        // The old window is told while it is still the associated one, the new one after the
        // change, so a query made from either notification names the window being notified.
        notify(hwnd, old, k_note_unassociated);
        b->assoc = to;
        notify(hwnd, to, k_note_associated);
        return (LRESULT)old;
    }
    case MSM_HWNDASSOCIATEGET: return (LRESULT)b->assoc;
    case MSM_DWRANGESET: {
        WORD lo = LOWORD(lp), hi = HIWORD(lp);
        // An empty or reversed range is refused with -1 and nothing changes. No range the control
        // holds packs to that value, since its two ends would have to be equal.
        if (hi <= lo) return -1;
        // Sent before the new bounds are stored: a window that asks for the range during this
        // notification still gets the old one.
        notify(hwnd, b->assoc, k_note_range);
        LRESULT old = (LRESULT)(DWORD)MAKELONG(b->minimum, b->maximum);
        b->minimum = lo;
        b->maximum = hi;
        // The position stays only if it lies strictly between the new ends. With 9 held, a new
        // range of 0 to 9 moves it to 4 and reports that.
        if (!(b->position > lo && b->position < hi)) {
            b->position = middle(lo, hi);
            send_position(hwnd, b);
        }
        return old;
    }
    case MSM_DWRANGEGET: return (LRESULT)(DWORD)MAKELONG(b->minimum, b->maximum);
    case MSM_WCURRENTPOSSET: {
        WORD pos = (WORD)wp;
        // Both ends are allowed here. The old position is at most 65535, so -1 cannot be mistaken
        // for one.
        if (pos < b->minimum || pos > b->maximum) return -1;
        WORD old = b->position;
        b->position = pos;
        send_position(hwnd, b);
        return old;
    }
    case MSM_WCURRENTPOSGET: return b->position;
    case MSM_FNOPEGSCROLLSET: return set_bit(b, MSS_NOPEGSCROLL, wp);
    // Answers the style bit itself, so test for nonzero and not for 1; the setting message answers
    // 1 or 0.
    case MSM_FNOPEGSCROLLGET: return (LRESULT)(b->style & MSS_NOPEGSCROLL);
    case MSM_FINVERTRANGESET: return set_bit(b, MSS_INVERTRANGE, wp);
    case MSM_FINVERTRANGEGET: return (LRESULT)(b->style & MSS_INVERTRANGE);
    case MSM_CRCOLORSET: {
        if (wp >= 5) return 0;
        DWORD old = b->colours[wp];
        // Storing MSCOLOR_DEFAULT hands the entry back to its built-in colour.
        b->colours[wp] = (DWORD)lp;
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return (LRESULT)old;
    }
    case MSM_CRCOLORGET: return wp >= 5 ? 0 : (LRESULT)b->colours[wp];
    default: return 0;
    }
}

void stop_repeat(HWND hwnd) {
    // Either timer may be the running one, depending on how long the button was held, so both are
    // stopped.
    KillTimer(hwnd, MS_TIMER_FIRST);
    KillTimer(hwnd, MS_TIMER_REPEAT);
    ReleaseCapture();
}

} // namespace

W16EXPORT LRESULT MICROSCROLLWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        HLOCAL h = LocalAlloc(LPTR, sizeof(MusBlock));
        // FALSE makes the creation of the window fail, so no window lives on without its block.
        if (!h) return FALSE;
        SetWindowWord(hwnd, 0, (WORD)h);
        DefWindowProc(hwnd, msg, wp, lp); // keeps the window text
        return TRUE;
    }
    if (msg == WM_NCDESTROY) {
        HLOCAL h = (HLOCAL)GetWindowWord(hwnd, 0);
        // The word is cleared before the block is freed, so a later message finds no block instead
        // of a freed one.
        SetWindowWord(hwnd, 0, 0);
        if (h) LocalFree(h);
        return DefWindowProc(hwnd, msg, wp, lp);
    }
    MusBlock* b = block_of(hwnd);
    if (!b) return DefWindowProc(hwnd, msg, wp, lp);
    // Messages from WM_USER upwards end here; an unknown one answers 0 and does not reach
    // DefWindowProc.
    if (msg >= WM_USER) return control_message(hwnd, b, msg, wp, lp);
    switch (msg) {
    case WM_CREATE: create(hwnd, b, (const CREATESTRUCT*)lp); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT rc;
        GetClientRect(hwnd, &rc);
        int at = vertical(b) ? (SHORT)HIWORD(lp) : (SHORT)LOWORD(lp);
        int half = (vertical(b) ? rc.bottom : rc.right) / 2;
        bool lower = at > half;
        // Keeps the disabled bit and drops what an earlier press left, so at most one half is
        // pressed and the pointer counts as inside.
        b->state = (WORD)((b->state & k_disabled) | (lower ? k_lower : k_upper));
        repaint(hwnd, b, lower);
        step(hwnd, b);
        SetCapture(hwnd);
        // The first step comes with the press, the next after about 400 ms and then one about
        // every 50 ms: a hold of 600 ms gives about six steps.
        SetTimer(hwnd, MS_TIMER_FIRST, 400, nullptr);
        return 0;
    }
    case WM_TIMER:
        if (wp == MS_TIMER_FIRST) {
            KillTimer(hwnd, MS_TIMER_FIRST);
            SetTimer(hwnd, MS_TIMER_REPEAT, 50, nullptr);
        }
        // The repeat timer keeps running while the pointer is outside, so stepping resumes without
        // a new delay when it returns.
        if ((wp == MS_TIMER_FIRST || wp == MS_TIMER_REPEAT) && (b->state & (k_upper | k_lower)) &&
            !(b->state & k_outside))
            step(hwnd, b);
        return 0;
    case WM_MOUSEMOVE:
        if (b->state & (k_upper | k_lower)) {
            bool lower = (b->state & k_lower) != 0;
            RECT r = half_rect(hwnd, b, lower);
            // The coordinates are read as signed because, under capture, the pointer can be left
            // of or above the window.
            POINT pt = {(SHORT)LOWORD(lp), (SHORT)HIWORD(lp)};
            WORD was = b->state;
            if (PtInRect(&r, pt))
                b->state &= ~k_outside;
            else
                b->state |= k_outside;
            // Only crossing the edge of the half changes its look, so other moves paint nothing.
            if (was != b->state) repaint(hwnd, b, lower);
        }
        return 0;
    case WM_LBUTTONUP:
        stop_repeat(hwnd);
        // A release with no half pressed stops the timers but paints nothing.
        if (b->state & (k_upper | k_lower)) {
            bool lower = (b->state & k_lower) != 0;
            b->state &= ~(k_outside | k_upper | k_lower);
            repaint(hwnd, b, lower);
        }
        return 0;
    case WM_CANCELMODE:
        b->state &= ~(k_upper | k_lower);
        stop_repeat(hwnd);
        return 0;
    case WM_ENABLE:
        if (wp)
            b->state &= ~k_disabled;
        else
            b->state |= k_disabled;
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
        return 0;
    // Erasing is left undone because paint covers the whole client area.
    case WM_ERASEBKGND:
    case WM_SHOWWINDOW: return 0;
    case WM_PAINT: paint(hwnd, b); return 0;
    default: return DefWindowProc(hwnd, msg, wp, lp);
    }
}

void lo_spin_register() {
    static ATOM atom = 0;
    // A failed registration leaves atom at 0, so the next call tries again.
    if (atom) return;
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    // CS_DBLCLKS delivers a quick second click as WM_LBUTTONDBLCLK, which the window procedure
    // treats as another press. The redraw styles are needed because both halves depend on the
    // window's size.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MICROSCROLLWNDPROC;
    // Room for the one word that holds the block's handle.
    wc.cbWndExtra = 2;
    wc.hInstance = w16_self_instance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = KVXMUS_CLASS;
    atom = RegisterClass(&wc);
}

// The exports: each sends its message and answers its whole result.
W16EXPORT DWORD MSHWNDASSOCIATESET(HWND c, HWND assoc) {
    // A refusal of -1 reaches the caller as 0xFFFFFFFF, here and in the range and position
    // setters.
    return (DWORD)SendMessage(c, MSM_HWNDASSOCIATESET, (WPARAM)assoc, 0);
}
W16EXPORT DWORD MSHWNDASSOCIATEGET(HWND c) {
    return (DWORD)SendMessage(c, MSM_HWNDASSOCIATEGET, 0, 0);
}
W16EXPORT DWORD MSDWRANGESET(HWND c, WORD minimum, WORD maximum) {
    // The minimum goes in the low word and the maximum in the high word, the same packing in which
    // the old range comes back.
    return (DWORD)SendMessage(c, MSM_DWRANGESET, 0, (LPARAM)(DWORD)MAKELONG(minimum, maximum));
}
W16EXPORT DWORD MSDWRANGEGET(HWND c) {
    return (DWORD)SendMessage(c, MSM_DWRANGEGET, 0, 0);
}
W16EXPORT DWORD MSWCURRENTPOSSET(HWND c, WORD position) {
    return (DWORD)SendMessage(c, MSM_WCURRENTPOSSET, position, 0);
}
W16EXPORT DWORD MSWCURRENTPOSGET(HWND c) {
    return (DWORD)SendMessage(c, MSM_WCURRENTPOSGET, 0, 0);
}
W16EXPORT DWORD MSFNOPEGSCROLLSET(HWND c, BOOL on) {
    return (DWORD)SendMessage(c, MSM_FNOPEGSCROLLSET, (WPARAM)on, 0);
}
W16EXPORT DWORD MSFNOPEGSCROLLGET(HWND c) {
    return (DWORD)SendMessage(c, MSM_FNOPEGSCROLLGET, 0, 0);
}
W16EXPORT DWORD MSFINVERTRANGESET(HWND c, BOOL on) {
    return (DWORD)SendMessage(c, MSM_FINVERTRANGESET, (WPARAM)on, 0);
}
W16EXPORT DWORD MSFINVERTRANGEGET(HWND c) {
    return (DWORD)SendMessage(c, MSM_FINVERTRANGEGET, 0, 0);
}
W16EXPORT DWORD MSCRCOLORSET(HWND c, WORD index, DWORD colour) {
    return (DWORD)SendMessage(c, MSM_CRCOLORSET, index, (LPARAM)colour);
}
W16EXPORT DWORD MSCRCOLORGET(HWND c, WORD index) {
    return (DWORD)SendMessage(c, MSM_CRCOLORGET, index, 0);
}
