// Start-up of the view window library, creation and destruction of one view window with its
// first-window and last-window work, the layout of its children, and the shared idle timer.
#include <cstring>
#include "vw_private.h"

// The style of a vertical scroll bar control.
#define VW_SBS_VERT 0x0001

namespace {

// The option routines handed to the localization library: the context is the option block.
LONG vw_lo_get(DWORD_PTR block, DWORD id, DWORD flags, LPVOID value) {
    return VWGETOPTION((LPBYTE)block, id, flags, value);
}
LONG vw_lo_set(DWORD_PTR block, DWORD id, DWORD flags, LPVOID value) {
    return VWSETOPTION((LPBYTE)block, id, flags, value);
}
const LOOPTIONCALLBACKS k_lo_callbacks = {vw_lo_get, vw_lo_set};

// The first view window readies what all of them share.
void vw_first_window() {
    LOINIT(&k_lo_callbacks);
    vw_fa_load();
    vw_engines_open();
    vw_fonts_create();
    vw_options_load(vw_state.defaults);
}

// The last view window puts it all away again.
void vw_last_window() {
    vw_options_save(vw_state.defaults);
    vw_fonts_free();
    vw_fa_unload();
    vw_engines_close();
    LODEINIT();
}

// Drops one window from the count, doing the last-window work at 0.
void vw_count_down() {
    if (vw_state.window_count && --vw_state.window_count == 0) vw_last_window();
}

// Puts a window into the first slot whose window is gone; a full table leaves it out.
void vw_list_window(HWND hwnd) {
    for (HWND& slot : vw_state.windows)
        if (!slot || !IsWindow(slot)) {
            slot = hwnd;
            return;
        }
}

// Clears a window's slot in the table.
void vw_unlist_window(HWND hwnd) {
    for (HWND& slot : vw_state.windows)
        if (slot == hwnd) slot = 0;
}

// Registers one window class.
ATOM vw_register(UINT style, WNDPROC proc, int extra, HICON icon, LPCSTR name) {
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = vw_state.module;
    wc.hIcon = icon;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    return RegisterClass(&wc);
}

// Creates the user-interface font of the tab strip and keeps its metrics.
void vw_ui_font(LPVWINSTANCE vi) {
    WORD version = LOWORD(GetVersion());
    LPCSTR face = "";
    if (version == 0x0003)
        face = "Helv";
    else if (LOBYTE(version) == 3)
        face = "MS Sans Serif";
    else if (LOBYTE(version) == 4)
        face = "Arial";
    vi->ui_font =
        CreateFont(GetSystemMetrics(SM_CYHSCROLL) - 2, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, face);
    HDC ic = vi->draw.display_ic;
    if (!ic || !vi->ui_font) return;
    HGDIOBJ old = SelectObject(ic, vi->ui_font);
    TEXTMETRIC tm;
    memset(&tm, 0, sizeof tm);
    GetTextMetrics(ic, &tm);
    SelectObject(ic, old);
    vi->ui_height = (WORD)tm.tmHeight;
    vi->ui_avg = (WORD)tm.tmAveCharWidth;
    vi->ui_max = (WORD)tm.tmMaxCharWidth;
}

// Prepares the draw record: screen metrics, and the printer's for layout when there is one.
void vw_prepare_draw(LPVWINSTANCE vi) {
    LPVWDRAWREC d = &vi->draw;
    d->display_ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    d->screen_res = d->display_ic ? GetDeviceCaps(d->display_ic, LOGPIXELSX) : 96;
    d->out_kind = VWOUT_SCREEN;
    GetClientRect(vi->display, &d->out_rect);
    d->layout_res = d->screen_res;
    d->layout_rect = d->out_rect;
    d->format_kind = VWFMT_SCREEN;
    d->layout_ic = d->display_ic;
    vw_printer_layout(vi);
}

// Frees what a half-made or destroyed instance holds, the instance block included.
void vw_free_instance(HWND hwnd, HGLOBAL mem, LPVWINSTANCE vi) {
    vw_printer_close(vi);
    if (vi->ui_font) DeleteObject(vi->ui_font);
    if (vi->draw.display_ic) DeleteDC(vi->draw.display_ic);
    if (vi->hscroll) DestroyWindow(vi->hscroll);
    if (vi->vscroll) DestroyWindow(vi->vscroll);
    if (vi->display) DestroyWindow(vi->display);
    GlobalUnlock(mem);
    GlobalFree(mem);
    SetWindowWord(hwnd, VWW_INSTANCE, 0);
}

// Builds the instance and children of a new window: false when anything is missing.
bool vw_build_instance(HWND hwnd) {
    HGLOBAL mem = GlobalAlloc(GHND, sizeof(VWINSTANCE));
    if (!mem) return false;
    LPVWINSTANCE vi = (LPVWINSTANCE)GlobalLock(mem);
    vi->hwnd = hwnd;
    vi->slot = VWENGINESLOT{-1, -1, nullptr};
    vi->print_slot = VWENGINESLOT{-1, -1, nullptr};
    vi->screen_title = VWSCREEN_NONE;
    vi->command_base = 5000;
    vi->splitter = -1;
    vi->marker = 1;
    memcpy(vi->options, vw_state.defaults, VWOPTIONBLOCK_SIZE);
    vw_option_clear_notes(vi->options);
    DWORD zero = 0;
    VWSETOPTION(vi->options, VWOPTID(VWOPT_VIEWFLAGS), 0, &zero);
    vw_printer_open(vi);
    UTINITHANDLER();
    HINSTANCE inst = vw_state.module;
    vi->hscroll = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, hwnd,
                               (HMENU)VWID_HSCROLL, inst, nullptr);
    vi->vscroll = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_CLIPSIBLINGS | VW_SBS_VERT, 0, 0, 0,
                               0, hwnd, (HMENU)VWID_VSCROLL, inst, nullptr);
    char cls[40];
    LOGETSTRING(LOSTRING(LOTABLE_OWN, VWSTR_DISPLAYCLASS), cls, sizeof cls, 0);
    vi->display =
        CreateWindow(cls, "", WS_CHILD, 0, 0, 0, 0, hwnd, (HMENU)VWID_DISPLAY, inst, nullptr);
    if (!vi->hscroll || !vi->vscroll || !vi->display) {
        UTDEINITHANDLER();
        vw_free_instance(hwnd, mem, vi);
        return false;
    }
    EnableWindow(vi->hscroll, FALSE);
    EnableWindow(vi->vscroll, FALSE);
    vw_prepare_draw(vi);
    vw_ui_font(vi);
    vi->arrow = LoadCursor(0, IDC_ARROW);
    SetWindowWord(hwnd, VWW_INSTANCE, mem);
    GlobalUnlock(mem);
    return true;
}

} // namespace

