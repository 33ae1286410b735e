// The engine registry: the display engines found as "KD89*.DLL" beside the view window library,
// the section types each serves, kept in the engine list and its file KV89ENG.BIN, and loading
// and releasing engines by use count for the engine slots of the view windows.
#include <cstring>
#include "vw_private.h"
#include <w16/dos.h>

namespace {

// The routines of the loaded engines, by element index. The list element has room for a 16-bit
// far pointer only, so the native routine lives here beside it; the element's field stays 0.
DEPROCFN* g_procs = nullptr;
HGLOBAL g_procs_mem = 0;
DWORD g_procs_count = 0;

// Sizes the routine table to the list's element count.
void eng_procs_reset(DWORD count) {
    if (g_procs_mem) {
        GlobalUnlock(g_procs_mem);
        GlobalFree(g_procs_mem);
    }
    g_procs = nullptr;
    g_procs_mem = 0;
    g_procs_count = 0;
    if (count == 0) return;
    g_procs_mem = GlobalAlloc(GHND, count * sizeof(DEPROCFN));
    if (!g_procs_mem) return;
    g_procs = (DEPROCFN*)GlobalLock(g_procs_mem);
    g_procs_count = count;
}

// The search pattern of the engines in the library directory.
void eng_pattern(char* out) {
    char pat[20];
    LOGETSTRING(LOSTRING(LOTABLE_OWN, VWSTR_ENGINEPATTERN), pat, sizeof pat, 0);
    lstrcpy(out, vw_state.libdir);
    lstrcat(out, pat);
}

// Asks one engine query for a type-entry index.
DWORD eng_query(DEPROCFN proc, WORD query, WORD index) {
    return (DWORD)proc(DEM_GETINFO, query, 0, &index);
}

// Loads one engine file and fills an element from its answers; false when it is no engine.
bool eng_describe(const DOSFINDDATA& f, VWENGINEENTRY* e) {
    char path[VW_LIBDIR_MAX + 16];
    lstrcpy(path, vw_state.libdir);
    lstrcat(path, f.name);
    HINSTANCE h = LoadLibrary(path);
    if (h < 32) return false;
    DEPROCFN proc = (DEPROCFN)GetProcAddress(h, MAKEINTRESOURCE(DEPROC_ORDINAL));
    if (!proc) {
        FreeLibrary(h);
        return false;
    }
    memset(e, 0, sizeof *e);
    lstrcpyn(e->name, f.name, sizeof e->name);
    e->date = f.wr_date;
    e->time = f.wr_time;
    DWORD count = (DWORD)proc(DEM_GETINFO, DEINFO_TYPECOUNT, 0, nullptr);
    e->type_count = (WORD)vw_engine_cap_types(count);
    for (WORD i = 0; i < e->type_count; ++i) {
        e->types[i].key = eng_query(proc, DEINFO_TYPEKEY, i);
        e->types[i].caps = eng_query(proc, DEINFO_CAPS, i);
        e->types[i].info7 = eng_query(proc, DEINFO_7, i);
        e->types[i].kind_name = eng_query(proc, DEINFO_KINDNAME, i);
    }
    FreeLibrary(h);
    return true;
}

// Fills the list with every engine of the library directory, in directory order.
void eng_build(LSLIST* list) {
    char pattern[VW_LIBDIR_MAX + 20];
    eng_pattern(pattern);
    DOSFINDDATA f;
    for (int rc = DosFindFirst(pattern, DOSATTR_NORMAL, &f); rc == 0; rc = DosFindNext(&f)) {
        VWENGINEENTRY e;
        if (eng_describe(f, &e)) LSADDELEMENT(list, &e);
    }
}

// True when the list names the engine files of the directory, in the same order, with the same
// dates and times.
bool eng_list_current(LSLIST list) {
    DWORD count = 0, size = 0;
    if (LSGETLISTCOUNT(list, &count) != LSERR_OK) return false;
    if (LSGETLISTELEMENTSIZE(list, &size) != LSERR_OK || size != sizeof(VWENGINEENTRY))
        return false;
    char pattern[VW_LIBDIR_MAX + 20];
    eng_pattern(pattern);
    DOSFINDDATA f;
    DWORD index = 0;
    for (int rc = DosFindFirst(pattern, DOSATTR_NORMAL, &f); rc == 0; rc = DosFindNext(&f)) {
        if (index >= count) return false;
        VWENGINEENTRY e;
        if (LSGETELEMENTBYINDEX(list, index, &e) != LSERR_OK) return false;
        e.name[sizeof e.name - 1] = 0;
        if (lstrcmp(e.name, f.name) != 0 || e.date != f.wr_date || e.time != f.wr_time)
            return false;
        ++index;
    }
    return index == count;
}

// Clears the run-time fields of every element and caps their type counts, so an element read
// from the file never names more type entries than it holds.
void eng_sanitize(LSLIST list) {
    DWORD count = 0;
    LSGETLISTCOUNT(list, &count);
    for (DWORD i = 0; i < count; ++i) {
        VWENGINEENTRY* e = nullptr;
        if (LSLOCKELEMENTBYINDEX(list, i, (LPVOID*)&e) != LSERR_OK || !e) continue;
        e->module = 0;
        e->uses = 0;
        e->deproc = 0;
        e->type_count = (WORD)vw_engine_cap_types(e->type_count);
        e->name[sizeof e->name - 1] = 0;
        LSUNLOCKELEMENTBYINDEX(list, i);
    }
}

} // namespace

