// The host messages of the view window: record checks, file and display information, options
// for the window and as defaults with their application, scrolling, the selection note, the
// routing of annotation, text and position messages, and the answers of the messages whose work
// needs libraries this build does not have yet.
#include <cstring>
#include "vw_private.h"

namespace {

// VWM_GETFILEINFO: name, id and type name always; the full path only with a file open.
LRESULT vw_file_info(LPVWINSTANCE vi, LPVWFILEINFO info) {
    lstrcpyn(info->name, vi->name, sizeof info->name);
    info->type_id = vi->type_id;
    LOGETSTRING(LOSTRING(LOTABLE_OWN, vi->type_id), info->type_name, sizeof info->type_name, 0);
    info->path[0] = 0;
    if (!(vi->flags & VWF_FILEOPEN) || !vi->file) return VWMERR_NOFILE;
    vi->file->GetInfo(vi->file, 0, IOINFO_FULLPATH, info->path);
    info->path[sizeof info->path - 1] = 0;
    return 0;
}

// The display type of a running display from its engine's type key.
DWORD vw_display_type(DWORD key) {
    WORD type = LOWORD(key), cls = HIWORD(key);
    if (cls == VWCLASS_HEX) return VWDT_HEX;
    if (cls != VWCLASS_FILTER) return VWDT_OTHER;
    static const DWORD k_types[] = {VWDT_DOCUMENT, VWDT_SPREADSHEET, VWDT_DATABASE, VWDT_OTHER,
                                    VWDT_BITMAP,   VWDT_ARCHIVE,     VWDT_DRAWING};
    return type < 7 ? k_types[type] : VWDT_OTHER;
}

// VWM_GETDISPLAYINFO: the kind name, capabilities and display type of the running engine, and
// its popup menu (built on first asking).
void vw_display_info(LPVWINSTANCE vi, LPVWDISPLAYINFO info) {
    WORD size = info->size;
    memset(info, 0, sizeof *info);
    info->size = size;
    info->display_type = VWDT_NONE;
    VWENGINEENTRY e;
    if (!vi->active || vi->slot.engine < 0 || !vw_engine_entry((DWORD)vi->slot.engine, &e) ||
        vi->slot.type < 0 || vi->slot.type >= e.type_count)
        return;
    const VWENGINETYPE& t = e.types[vi->slot.type];
    LOGETSTRING(t.kind_name, info->kind_name, sizeof info->kind_name, 0);
    info->popup = vw_popup(vi);
    info->caps = t.caps;
    info->display_type = vw_display_type(t.key);
}

// VWM_GETOPTION: the window's block with flag 2, else the defaults with flag 1.
LRESULT vw_get_option(LPVWINSTANCE vi, const VWOPTIONREC* rec) {
    LPBYTE block = (rec->flags & VWOPTREC_WINDOW)     ? vi->options
                   : (rec->flags & VWOPTREC_DEFAULTS) ? vw_state.defaults
                                                      : nullptr;
    if (!block) return 0;
    return VWGETOPTION(block, rec->id, 0, rec->value) ? 0 : VWMERR_BADARG;
}

// VWM_SETOPTION: the window's block (applied) with flag 2, then the defaults with flag 1.
LRESULT vw_set_option(LPVWINSTANCE vi, const VWOPTIONREC* rec) {
    if (rec->flags & VWOPTREC_WINDOW) {
        if (!VWSETOPTION(vi->options, rec->id, 0, rec->value)) return VWMERR_BADARG;
        vw_apply_options(vi);
    }
    if (rec->flags & VWOPTREC_DEFAULTS) {
        if (!VWSETOPTION(vw_state.defaults, rec->id, 0, rec->value)) return VWMERR_BADARG;
    }
    return 0;
}

// VWM_HSCROLL and VWM_VSCROLL: the host's codes as the engine's scroll codes.
LRESULT vw_scroll(LPVWINSTANCE vi, UINT msg, WPARAM wp, LPARAM lp) {
    if (wp < VWSCROLL_LINEUP || wp > VWSCROLL_THUMB || !vi->active) return 0;
    UINT code = (UINT)(wp - VWSCROLL_LINEUP);
    SendMessage(vi->display, msg == VWM_HSCROLL ? WM_HSCROLL : WM_VSCROLL, code,
                code == DESB_THUMBPOSITION ? lp : 0);
    return 0;
}

// VWM_COMPAREPOSITIONS: -1, 0 or 1 as the first position is below, equal to or above the
// second, compared unsigned.
LRESULT vw_compare_positions(LPARAM lp) {
    const LPDWORD* rec = (const LPDWORD*)lp;
    if (!rec || !rec[0] || !rec[1]) return VWMERR_BADARG;
    DWORD a = *rec[0], b = *rec[1];
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

// A host record: present, its size word as expected and its second word 0.
bool vw_record_ok(LPARAM lp, WORD size) {
    const WORD* w = (const WORD*)lp;
    return w && w[0] == size && w[1] == 0;
}

// Applies a window's noted option changes, newest first: the view window's own reaction, then
// the engine and the parent hear of each.
void vw_apply_options(LPVWINSTANCE vi) {
    DWORD note = 0;
    while (vw_option_pop_note(vi->options, &note)) {
        if (HIWORD(note) == VWOPT_CATEGORY) {
            WORD id = LOWORD(note);
            if (id == VWOPT_UNKNOWNTYPE && (vi->flags2 & VWF2_FALLBACK) &&
                (vi->flags & VWF_FILEOPEN)) {
                DWORD type = 0;
                VWGETOPTION(vi->options, note, 0, &type);
                vw_view_file(vi, nullptr, true, (WORD)type);
            } else if (id == VWOPT_PRINTERCHANGED) {
                vw_printer_changed(vi);
            } else if (id == VWOPT_LAYOUTFLAGS) {
                vw_layout(vi);
            }
        }
        if (vi->popup) LOFIXUPMENU(note, vi->popup, (DWORD_PTR)vi->options, vi->command_base);
        if (vi->active && vi->block) vi->active(DEM_OPTIONCHANGED, 0, (LPARAM)note, vi->block);
        vw_notify(vi, VWN_OPTIONCHANGED, (LPARAM)note);
    }
}

// The engine's note that a selection begins or ends: the window's flag and VWOPT_HASSELECTION
// follow it (the option's change applied), and the parent hears of it by a posted note.
void vw_selection_changed(LPVWINSTANCE vi, BOOL selected) {
    if (selected)
        vi->flags3 |= VWF3_SELECTION;
    else
        vi->flags3 &= ~VWF3_SELECTION;
    WORD value = selected ? 1 : 0;
    VWSETOPTION(vi->options, VWOPTID(VWOPT_HASSELECTION), 0, &value);
    vw_apply_options(vi);
    HWND parent = GetParent(vi->hwnd);
    if (parent) PostMessage(parent, VWN_SELECTIONCHANGED, (WPARAM)vi->hwnd, 0);
}

// The host messages of the view window; *handled is cleared for any other message.
LRESULT vw_host_message(LPVWINSTANCE vi, UINT msg, WPARAM wp, LPARAM lp, bool* handled) {
    *handled = true;
    // While this window prints, its file stays as it is: closing it, viewing another and the
    // option that views it again as another type answer 2.
    if ((msg == VWM_VIEWFILE || msg == VWM_CLOSEFILE) && vw_printing(vi)) return VWPRINT_BUSY;
    if (msg == VWM_SETOPTION && vw_printing(vi) && vw_record_ok(lp, sizeof(VWOPTIONREC)) &&
        LOWORD(((const VWOPTIONREC*)lp)->id) == VWOPT_UNKNOWNTYPE)
        return VWPRINT_BUSY;
    switch (msg) {
    case VWM_VIEWFILE:
        if (!vw_record_ok(lp, sizeof(VWVIEWFILE))) return VWMERR_BADARG;
        return vw_view_file(vi, (const VWVIEWFILE*)lp, false, 0);
    case VWM_CLOSEFILE: vw_close_file(vi, false); return 0;
    case VWM_GETFILEINFO:
        if (!vw_record_ok(lp, sizeof(VWFILEINFO))) return VWMERR_BADARG;
        return vw_file_info(vi, (LPVWFILEINFO)lp);
    case VWM_GETDISPLAYINFO:
        if (!vw_record_ok(lp, sizeof(VWDISPLAYINFO))) return VWMERR_BADARG;
        vw_display_info(vi, (LPVWDISPLAYINFO)lp);
        return 0;
    case VWM_GETOPTION:
        if (!vw_record_ok(lp, sizeof(VWOPTIONREC))) return VWMERR_BADARG;
        return vw_get_option(vi, (const VWOPTIONREC*)lp);
    case VWM_SETOPTION:
        if (!vw_record_ok(lp, sizeof(VWOPTIONREC))) return VWMERR_BADARG;
        return vw_set_option(vi, (const VWOPTIONREC*)lp);
    case VWM_SAVEDEFAULTS: memcpy(vw_state.defaults, vi->options, VWOPTIONBLOCK_SIZE); return 0;
    case VWM_SETDISPLAYNAME:
        if (lp)
            lstrcpyn(vi->name, (LPCSTR)lp, sizeof vi->name);
        else
            vi->name[0] = 0;
        return 0;
    case VWM_SETCOMMANDBASE: vi->command_base = (WORD)wp; return 0;
    case VWM_SETNOFILEBITMAP:
        vi->nofile_module = (HINSTANCE)wp;
        vi->nofile_bitmap = MAKEINTRESOURCE(LOWORD(lp));
        if (!vi->active) InvalidateRect(vi->display, nullptr, TRUE);
        return 0;
    case VWM_HSCROLL:
    case VWM_VSCROLL: return vw_scroll(vi, msg, wp, lp);
    case VWM_DISPLAYERROR: vw_error_screen(vi, (SHORT)wp); return 0;
    case VWM_MENUCOMMAND: return vw_menu_command(vi, (DWORD)wp);
    case VWM_DODIALOG: return vw_dialog(vi, (DWORD)lp, 0);
    case VWM_PRINTSETUP:
        return vw_dialog(vi, (DWORD)MAKELONG(LODLG_PRINTSETUP, VWDLG_CATEGORY), 0);
    case VWM_FINDDIALOG: return vw_dialog(vi, (DWORD)MAKELONG(LODLG_FIND, VWDLG_CATEGORY), lp);
    case VWM_COPY: return vw_copy(vi);
    case VWM_CANCOPY: return vw_can_copy(vi);
    case VWM_PRINT: return vw_print(vi);
    case VWM_PRINTEX: return vw_print_ex(vi, (const VWPRINTREC*)lp);
    case VWM_BEGINPAGES: return vw_pages_begin(vi);
    case VWM_DRAWPAGE: return vw_pages_draw(vi, (LPVWDRAWPAGEREC)lp);
    case VWM_ENDPAGES: return vw_pages_end(vi);
    case VWM_ADDANNO: return vw_anno_add(vi, (WORD)wp, (LPCBYTE)lp);
    case VWM_REMOVEANNO: return vw_anno_remove(vi, (WORD)wp, (DWORD)lp);
    case VWM_GOTOANNO: return vw_anno_goto(vi, (WORD)wp, (DWORD)lp);
    case VWM_FINDANNO: return vw_anno_find(vi, (LPVWANNOFINDREC)lp);
    case VWM_ADDOBJECT: return vw_style_add(vi, (LPCBYTE)lp);
    case VWM_GETTEXT: return vw_get_text(vi, (LPVWGETTEXTREC)lp);
    case VWM_CONVERTPOSITION: return vw_convert_position(vi, (LPVWCONVERTREC)lp);
    case VWM_QUERYPOSITION:
        if (!vi->active || !vw_record_ok(lp, sizeof(VWQUERYPOS))) return VWMERR_BADARG;
        return SendMessage(vi->display, msg, wp, lp);
    case VWM_GOTOPOSITION: return vw_goto_position(vi, (LPVWGOTOPOS)lp);
    case VWM_COMPAREPOSITIONS: return vw_compare_positions(lp);
    default: *handled = false; return 0;
    }
}
