// The view window procedure: the catch point every outermost message runs under, the routing of
// window messages, notifications to the parent, the splitter and the focus rule.
#include <cstring>
#include "vw_objects.h"

namespace {

// The splitter between the tab strip and the horizontal bar, over the bottom row.
void vw_paint_splitter(LPVWINSTANCE vi, HDC hdc) {
    if (!vi->splitter_active || !(vi->flags & VWF_TABS) || !vi->tabs) return;
    RECT rc, tabs;
    GetClientRect(vi->hwnd, &rc);
    GetClientRect(vi->tabs, &tabs);
    int h = tabs.bottom;
    int top = rc.bottom - h + 1, x = vi->splitter;
    HGDIOBJ old = SelectObject(hdc, GetStockObject(BLACK_PEN));
    MoveTo(hdc, x, top);
    LineTo(hdc, x + 4, top);
    MoveTo(hdc, x, top);
    LineTo(hdc, x, top + h);
    const int colours[3] = {COLOR_WINDOW, COLOR_BTNFACE, COLOR_BTNSHADOW};
    for (int i = 0; i < 3; ++i) {
        RECT col = {x + 1 + i, top + 1, x + 2 + i, top + h - 1};
        HBRUSH b = CreateSolidBrush(i == 0 ? RGB(255, 255, 255) : GetSysColor(colours[i]));
        FillRect(hdc, &col, b);
        DeleteObject(b);
    }
    SelectObject(hdc, old);
}

// Mouse work of the splitter: start, drag and end, and its cursor.
void vw_splitter_mouse(LPVWINSTANCE vi, UINT msg, LPARAM lp) {
    int x = (SHORT)LOWORD(lp);
    bool over = vi->splitter_active && x >= vi->splitter && x < vi->splitter + 4;
    if (msg == WM_LBUTTONDOWN && over) {
        SetCapture(vi->hwnd);
        vi->splitter_drag = 1;
    } else if (msg == WM_MOUSEMOVE && vi->splitter_drag) {
        RECT rc;
        GetClientRect(vi->hwnd, &rc);
        int pos = x < 50 ? 50 : x;
        if (pos > rc.right - 50) pos = rc.right - 50;
        vi->splitter = (SHORT)pos;
        vw_layout(vi);
    } else if (msg == WM_LBUTTONUP && vi->splitter_drag) {
        vi->splitter_drag = 0;
        ReleaseCapture();
    }
    HCURSOR cursor =
        (vi->splitter_drag || over) ? LoadCursor(vw_state.module, MAKEINTRESOURCE(100)) : vi->arrow;
    if (cursor) SetCursor(cursor);
}

// The focus rule: from the display window (or a child of it) the focus goes on to the parent,
// otherwise to the display window.
void vw_focus(LPVWINSTANCE vi, HWND from) {
    if (from && (from == vi->display || IsChild(vi->display, from))) {
        HWND parent = GetParent(vi->hwnd);
        if (parent) SetFocus(parent);
    } else {
        SetFocus(vi->display);
    }
}

// Routes one message; *dodef is set for messages that also get the default processing.
LRESULT vw_route(LPVWINSTANCE vi, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool* dodef) {
    bool handled = false;
    LRESULT r = vw_host_message(vi, msg, wp, lp, &handled);
    if (handled) return r;
    switch (msg) {
    case WM_SIZE:
        vw_layout(vi);
        *dodef = true;
        return 0;
    case WM_SETFOCUS:
        vw_focus(vi, (HWND)wp);
        *dodef = true;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        vw_paint_splitter(vi, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: vw_splitter_mouse(vi, msg, lp); return 0;
    case WM_COMMAND:
        if (LOWORD(lp) == 0 && HIWORD(lp) == 0) return SendMessage(hwnd, VWM_MENUCOMMAND, wp, 0);
        if (wp == VWID_TABS && HIWORD(lp) == 1 && vi->tabs)
            return vw_change_section(vi, (WORD)SendMessage(vi->tabs, VWTM_GETCURRENT, 0, 0));
        return 0;
    case WM_TIMER:
    case VWM_IDLE: vw_idle(vi); return 0;
    // Without an engine nothing can be searched and no position or selection exists: the
    // display window's default 0 would read as "found" and "done".
    case VWM_FIND:
        if (!vi->active || !vw_record_ok(lp, sizeof(VWFINDREC))) return (LRESULT)-1;
        return SendMessage(vi->display, msg, wp, lp);
    case VWM_FINDNEXT:
        if (!vi->active) return (LRESULT)-1;
        return SendMessage(vi->display, msg, wp, lp);
    case VWM_SETSELECTION:
        if (!vi->active || !vw_record_ok(lp, sizeof(VWSELECTREC))) return VWMERR_BADARG;
        return SendMessage(vi->display, msg, wp, lp);
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
    case VWM_SELECTALL:
    case VWM_SAVERTF:
    case VWM_RENDERRANGE: return SendMessage(vi->display, msg, wp, lp);
    case WM_MDIACTIVATE:
        if (wp) SendMessage(vi->display, WM_QUERYNEWPALETTE, 0, 0);
        *dodef = true;
        return 0;
    case VWN_SELECTIONCHANGED: vw_selection_changed(vi, wp != 0); return 0;
    case VWN_TEXTAVAILABLE:
    case VWN_ANNOEVENT:
    case VWN_HELP:
    case VWN_VSCROLLPOS:
    case VWN_VSCROLLPAGE:
    case VWN_VSCROLLRANGE:
    case VWN_VSCROLLENABLE:
    case VWN_HSCROLLPOS:
    case VWN_HSCROLLPAGE:
    case VWN_HSCROLLRANGE:
    case VWN_HSCROLLENABLE:
    case VWN_KEYDOWN: return vw_notify(vi, msg, lp);
    case VWN_CONTEXTMENU: vw_context_menu(vi, wp, lp); return 0;
    case VWN_TEMPFILE: return vw_temp_file(vi, lp);
    case VWM_OBJECTSIZE: return vw_object_size(vi, (LPBYTE)lp);
    case VWM_OBJECTDRAW: return vw_object_draw(vi, (LPBYTE)lp);
    case VWM_OBJECTACTIVATE: return vw_object_activate(vi, (LPBYTE)lp);
    default: *dodef = true; return 0;
    }
}

} // namespace

// The default processing of the window: DefMDIChildProc when window word 2 says the parent is
// an MDI client, DefWindowProc otherwise.
LRESULT vw_default(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (GetWindowWord(hwnd, VWW_MDI) == 1) return DefMDIChildProc(hwnd, msg, wp, lp);
    return DefWindowProc(hwnd, msg, wp, lp);
}

// A file made for viewing goes to the parent; a temporary copy named by a path is deleted
// afterwards unless the parent answers that it keeps it.
LRESULT vw_temp_file(LPVWINSTANCE vi, LPARAM lp) {
    if (!vw_record_ok(lp, sizeof(VWTEMPFILEREC))) return 0;
    const VWTEMPFILEREC* r = (const VWTEMPFILEREC*)lp;
    LRESULT answer = vw_notify(vi, VWN_TEMPFILE, lp);
    if (answer != VWN_PARENTHANDLES && r->file.delete_on_close &&
        r->file.spec_type == IOSPEC_ANSIPATH && r->file.spec) {
        OFSTRUCT of;
        OpenFile((LPCSTR)r->file.spec, &of, OF_DELETE);
    }
    return answer;
}

// Sends a notification to the parent with the view window as wParam; 0 without a parent.
LRESULT vw_notify(LPVWINSTANCE vi, UINT msg, LPARAM lp) {
    HWND parent = GetParent(vi->hwnd);
    return parent ? SendMessage(parent, msg, (WPARAM)vi->hwnd, lp) : 0;
}

// The view window procedure. The outermost message of a window arms the bail-out with a catch
// point of its own; a bail-out that lands there shows the error screen, and the instance is
// unlocked on every way out.
W16EXPORT LRESULT KVXVWVIEWWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return vw_create(hwnd, lp);
    if (msg == WM_DESTROY) {
        vw_destroy(hwnd);
        return vw_default(hwnd, msg, wp, lp);
    }
    HGLOBAL mem = GetWindowWord(hwnd, VWW_INSTANCE);
    LPVWINSTANCE vi = (mem && msg != WM_CLOSE) ? (LPVWINSTANCE)GlobalLock(mem) : nullptr;
    if (!vi) return vw_default(hwnd, msg, wp, lp);
    if (vi->block) vi->block->instance = vi;
    LRESULT r = 0;
    bool dodef = false;
    if (vi->depth == 0) {
        CATCHBUF buf;
        bool armed = false;
        int code = w16_catch(&buf, [&] {
            armed = UTPUSHBAILOUT(&buf);
            ++vi->depth;
            r = vw_route(vi, hwnd, msg, wp, lp, &dodef);
            --vi->depth;
            if (armed) UTPOPBAILOUT();
        });
        if (code) {
            vi->depth = 0;
            dodef = false;
            r = msg == VWM_VIEWFILE ? vw_bail_result(code) : 0;
            vw_error_screen(vi, code);
        }
    } else {
        ++vi->depth;
        r = vw_route(vi, hwnd, msg, wp, lp, &dodef);
        --vi->depth;
    }
    bool finish_destroy = vi->destroy_pending && vi->depth == 0;
    GlobalUnlock(mem);
    if (finish_destroy) {
        vw_destroy_pending(hwnd, mem);
        return r;
    }
    if (dodef) r = vw_default(hwnd, msg, wp, lp);
    return r;
}