// A reported number of type entries as the element holds it: 0 counts as 1, more than the
// element has room for are cut to that room.
DWORD vw_engine_cap_types(DWORD count) {
    if (count == 0) return 1;
    return count > VWENGINE_MAXTYPES ? VWENGINE_MAXTYPES : count;
}

// Opens the engine list, rebuilding it when the engine files changed: true when a list exists.
bool vw_engines_open() {
    LOSTRINGID name = LOSTRING(VWSTR_ENGINETABLE, VWSTR_ENGINEFILE);
    LSLIST list = 0;
    if (LSOPENLIST(name, 0, &list) != LSERR_OK || !list) {
        list = 0;
        if (LSCREATELIST(name, 0, sizeof(VWENGINEENTRY), &list) != LSERR_OK || !list) {
            vw_state.engines = 0;
            return false;
        }
        eng_build(&list);
        LSWRITELIST(list);
    } else if (!eng_list_current(list)) {
        DWORD size = 0;
        if (LSGETLISTELEMENTSIZE(list, &size) != LSERR_OK || size != sizeof(VWENGINEENTRY)) {
            LSCLOSELIST(list, 0);
            list = 0;
            if (LSCREATELIST(name, 0, sizeof(VWENGINEENTRY), &list) != LSERR_OK || !list) {
                vw_state.engines = 0;
                return false;
            }
        } else {
            LSCLEARLIST(list);
        }
        eng_build(&list);
        LSWRITELIST(list);
    }
    eng_sanitize(list);
    vw_state.engines = list;
    DWORD count = 0;
    LSGETLISTCOUNT(list, &count);
    eng_procs_reset(count);
    return true;
}

// Closes the engine list and writes it back with its run-time fields cleared.
void vw_engines_close() {
    if (!vw_state.engines) return;
    eng_sanitize(vw_state.engines);
    LSCLOSELIST(vw_state.engines, 1);
    vw_state.engines = 0;
    eng_procs_reset(0);
}

// Number of engines in the list.
DWORD vw_engine_count() {
    DWORD count = 0;
    if (vw_state.engines) LSGETLISTCOUNT(vw_state.engines, &count);
    return count;
}

// Copies one element of the list; false outside it.
bool vw_engine_entry(DWORD index, VWENGINEENTRY* out) {
    return vw_state.engines && index < vw_engine_count() &&
           LSGETELEMENTBYINDEX(vw_state.engines, index, out) == LSERR_OK;
}

