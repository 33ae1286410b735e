// The BUTTON class: push and default push buttons, check boxes (auto and 3-state), radio buttons
// (auto ones uncheck their group), group boxes and owner-drawn buttons, in the Windows 3.1 look,
// with BM_ messages and BN_CLICKED sent as WM_COMMAND(id, MAKELONG(hwnd, BN_CLICKED)).
#include "user_private.h"
#include <w16/gdi.h>

namespace {

// The state word in the window's extra bytes: bits 0-1 the check, bit 2 pushed, bit 3 focus.
const WORD k_pushed = 0x0004, k_focus = 0x0008;

// The button kind is the low four bits of the style; BM_SETSTYLE replaces just these bits.
UINT kind(HWND h) {
    return (UINT)(GetWindowLong(h, GWL_STYLE) & 0x0F);
}

WORD state(HWND h) {
    return GetWindowWord(h, 0);
}

void set_state(HWND h, WORD s, bool redraw) {
    // An unchanged state costs no repaint, so repeated mouse moves or key repeats do not flicker.
    if (state(h) == s) return;
    SetWindowWord(h, 0, s);
    if (redraw) InvalidateRect(h, nullptr, FALSE);
}

void notify(HWND h, UINT code) {
    user_notify(h, code);
}

bool is_push(UINT k) {
    return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_USERBUTTON;
}

bool is_radio(UINT k) {
    return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

// An auto radio button checks itself and unchecks the other auto radio buttons of its group.
void check_in_group(HWND h) {
    // Walks back to the sibling that opens the group, or to the first sibling, then forward to the
    // next WS_GROUP. With siblings A (WS_GROUP), B, C, D (WS_GROUP) and h = C, it goes back to A,
    // unchecks those of A and B that are auto radio buttons, and stops at D.
    HWND parent = GetParent(h);
    HWND c = h;
    while (c && !(GetWindowLong(c, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(c, GW_HWNDPREV);
        if (!prev) break;
        c = prev;
    }
    // The starting window usually carries WS_GROUP itself; without the first flag the loop would
    // end on it at once.
    for (bool first = true; c; c = GetWindow(c, GW_HWNDNEXT), first = false) {
        if (!first && (GetWindowLong(c, GWL_STYLE) & WS_GROUP)) break;
        if (c != h && kind(c) == BS_AUTORADIOBUTTON && GetParent(c) == parent)
            SendMessage(c, BM_SETCHECK, 0, 0);
    }
    // Goes through BM_SETCHECK like the others, so the tab stop moves to h along with the check.
    SendMessage(h, BM_SETCHECK, 1, 0);
}

void clicked(HWND h) {
    // The check changes before the parent is told, so a BN_CLICKED handler that asks for
    // BM_GETCHECK gets the new value. An auto 3-state box goes 0, 1, 2, 0; an auto check box goes
    // from any nonzero check to 0. The other kinds leave the check to the parent.
    switch (kind(h)) {
    case BS_AUTOCHECKBOX: SendMessage(h, BM_SETCHECK, (state(h) & 3) ? 0 : 1, 0); break;
    case BS_AUTO3STATE: SendMessage(h, BM_SETCHECK, ((state(h) & 3) + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON: check_in_group(h); break;
    default: break;
    }
    // Kept last: the parent's handler may destroy the button, and h is not used after it.
    notify(h, BN_CLICKED);
}

HFONT font_of(HWND h) {
    UWND* w = user_wnd(h);
    return w && w->font ? w->font : (HFONT)GetStockObject(SYSTEM_FONT);
}

// The label's rectangle for a check box or radio button with its box of size box.
RECT label_rect(HWND h, const RECT& rc, int box) {
    // The label keeps 4 pixels from the box: with rc from 0 to 100 and a box of 13 it runs from 17
    // to 100, or from 0 to 83 when BS_LEFTTEXT puts the box on the right.
    RECT t = rc;
    if (GetWindowLong(h, GWL_STYLE) & BS_LEFTTEXT)
        t.right -= box + 4;
    else
        t.left += box + 4;
    return t;
}

void draw_label(HDC hdc, HWND h, RECT r, UINT format, bool focus) {
    char text[256];
    GetWindowText(h, text, sizeof text);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawText(hdc, text, -1, &r, format | DT_SINGLELINE | DT_VCENTER);
    if (focus && text[0]) {
        // Measures in a copy, since DT_CALCRECT rewrites the rectangle it is given.
        RECT calc = r;
        DrawText(hdc, text, -1, &calc, format | DT_SINGLELINE | DT_CALCRECT);
        int h_text = calc.bottom - calc.top;
        RECT f{calc.left - 1, (r.top + r.bottom - h_text) / 2 - 1, calc.right + 1,
               (r.top + r.bottom + h_text) / 2 + 1};
        // The measured rectangle starts at the left of r, so centred text needs the focus frame
        // moved by half the spare width. In a label 100 wide with text 40 wide, the frame from -1
        // to 41 moves by 30, to 29 to 71.
        if (format & DT_CENTER)
            OffsetRect(&f, (r.right - r.left - (calc.right - calc.left)) / 2, 0);
        DrawFocusRect(hdc, &f);
    }
}

void paint_push(HDC hdc, HWND h, RECT rc, WORD s) {
    bool def = kind(h) == BS_DEFPUSHBUTTON;
    HBRUSH frame = user_sys_brush(COLOR_WINDOWFRAME);
    RECT r = rc;
    // The rounded black frame: the corner pixels stay the parent's.
    RECT top{r.left + 1, r.top, r.right - 1, r.top + 1},
        bottom{r.left + 1, r.bottom - 1, r.right - 1, r.bottom};
    RECT left{r.left, r.top + 1, r.left + 1, r.bottom - 1},
        right{r.right - 1, r.top + 1, r.right, r.bottom - 1};
    for (RECT* e : {&top, &bottom, &left, &right}) FillRect(hdc, e, frame);
    InflateRect(&r, -1, -1);
    // A default button gets a second frame line, and its face and bevel shrink by a pixel on each
    // side to make room.
    if (def) {
        FrameRect(hdc, &r, frame);
        InflateRect(&r, -1, -1);
    }
    FillRect(hdc, &r, user_sys_brush(COLOR_BTNFACE));
    HBRUSH hi = user_sys_brush(COLOR_BTNHIGHLIGHT), sh = user_sys_brush(COLOR_BTNSHADOW);
    bool pushed = s & k_pushed;
    if (pushed) {
        // A pushed button shows one line of shadow at the top and left and no highlight; its label
        // moves down and right by one pixel below.
        RECT a{r.left, r.top, r.right, r.top + 1}, b{r.left, r.top, r.left + 1, r.bottom};
        FillRect(hdc, &a, sh);
        FillRect(hdc, &b, sh);
    } else {
        // The raised bevel is two pixels deep, its strips shortened so that light and shadow do
        // not overlap. For a face from 0 to 10, the first pass lights x 0 to 8 of row 0 and shades
        // y 1 to 9 of column 9, so the corner pixel (9, 0) keeps the face colour.
        for (int i = 0; i < 2; ++i) {
            RECT a{r.left, r.top + i, r.right - 1 - i, r.top + i + 1};
            RECT b{r.left + i, r.top, r.left + i + 1, r.bottom - 1 - i};
            RECT c{r.left + 1 + i, r.bottom - 1 - i, r.right, r.bottom - i};
            RECT d{r.right - 1 - i, r.top + 1 + i, r.right - i, r.bottom};
            FillRect(hdc, &a, hi);
            FillRect(hdc, &b, hi);
            FillRect(hdc, &c, sh);
            FillRect(hdc, &d, sh);
        }
    }
    RECT t = r;
    if (pushed) OffsetRect(&t, 1, 1);
    draw_label(hdc, h, t, DT_CENTER, (s & k_focus) != 0);
}

// The 3.1 radio button: a 12 x 12 circle with a black outline, white inside (the face colour
// while pushed), and a black dot of 6 x 6 in its middle when checked.
void paint_radio(HDC hdc, RECT b, WORD s) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    HGDIOBJ op = SelectObject(hdc, pen);
    // The brush that was in the DC is kept in ob. The dot's brush selected further down replaces
    // this one, and its return value is not needed for restoring.
    HGDIOBJ ob = SelectObject(hdc, (s & k_pushed) ? user_sys_brush(COLOR_BTNFACE)
                                                  : GetStockObject(WHITE_BRUSH));
    Ellipse(hdc, b.left, b.top, b.left + 12, b.top + 12);
    if (s & 3) {
        SelectObject(hdc, user_sys_brush(COLOR_WINDOWFRAME));
        Ellipse(hdc, b.left + 3, b.top + 3, b.left + 9, b.top + 9);
    }
    SelectObject(hdc, ob);
    SelectObject(hdc, op);
    // The pen can be deleted only once the old one is back in the DC.
    DeleteObject(pen);
}

void paint_check(HDC hdc, HWND h, RECT rc, WORD s, HBRUSH bg) {
    // State changes invalidate without erasing, so the whole client area is filled here or old
    // marks and focus frames would stay.
    FillRect(hdc, &rc, bg);
    int box = 13;
    int top = (rc.top + rc.bottom - box) / 2;
    int left = (GetWindowLong(h, GWL_STYLE) & BS_LEFTTEXT) ? rc.right - box : rc.left;
    RECT b{left, top, left + box, top + box};
    UINT k = kind(h);
    bool pushed = s & k_pushed;
    if (is_radio(k)) {
        // The circle takes 12 pixels of the 13-pixel box; the label is still placed by the full
        // 13.
        paint_radio(hdc, RECT{b.left, top, b.left + 12, top + 12}, s);
    } else {
        FillRect(hdc, &b,
                 pushed ? user_sys_brush(COLOR_BTNFACE) : (HBRUSH)GetStockObject(WHITE_BRUSH));
        FrameRect(hdc, &b, user_sys_brush(COLOR_WINDOWFRAME));
        // The third state is tested first, because 2 would also pass the plain nonzero test that
        // draws the cross.
        if ((s & 3) == 2) {
            RECT in = b;
            InflateRect(&in, -2, -2);
            FillRect(hdc, &in, user_sys_brush(COLOR_BTNSHADOW));
        } else if (s & 3) {
            // The 3.1 check mark is a cross from corner to corner.
            HGDIOBJ op = SelectObject(hdc, GetStockObject(BLACK_PEN));
            // LineTo leaves out its end point. For a box from 0 to 13 the strokes run from (1, 1)
            // to (11, 11) and from (11, 1) to (1, 11), both inside the frame.
            MoveTo(hdc, b.left + 1, b.top + 1);
            LineTo(hdc, b.right - 1, b.bottom - 1);
            MoveTo(hdc, b.right - 2, b.top + 1);
            LineTo(hdc, b.left, b.bottom - 1);
            SelectObject(hdc, op);
        }
    }
    draw_label(hdc, h, label_rect(h, rc, box), DT_LEFT, (s & k_focus) != 0);
}

void paint_group(HDC hdc, HWND h, RECT rc, HBRUSH bg) {
    char text[256];
    GetWindowText(h, text, sizeof text);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    // The frame starts half a text line down, so that the caption sits across its top edge: with a
    // height of 16 it starts at 8.
    RECT line{rc.left, rc.top + tm.tmHeight / 2, rc.right, rc.bottom};
    FrameRect(hdc, &line, user_sys_brush(COLOR_WINDOWFRAME));
    if (!text[0]) return;
    RECT t{rc.left + 8, rc.top, rc.right - 8, rc.top + tm.tmHeight};
    RECT calc = t;
    DrawText(hdc, text, -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    // The gap in the frame is two pixels wider than the text on both sides; filling it with the
    // background wipes the line behind the caption.
    calc.left -= 2;
    calc.right += 2;
    FillRect(hdc, &calc, bg);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(IsWindowEnabled(h) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawText(hdc, text, -1, &t, DT_SINGLELINE | DT_LEFT);
}

void paint(HWND h, HDC hdc) {
    RECT rc;
    GetClientRect(h, &rc);
    WORD s = state(h);
    // The font goes in before anything is measured, since the caption height and the focus frame
    // depend on it.
    HGDIOBJ oldf = SelectObject(hdc, font_of(h));
    // The parent may supply the background brush through WM_CTLCOLOR; zero means it has no wish.
    auto bg = (HBRUSH)SendMessage(GetParent(h), WM_CTLCOLOR, hdc, MAKELPARAM(h, CTLCOLOR_BTN));
    if (!bg) bg = user_sys_brush(COLOR_WINDOW);
    UINT k = kind(h);
    if (k == BS_OWNERDRAW) {
        // The parent draws the whole button each time, so the state bits are translated to ODS_
        // flags for it.
        DRAWITEMSTRUCT di{ODT_BUTTON, (UINT)GetDlgCtrlID(h), 0, ODA_DRAWENTIRE, 0, h, hdc, rc, 0};
        if (s & k_pushed) di.itemState |= ODS_SELECTED;
        if (s & k_focus) di.itemState |= ODS_FOCUS;
        if (!IsWindowEnabled(h)) di.itemState |= ODS_DISABLED;
        SendMessage(GetParent(h), WM_DRAWITEM, di.CtlID, (LPARAM)&di);
    } else if (is_push(k)) {
        paint_push(hdc, h, rc, s);
    } else if (k == BS_GROUPBOX) {
        paint_group(hdc, h, rc, bg);
    } else {
        paint_check(hdc, h, rc, s, bg);
    }
    SelectObject(hdc, oldf);
}

LRESULT button_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    UINT k = kind(h);
    // A snapshot from before the message is handled; calls below that send messages to this window
    // can make it stale.
    WORD s = state(h);
    switch (msg) {
    case WM_GETDLGCODE:
        if (k == BS_GROUPBOX) return DLGC_STATIC;
        if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (is_push(k) || k == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (is_radio(k)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    case WM_NCHITTEST:
        // A group box lets the mouse through to the buttons inside it.
        if (k == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(h, msg, wParam, lParam);
    case BM_GETCHECK: return s & 3;
    case BM_SETCHECK:
        // Push buttons and group boxes have no check, so the message leaves their state alone.
        if (is_push(k) || k == BS_GROUPBOX) return 0;
        set_state(h, (WORD)((s & ~3) | (wParam & 3)), true);
        if (is_radio(k)) {
            // A checked radio button is a tab stop, an unchecked one of an auto group is not.
            LONG_PTR st = GetWindowLong(h, GWL_STYLE);
            if (wParam)
                SetWindowLong(h, GWL_STYLE, st | WS_TABSTOP);
            else if (k == BS_AUTORADIOBUTTON)
                SetWindowLong(h, GWL_STYLE, st & ~WS_TABSTOP);
        }
        return 0;
    case BM_GETSTATE: return s & (3 | k_pushed | k_focus);
    case BM_SETSTATE: set_state(h, (WORD)(wParam ? s | k_pushed : s & ~k_pushed), true); return 0;
    case BM_SETSTYLE:
        SetWindowLong(h, GWL_STYLE, (GetWindowLong(h, GWL_STYLE) & ~0x0F) | (wParam & 0x0F));
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (k == BS_GROUPBOX) return 0;
        if (GetFocus() != h) SetFocus(h);
        SetCapture(h);
        // Reads the state afresh: SetFocus above sends WM_SETFOCUS, which sets the focus bit, and
        // storing from s would lose it again.
        set_state(h, state(h) | k_pushed, true);
        if (msg == WM_LBUTTONDBLCLK &&
            (k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON || k == BS_OWNERDRAW))
            notify(h, BN_DOUBLECLICKED);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == h) {
            RECT rc;
            GetClientRect(h, &rc);
            // While captured, the pointer can lie left of or above the window. The cast keeps the
            // sign: 0xFFFB becomes -5, not 65531.
            POINT pt{(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)};
            // Dragging off the button lifts it and dragging back pushes it again, which decides
            // whether the release counts as a click.
            set_state(h, PtInRect(&rc, pt) ? s | k_pushed : s & ~k_pushed, true);
        }
        return 0;
    case WM_LBUTTONUP:
        // Without the capture, the press did not start on this button.
        if (GetCapture() != h) return 0;
        ReleaseCapture();
        if (s & k_pushed) {
            set_state(h, s & ~k_pushed, true);
            clicked(h);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && k != BS_GROUPBOX) set_state(h, s | k_pushed, true);
        return 0;
    case WM_KEYUP:
        // Needs the pushed bit, so a space pressed in another window and released here does not
        // click.
        if (wParam == VK_SPACE && (s & k_pushed)) {
            set_state(h, s & ~k_pushed, true);
            clicked(h);
        }
        return 0;
    case WM_SETFOCUS: set_state(h, s | k_focus, true); return 0;
    case WM_KILLFOCUS:
        // Dropping the pushed bit as well cancels a press under way, so the later release does not
        // click.
        set_state(h, s & ~(k_focus | k_pushed), true);
        if (GetCapture() == h) ReleaseCapture();
        return 0;
    case WM_SETTEXT: {
        // The text is stored before the repaint, which erases because the new label may be
        // shorter.
        LRESULT r = DefWindowProc(h, msg, wParam, lParam);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    default: return user_control_default(h, msg, wParam, lParam, paint);
    }
}

} // namespace

void user_button_register() {
    // The 2 extra bytes hold the state word, and CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive.
    user_control_register("BUTTON", button_proc, CS_DBLCLKS | CS_PARENTDC, 2, IDC_ARROW);
}