// Library start-up: registers the window classes and clears the library-wide state.
bool vw_startup(HINSTANCE module) {
    memset(&vw_state, 0, sizeof vw_state);
    vw_state.module = module;
    char view[40], display[40], tabs[40];
    if (LOGETSTRING(LOSTRING(LOTABLE_OWN, VWSTR_VIEWCLASS), view, sizeof view, 0) != LOERR_OK ||
        LOGETSTRING(LOSTRING(LOTABLE_OWN, VWSTR_DISPLAYCLASS), display, sizeof display, 0) !=
            LOERR_OK ||
        LOGETSTRING(LOSTRING(LOTABLE_OWN, VWSTR_TABCLASS), tabs, sizeof tabs, 0) != LOERR_OK)
        return false;
    vw_state.classes[0] = vw_register(CS_GLOBALCLASS, KVXVWVIEWWNDPROC, VW_VIEW_EXTRA,
                                      LoadIcon(module, MAKEINTRESOURCE(100)), view);
    if (!vw_state.classes[0]) return false;
    vw_state.classes[1] = vw_register(CS_DBLCLKS, KVXVWNOFILEWNDPROC, VW_DISPLAY_EXTRA, 0, display);
    if (!vw_state.classes[1]) return false;
    vw_state.classes[2] = vw_tab_register(module, tabs);
    if (!vw_state.classes[2]) return false;
    char path[VW_LIBDIR_MAX + 20];
    int n = GetModuleFileName(module, path, sizeof path);
    int cut = 0;
    for (int i = 0; i < n; ++i)
        if (path[i] == '\\' || path[i] == ':') cut = i + 1;
    if (cut > VW_LIBDIR_MAX) cut = 0;
    path[cut] = 0;
    lstrcpy(vw_state.libdir, path);
    vw_default_printer();
    return true;
}