// Takes one use of an engine, loading its library for the first one: its DEPROC, or null.
DEPROCFN vw_engine_load(DWORD index) {
    if (index >= vw_engine_count() || index >= g_procs_count) return nullptr;
    VWENGINEENTRY* e = nullptr;
    if (LSLOCKELEMENTBYINDEX(vw_state.engines, index, (LPVOID*)&e) != LSERR_OK || !e)
        return nullptr;
    DEPROCFN proc = nullptr;
    if (e->uses) {
        ++e->uses;
        proc = g_procs[index];
    } else {
        char path[VW_LIBDIR_MAX + 16];
        lstrcpy(path, vw_state.libdir);
        lstrcat(path, e->name);
        HINSTANCE h = LoadLibrary(path);
        if (h >= 32) {
            proc = (DEPROCFN)GetProcAddress(h, MAKEINTRESOURCE(DEPROC_ORDINAL));
            if (proc) {
                g_procs[index] = proc;
                e->module = h;
                e->uses = 1;
                LSUNLOCKELEMENTBYINDEX(vw_state.engines, index);
                proc(DEM_ENGINELOADED, (WORD)index, 0, nullptr);
                return proc;
            }
            FreeLibrary(h);
        }
    }
    LSUNLOCKELEMENTBYINDEX(vw_state.engines, index);
    return proc;
}

// Drops one use of an engine; the last one frees its library.
void vw_engine_release(DWORD index) {
    if (index >= vw_engine_count() || index >= g_procs_count) return;
    VWENGINEENTRY* e = nullptr;
    if (LSLOCKELEMENTBYINDEX(vw_state.engines, index, (LPVOID*)&e) != LSERR_OK || !e) return;
    if (e->uses && --e->uses == 0) {
        DEPROCFN proc = g_procs[index];
        HINSTANCE h = e->module;
        e->module = 0;
        g_procs[index] = nullptr;
        LSUNLOCKELEMENTBYINDEX(vw_state.engines, index);
        if (proc) proc(DEM_ENGINEUNLOADED, (WORD)index, 0, nullptr);
        if (h) FreeLibrary(h);
        return;
    }
    LSUNLOCKELEMENTBYINDEX(vw_state.engines, index);
}

// The first type entry of the list serving (section type, file class), by engine then entry
// order: false when none does.
bool vw_engine_find(WORD section_type, WORD file_class, SHORT* engine, SHORT* type) {
    DWORD key = (DWORD)MAKELONG(section_type, file_class);
    DWORD count = vw_engine_count();
    for (DWORD i = 0; i < count; ++i) {
        VWENGINEENTRY e;
        if (!vw_engine_entry(i, &e)) continue;
        WORD n = (WORD)vw_engine_cap_types(e.type_count);
        for (WORD t = 0; t < n; ++t)
            if (e.types[t].key == key) {
                *engine = (SHORT)i;
                *type = (SHORT)t;
                return true;
            }
    }
    return false;
}

// Binds an engine slot to the engine of (section type, file class): its DEPROC, or null with the
// slot unchanged when no engine serves it, or emptied when loading failed.
DEPROCFN vw_slot_choose(VWENGINESLOT* slot, WORD section_type, WORD file_class,
                        void (*on_release)(VWENGINESLOT*, void*), void* ctx) {
    SHORT engine = -1, type = -1;
    if (!vw_engine_find(section_type, file_class, &engine, &type)) return nullptr;
    if (engine == slot->engine && slot->proc) {
        slot->type = type;
        return slot->proc;
    }
    vw_slot_release(slot, on_release, ctx);
    DEPROCFN proc = vw_engine_load((DWORD)engine);
    if (!proc) return nullptr;
    slot->engine = engine;
    slot->type = type;
    slot->proc = proc;
    return proc;
}

// Lets go of a slot's engine (after the caller's own clean-up) and empties the slot.
void vw_slot_release(VWENGINESLOT* slot, void (*on_release)(VWENGINESLOT*, void*), void* ctx) {
    if (slot->engine >= 0 && (DWORD)slot->engine < vw_engine_count()) {
        if (on_release) on_release(slot, ctx);
        vw_engine_release((DWORD)slot->engine);
    }
    slot->engine = -1;
    slot->type = -1;
    slot->proc = nullptr;
}
