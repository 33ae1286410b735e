// OLE objects of a view window through the OLE bridge: binding the bridge (only where an OLE 2
// run time is installed, once per window, by its five ordinals), loading, drawing and freeing
// the objects of the render cache, the activation chain of objects whose verb ran, and OLE's
// shutdown when the file closes.
#include <cstring>
#include <w16/dos.h>
#include "vw_objects.h"

namespace {

enum { VWOLE_LOAD, VWOLE_DRAW, VWOLE_ACTIVATE, VWOLE_FREE, VWOLE_DEINIT };

OLEENTRYFN vw_ole_entry(LPVWINSTANCE vi, int which) {
    return (OLEENTRYFN)vi->ole_entries[which];
}

// Whether the OLE 2 run time is installed: "OLE2.DLL" in the system directory.
bool vw_ole2_installed(void) {
    char name[20] = {}, path[260];
    if (LOGETSTRING(LOSTRING(LOTABLE_OWN, VWSTR_OLE2FILE), name, sizeof name, 0) != LOERR_OK)
        return false;
    UINT n = GetSystemDirectory(path, sizeof path);
    if (n == 0 || n + 1 + (UINT)lstrlen(name) >= sizeof path) return false;
    lstrcat(path, "\\");
    lstrcat(path, name);
    OFSTRUCT of;
    return OpenFile(path, &of, OF_EXIST) != HFILE_ERROR;
}

// Loads the first bridge ("KV??OLE.DLL") of the library directory and takes its five entries;
// a bridge without all of them is let go.
bool vw_ole_load_bridge(LPVWINSTANCE vi) {
    char pat[20] = {}, path[VW_LIBDIR_MAX + 20];
    if (LOGETSTRING(LOSTRING(LOTABLE_OWN, VWSTR_OLEBRIDGE), pat, sizeof pat, 0) != LOERR_OK)
        return false;
    lstrcpy(path, vw_state.libdir);
    lstrcat(path, pat);
    DOSFINDDATA f;
    if (DosFindFirst(path, DOSATTR_NORMAL, &f) != 0) return false;
    lstrcpy(path, vw_state.libdir);
    lstrcat(path, f.name);
    HINSTANCE h = LoadLibrary(path);
    if ((uintptr_t)h < 32) return false;
    FARPROC entries[OLEORD_COUNT];
    for (int i = 0; i < OLEORD_COUNT; ++i) {
        entries[i] = GetProcAddress(h, MAKEINTRESOURCE(OLEORD_FIRST + i));
        if (!entries[i]) {
            FreeLibrary(h);
            return false;
        }
    }
    vi->ole_module = h;
    memcpy(vi->ole_entries, entries, sizeof entries);
    return true;
}

// Binds the bridge before the window's first OLE call: done when bound, tried only once.
bool vw_ole_bind(LPVWINSTANCE vi) {
    if (vi->ole_module) return true;
    if (vi->ole_tried) return false;
    vi->ole_tried = 1;
    return vw_ole2_installed() && vw_ole_load_bridge(vi);
}

// What the bridge is told of the window: its library state, the viewed file, the DC.
OLEVIEW vw_ole_view(LPVWINSTANCE vi, VWOBJCACHE* c, HDC dc) {
    OLEVIEW v{&c->lib, vi->file, dc};
    return v;
}

} // namespace

bool vw_ole_object(LPCBYTE rec) {
    return (kv_get32(rec + SOOBJ_KIND) & (SOOBJK_OLE1 | SOOBJK_OLE2)) &&
           kv_get16(rec + SOOBJ_OLE) != 2;
}

bool vw_ole_load(LPVWINSTANCE vi, VWOBJCACHE* c, LPCBYTE rec, OLEOBJREC* ole, HDC dc) {
    if (!vw_ole_bind(vi)) return false;
    OLEVIEW v = vw_ole_view(vi, c, dc);
    return vw_ole_entry(vi, VWOLE_LOAD)(&v, rec, ole) != 0 && ole->object;
}

bool vw_ole_draw(LPVWINSTANCE vi, VWOBJCACHE* c, LPCBYTE rec, OLEOBJREC* ole, HDC dc) {
    if (!vi->ole_module || !ole->object) return false;
    OLEVIEW v = vw_ole_view(vi, c, dc);
    return vw_ole_entry(vi, VWOLE_DRAW)(&v, rec, ole) != 0;
}

void vw_ole_free(LPVWINSTANCE vi, VWOBJCACHE* c, OLEOBJREC* ole) {
    if (!vi->ole_module || !ole->loaded) return;
    OLEVIEW v = vw_ole_view(vi, c, 0);
    vw_ole_entry(vi, VWOLE_FREE)(&v, nullptr, ole);
}

// A block of the activation chain for a new activation: one whose object is no longer active
// (its object freed first), else a new block at the chain's end.
static VWOLEACT* vw_ole_block(LPVWINSTANCE vi, VWOBJCACHE* c) {
    VWOLEACT** at = &c->active;
    for (; *at; at = &(*at)->next) {
        if ((*at)->ole.active) continue;
        vw_ole_free(vi, c, &(*at)->ole);
        VWOLEACT* b = *at;
        HGLOBAL self = b->self;
        VWOLEACT* next = b->next;
        memset(b, 0, sizeof *b);
        b->self = self;
        b->next = next;
        return b;
    }
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(VWOLEACT));
    VWOLEACT* b = h ? (VWOLEACT*)GlobalLock(h) : nullptr;
    if (!b) {
        if (h) GlobalFree(h);
        return nullptr;
    }
    b->self = h;
    *at = b;
    return b;
}

bool vw_ole_activate(LPVWINSTANCE vi, VWOBJCACHE* c, LPCBYTE rec, HDC dc) {
    if (!vw_ole_bind(vi)) return false;
    VWOLEACT* b = vw_ole_block(vi, c);
    if (!b || !vw_ole_load(vi, c, rec, &b->ole, dc)) return false;
    OLEVIEW v = vw_ole_view(vi, c, dc);
    return vw_ole_entry(vi, VWOLE_ACTIVATE)(&v, rec, &b->ole) != 0;
}

void vw_ole_close(LPVWINSTANCE vi, VWOBJCACHE* c) {
    while (VWOLEACT* b = c->active) {
        c->active = b->next;
        vw_ole_free(vi, c, &b->ole);
        HGLOBAL h = b->self;
        GlobalUnlock(h);
        GlobalFree(h);
    }
    if (!vi->ole_module) return;
    OLEVIEW v = vw_ole_view(vi, c, 0);
    ((OLEDEINITFN)vi->ole_entries[VWOLE_DEINIT])(&v, &c->lib);
}

void vw_ole_unbind(LPVWINSTANCE vi) {
    if (vi->ole_module) FreeLibrary(vi->ole_module);
    vi->ole_module = 0;
    memset(vi->ole_entries, 0, sizeof vi->ole_entries);
}