// WM_NCCREATE after the default processing: the first-window work, the table slot, the
// instance and the children. A failure takes the count back down (with the last-window work),
// so a window that was never made leaves nothing raised.
LRESULT vw_create(HWND hwnd, LPARAM lp) {
    const CREATESTRUCT* cs = (const CREATESTRUCT*)lp;
    char parent[16] = {};
    if (cs && cs->hwndParent) {
        GetClassName(cs->hwndParent, parent, sizeof parent);
        AnsiUpper(parent);
    }
    SetWindowWord(hwnd, VWW_MDI, lstrcmp(parent, "MDICLIENT") == 0 ? 1 : 0);
    LRESULT r = vw_default(hwnd, WM_NCCREATE, 0, lp);
    if (!r) return 0;
    if (vw_state.window_count == 0) vw_first_window();
    ++vw_state.window_count;
    vw_list_window(hwnd);
    if (!vw_build_instance(hwnd)) {
        vw_unlist_window(hwnd);
        vw_count_down();
        return 0;
    }
    return r;
}

// The end of a window: closes the file, lets go of the engines, hands the options back to the
// defaults (unless the window keeps its own) and frees the instance; the last window puts the
// shared state away.
static void vw_destroy_instance(HWND hwnd, HGLOBAL mem, LPVWINSTANCE vi) {
    vw_close_file(vi, false);
    vw_ole_unbind(vi);
    vw_styles_free(vi);
    vw_slot_release(&vi->slot, nullptr, nullptr);
    vw_slot_release(&vi->print_slot, nullptr, nullptr);
    vw_popup_drop(vi);
    DWORD flags = 0;
    VWGETOPTION(vi->options, VWOPTID(VWOPT_VIEWFLAGS), 0, &flags);
    if (flags != VWVIEW_KEEPOPTIONS) memcpy(vw_state.defaults, vi->options, VWOPTIONBLOCK_SIZE);
    UTDEINITHANDLER();
    vw_free_instance(hwnd, mem, vi);
    vw_count_down();
}

// WM_DESTROY: the window's end, now or when its running job has let go of it.
void vw_destroy(HWND hwnd) {
    vw_unlist_window(hwnd);
    HGLOBAL mem = GetWindowWord(hwnd, VWW_INSTANCE);
    LPVWINSTANCE vi = mem ? (LPVWINSTANCE)GlobalLock(mem) : nullptr;
    if (!vi) return;
    if (vw_print_window_gone(vi)) {
        // A host destroyed the window from the abort procedure of its running job: the job
        // stops and aborts its document when control returns to it, and the file, engine and
        // instance it still uses go when the window's outermost message ends.
        vi->destroy_pending = TRUE;
        GlobalUnlock(mem);
        return;
    }
    vw_destroy_instance(hwnd, mem, vi);
}

void vw_destroy_pending(HWND hwnd, HGLOBAL mem) {
    LPVWINSTANCE vi = (LPVWINSTANCE)GlobalLock(mem);
    if (vi) vw_destroy_instance(hwnd, mem, vi);
}

