// The COMBOBOX class: simple (an edit above a list), drop-down (an edit and a list that drops
// down) and drop-down list (a selection field and a list); the CB_ messages are carried out by the
// edit and list inside, whose notifications become the CBN_ ones.
#include <map>
#include "user_private.h"
#include <w16/gdi.h>

namespace {

// State of one combo box, added in WM_CREATE and erased in WM_NCDESTROY. A zero edit marks a
// drop-down list, and much of the code tests that instead of the style. For a simple box dropped
// stays false, because drop returns early.
struct UCOMBO {
    HWND edit = 0, list = 0;
    bool dropped = false;
    int list_height = 100; // the list's height when it drops down
};

// The map sits behind a heap pointer that is not deleted, so no destructor runs at exit.
// References to its entries stay valid while other combo boxes come and go. operator[] adds an
// empty entry for an unknown window, which is why painting, sizing and WM_COMMAND test count
// first.
std::map<HWND, UCOMBO>& combos() {
    static auto* m = new std::map<HWND, UCOMBO>;
    return *m;
}

// Control ids of the two parts; child_said tells the parts apart by handle, not by these.
const UINT k_edit_id = 1001, k_list_id = 1000;

// The low two bits of the style hold the kind as one number: 1 simple, 2 drop-down, 3 drop-down
// list. They must be compared whole, since a test of the CBS_SIMPLE bit alone would also match 3.
UINT kind(HWND h) {
    return (UINT)(GetWindowLong(h, GWL_STYLE) & 3);
}

// Font height plus 6 pixels, so a 16-pixel font gives a 22-pixel field; a zero font is measured as
// the system font.
int field_height(HWND h) {
    UWND* w = user_wnd(h);
    return user_font_height(h, w ? w->font : 0) + 6;
}

int button_width() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

// Shows the list's selection in the edit, or (drop-down list) in the field.
void show_selection(HWND h) {
    UCOMBO& c = combos()[h];
    int i = (int)SendMessage(c.list, LB_GETCURSEL, 0, 0);
    if (c.edit) {
        char text[256] = "";
        // With no selection the index is negative and text stays empty, so the edit is cleared.
        if (i >= 0) SendMessage(c.list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        SetWindowText(c.edit, text);
        // Selects the whole text, so that typing replaces it.
        SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    }
    InvalidateRect(h, nullptr, TRUE);
}

// Does nothing for a simple box or when the list is already in the state asked for, so callers can
// close it freely without causing a second CBN_CLOSEUP.
void drop(HWND h, bool show) {
    UCOMBO& c = combos()[h];
    if (kind(h) == CBS_SIMPLE || c.dropped == show) return;
    if (show) {
        // Sent before the list is placed and shown, so the parent can still fill it.
        user_notify(h, CBN_DROPDOWN);
        RECT r;
        GetWindowRect(h, &r);
        // The list is a popup and is placed in screen coordinates, its top at the window's bottom
        // edge. SWP_NOACTIVATE leaves the activation where it was.
        SetWindowPos(c.list, HWND_TOP, r.left, r.bottom, r.right - r.left, c.list_height,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        c.dropped = true;
    } else {
        ShowWindow(c.list, SW_HIDE);
        c.dropped = false;
        user_notify(h, CBN_CLOSEUP);
    }
}

// Fits the parts to the client area. With a 22-pixel field and a 17-pixel button, a simple box of
// 100 by 120 gets a list 98 high at y 22, and a drop-down box 100 wide gets an edit 83 wide. A
// drop-down list has no part to move.
void layout(HWND h) {
    UCOMBO& c = combos()[h];
    RECT rc;
    GetClientRect(h, &rc);
    int fh = field_height(h);
    if (kind(h) == CBS_SIMPLE) {
        MoveWindow(c.edit, 0, 0, rc.right, fh, TRUE);
        MoveWindow(c.list, 0, fh, rc.right, rc.bottom - fh, TRUE);
    } else if (c.edit) {
        MoveWindow(c.edit, 0, 0, rc.right - button_width(), fh, TRUE);
    }
}

void paint(HWND h, HDC hdc) {
    UCOMBO& c = combos()[h];
    RECT rc;
    GetClientRect(h, &rc);
    if (kind(h) == CBS_SIMPLE) return;
    RECT field{0, 0, rc.right - button_width(), rc.bottom};
    if (!c.edit) {
        // The parent may choose the field's brush, as it can for a list box; a zero answer falls
        // back to the window colour.
        auto bg =
            (HBRUSH)SendMessage(GetParent(h), WM_CTLCOLOR, hdc, MAKELPARAM(h, CTLCOLOR_LISTBOX));
        FillRect(hdc, &field, bg ? bg : user_sys_brush(COLOR_WINDOW));
        FrameRect(hdc, &field, user_sys_brush(COLOR_WINDOWFRAME));
        int i = (int)SendMessage(c.list, LB_GETCURSEL, 0, 0);
        if (i >= 0) {
            char text[256] = "";
            SendMessage(c.list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
            RECT t = field;
            InflateRect(&t, -2, -2);
            // Without an edit the combo box itself holds the focus, so its own handle decides the
            // highlight.
            bool focus = GetFocus() == h;
            if (focus) FillRect(hdc, &t, user_sys_brush(COLOR_HIGHLIGHT));
            UWND* w = user_wnd(h);
            HGDIOBJ old = SelectObject(hdc, w && w->font ? w->font : GetStockObject(SYSTEM_FONT));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            RECT tt = t;
            tt.left += 1;
            // DT_NOPREFIX draws an ampersand in an item as it is instead of underlining the next
            // letter.
            DrawText(hdc, text, -1, &tt, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            SelectObject(hdc, old);
            if (focus) DrawFocusRect(hdc, &t);
        }
    }
    RECT b{rc.right - button_width(), 0, rc.right, rc.bottom};
    user_draw_raised(hdc, b, c.dropped);
    user_draw_arrow(hdc, b, 3, IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
}

// The CB_ message's list or edit counterpart.
LRESULT forward(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    // combo_proc comes here only when the window has an entry. The list's answers go back
    // unchanged, since LB_ERR and CB_ERR are both -1.
    UCOMBO& c = combos()[h];
    switch (msg) {
    case CB_ADDSTRING: return SendMessage(c.list, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return SendMessage(c.list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return SendMessage(c.list, LB_DELETESTRING, wParam, lParam);
    case CB_GETCOUNT: return SendMessage(c.list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return SendMessage(c.list, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT: return SendMessage(c.list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(c.list, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return SendMessage(c.list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return SendMessage(c.list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return SendMessage(c.list, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return SendMessage(c.list, LB_SETITEMDATA, wParam, lParam);
    case CB_SETITEMHEIGHT: return SendMessage(c.list, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT: return SendMessage(c.list, LB_GETITEMHEIGHT, wParam, lParam);
    case CB_RESETCONTENT: {
        LRESULT r = SendMessage(c.list, LB_RESETCONTENT, 0, 0);
        // Emptying the list does not touch the edit, so its text is cleared separately.
        if (c.edit) SetWindowText(c.edit, "");
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case CB_SETCURSEL: {
        LRESULT r = SendMessage(c.list, LB_SETCURSEL, wParam, 0);
        // LB_SETCURSEL sends no LBN_SELCHANGE, so the edit or field is brought up to date here; an
        // index of -1 clears the selection and the text with it.
        show_selection(h);
        return r;
    }
    case CB_SELECTSTRING: {
        LRESULT r = SendMessage(c.list, LB_SELECTSTRING, wParam, lParam);
        // A failed search leaves the edit's text as it was.
        if (r >= 0) show_selection(h);
        return r;
    }
    case CB_SHOWDROPDOWN: drop(h, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* r = (RECT*)lParam;
        if (!r) return CB_ERR;
        GetWindowRect(h, r);
        // Adds the list's height to the window's screen rectangle, open or not: a bottom of 32 and
        // a list of 98 give 130.
        r->bottom += c.list_height;
        return CB_OKAY;
    }
    case CB_LIMITTEXT: return c.edit ? SendMessage(c.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL: return c.edit ? SendMessage(c.edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL: return c.edit ? (SendMessage(c.edit, EM_SETSEL, 0, lParam), TRUE) : CB_ERR;
    case CB_DIR: return user_dir_fill(h, CB_ADDSTRING, (UINT)wParam, (LPCSTR)lParam);
    default: return CB_ERR;
    }
}

// What the edit and the list tell the combo box.
void child_said(HWND h, HWND from, UINT code) {
    UCOMBO& c = combos()[h];
    if (from == c.list) {
        if (code == LBN_SELCHANGE) {
            // The edit is updated first, so a parent that reads the text on CBN_SELCHANGE finds
            // the new one.
            show_selection(h);
            user_notify(h, CBN_SELCHANGE);
            // A negative answer means the button is down at this moment. A choice made with the
            // mouse therefore closes the list, while one made with the arrow keys leaves it open.
            if (c.dropped && GetAsyncKeyState(VK_LBUTTON) < 0) {
                user_notify(h, CBN_SELENDOK);
                drop(h, false);
            }
        } else if (code == LBN_DBLCLK) {
            user_notify(h, CBN_DBLCLK);
        }
    } else if (from == c.edit) {
        switch (code) {
        case EN_CHANGE: user_notify(h, CBN_EDITCHANGE); break;
        case EN_UPDATE: user_notify(h, CBN_EDITUPDATE); break;
        case EN_SETFOCUS: user_notify(h, CBN_SETFOCUS); break;
        case EN_KILLFOCUS:
            drop(h, false);
            user_notify(h, CBN_KILLFOCUS);
            break;
        default: break;
        }
    }
}

// Paints a combo box that has been made (its parts exist).
void paint_made(HWND h, HDC hdc) {
    if (combos().count(h)) paint(h, hdc);
}

LRESULT combo_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Relies on the CB_ messages being numbered in one run between these two. Before WM_CREATE has
    // added the entry they fall through to the default.
    if (msg >= CB_GETEDITSEL && msg <= CB_FINDSTRINGEXACT && combos().count(h))
        return forward(h, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: {
        auto* cs = (CREATESTRUCT*)lParam;
        UCOMBO& c = combos()[h];
        DWORD st = (DWORD)cs->style;
        // Without LBS_NOTIFY the list would not report LBN_SELCHANGE or LBN_DBLCLK, and child_said
        // would miss each choice.
        DWORD ls = WS_VSCROLL | WS_BORDER | LBS_NOTIFY;
        if (st & CBS_SORT) ls |= LBS_SORT;
        if (st & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
        if (st & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
        if (st & CBS_OWNERDRAWVARIABLE) ls |= LBS_OWNERDRAWVARIABLE;
        int fh = field_height(h);
        if ((st & 3) != CBS_DROPDOWNLIST) {
            DWORD es =
                WS_CHILD | WS_VISIBLE | WS_BORDER | ((st & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
            c.edit = CreateWindow("EDIT", "", es, 0, 0, 10, fh, h, (HMENU)k_edit_id, cs->hInstance,
                                  nullptr);
            SetProp(c.edit, "W16Notify", h);
        }
        if ((st & 3) == CBS_SIMPLE) {
            c.list = CreateWindow("LISTBOX", "", ls | WS_CHILD | WS_VISIBLE, 0, fh, 10, 10, h,
                                  (HMENU)k_list_id, cs->hInstance, nullptr);
        } else {
            // The height given at creation covers the field and the open list: 120 with a 22-pixel
            // field leaves 98. A height no greater than the field's gives 100.
            c.list_height = cs->cy > fh ? cs->cy - fh : 100;
            // As a popup the list can reach beyond the combo box's own rectangle; without
            // WS_VISIBLE it starts hidden.
            c.list = CreateWindow("LISTBOX", "", ls | WS_POPUP, 0, 0, 10, c.list_height, h,
                                  (HMENU)k_list_id, cs->hInstance, nullptr);
            // Shrinks the window to the field, now that the list's share of the height has been
            // noted.
            SetWindowPos(h, 0, 0, 0, cs->cx, fh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        SetProp(c.list, "W16Notify", h);
        layout(h);
        return 0;
    }
    case WM_SIZE:
        if (combos().count(h)) layout(h);
        return 0;
    case WM_DESTROY: {
        auto it = combos().find(h);
        // A popup list is not a child and would not go with the children, so it is destroyed here;
        // a simple box's list is a child.
        if (it != combos().end() && kind(h) != CBS_SIMPLE) DestroyWindow(it->second.list);
        return 0;
    }
    case WM_NCDESTROY: combos().erase(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_COMMAND:
        if (combos().count(h)) child_said(h, (HWND)LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: {
        UCOMBO& c = combos()[h];
        // The edit reports EN_SETFOCUS, which child_said turns into CBN_SETFOCUS, so it is not
        // sent here as well.
        if (c.edit) {
            SetFocus(c.edit);
        } else {
            InvalidateRect(h, nullptr, TRUE);
            user_notify(h, CBN_SETFOCUS);
        }
        return 0;
    }
    case WM_KILLFOCUS:
        // With an edit, this message also comes when the focus merely moves on to that edit.
        // Closing the list and sending CBN_KILLFOCUS is then left to EN_KILLFOCUS.
        if (!combos()[h].edit) {
            drop(h, false);
            InvalidateRect(h, nullptr, TRUE);
            user_notify(h, CBN_KILLFOCUS);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        UCOMBO& c = combos()[h];
        if (GetFocus() != h && !c.edit) SetFocus(h);
        RECT rc;
        GetClientRect(h, &rc);
        bool on_button = (SHORT)LOWORD(lParam) >= rc.right - button_width();
        // A drop-down list toggles on a click anywhere in it, a drop-down box only on the button:
        // at a width of 100, from x 83 on.
        if (kind(h) == CBS_DROPDOWNLIST || (kind(h) == CBS_DROPDOWN && on_button))
            drop(h, !c.dropped);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        UCOMBO& c = combos()[h];
        bool alt_down = msg == WM_SYSKEYDOWN && (wParam == VK_DOWN || wParam == VK_UP);
        if (wParam == VK_F4 || alt_down) {
            drop(h, !c.dropped);
            return 0;
        }
        // The list moves its own selection on these keys and reports it back through WM_COMMAND,
        // which updates the edit or field.
        if (msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_HOME ||
                                  wParam == VK_END || wParam == VK_PRIOR || wParam == VK_NEXT))
            SendMessage(c.list, WM_KEYDOWN, wParam, lParam);
        if (msg == WM_KEYDOWN && wParam == VK_RETURN && c.dropped) {
            user_notify(h, CBN_SELENDOK);
            drop(h, false);
        }
        if (msg == WM_KEYDOWN && wParam == VK_ESCAPE && c.dropped) {
            user_notify(h, CBN_SELENDCANCEL);
            drop(h, false);
        }
        return msg == WM_SYSKEYDOWN ? DefWindowProc(h, msg, wParam, lParam) : 0;
    }
    case WM_CHAR:
        if (!combos()[h].edit) SendMessage(combos()[h].list, WM_CHAR, wParam, lParam);
        return 0;
    case WM_SETTEXT:
        if (combos()[h].edit) return SendMessage(combos()[h].edit, WM_SETTEXT, wParam, lParam);
        return DefWindowProc(h, msg, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        UCOMBO& c = combos()[h];
        if (c.edit) return SendMessage(c.edit, msg, wParam, lParam);
        int i = (int)SendMessage(c.list, LB_GETCURSEL, 0, 0);
        char text[256] = "";
        if (i >= 0) SendMessage(c.list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        // Answered before the buffer is checked, because a length request carries none.
        if (msg == WM_GETTEXTLENGTH) return lstrlen(text);
        if (!lParam || (int)wParam <= 0) return 0;
        // The size includes the terminating zero: with a size of 4, "Apple" is copied as "App" and
        // 3 is answered.
        lstrcpyn((LPSTR)lParam, text, (int)wParam);
        return lstrlen((LPSTR)lParam);
    }
    case WM_SETFONT: {
        UCOMBO& c = combos()[h];
        // The font must be stored before field_height is asked below, since it measures the
        // window's stored font.
        if (UWND* w = user_wnd(h)) w->font = (HFONT)wParam;
        if (c.edit) SendMessage(c.edit, WM_SETFONT, wParam, lParam);
        if (c.list) SendMessage(c.list, WM_SETFONT, wParam, lParam);
        if (kind(h) != CBS_SIMPLE) {
            RECT rc;
            GetClientRect(h, &rc);
            SetWindowPos(h, 0, 0, 0, rc.right, field_height(h),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        layout(h);
        return 0;
    }
    case WM_ENABLE: {
        UCOMBO& c = combos()[h];
        if (c.edit) EnableWindow(c.edit, (BOOL)wParam);
        if (c.list) EnableWindow(c.list, (BOOL)wParam);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    default: return user_control_default(h, msg, wParam, lParam, paint_made);
    }
}

} // namespace

// No extra window bytes are asked for, as the state lives in the map. The EDIT and LISTBOX classes
// must be registered by the time a combo box is created.
void user_combo_register() {
    user_control_register("COMBOBOX", combo_proc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW);
}
