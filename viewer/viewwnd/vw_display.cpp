// The display window of a view window: the procedure that hosts the engine's DEPROC (with its own
// catch point), the no-file procedure that shows screen messages, the display block header, and
// the drawing and option callbacks engines reach through the header.
#include <cstring>
#include "vw_private.h"

namespace {

// The instance of the view window that owns a display window, locked; null without one.
LPVWINSTANCE vw_owner(HWND display, HGLOBAL* mem) {
    HWND view = GetParent(display);
    *mem = view ? GetWindowWord(view, VWW_INSTANCE) : 0;
    return *mem ? (LPVWINSTANCE)GlobalLock(*mem) : nullptr;
}

// A paint in progress, kept in the frame of the catch point so a bail-out inside DEM_PAINT can
// end it: the draw record copy, the saved header pointers and the update region.
struct PaintFrame {
    bool active;
    VWDRAWREC copy;
    LPVWDRAWREC saved_draw;
    LPBYTE saved_options;
    HRGN rgn;
};

// WM_PAINT of a running display: the engine paints with a copy of the instance's draw record
// whose output DC is the paint DC.
void vw_paint_display(HWND hwnd, LPDEDISPLAYHDR h, LPVWINSTANCE vi, DEPROCFN proc, PaintFrame* pf) {
    pf->rgn = CreateRectRgn(0, 0, 1, 1);
    GetUpdateRgn(hwnd, pf->rgn, FALSE);
    h->update_rgn = pf->rgn;
    pf->saved_draw = h->draw;
    pf->saved_options = h->options;
    pf->copy = vi->draw;
    h->draw = &pf->copy;
    h->options = vi->options;
    pf->copy.nesting = 1;
    pf->copy.out_dc = BeginPaint(hwnd, &pf->copy.paint);
    pf->copy.out_kind = VWOUT_SCREEN;
    pf->copy.flags |= VWDRF_PAINTING;
    pf->active = true;
    proc(DEM_PAINT, 0, (LPARAM)&pf->copy.paint.rcPaint, h);
    pf->copy.flags &= ~VWDRF_PAINTING;
}

// Ends a paint (normally or after a bail-out) and puts the header back.
// h is null when the display closed while the paint was running: its block is gone.
void vw_end_paint(HWND hwnd, LPDEDISPLAYHDR h, PaintFrame* pf) {
    if (!pf->active) return;
    EndPaint(hwnd, &pf->copy.paint);
    DeleteObject(pf->rgn);
    if (h) {
        h->update_rgn = 0;
        h->draw = pf->saved_draw;
        h->options = pf->saved_options;
    }
    pf->active = false;
}

// Keys the display window takes itself; true when the key was used.
bool vw_display_key(HWND hwnd, LPVWINSTANCE vi, WPARAM key) {
    if (SendMessage(GetParent(hwnd), VWN_KEYDOWN, 0, (LPARAM)key)) return true;
    if (key == VK_TAB) {
        SetFocus(GetParent(hwnd));
        return true;
    }
    if (GetKeyState(VK_CONTROL) < 0 && (key == VK_NEXT || key == VK_PRIOR)) {
        if (key == VK_NEXT)
            vw_change_section(vi, (WORD)(vi->section + 1));
        else if (vi->section > 0)
            vw_change_section(vi, (WORD)(vi->section - 1));
        return true;
    }
    return false;
}

// One message of a running display, under the catch point of the outermost one.
LRESULT vw_display_route(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LPDEDISPLAYHDR h,
                         LPVWINSTANCE vi, DEPROCFN proc, PaintFrame* pf) {
    switch (msg) {
    case WM_SIZE: {
        RECT rc = {0, 0, (SHORT)LOWORD(lp), (SHORT)HIWORD(lp)};
        return proc(DEM_SIZE, 0, (LPARAM)&rc, h);
    }
    case WM_SETFOCUS: return proc(DEM_FOCUS, 1, 0, h);
    case WM_KILLFOCUS: return proc(DEM_FOCUS, 0, 0, h);
    case WM_PAINT:
        vw_paint_display(hwnd, h, vi, proc, pf);
        vw_end_paint(hwnd, h, pf);
        return 0;
    case WM_KEYDOWN: {
        if (vw_display_key(hwnd, vi, wp)) return 0;
        WORD keys = (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0);
        return proc(WM_KEYDOWN, (WORD)wp, MAKELONG(keys, 0), h);
    }
    case WM_LBUTTONDOWN:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        return proc((WORD)msg, (WORD)wp, lp, h);
    case WM_RBUTTONDOWN: PostMessage(GetParent(hwnd), VWN_CONTEXTMENU, wp, lp); return 0;
    default: return proc((WORD)msg, (WORD)wp, lp, h);
    }
}

// Draws the host's no-file bitmap centred in the client area; a monochrome bitmap takes the
// window colours (text colour for its black, window colour for its white). A bitmap the module
// does not have draws nothing.
void vw_paint_nofile_bitmap(LPVWINSTANCE vi, HDC hdc, const RECT* rc) {
    if (!vi->nofile_module || !vi->nofile_bitmap) return;
    HBITMAP bm = LoadBitmap(vi->nofile_module, vi->nofile_bitmap);
    if (!bm) return;
    BITMAP info;
    memset(&info, 0, sizeof info);
    GetObject(bm, sizeof info, &info);
    HDC mem = CreateCompatibleDC(hdc);
    if (mem) {
        HGDIOBJ old = SelectObject(mem, bm);
        COLORREF text = SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        COLORREF back = SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
        BitBlt(hdc, (rc->right - info.bmWidth) / 2, (rc->bottom - info.bmHeight) / 2, info.bmWidth,
               info.bmHeight, mem, 0, 0, SRCCOPY);
        SetBkColor(hdc, back);
        SetTextColor(hdc, text);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    DeleteObject(bm);
}

// Draws the screen message pair: the title in red one text line below the top, the text in
// black one line and 3 pixels lower, both centred, the text word-wrapped. Without a message the
// no-file bitmap is shown.
void vw_paint_screen(HWND hwnd, LPVWINSTANCE vi, HDC hdc) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (vi->screen_title != VWSCREEN_NONE) {
        char title[80], text[256];
        LOGETSTRING(vi->screen_title, title, sizeof title, 0);
        text[0] = 0;
        if (vi->screen_text) LOGETSTRING(vi->screen_text, text, sizeof text, 0);
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        int line = tm.tmHeight + tm.tmExternalLeading;
        SetBkMode(hdc, TRANSPARENT);
        RECT t = {rc.left, rc.top + line, rc.right, rc.bottom};
        SetTextColor(hdc, RGB(255, 0, 0));
        DrawText(hdc, title, -1, &t, DT_CENTER | DT_NOPREFIX);
        t.top += line + 3;
        SetTextColor(hdc, RGB(0, 0, 0));
        DrawText(hdc, text, -1, &t, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        return;
    }
    vw_paint_nofile_bitmap(vi, hdc, &rc);
}

} // namespace

// Fills the header of a new display block from the instance.
void vw_fill_header(LPVWINSTANCE vi, LPDEDISPLAYHDR h, DEPROCFN proc) {
    h->filter = vi->filter;
    h->section = vi->section;
    h->type_id = vi->type_id;
    h->one = vi->marker;
    h->section_type = vi->section_type;
    h->file_class = vi->file_class;
    h->deproc = proc;
    h->get_font = _VWGETFONT;
    h->release_font = _VWRELEASEFONT;
    h->select_font = _VWSELECTFONT;
    h->begin_draw = _VWBEGINDRAW;
    h->end_draw = _VWENDDRAW;
    h->read_me_ahead = _VWREADMEAHEAD;
    h->get_option = _VWDEGETOPTION;
    h->set_option = _VWDESETOPTION;
    h->start_anno_track = _VWSTARTANNOTRACK;
    h->track_anno = _VWTRACKANNO;
    h->end_anno_track = _VWENDANNOTRACK;
    h->anno_event = _VWANNOEVENT;
    h->get_base_position = _VWGETBASEPOSITION;
    h->file = vi->file;
    h->draw = &vi->draw;
    h->options = vi->options;
    h->instance = vi;
    h->display = vi->display;
    h->hscroll = vi->hscroll;
    h->vscroll = vi->vscroll;
    h->popup = vi->popup;
    h->command_base = (WORD)(vi->command_base + 1000);
}

// Closes the running display: the engine's last message, the block freed, the no-file
// procedure back. After a bail-out the engine gets DEM_CLOSEAFTERERROR and a DC still held by
// _VWBEGINDRAW is released first.
void vw_display_close(LPVWINSTANCE vi, bool after_error) {
    if (after_error && (vi->draw.flags & VWDRF_OWNDC) && vi->draw.out_dc) {
        ReleaseDC(vi->display, vi->draw.out_dc);
        vi->draw.out_dc = 0;
        vi->draw.nesting = 0;
        vi->draw.flags &= ~VWDRF_OWNDC;
    }
    if (vi->active && vi->block)
        vi->active(after_error ? DEM_CLOSEAFTERERROR : DEM_CLOSEDISPLAY, 0, 0, vi->block);
    if (vi->block_mem) {
        GlobalUnlock(vi->block_mem);
        GlobalFree(vi->block_mem);
    }
    vi->block_mem = 0;
    vi->block = nullptr;
    vi->active = nullptr;
    ++vi->display_serial;
    vi->flags &= ~(VWF_ENGINEOPEN | VWF_BLOCK | VWF_BOUND);
    if (vi->display) {
        SetWindowWord(vi->display, VWD_BLOCK, 0);
        SetWindowLong(vi->display, VWD_PROC, 0);
        SetWindowLong(vi->display, GWL_WNDPROC, (LONG_PTR)KVXVWNOFILEWNDPROC);
    }
}

// The display window while an engine runs: every message reaches the engine under a catch point;
// a bail-out ends a paint in progress and goes to the view window as VWM_DISPLAYERROR, or on to
// the view window's own catch point when that one is armed.
W16EXPORT LRESULT KVXVWDISPLAYWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_GETDLGCODE) return 1;
    HGLOBAL mem = 0;
    LPVWINSTANCE vi = vw_owner(hwnd, &mem);
    if (!vi || !vi->block || !vi->active) {
        if (vi) GlobalUnlock(mem);
        return DefWindowProc(hwnd, msg, wp, lp);
    }
    LPDEDISPLAYHDR h = vi->block;
    DEPROCFN proc = vi->active;
    DWORD serial = vi->display_serial;
    // A message may close the display (a section change from a key): its block is then gone.
    auto live = [&]() -> LPDEDISPLAYHDR { return vi->display_serial == serial ? h : nullptr; };
    LRESULT r = 0;
    if (h->depth == 0) {
        CATCHBUF buf;
        PaintFrame pf{};
        bool armed = false;
        int code = 0;
        try {
            code = w16_catch(&buf, [&] {
                armed = UTPUSHBAILOUT(&buf);
                ++h->depth;
                r = vw_display_route(hwnd, msg, wp, lp, h, vi, proc, &pf);
                if (live()) --h->depth;
                if (armed) UTPOPBAILOUT();
            });
        } catch (...) {
            // A bail-out bound for the view window's catch point (armed around the message that
            // made this one, as a view of a file paints its first screen): the paint still ends
            // and the instance is unlocked on the way.
            if (live()) h->depth = 0;
            vw_end_paint(hwnd, live(), &pf);
            GlobalUnlock(mem);
            throw;
        }
        if (code) {
            if (live()) h->depth = 0;
            vw_end_paint(hwnd, live(), &pf);
            r = 0;
            GlobalUnlock(mem);
            SendMessage(GetParent(hwnd), VWM_DISPLAYERROR, (WPARAM)(WORD)code, 0);
            return r;
        }
    } else {
        ++h->depth;
        PaintFrame pf{};
        r = vw_display_route(hwnd, msg, wp, lp, h, vi, proc, &pf);
        if (live()) --h->depth;
    }
    GlobalUnlock(mem);
    return r;
}

