// The stand-in OLE 2 run time's one object class: an object that paints its bounds in the
// colour its class id names, runs its primary verb (it is then active until it is closed or its
// server closes) and tells its advise sink when it closes.
#include <cstring>
#include <vector>
#include "si_private.h"

namespace {

// Turns a class id into a live object and follows it to its last release.
// OleConvertOLESTREAMToIStorage writes a class into a memory storage, and OleLoad reads the class
// back, makes the object and hands out the interface asked for. DoVerb makes the object active;
// Close or OLE2STANDIN_SERVERCLOSE ends that and sends OnClose to the sink given to Advise. The
// three interfaces of an object share one reference count, and g_objects lists the live objects so
// that a server close can find them. Nearly every step is counted in si_state, which the tests
// read.
struct SiObject;
// One interface of the object: its method table and the object.
struct SiPart {
    // Has to stay the first member: a caller takes the first pointer of an interface for its
    // method table.
    const void* vtbl;
    SiObject* obj;
};

struct SiObject {
    // The address of each part is an interface pointer, and each part points back to this object,
    // so the object must not be moved or copied once made.
    SiPart unknown, ole, view;
    DWORD refs;
    DWORD colour;
    // The site and both sinks may be null; when set, each holds one reference, given back on
    // replacement or at the last release.
    IOleClientSite* site;
    IAdviseSink* sink;      // of IOleObject::Advise
    IAdviseSink* view_sink; // of IViewObject::SetAdvise
    bool active;
};

// The list holds no references of its own; obj_release takes an object out just before it is
// deleted.
std::vector<SiObject*> g_objects; // made and not yet freed

// Serves all three method tables, since self is a SiPart whichever interface was called.
SiObject* obj_of(void* self) {
    return ((SiPart*)self)->obj;
}

bool same_iid(REFIID a, const IID& b) {
    // A null id matches nothing, so a query with one ends in E_NOINTERFACE.
    return a && memcmp(a, &b, sizeof b) == 0;
}

HRESULT obj_query(void* self, REFIID iid, void** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    SiObject* o = obj_of(self);
    // IUnknown gives the same part whichever interface is asked, as COM requires for comparing
    // identities.
    SiPart* p = same_iid(iid, IID_IUnknown)      ? &o->unknown
                : same_iid(iid, IID_IOleObject)  ? &o->ole
                : same_iid(iid, IID_IViewObject) ? &o->view
                                                 : nullptr;
    if (!p) return E_NOINTERFACE;
    ++o->refs;
    *out = p;
    return S_OK;
}

DWORD obj_addref(void* self) {
    return ++obj_of(self)->refs;
}

void drop(IAdviseSink** sink) {
    if (*sink) (*sink)->lpVtbl->Release(*sink);
    *sink = nullptr;
}

// A release through any interface lowers the shared count. At zero the sinks and the site are
// given back first, then the object leaves the list and its colour is recorded while it can still
// be read.
DWORD obj_release(void* self) {
    SiObject* o = obj_of(self);
    if (--o->refs) return o->refs;
    drop(&o->sink);
    drop(&o->view_sink);
    if (o->site) o->site->lpVtbl->Release(o->site);
    for (size_t i = 0; i < g_objects.size(); ++i)
        if (g_objects[i] == o) g_objects.erase(g_objects.begin() + (long)i);
    ++si_state.objects_freed;
    si_state.last_freed_colour = o->colour;
    delete o;
    return 0;
}

// The object stops being active and tells its sink, as its server does when it closes.
void obj_closing(SiObject* o) {
    // An object that is not active sends nothing, so closing twice gives one OnClose.
    if (!o->active) return;
    // Cleared before the call, so a sink that calls Close from within OnClose does not set off a
    // second one.
    o->active = false;
    if (o->sink) o->sink->lpVtbl->OnClose(o->sink);
}

HRESULT ole_set_site(void* self, IOleClientSite* site) {
    SiObject* o = obj_of(self);
    // The new site gains its reference before the old one loses its own; in the other order,
    // setting the same site again could free it.
    if (site) site->lpVtbl->AddRef(site);
    if (o->site) o->site->lpVtbl->Release(o->site);
    o->site = site;
    return S_OK;
}
HRESULT ole_get_site(void* self, IOleClientSite** out) {
    SiObject* o = obj_of(self);
    if (!out) return E_INVALIDARG;
    *out = o->site;
    // The caller gets a reference of its own and has to release it.
    if (o->site) o->site->lpVtbl->AddRef(o->site);
    return S_OK;
}
HRESULT ole_host_names(void*, LPCSTR, LPCSTR) {
    return S_OK;
}
HRESULT ole_close(void* self, DWORD) {
    ++si_state.close;
    SiObject* o = obj_of(self);
    // Without this extra reference, obj_closing could return to a deleted object; obj_release
    // below gives it back.
    o->refs++; // the sink may release the object
    obj_closing(o);
    obj_release(self);
    return S_OK;
}
HRESULT ole_set_moniker(void*, DWORD, void*) {
    return E_NOTIMPL;
}
HRESULT ole_get_moniker(void*, DWORD, DWORD, void** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
HRESULT ole_init_data(void*, void*, BOOL, DWORD) {
    return E_NOTIMPL;
}
HRESULT ole_clip_data(void*, DWORD, void** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
HRESULT ole_do_verb(void* self, LONG, void*, IOleClientSite* site, LONG, HWND, const RECT*) {
    ++si_state.verb;
    // The call has been counted by now, but a failing verb leaves the active flag as it was and
    // does not call the site.
    if (si_state.fail_verb) return E_FAIL;
    obj_of(self)->active = true;
    if (site) {
        site->lpVtbl->ShowObject(site);
        site->lpVtbl->OnShowWindow(site, TRUE);
    }
    return S_OK;
}
HRESULT ole_enum_verbs(void*, void** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
HRESULT ole_update(void*) {
    return S_OK;
}
HRESULT ole_up_to_date(void*) {
    return S_OK;
}
HRESULT ole_user_class(void* self, CLSID* out) {
    if (!out) return E_INVALIDARG;
    *out = si_class_of(obj_of(self)->colour);
    return S_OK;
}
HRESULT ole_user_type(void*, DWORD, LPSTR* out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
HRESULT ole_extent(void*, DWORD, void*) {
    return E_NOTIMPL;
}
// There is room for one sink: a second Advise replaces the first, and a null sink just drops it.
// The connection number is therefore 1 each time.
HRESULT ole_advise(void* self, IAdviseSink* sink, DWORD* connection) {
    ++si_state.advise;
    SiObject* o = obj_of(self);
    if (sink) sink->lpVtbl->AddRef(sink);
    drop(&o->sink);
    o->sink = sink;
    if (connection) *connection = 1;
    return S_OK;
}

// The entries must follow the order of the methods in IOleObjectVtbl. ole_extent fills two
// neighbouring slots, as neither extent call is implemented.
const IOleObjectVtbl k_ole = {obj_query,       obj_addref,     obj_release,    ole_set_site,
                              ole_get_site,    ole_host_names, ole_close,      ole_set_moniker,
                              ole_get_moniker, ole_init_data,  ole_clip_data,  ole_do_verb,
                              ole_enum_verbs,  ole_update,     ole_up_to_date, ole_user_class,
                              ole_user_type,   ole_extent,     ole_extent,     ole_advise};

// Paints the bounds in the object's colour.
HRESULT view_draw(void* self, DWORD aspect, LONG, void*, void*, HDC, HDC dc, const RECTL* bounds,
                  const RECTL*, BOOL (*)(DWORD), DWORD) {
    // Counted before the checks, so a refused draw raises the count but leaves the last colour,
    // bounds and DC alone.
    ++si_state.draw;
    if (!dc || !bounds || aspect != DVASPECT_CONTENT) return E_INVALIDARG;
    SiObject* o = obj_of(self);
    si_state.last_colour = o->colour;
    si_state.last_bounds = *bounds;
    si_state.last_dc = dc;
    RECT r = {(int)bounds->left, (int)bounds->top, (int)bounds->right, (int)bounds->bottom};
    // Red is in the colour's third byte but in the lowest byte of a COLORREF, so the bytes are
    // taken apart: 0x00FF8000 becomes RGB(255, 128, 0), which is 0x000080FF.
    HBRUSH b =
        CreateSolidBrush(RGB((o->colour >> 16) & 255, (o->colour >> 8) & 255, o->colour & 255));
    FillRect(dc, &r, b);
    DeleteObject(b);
    return S_OK;
}
HRESULT view_color_set(void*, DWORD, LONG, void*, void*, HDC, void** out) {
    if (out) *out = nullptr;
    return S_FALSE;
}
HRESULT view_freeze(void*, DWORD, LONG, void*, DWORD* key) {
    if (key) *key = 0;
    return E_NOTIMPL;
}
HRESULT view_unfreeze(void*, DWORD) {
    return E_NOTIMPL;
}
HRESULT view_set_advise(void* self, DWORD, DWORD, IAdviseSink* sink) {
    ++si_state.view_advise;
    SiObject* o = obj_of(self);
    if (sink) sink->lpVtbl->AddRef(sink);
    drop(&o->view_sink);
    o->view_sink = sink;
    return S_OK;
}

const IViewObjectVtbl k_view = {obj_query,      obj_addref,  obj_release,   view_draw,
                                view_color_set, view_freeze, view_unfreeze, view_set_advise};
const IUnknownVtbl k_unknown = {obj_query, obj_addref, obj_release};

const BYTE k_tail[8] = OLE2SI_DATA4;

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an OLE 1 length-prefixed string (at most size - 1 bytes kept); false when short.
bool ole1_string(OLESTREAM* s, char* out, DWORD size) {
    DWORD len = 0;
    if (s->lpstbl->Get(s, &len, 4) != 4) return false;
    // A string of size bytes or more is refused, not cut, which leaves room for the zero added
    // below: a buffer of 64 takes 63 bytes at most.
    if (len >= size) return false;
    if (len && s->lpstbl->Get(s, out, len) != len) return false;
    out[len] = 0;
    return true;
}

} // namespace

// The colour is written only when the answer is true. An id whose first field is above 0xFFFFFF is
// no colour and is refused even if the rest matches.
bool si_class_colour(const CLSID& id, DWORD* colour) {
    if (id.Data2 != OLE2SI_DATA2 || id.Data3 != OLE2SI_DATA3 || memcmp(id.Data4, k_tail, 8) ||
        id.Data1 > 0xFFFFFFu)
        return false;
    *colour = id.Data1;
    return true;
}

CLSID si_class_of(DWORD colour) {
    CLSID id;
    id.Data1 = colour;
    id.Data2 = OLE2SI_DATA2;
    id.Data3 = OLE2SI_DATA3;
    memcpy(id.Data4, k_tail, 8);
    return id;
}

IUnknown* si_object_new(DWORD colour, IOleClientSite* site) {
    // The parentheses zero the members, so ole_set_site below finds no old site to release.
    SiObject* o = new SiObject();
    o->unknown = SiPart{&k_unknown, o};
    o->ole = SiPart{&k_ole, o};
    o->view = SiPart{&k_view, o};
    // This first reference belongs to the caller.
    o->refs = 1;
    o->colour = colour;
    ole_set_site(&o->ole, site);
    g_objects.push_back(o);
    ++si_state.objects_made;
    return (IUnknown*)&o->unknown;
}

W16EXPORT HRESULT OleInitialize(void*) {
    ++si_state.initialize;
    return si_state.fail_initialize ? E_FAIL : S_OK;
}

W16EXPORT void OleUninitialize(void) {
    ++si_state.uninitialize;
}

// Converts an OLE 1 object: its class name gives the storage's class (a name of the stand-in's
// class its colour, any other class none the stand-in knows).
W16EXPORT HRESULT OleConvertOLESTREAMToIStorage(OLESTREAM* s, IStorage* dest, void*) {
    ++si_state.convert;
    SiStorage* d = (SiStorage*)dest;
    DWORD head[2];
    char cls[64];
    if (!s || !d || d->io) return E_INVALIDARG;
    // The two leading DWORDs are read only to reach the class name; their values are not looked
    // at.
    if (s->lpstbl->Get(s, head, 8) != 8 || !ole1_string(s, cls, sizeof cls))
        return (HRESULT)0x800401C0L; // the stream could not be read
    // Cleared first, so that a class name not understood leaves an id that OleLoad refuses, though
    // the conversion itself answers S_OK.
    memset(&d->clsid, 0, sizeof d->clsid);
    const size_t pre = sizeof OLE2SI_OLE1_PREFIX - 1;
    // The prefix has 8 characters and must match in case, so only names of exactly 14 characters
    // pass.
    if (strncmp(cls, OLE2SI_OLE1_PREFIX, pre) == 0 && strlen(cls) == pre + 6) {
        DWORD colour = 0;
        bool ok = true;
        for (size_t i = pre; i < pre + 6; ++i) {
            int v = hex_value(cls[i]);
            ok = ok && v >= 0;
            // Each digit moves the earlier ones up four bits: "FF8000" goes 0xF, 0xFF, 0xFF8 and
            // ends as 0xFF8000. A bad digit counts as 0 here, and ok then keeps the result from
            // being used.
            colour = colour << 4 | (DWORD)(v < 0 ? 0 : v);
        }
        if (ok) d->clsid = si_class_of(colour);
    }
    return S_OK;
}

// Loads the object a storage holds: the stand-in's class, or a class that is not registered.
W16EXPORT HRESULT OleLoad(IStorage* stg, REFIID iid, IOleClientSite* site, void** out) {
    ++si_state.load;
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    SiStorage* s = (SiStorage*)stg;
    DWORD colour = 0;
    // A storage read from a document is refused too, since its clsid field is not filled in; its
    // class must first be copied into a memory storage with CopyTo.
    if (!s || s->io || !si_class_colour(s->clsid, &colour)) return (HRESULT)0x80040154L;
    IUnknown* obj = si_object_new(colour, site);
    HRESULT hr = obj->lpVtbl->QueryInterface(obj, iid, out);
    // Gives back the making reference, leaving the one the query took. If the query failed, this
    // frees the object, which then counts as both made and freed.
    obj->lpVtbl->Release(obj);
    return hr;
}

W16EXPORT HRESULT OleSetContainedObject(IUnknown* obj, BOOL) {
    ++si_state.contained;
    return obj ? S_OK : E_INVALIDARG;
}

W16EXPORT OLE2STANDIN* OLE2STANDIN_STATE(void) {
    return &si_state;
}

W16EXPORT int OLE2STANDIN_SERVERCLOSE(void) {
    // Gathered before any is closed, since a sink may release its object during OnClose and so
    // change g_objects.
    std::vector<SiObject*> active;
    for (SiObject* o : g_objects)
        if (o->active) active.push_back(o);
    for (SiObject* o : active) {
        ++o->refs;
        obj_closing(o);
        obj_release(&o->unknown);
    }
    return (int)active.size();
}
