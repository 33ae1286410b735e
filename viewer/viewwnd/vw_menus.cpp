// The view window's popup menus: the engine popup built by the localization library for the
// running engine's kind, the general menu without an engine, the context menu that tracks them,
// and the menu commands they send.
#include <cstring>
#include "vw_private.h"

namespace {

// The general menu, shown when no engine runs.
constexpr DWORD k_general_menu = MAKELONG(9, 1);

// The menu kind of the running engine: its kind name's string id.
bool vw_menu_kind(LPVWINSTANCE vi, DWORD* kind) {
    VWENGINEENTRY e;
    if (!vi->active || vi->slot.engine < 0 || !vw_engine_entry((DWORD)vi->slot.engine, &e) ||
        vi->slot.type < 0 || vi->slot.type >= e.type_count)
        return false;
    *kind = e.types[vi->slot.type].kind_name;
    return true;
}

// Tracks a menu at a point of the display window; the choice comes back as WM_COMMAND.
void vw_track(LPVWINSTANCE vi, HMENU menu, LPARAM lp) {
    POINT pt = {(SHORT)LOWORD(lp), (SHORT)HIWORD(lp)};
    ClientToScreen(vi->display, &pt);
    TrackPopupMenu(menu, TPM_LEFTBUTTON, pt.x, pt.y, 0, vi->hwnd, nullptr);
}

} // namespace

HMENU vw_popup(LPVWINSTANCE vi) {
    DWORD kind = 0;
    if (!vw_menu_kind(vi, &kind)) return 0;
    if (vi->popup && vi->popup_kind == kind) return vi->popup;
    vw_popup_drop(vi);
    HMENU menu = 0;
    if (LOGETMENU(kind, &menu, (DWORD_PTR)vi->options, 0, vi->command_base) != LOMENU_BUILT)
        return 0;
    vi->popup = menu;
    vi->popup_kind = kind;
    vi->flags3 |= VWF3_POPUP;
    if (vi->block) vi->block->popup = menu;
    return menu;
}

void vw_popup_drop(LPVWINSTANCE vi) {
    if (vi->popup) DestroyMenu(vi->popup);
    vi->popup = 0;
    vi->popup_kind = 0;
    vi->flags3 &= ~VWF3_POPUP;
    if (vi->block) vi->block->popup = 0;
}

LRESULT vw_menu_command(LPVWINSTANCE vi, DWORD command) {
    DWORD request = 0;
    WORD r = LODOMENUITEM(command, (DWORD_PTR)vi->options, &request, vi->command_base);
    if (r == LOMENU_CHANGED) {
        vw_apply_options(vi);
    } else if (r == LOMENU_DIALOG) {
        vw_dialog(vi, request, 0);
    } else if (r == LOMENU_ACT && request == MAKELONG(LOREQ_COPY, LOREQ_ACT)) {
        SendMessage(vi->hwnd, VWM_COPY, 0, 0);
    } else if (r == LOMENU_ACT && request == MAKELONG(LOREQ_PRINT, LOREQ_ACT)) {
        SendMessage(vi->hwnd, VWM_PRINT, 0, 0);
    }
    return 0;
}

void vw_context_menu(LPVWINSTANCE vi, WPARAM keys, LPARAM lp) {
    if (vw_notify(vi, VWN_CONTEXTMENU, lp)) return;
    if ((keys & MK_SHIFT) && (keys & MK_CONTROL)) {
        vw_fa_dialog(vi->hwnd);
        return;
    }
    VWDISPLAYINFO di;
    memset(&di, 0, sizeof di);
    di.size = sizeof di;
    SendMessage(vi->hwnd, VWM_GETDISPLAYINFO, 0, (LPARAM)&di);
    if (di.popup) {
        vw_track(vi, di.popup, lp);
    } else if (!vi->active) {
        HMENU menu = 0;
        if (LOGETMENU(k_general_menu, &menu, (DWORD_PTR)vi->options, 0, vi->command_base) ==
            LOMENU_BUILT) {
            vw_track(vi, menu, lp);
            DestroyMenu(menu);
        }
    }
}