// The display window while no engine runs: the screen message or the no-file bitmap.
W16EXPORT LRESULT KVXVWNOFILEWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_SIZE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_RBUTTONDOWN: PostMessage(GetParent(hwnd), VWN_CONTEXTMENU, wp, lp); return 0;
    case WM_RBUTTONUP: return 0;
    case DEM_NOFILEQUERY: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        HGLOBAL mem = 0;
        if (LPVWINSTANCE vi = vw_owner(hwnd, &mem)) {
            vw_paint_screen(hwnd, vi, hdc);
            GlobalUnlock(mem);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return DefWindowProc(hwnd, msg, wp, lp);
    }
}

// Begins drawing outside a paint: the display window's DC for the outermost call.
W16EXPORT void _VWBEGINDRAW(LPDEDISPLAYHDR block) {
    if (!block || !block->draw) return;
    LPVWDRAWREC d = block->draw;
    if (d->nesting == 0) {
        d->out_dc = GetDC(block->display);
        d->out_kind = VWOUT_SCREEN;
        ExcludeUpdateRgn(d->out_dc, block->display);
        d->flags |= VWDRF_OWNDC;
    }
    ++d->nesting;
}

// Ends drawing: the outermost call gives the DC back.
W16EXPORT void _VWENDDRAW(LPDEDISPLAYHDR block) {
    if (!block || !block->draw || block->draw->nesting == 0) return;
    LPVWDRAWREC d = block->draw;
    if (--d->nesting == 0 && (d->flags & VWDRF_OWNDC)) {
        ReleaseDC(block->display, d->out_dc);
        d->out_dc = 0;
        d->flags &= ~VWDRF_OWNDC;
    }
}

// Reads an option of the block's option block for the engine: 1 read, 0 no such option.
W16EXPORT LONG _VWDEGETOPTION(LPDEDISPLAYHDR block, DWORD id, DWORD, LPVOID value) {
    return block && block->options ? VWGETOPTION(block->options, id, 0, value) : 0;
}

// Sets an option for the engine and applies it at once; 0 for a block no longer current.
W16EXPORT LONG _VWDESETOPTION(LPDEDISPLAYHDR block, DWORD id, DWORD, LPVOID value) {
    LPVWINSTANCE vi = block ? (LPVWINSTANCE)block->instance : nullptr;
    if (!vi || vi->block != block) return 0;
    LONG r = VWSETOPTION(vi->options, id, 0, value);
    vw_apply_options(vi);
    return r;
}
