// The filter list of the filter-access library: the filters are the files "KS89*.DLL" beside the
// library; each is asked for its ids (VWINFO_IDLIST), and each file gives one list element per
// group of up to 20 ids.
#include "fa_private.h"

namespace {

struct FaState {
    WORD uses;
    LSLIST list;
};
FaState g_fa;

// The directory of this library, with a trailing backslash.
void fa_dir(LPSTR dir) {
    char path[FA_PATHSIZE] = {};
    GetModuleFileName(w16_self_instance(), path, sizeof path);
    LPSTR slash = nullptr;
    for (LPSTR p = path; *p; ++p)
        if (*p == '\\') slash = p;
    if (slash) slash[1] = 0;
    lstrcpy(dir, path);
}

// Adds the elements of one filter file to the list.
void fa_add_filter(LSLIST* list, LPCSTR name) {
    char path[FA_PATHSIZE];
    fa_path_of(name, path);
    VWRTNS r{};
    HINSTANCE h = fa_load(path, &r);
    if (!h) return;
    VWHPROC proc = r.AllocProc ? r.AllocProc() : 0;
    WORD count = 0;
    if (r.GetInfo(&count, VWINFO_IDCOUNT, proc) && count) {
        HGLOBAL hb = GlobalAlloc(GHND, (DWORD)count * 2);
        LPWORD ids = hb ? (LPWORD)GlobalLock(hb) : nullptr;
        if (ids && r.GetInfo(ids, VWINFO_IDLIST, proc)) {
            for (WORD first = 0; first < count; first += FALIST_MAXIDS) {
                FAFILTERELEM e{};
                e.wCount = (WORD)(count - first < FALIST_MAXIDS ? count - first : FALIST_MAXIDS);
                for (WORD i = 0; i < e.wCount; ++i) e.wIds[i] = ids[first + i];
                lstrcpyn(e.szName, name, sizeof e.szName);
                LSADDELEMENT(list, &e);
            }
        }
        if (ids) GlobalUnlock(hb);
        if (hb) GlobalFree(hb);
    }
    if (proc) r.FreeProc(proc);
    FreeLibrary(h);
}

// Fills a list with the filters found beside the library.
void fa_scan(LSLIST* list) {
    char pattern[FA_PATHSIZE];
    fa_dir(pattern);
    lstrcat(pattern, "KS89*.DLL");
    DOSFINDDATA f{};
    for (int r = DosFindFirst(pattern, DOSATTR_NORMAL, &f); r == 0; r = DosFindNext(&f))
        fa_add_filter(list, f.name);
}

} // namespace

HINSTANCE fa_load(LPCSTR path, VWRTNS* rtns) {
    HINSTANCE h = LoadLibrary(path);
    if (h < 32) return 0;
    auto get = (VWGETRTNSPROC)GetProcAddress(h, MAKEINTRESOURCE(VWORD_GETRTNS));
    if (!get) {
        FreeLibrary(h);
        return 0;
    }
    *rtns = {};
    get(rtns, VWRTNS_COUNT);
    if (!rtns->GetInfo || !rtns->AllocProc || !rtns->FreeProc || !rtns->StreamOpen) {
        FreeLibrary(h);
        return 0;
    }
    return h;
}

void fa_path_of(LPCSTR name, LPSTR path) {
    fa_dir(path);
    lstrcat(path, name);
}

void fa_ensure_list(void) {
    if (g_fa.list) return;
    if (LSCREATELIST(0, 0, sizeof(FAFILTERELEM), &g_fa.list) != LSERR_OK) return;
    fa_scan(&g_fa.list);
}

bool fa_find(FITYPEID id, LPSTR name) {
    fa_ensure_list();
    DWORD count = 0;
    if (!g_fa.list || LSGETLISTCOUNT(g_fa.list, &count) != LSERR_OK) return false;
    for (DWORD i = 0; i < count; ++i) {
        FAFILTERELEM e;
        if (LSGETELEMENTBYINDEX(g_fa.list, i, &e) != LSERR_OK) continue;
        for (WORD k = 0; k < e.wCount && k < FALIST_MAXIDS; ++k) {
            if (e.wIds[k] == id) {
                lstrcpyn(name, e.szName, FALIST_NAMESIZE);
                return true;
            }
        }
    }
    return false;
}

// First use: the filter list is built.
W16EXPORT WORD FAINIT(WORD) {
    if (g_fa.uses++ == 0) fa_ensure_list();
    return 0;
}

// Last use: the filter list is dropped.
W16EXPORT WORD FADEINIT(void) {
    if (g_fa.uses == 0 || --g_fa.uses) return 0;
    if (g_fa.list) GlobalFree(g_fa.list);
    g_fa.list = 0;
    return 0;
}

// A fresh list of the filters beside the library, into the caller's list word (a list it holds
// is emptied and filled again).
W16EXPORT WORD _FABUILDFILTERLIST(LSLIST* list) {
    if (!list) return 0;
    if (*list)
        LSCLEARLIST(*list);
    else if (LSCREATELIST(0, 0, sizeof(FAFILTERELEM), list) != LSERR_OK)
        return 0;
    fa_scan(list);
    return 0;
}

// Fills the information record of a filter of the list: 0, or 1 when it cannot be loaded.
W16EXPORT WORD FAINFO(const FAFILTERELEM* elem, FAINFOREC* info) {
    if (!elem || !info) return 1;
    char name[FALIST_NAMESIZE];
    lstrcpyn(name, elem->szName, sizeof name);
    char path[FA_PATHSIZE];
    fa_path_of(name, path);
    VWRTNS r{};
    HINSTANCE h = fa_load(path, &r);
    if (!h) return 1;
    VWHPROC proc = r.AllocProc();
    r.GetInfo(&info->wSaveSize, VWINFO_SAVESIZE, proc);
    r.GetInfo(&info->wDynamicSize, VWINFO_DYNAMICSIZE, proc);
    r.GetInfo(&info->wStaticSize, VWINFO_STATICSIZE, proc);
    r.GetInfo(&info->wSpecLevel, VWINFO_SPECLEVEL, proc);
    r.GetInfo(&info->wFilterLevel, VWINFO_FILTERLEVEL, proc);
    char text[32] = {};
    if (r.GetInfo(text, VWINFO_BUILDDATE, proc)) lstrcpyn(info->szDate, text, sizeof info->szDate);
    text[0] = 0;
    if (r.GetInfo(text, VWINFO_BUILDTIME, proc)) lstrcpyn(info->szTime, text, sizeof info->szTime);
    if (proc) r.FreeProc(proc);
    FreeLibrary(h);
    return 0;
}

// The filter information dialog needs the window system, which this stand-in does not drive:
// nothing is shown and the answer says so.
W16EXPORT WORD FADIALOG(HWND) {
    return 1;
}