// Places the scroll bars, the tab strip and the display window in the client area.
void vw_layout(LPVWINSTANCE vi) {
    RECT rc;
    GetClientRect(vi->hwnd, &rc);
    int w = rc.right, h = rc.bottom;
    DWORD layout = 0;
    VWGETOPTION(vi->options, VWOPTID(VWOPT_LAYOUTFLAGS), 0, &layout);
    bool no_h = layout & VWLAYOUT_NOHSCROLL, no_v = layout & VWLAYOUT_NOVSCROLL;
    int bar_h = no_h ? 0 : GetSystemMetrics(SM_CYHSCROLL);
    int split_w = no_h ? 0 : 4;
    vi->splitter_active = no_h ? 0 : 1;
    int bar_v = no_v ? 0 : GetSystemMetrics(SM_CXVSCROLL);
    int tab_w = 0, bottom = bar_h;
    if ((vi->flags & VWF_TABS) && vi->tabs) {
        bottom = (int)SendMessage(vi->tabs, VWTM_GETHEIGHT, 0, 0);
        if (vi->splitter < 0) vi->splitter = (SHORT)(w / 3);
        if (no_h) {
            tab_w = w + 1;
        } else {
            if (w >= 100) {
                if (vi->splitter > w - 50) vi->splitter = (SHORT)(w - 50);
            } else {
                vi->splitter = (SHORT)(w / 2);
            }
            tab_w = vi->splitter;
        }
    } else {
        split_w = 0;
        vi->splitter_active = 0;
    }
    int top = h - bottom + 1;
    MoveWindow(vi->hscroll, split_w + tab_w - 1, top, w - split_w - tab_w - bar_v + 3, bar_h, TRUE);
    if (vi->tabs) MoveWindow(vi->tabs, -1, top, tab_w, bottom, TRUE);
    MoveWindow(vi->vscroll, w - bar_v + 1, -1, bar_v, h - bottom + 3, TRUE);
    MoveWindow(vi->display, 0, 0, w - bar_v + 1, top, TRUE);
    if (vi->splitter_active) {
        RECT s = {vi->splitter - 1, top, vi->splitter + 3, h + 1};
        InvalidateRect(vi->hwnd, &s, FALSE);
    }
    if (vi->tabs) ShowWindow(vi->tabs, (vi->flags & VWF_TABS) ? SW_SHOW : SW_HIDE);
    ShowWindow(vi->hscroll, no_h ? SW_HIDE : SW_SHOW);
    ShowWindow(vi->vscroll, no_v ? SW_HIDE : SW_SHOW);
    ShowWindow(vi->display, SW_SHOW);
}

// Takes a use of the shared 80 ms timer for a window that opens a file.
void vw_timer_start(LPVWINSTANCE vi) {
    DWORD flags = 0;
    VWGETOPTION(vi->options, VWOPTID(VWOPT_VIEWFLAGS), 0, &flags);
    if (flags == VWVIEW_NOTIMER || (vi->flags3 & VWF3_TIMER)) return;
    if (vw_state.timer_uses && vw_state.timer_task && IsTask(vw_state.timer_task)) {
        ++vw_state.timer_uses;
    } else {
        vw_state.timer_id = SetTimer(0, 0, 80, KVXVWTIMERFUNC);
        vw_state.timer_task = GetCurrentTask();
        vw_state.timer_uses = 1;
    }
    vi->flags3 |= VWF3_TIMER;
}

// Gives back a window's use of the shared timer; the last use kills it.
void vw_timer_stop(LPVWINSTANCE vi) {
    if (!(vi->flags3 & VWF3_TIMER)) return;
    vi->flags3 &= ~VWF3_TIMER;
    if (vw_state.timer_uses && --vw_state.timer_uses == 0) {
        KillTimer(0, vw_state.timer_id);
        vw_state.timer_id = 0;
    }
}

// The shared timer: an idle step for every listed view window.
W16EXPORT void KVXVWTIMERFUNC(HWND, UINT, UINT, DWORD) {
    for (HWND hwnd : vw_state.windows)
        if (hwnd && IsWindow(hwnd)) SendMessage(hwnd, VWM_IDLE, 0, 0);
}
