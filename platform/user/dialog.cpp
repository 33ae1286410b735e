// Dialogs: building a dialog and its controls from a template in dialog units of its font,
// WM_SETFONT and WM_INITDIALOG, the modal loop of DialogBox (which gives way, and which the test
// API's scripts answer), EndDialog, and DefDlgProc's standard answers.
#include <map>
#include "user_private.h"
#include <w16/gdi.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>

namespace {

// State of one dialog. create_dialog fills it before the window exists and copies it into the map
// afterwards; WM_NCDESTROY erases it. EndDialog writes ended and result for run_modal to read.
struct UDLG {
    HFONT font = 0;
    // Set when make_font created the font, which must then be deleted along with the dialog.
    bool own_font = false;
    int base_x = 8, base_y = 16;
    bool ended = false;
    int result = 0;
    // The control to focus when the dialog is shown or activated again; 0 when none has been
    // noted.
    HWND saved_focus = 0;
    UINT defid = IDOK;    // the template's BS_DEFPUSHBUTTON control, or DM_SETDEFID's
    UINT template_id = 0; // the resource id of its template, for the test API
};

// Lookups that may meet a window without an entry use find or count, because operator[] would add
// one and user_is_dialog would then take that window for a dialog.
std::map<HWND, UDLG>& dialogs() {
    static auto* m = new std::map<HWND, UDLG>;
    return *m;
}

const char k_dialog_class[] = "#32770";

// The template of a resource, checked before use; nullptr when it is missing or damaged.
const W16DLGTEMPLATE* find_template(HINSTANCE inst, LPCSTR name) {
    HRSRC r = FindResource(inst, name, RT_DIALOG);
    // The resource must be exactly one W16DLGTEMPLATE structure, so any other size counts as
    // damaged.
    if (!r || SizeofResource(inst, r) != sizeof(W16DLGTEMPLATE)) return nullptr;
    HGLOBAL g = LoadResource(inst, r);
    auto* t = (const W16DLGTEMPLATE*)LockResource(g);
    GlobalUnlock(g);
    FreeResource(g);
    return t;
}

// Records which dialog resource of the module the template is, when it is one with an id.
void note_template(HWND h, HINSTANCE inst, const W16DLGTEMPLATE* t) {
    // The template is recognised by its address, so a copy of it gets no id, and neither does a
    // template with a text name. It runs after create_dialog, so the id is still 0 during
    // WM_INITDIALOG.
    const W16MODULEDEF* def = w16_module_def_of(inst);
    if (!h || !dialogs().count(h) || !def || !def->resources) return;
    for (const W16RESOURCE* r = def->resources; r->type; ++r)
        if (r->type == RT_DIALOG && r->data == t && IS_INTRESOURCE(r->name))
            dialogs()[h].template_id = LOWORD((uintptr_t)r->name);
}

// Accepts 0 to 255 controls, each with a class; a null item array is allowed only when the count
// is 0. A null template is refused too, which lets callers pass on a failed find_template.
bool template_ok(const W16DLGTEMPLATE* t) {
    if (!t || t->count < 0 || t->count > 255 || (t->count > 0 && !t->items)) return false;
    for (int i = 0; i < t->count; ++i)
        if (!t->items[i].cls) return false;
    return true;
}

// Converts both edges instead of the size, so that neighbours in dialog units also touch in
// pixels. With base_x 7, a control at x 1 and 3 wide spans 7/4 = 1 to 28/4 = 7, and one at x 4
// starts at 7. Its width converted alone would be 21/4 = 5 and leave a gap.
RECT map_units(const UDLG& d, int x, int y, int cx, int cy) {
    return RECT{x * d.base_x / 4, y * d.base_y / 8, (x + cx) * d.base_x / 4,
                (y + cy) * d.base_y / 8};
}

// The dialog font of a DS_SETFONT template (bold, as Windows 3.1 showed dialog fonts), and the
// base units it gives: its average character width and its height.
void make_font(const W16DLGTEMPLATE* t, UDLG* d) {
    DWORD units = GetDialogBaseUnits();
    d->base_x = LOWORD(units);
    d->base_y = HIWORD(units);
    if (!(t->style & DS_SETFONT) || !t->face) return;
    HDC screen = GetDC(0);
    // A negative height asks for the size of the characters without the internal leading. 8 points
    // at 96 dots per inch give 8 * 96 / 72, rounded to 11, so -11; a point size of 0 is taken as
    // 8.
    int height = -MulDiv(t->pointsize ? t->pointsize : 8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    d->font = CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                         VARIABLE_PITCH | FF_SWISS, t->face);
    d->own_font = d->font != 0;
    if (d->font) {
        HGDIOBJ old = SelectObject(screen, d->font);
        TEXTMETRIC tm;
        GetTextMetrics(screen, &tm);
        SelectObject(screen, old);
        // The default base unit stays if the font reports no usable measure, so that controls do
        // not shrink to nothing.
        if (tm.tmAveCharWidth > 0) d->base_x = tm.tmAveCharWidth;
        if (tm.tmHeight > 0) d->base_y = tm.tmHeight;
    }
    ReleaseDC(0, screen);
}

HWND create_dialog(HINSTANCE inst, const W16DLGTEMPLATE* t, HWND owner, DLGPROC proc, LPARAM init) {
    if (!template_ok(t)) return 0;
    UDLG d;
    make_font(t, &d);
    RECT r = map_units(d, t->x, t->y, t->cx, t->cy);
    DWORD style = t->style;
    DWORD exstyle = (style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    // A child window has a control id in place of a menu, so no menu is loaded for one.
    HMENU menu = t->menu && !(style & WS_CHILD) ? LoadMenu(inst, t->menu) : 0;
    // The template gives the client area; this grows it to the whole window with frame, caption
    // and menu.
    AdjustWindowRectEx(&r, style, menu != 0, exstyle);
    UWND* o = user_wnd(owner);
    if (o && !(style & DS_ABSALIGN)) {
        // The position counts from the owner's client area, and a popup needs it in screen
        // coordinates: 20, 20 under an owner at 100, 50 becomes 120, 70. For a child, the next
        // line undoes the shift.
        OffsetRect(&r, o->client.left, o->client.top);
        if (style & WS_CHILD) OffsetRect(&r, -o->client.left, -o->client.top);
    }
    // Created hidden, so that the controls are in place before the dialog appears.
    HWND h = CreateWindowEx(exstyle, t->cls ? t->cls : k_dialog_class, t->caption ? t->caption : "",
                            style & ~WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            owner, menu, inst, nullptr);
    if (!h) {
        // No map entry owns the font yet. After the entry is stored, WM_NCDESTROY deletes the font
        // instead.
        if (d.own_font) DeleteObject(d.font);
        return 0;
    }
    dialogs()[h] = d;
    // Set only after creation, so the dialog procedure does not see WM_CREATE and the other
    // creation messages; with a template font, WM_SETFONT is the first message sent to it from
    // here.
    SetWindowLong(h, DWL_DLGPROC, (LONG_PTR)proc);
    if (d.font) SendMessage(h, WM_SETFONT, d.font, FALSE);
    for (int i = 0; i < t->count; ++i) {
        const W16DLGITEMDEF& it = t->items[i];
        RECT cr = map_units(d, it.x, it.y, it.cx, it.cy);
        HWND c =
            CreateWindowEx(0, it.cls, it.text ? it.text : "", it.style | WS_CHILD, cr.left, cr.top,
                           cr.right - cr.left, cr.bottom - cr.top, h, (HMENU)it.id, inst, nullptr);
        if (!c) {
            // A control of an unknown class fails the whole dialog, as in Windows.
            DestroyWindow(h);
            return 0;
        }
        if (d.font) SendMessage(c, WM_SETFONT, d.font, FALSE);
        // The low four style bits mean a button type only for the BUTTON class, hence the class
        // check. If several controls qualify, the last one becomes the default.
        if ((it.style & 0x0F) == BS_DEFPUSHBUTTON && !lstrcmpi(it.cls, "BUTTON") &&
            dialogs().count(h))
            dialogs()[h].defid = it.id;
    }
    // Handlers that ran while the controls were made may have destroyed the dialog.
    if (!IsWindow(h)) return 0;
    HWND first = GetNextDlgTabItem(h, 0, FALSE);
    // A TRUE answer leaves the focus to the first tab stop; after FALSE the choice of the dialog
    // procedure stands, and nothing is noted here.
    if (SendMessage(h, WM_INITDIALOG, first, init) && IsWindow(first))
        dialogs()[h].saved_focus = first;
    if (!IsWindow(h)) return 0;
    if (style & WS_VISIBLE) {
        ShowWindow(h, SW_SHOWNORMAL);
        if (IsWindow(dialogs()[h].saved_focus)) SetFocus(dialogs()[h].saved_focus);
    }
    return h;
}

// Runs the dialog until EndDialog: the owner is disabled meanwhile and enabled again before the
// dialog goes, so that it is activated.
int run_modal(HWND h, HWND owner) {
    if (!h) return -1;
    // An owner that was already disabled is left so afterwards, as a dialog nested in another
    // modal state requires.
    bool owner_was_enabled = owner && IsWindowEnabled(owner);
    if (owner_was_enabled) EnableWindow(owner, FALSE);
    ShowWindow(h, SW_SHOWNORMAL);
    if (IsWindow(dialogs()[h].saved_focus)) SetFocus(dialogs()[h].saved_focus);
    user_modal_push(h);
    // Must run on each way out after user_modal_push, or the modal entry would remain and the
    // owner stay disabled.
    auto finish = [&]() {
        user_modal_pop(h);
        if (owner_was_enabled) EnableWindow(owner, TRUE);
        if (IsWindow(owner)) SetActiveWindow(owner);
    };
    // Stays -1 when the window has gone before its result could be read.
    int result = -1;
    try {
        MSG m;
        while (IsWindow(h) && !dialogs()[h].ended) {
            if (!GetMessage(&m, 0, 0, 0)) {
                // WM_QUIT is posted again, so that the message loop outside this one also ends.
                PostQuitMessage((int)m.wParam);
                break;
            }
            if (CallMsgFilter(&m, MSGF_DIALOGBOX)) continue;
            // IsDialogMessage dispatches what it handles itself, so only the messages it refuses
            // are dispatched here.
            if (!IsDialogMessage(h, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        // Read before DestroyWindow, since WM_NCDESTROY erases the entry.
        if (IsWindow(h)) result = dialogs()[h].result;
    } catch (...) {
        // An exception thrown by a message handler still releases the modal state and the owner
        // before it travels on.
        finish();
        DestroyWindow(h);
        throw;
    }
    finish();
    DestroyWindow(h);
    return result;
}

} // namespace

// defid starts as IDOK, so the search through the children runs only once it has been set to 0. It
// takes the first child that reports itself as the default button.
UINT user_dialog_defid(HWND hdlg) {
    auto it = dialogs().find(hdlg);
    if (it == dialogs().end()) return IDOK;
    if (it->second.defid) return it->second.defid;
    for (HWND c = GetWindow(hdlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if ((SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            return (UINT)GetDlgCtrlID(c);
    return IDOK;
}

W16API UINT w16_test_dialog_id(HWND hdlg) {
    auto it = dialogs().find(hdlg);
    return it == dialogs().end() ? 0 : it->second.template_id;
}

W16API bool w16_test_dialog_ended(HWND hdlg) {
    auto it = dialogs().find(hdlg);
    return it != dialogs().end() && it->second.ended;
}

bool user_is_dialog(HWND hwnd) {
    return dialogs().count(hwnd) != 0;
}

void user_dialog_base_units(HWND hdlg, int* bx, int* by) {
    auto it = dialogs().find(hdlg);
    DWORD units = GetDialogBaseUnits();
    *bx = it == dialogs().end() ? LOWORD(units) : it->second.base_x;
    *by = it == dialogs().end() ? HIWORD(units) : it->second.base_y;
}

void user_dialogs_register() {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    // DefDlgProc is the window procedure itself, and the extra bytes hold the dialog procedure and
    // message result it reads.
    wc.lpfnWndProc = DefDlgProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = k_dialog_class;
    user_register_system_class(&wc);
}

W16EXPORT HWND CreateDialogIndirectParam(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc,
                                         LPARAM init) {
    HWND h = create_dialog(inst, (const W16DLGTEMPLATE*)tmpl, owner, proc, init);
    note_template(h, inst, (const W16DLGTEMPLATE*)tmpl);
    return h;
}

W16EXPORT HWND CreateDialogIndirect(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc) {
    return CreateDialogIndirectParam(inst, tmpl, owner, proc, 0);
}

W16EXPORT HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc,
                                 LPARAM init) {
    return CreateDialogIndirectParam(inst, find_template(inst, name), owner, proc, init);
}

W16EXPORT HWND CreateDialog(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc) {
    return CreateDialogParam(inst, name, owner, proc, 0);
}

// Answers the EndDialog result, or -1 when the dialog could not be made.
W16EXPORT int DialogBoxIndirectParam(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc,
                                     LPARAM init) {
    auto* t = (const W16DLGTEMPLATE*)tmpl;
    // Checked before the template is copied, because it may be null.
    if (!template_ok(t)) return -1;
    // A copy without WS_VISIBLE keeps create_dialog from showing the window; run_modal shows it
    // once the owner is disabled. The control array is shared with the caller's template.
    W16DLGTEMPLATE hidden = *t;
    hidden.style &= ~WS_VISIBLE;
    HWND h = create_dialog(inst, &hidden, owner, proc, init);
    // Given the caller's template, not the copy, because note_template compares addresses.
    note_template(h, inst, t);
    return run_modal(h, owner);
}

W16EXPORT int DialogBoxIndirect(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc) {
    return DialogBoxIndirectParam(inst, tmpl, owner, proc, 0);
}

W16EXPORT int DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init) {
    const W16DLGTEMPLATE* t = find_template(inst, name);
    return t ? DialogBoxIndirectParam(inst, t, owner, proc, init) : -1;
}

W16EXPORT int DialogBox(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc) {
    return DialogBoxParam(inst, name, owner, proc, 0);
}

// Ends the modal loop with the result; the loop destroys the dialog.
W16EXPORT void EndDialog(HWND hdlg, int result) {
    auto it = dialogs().find(hdlg);
    if (it == dialogs().end()) return;
    it->second.ended = true;
    it->second.result = result;
    // Wakes a loop waiting in GetMessage, so that it tests ended again even when no other message
    // comes.
    PostMessage(hdlg, WM_NULL, 0, 0);
}

// The dialog procedure answers first; what it leaves gets the dialog's standard answer.
W16EXPORT LRESULT DefDlgProc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto proc = (DLGPROC)GetWindowLong(hdlg, DWL_DLGPROC);
    if (proc) {
        // Cleared first, so that a procedure that handles the message without setting a result
        // answers 0 and not an earlier value.
        SetWindowLong(hdlg, DWL_MSGRESULT, 0);
        BOOL handled = proc(hdlg, msg, wParam, lParam);
        if (!IsWindow(hdlg)) return 0;
        // For these messages the return value is the answer itself, such as a brush or an item
        // index, so it goes back directly, even when it is 0.
        switch (msg) {
        case WM_INITDIALOG:
        case WM_CTLCOLOR:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON: return handled;
        default:
            if (handled) return GetWindowLong(hdlg, DWL_MSGRESULT);
        }
    }
    auto it = dialogs().find(hdlg);
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_ERASEBKGND: {
        // Sent to the dialog itself, so its procedure can choose the background brush.
        auto brush = (HBRUSH)SendMessage(hdlg, WM_CTLCOLOR, wParam, MAKELPARAM(hdlg, CTLCOLOR_DLG));
        if (!brush) brush = user_sys_brush(COLOR_WINDOW);
        RECT r;
        GetClipBox((HDC)wParam, &r);
        FillRect((HDC)wParam, &r, brush);
        return 1;
    }
    case WM_CLOSE: {
        // Closing acts as a press of the Cancel button, and a disabled Cancel button blocks it.
        // Without such a button the command is still posted.
        HWND cancel = GetDlgItem(hdlg, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(hdlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_SETFONT:
        if (it != dialogs().end()) it->second.font = (HFONT)wParam;
        return 0;
    case WM_GETFONT: return it != dialogs().end() ? it->second.font : 0;
    case DM_GETDEFID: return MAKELRESULT(user_dialog_defid(hdlg), DC_HASDEFID);
    case DM_SETDEFID:
        if (it != dialogs().end()) it->second.defid = (UINT)wParam;
        return TRUE;
    case WM_NEXTDLGCTL: {
        // A nonzero lParam means wParam is the control's handle; otherwise wParam picks the
        // direction, nonzero for the previous tab stop.
        HWND target = lParam ? (HWND)wParam : GetNextDlgTabItem(hdlg, GetFocus(), wParam != 0);
        if (target) user_dialog_focus(hdlg, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (it != dialogs().end() && LOWORD(wParam) == WA_INACTIVE && IsChild(hdlg, GetFocus()))
            it->second.saved_focus = GetFocus();
        if (LOWORD(wParam) != WA_INACTIVE) {
            HWND f = it != dialogs().end() ? it->second.saved_focus : 0;
            // The noted control may have been destroyed since; then the first tab stop gets the
            // focus, or the dialog itself if it has none.
            if (!IsWindow(f) || !IsChild(hdlg, f)) f = GetNextDlgTabItem(hdlg, 0, FALSE);
            if (f)
                SetFocus(f);
            else
                SetFocus(hdlg);
        }
        return 0;
    case WM_NCDESTROY:
        // The controls are gone by this message, so the font they used can be deleted.
        if (it != dialogs().end()) {
            if (it->second.own_font) DeleteObject(it->second.font);
            dialogs().erase(it);
        }
        return DefWindowProc(hdlg, msg, wParam, lParam);
    default: return DefWindowProc(hdlg, msg, wParam, lParam);
    }
}
