// The filter information dialog (template 1009): the installed filters in an owner-drawn list
// sorted by file name, each with the names and ids of the file types it reads; the version
// information of the chosen filter; Rebuild, which has the filter-access library build the list
// anew; and Write, which puts the list into the text file "C:\FILTER.LST". The list is the
// filter-access library's; this dialog only reads it. Everything the dialog keeps lives on its
// own window, and every element is read within its list's element size and the 20 ids an
// element holds, whatever its count claims.
#include <cstring>
#include <kvfa.h>
#include <kvlists.h>
#include <kvview.h>
#include "lo_private.h"

namespace {

constexpr int k_list = 700;
constexpr int k_info = 230;
constexpr int k_rebuild = 106;
constexpr int k_write = 107;
constexpr int k_type_indent = 8;
constexpr int k_type_name_size = 80;

const char k_list_file[] = "C:\\FILTER.LST";

typedef WORD (*LOFABUILDPROC)(LSLIST* list);
typedef WORD (*LOFAINFOPROC)(const FAFILTERELEM* elem, FAINFOREC* info);

// The list routines of the utility library, which itself uses this one and so is reached at run
// time.
struct LoListCalls {
    LSERR (*count)(LSLIST list, LPDWORD count);
    LSERR (*size)(LSLIST list, LPDWORD size);
    LSERR (*lock)(LSLIST list, DWORD index, LPVOID* out);
    LSERR (*unlock)(LSLIST list, DWORD index);
    LSERR (*write)(LSLIST list);
};

// What one filter information dialog keeps: the caller's list word, the non-bold font, the height
// of a text line, and the two libraries it holds while it runs with their routines.
struct LoFilterDlg {
    LSLIST* list;
    HFONT light;
    int line;
    HINSTANCE fa;
    HINSTANCE ut;
    LOFABUILDPROC build;
    LOFAINFOPROC info;
    LoListCalls ls;
};

LoFilterDlg* dlg_state(HWND dlg) {
    return (LoFilterDlg*)GetWindowLong(dlg, DWL_USER);
}

// A library of the viewer held for the dialog's run: the one already loaded, or the file beside
// this library; 0 when it cannot be had.
HINSTANCE lo_hold(LPCSTR module, LPCSTR file) {
    char path[260] = {};
    HMODULE loaded = GetModuleHandle(module);
    if (loaded) {
        GetModuleFileName(loaded, path, sizeof path);
    } else {
        GetModuleFileName(w16_self_instance(), path, (int)(sizeof path - lstrlen(file) - 1));
        LPSTR slash = nullptr;
        for (LPSTR p = path; *p; ++p)
            if (*p == '\\') slash = p;
        if (slash) slash[1] = 0;
        lstrcat(path, file);
    }
    HINSTANCE h = LoadLibrary(path);
    return h < 32 ? 0 : h;
}

template <typename T> void lo_routine(HINSTANCE h, LPCSTR name, T* out) {
    *out = h ? (T)GetProcAddress(h, name) : nullptr;
}

void lo_bind(LoFilterDlg* s) {
    s->fa = lo_hold("KV89FA", "KV89FA.DLL");
    s->ut = lo_hold("KV89UT", "KV89UT.DLL");
    lo_routine(s->fa, "_FABUILDFILTERLIST", &s->build);
    lo_routine(s->fa, MAKEINTRESOURCE(FAORD_INFO), &s->info);
    lo_routine(s->ut, "LSGETLISTCOUNT", &s->ls.count);
    lo_routine(s->ut, "LSGETLISTELEMENTSIZE", &s->ls.size);
    lo_routine(s->ut, "LSLOCKELEMENTBYINDEX", &s->ls.lock);
    lo_routine(s->ut, "LSUNLOCKELEMENTBYINDEX", &s->ls.unlock);
    lo_routine(s->ut, "LSWRITELIST", &s->ls.write);
    if (!s->ls.count || !s->ls.size || !s->ls.lock || !s->ls.unlock) s->ls = LoListCalls{};
}

// A copy of element i of the dialog's list, cut to what an element holds: at most 20 ids, the
// name ended inside the element. False when the list has no such element.
bool lo_filter_elem(const LoFilterDlg* s, DWORD i, FAFILTERELEM* out) {
    memset(out, 0, sizeof *out);
    LSLIST list = s->list ? *s->list : 0;
    DWORD size = 0;
    LPVOID p = nullptr;
    if (!list || !s->ls.size || s->ls.size(list, &size) != LSERR_OK) return false;
    if (s->ls.lock(list, i, &p) != LSERR_OK) return false;
    if (p) memcpy(out, p, size < sizeof *out ? size : sizeof *out);
    s->ls.unlock(list, i);
    if (out->wCount > FALIST_MAXIDS) out->wCount = FALIST_MAXIDS;
    out->szName[FALIST_NAMESIZE - 1] = 0;
    return p != nullptr;
}

DWORD lo_filter_count(const LoFilterDlg* s) {
    DWORD n = 0;
    if (!s->list || !*s->list || !s->ls.count || s->ls.count(*s->list, &n) != LSERR_OK) return 0;
    return n;
}

// The display name of a file type, the marker text when the table has none.
void lo_type_name(WORD id, char* out) {
    LOGETSTRING(LOSTRING(LOTABLE_OWN, id), out, k_type_name_size, 0);
}

void lo_show(HWND dlg, WORD string) {
    char text[256];
    LOGETSTRING(LOSTRING(LOTABLE_OWN, string), text, sizeof text, 0);
    SetDlgItemText(dlg, k_info, text);
}

// One list-box item per list element, its item data the element's index.
void lo_fill(HWND dlg, const LoFilterDlg* s) {
    DWORD n = lo_filter_count(s);
    for (DWORD i = 0; i < n; ++i) SendDlgItemMessage(dlg, k_list, LB_ADDSTRING, 0, (LPARAM)i);
}

void lo_measure(const LoFilterDlg* s, MEASUREITEMSTRUCT* mi) {
    FAFILTERELEM e;
    lo_filter_elem(s, (DWORD)mi->itemData, &e);
    mi->itemHeight = (UINT)((e.wCount + 1) * s->line + 4);
}

int lo_compare(const LoFilterDlg* s, const COMPAREITEMSTRUCT* ci) {
    FAFILTERELEM a, b;
    lo_filter_elem(s, (DWORD)ci->itemData1, &a);
    lo_filter_elem(s, (DWORD)ci->itemData2, &b);
    return lstrcmp(a.szName, b.szName);
}

void lo_draw(HWND dlg, const LoFilterDlg* s, const DRAWITEMSTRUCT* di) {
    if (di->itemID == (UINT)-1) return;
    if (di->itemAction != ODA_DRAWENTIRE && di->itemAction != ODA_SELECT) return;
    FAFILTERELEM e;
    lo_filter_elem(s, (DWORD)di->itemData, &e);
    HDC dc = di->hDC;
    bool selected = di->itemState == ODS_SELECTED;
    COLORREF old_bk = 0, old_text = 0;
    if (selected) {
        old_bk = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        old_text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    HFONT bold = (HFONT)SendDlgItemMessage(dlg, IDOK, WM_GETFONT, 0, 0);
    HGDIOBJ old_font = bold ? SelectObject(dc, bold) : 0;
    const RECT& r = di->rcItem;
    ExtTextOut(dc, r.left + 3, r.top + 2, ETO_OPAQUE, &r, e.szName, lstrlen(e.szName), nullptr);
    if (s->light) SelectObject(dc, s->light);
    for (WORD k = 0; k < e.wCount; ++k) {
        char name[k_type_name_size], text[k_type_name_size + 16];
        lo_type_name(e.wIds[k], name);
        wsprintf(text, "%s [%i]", (LPCSTR)name, (int)e.wIds[k]);
        TextOut(dc, r.left + 3 + k_type_indent, r.top + 2 + s->line * (k + 1), text,
                lstrlen(text));
    }
    if (old_font) SelectObject(dc, old_font);
    if (selected) {
        SetBkColor(dc, old_bk);
        SetTextColor(dc, old_text);
    }
}

// The chosen filter's levels, build and sizes, or why there are none.
void lo_selection(HWND dlg, const LoFilterDlg* s) {
    LRESULT at = SendDlgItemMessage(dlg, k_list, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR) {
        lo_show(dlg, 122);
        return;
    }
    FAFILTERELEM e;
    FAINFOREC info;
    memset(&info, 0, sizeof info);
    DWORD index = (DWORD)SendDlgItemMessage(dlg, k_list, LB_GETITEMDATA, (WPARAM)at, 0);
    if (!lo_filter_elem(s, index, &e) || !s->info || s->info(&e, &info)) {
        lo_show(dlg, 123);
        return;
    }
    // The build texts end inside their fields whatever the library left there.
    info.szDate[sizeof info.szDate - 1] = 0;
    info.szTime[sizeof info.szTime - 1] = 0;
    char fmt[256], text[400];
    LOGETSTRING(LOSTRING(LOTABLE_OWN, 124), fmt, sizeof fmt, 0);
    wsprintf(text, fmt, info.wSpecLevel / 100, info.wSpecLevel % 100, info.wFilterLevel / 100,
             info.wFilterLevel % 100, (LPCSTR)info.szDate, (LPCSTR)info.szTime,
             (int)info.wDynamicSize, (int)info.wSaveSize, (int)info.wStaticSize);
    SetDlgItemText(dlg, k_info, text);
}

void lo_rebuild(HWND dlg, LoFilterDlg* s) {
    HWND list = GetDlgItem(dlg, k_list);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    ShowWindow(list, SW_HIDE);
    lo_show(dlg, 125);
    if (s->build && s->list) {
        s->build(s->list);
        if (*s->list && s->ls.write) s->ls.write(*s->list);
    }
    lo_fill(dlg, s);
    ShowWindow(list, SW_SHOW);
    lo_show(dlg, 122);
}

// Writes a text with DOS line ends: each "\n" becomes CR LF.
bool lo_put_text(HFILE f, LPCSTR text) {
    for (LPCSTR p = text; *p;) {
        LPCSTR nl = p;
        while (*nl && *nl != '\n') ++nl;
        UINT n = (UINT)(nl - p);
        if (n && _lwrite(f, p, n) != n) return false;
        if (!*nl) break;
        if (_lwrite(f, "\r\n", 2) != 2) return false;
        p = nl + 1;
    }
    return true;
}

// The list in list-box order into "C:\FILTER.LST", which is replaced; nothing is said when it
// cannot be made.
void lo_write(HWND dlg, const LoFilterDlg* s) {
    HFILE f = _lcreat(k_list_file, 0);
    if (f == HFILE_ERROR) return;
    char text[k_type_name_size + 32], header[256];
    LOGETSTRING(LOSTRING(LOTABLE_OWN, 126), header, sizeof header, 0);
    bool ok = lo_put_text(f, header);
    int n = (int)SendDlgItemMessage(dlg, k_list, LB_GETCOUNT, 0, 0);
    for (int i = 0; ok && i < n; ++i) {
        FAFILTERELEM e;
        DWORD index = (DWORD)SendDlgItemMessage(dlg, k_list, LB_GETITEMDATA, (WPARAM)i, 0);
        if (!lo_filter_elem(s, index, &e)) continue;
        wsprintf(text, "%s\n", (LPCSTR)e.szName);
        ok = lo_put_text(f, text);
        for (WORD k = 0; ok && k < e.wCount; ++k) {
            char name[k_type_name_size];
            lo_type_name(e.wIds[k], name);
            wsprintf(text, "    %s [%i]\n", (LPCSTR)name, (int)e.wIds[k]);
            ok = lo_put_text(f, text);
        }
    }
    _lclose(f);
    lo_show(dlg, 127);
}

void lo_init(HWND dlg, LSLIST* list) {
    LoFilterDlg* s = new LoFilterDlg{};
    s->list = list;
    SetWindowLong(dlg, DWL_USER, (LONG_PTR)s);
    lo_bind(s);
    HFONT font = (HFONT)SendDlgItemMessage(dlg, IDOK, WM_GETFONT, 0, 0);
    LOGFONT lf;
    if (font && GetObject(font, sizeof lf, &lf)) {
        lf.lfWeight = FW_NORMAL;
        s->light = CreateFontIndirect(&lf);
        if (s->light) SendDlgItemMessage(dlg, k_info, WM_SETFONT, (WPARAM)s->light, 0);
    }
    HDC dc = GetDC(dlg);
    HGDIOBJ old = font ? SelectObject(dc, font) : 0;
    TEXTMETRIC tm;
    s->line = GetTextMetrics(dc, &tm) ? tm.tmHeight : 13;
    if (old) SelectObject(dc, old);
    ReleaseDC(dlg, dc);
    lo_fill(dlg, s);
    lo_show(dlg, 122);
    lo_dialog_centre(dlg);
    lo_ctl3d_subclass_dialog(dlg);
}

} // namespace

W16EXPORT BOOL LOFILTERLISTDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        lo_init(dlg, (LSLIST*)lp);
        return TRUE;
    }
    LoFilterDlg* s = dlg_state(dlg);
    if (!s) return FALSE;
    switch (msg) {
    case WM_MEASUREITEM: lo_measure(s, (MEASUREITEMSTRUCT*)lp); return TRUE;
    case WM_COMPAREITEM: return lo_compare(s, (const COMPAREITEMSTRUCT*)lp);
    case WM_DRAWITEM: lo_draw(dlg, s, (const DRAWITEMSTRUCT*)lp); return TRUE;
    case WM_COMMAND:
        switch (wp) {
        case IDOK: EndDialog(dlg, 1); return TRUE;
        case IDCANCEL: return TRUE; // Cancel and Escape do nothing: only Done ends it
        case k_rebuild: lo_rebuild(dlg, s); return TRUE;
        case k_write: lo_write(dlg, s); return TRUE;
        case k_list:
            if (HIWORD(lp) == LBN_SELCHANGE) lo_selection(dlg, s);
            return TRUE;
        default: return FALSE;
        }
    case WM_DESTROY:
        SetWindowLong(dlg, DWL_USER, 0);
        if (s->light) DeleteObject(s->light);
        if (s->fa) FreeLibrary(s->fa);
        if (s->ut) FreeLibrary(s->ut);
        delete s;
        return FALSE;
    default: return FALSE;
    }
}
