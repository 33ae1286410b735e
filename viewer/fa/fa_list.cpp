// The filter list of the filter-access library: the filters are the files "KS89*.DLL" beside the
// library; each is asked for its ids (VWINFO_IDLIST) and its build stamp, and each file gives one
// list element per group of up to 20 ids. An id several filters claim goes by fa_claim_wins.
#include "fa_private.h"

namespace {

// The build stamp of one filter of the library's own list.
struct FaStamp {
    char szName[FALIST_NAMESIZE];
    unsigned long long stamp;
};

struct FaState {
    WORD uses;
    LSLIST list;
    LSLIST stamps; // one FaStamp per filter file of the list
};
FaState g_fa;

// The list is kept in the user directory's filter list file (KV89FLT.BIN) when it is written.
const LOSTRINGID k_list_name = LOSTRING(LOTABLE_OWN, 10000);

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

// Adds the elements of one filter file to the list, and its build stamp to the stamps when they
// are kept.
void fa_add_filter(LSLIST* list, LSLIST* stamps, LPCSTR name) {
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
        char date[32] = {}, time[32] = {};
        if (stamps && r.GetInfo(date, VWINFO_BUILDDATE, proc) &&
            r.GetInfo(time, VWINFO_BUILDTIME, proc)) {
            FaStamp st{};
            lstrcpyn(st.szName, name, sizeof st.szName);
            st.stamp = fa_stamp_of(date, time);
            LSADDELEMENT(stamps, &st);
        }
    }
    if (proc) r.FreeProc(proc);
    FreeLibrary(h);
}

// Fills a list with the filters found beside the library (and the stamps, when kept).
void fa_scan(LSLIST* list, LSLIST* stamps) {
    char pattern[FA_PATHSIZE];
    fa_dir(pattern);
    lstrcat(pattern, "KS89*.DLL");
    DOSFINDDATA f{};
    for (int r = DosFindFirst(pattern, DOSATTR_NORMAL, &f); r == 0; r = DosFindNext(&f))
        fa_add_filter(list, stamps, f.name);
}

// The build stamp of a filter file of the library's list; 0 (the earliest) when unknown.
unsigned long long fa_stamp_by_name(LPCSTR name) {
    DWORD count = 0;
    if (!g_fa.stamps || LSGETLISTCOUNT(g_fa.stamps, &count) != LSERR_OK) return 0;
    for (DWORD i = 0; i < count; ++i) {
        FaStamp st;
        if (LSGETELEMENTBYINDEX(g_fa.stamps, i, &st) == LSERR_OK && !lstrcmpi(st.szName, name))
            return st.stamp;
    }
    return 0;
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
    if (LSCREATELIST(k_list_name, 0, sizeof(FAFILTERELEM), &g_fa.list) != LSERR_OK) return;
    if (LSCREATELIST(0, 0, sizeof(FaStamp), &g_fa.stamps) != LSERR_OK) g_fa.stamps = 0;
    fa_scan(&g_fa.list, g_fa.stamps ? &g_fa.stamps : nullptr);
}

bool fa_find(FITYPEID id, LPSTR name) {
    fa_ensure_list();
    DWORD count = 0;
    if (!g_fa.list || LSGETLISTCOUNT(g_fa.list, &count) != LSERR_OK) return false;
    char best[FALIST_NAMESIZE] = {};
    FACLAIM held{nullptr, 0};
    for (DWORD i = 0; i < count; ++i) {
        FAFILTERELEM e;
        if (LSGETELEMENTBYINDEX(g_fa.list, i, &e) != LSERR_OK) continue;
        e.szName[FALIST_NAMESIZE - 1] = 0;
        for (WORD k = 0; k < e.wCount && k < FALIST_MAXIDS; ++k) {
            if (e.wIds[k] != id) continue;
            FACLAIM claim{e.szName, fa_stamp_by_name(e.szName)};
            if (!held.name || fa_claim_wins(id, claim, held)) {
                lstrcpyn(best, e.szName, sizeof best);
                held = {best, claim.stamp};
            }
            break;
        }
    }
    if (!held.name) return false;
    lstrcpyn(name, best, FALIST_NAMESIZE);
    return true;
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
    if (g_fa.stamps) GlobalFree(g_fa.stamps);
    g_fa.list = g_fa.stamps = 0;
    return 0;
}

// A fresh list of the filters beside the library, into the caller's list word (a list it holds
// is emptied and filled again).
// When the word is the library's own, its build stamps are taken again with it.
W16EXPORT WORD _FABUILDFILTERLIST(LSLIST* list) {
    if (!list) return 0;
    if (*list)
        LSCLEARLIST(*list);
    else if (LSCREATELIST(k_list_name, 0, sizeof(FAFILTERELEM), list) != LSERR_OK)
        return 0;
    bool own = list == &g_fa.list && g_fa.stamps;
    if (own) LSCLEARLIST(g_fa.stamps);
    fa_scan(list, own ? &g_fa.stamps : nullptr);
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

// The filter information dialog of the localization library over the library's own list, modal
// over the window: the dialog's answer, 3 when the localization library cannot be had.
W16EXPORT WORD FADIALOG(HWND hwnd) {
    typedef WORD (*DODIALOGPROC)(DWORD request, HWND parent, LPVOID param);
    fa_ensure_list();
    char path[FA_PATHSIZE];
    HMODULE loaded = GetModuleHandle("KV89LO");
    if (loaded)
        GetModuleFileName(loaded, path, sizeof path);
    else
        fa_path_of("KV89LO.DLL", path);
    HINSTANCE lo = LoadLibrary(path);
    if (lo < 32) return 3;
    auto run = (DODIALOGPROC)GetProcAddress(lo, "LODODIALOG");
    WORD r = run ? run((DWORD)MAKELONG(15012, 8), hwnd, &g_fa.list) : 3;
    FreeLibrary(lo);
    return r;
}
