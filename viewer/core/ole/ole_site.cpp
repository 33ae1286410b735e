// The container side OLE calls back: the object record's IUnknown, IAdviseSink and
// IOleClientSite parts. Reference counts are kept but free nothing (the view window owns the
// record); the close notice releases the object, but only for a record still loaded.
#include <cstring>
#include <vector>
#include <kvole.h>

namespace {

// The records loaded and not yet freed, which OLE may still call back through.
std::vector<const OLEOBJREC*> g_live;

bool iid_is(REFIID iid, const IID& want) {
    return iid && memcmp(iid, &want, sizeof want) == 0;
}

OLEPART* part_of(void* self) {
    return (OLEPART*)self;
}

// Hands out the record's part for the ids it serves, adding a reference.
HRESULT part_query(void* self, REFIID iid, void** out) {
    if (!out) return OLESC_NOINTERFACE;
    *out = nullptr;
    OLEOBJREC* rec = self ? part_of(self)->rec : nullptr;
    if (!rec) return OLESC_NOINTERFACE;
    OLEPART* p = iid_is(iid, IID_IUnknown)         ? &rec->unknown
                 : iid_is(iid, IID_IAdviseSink)    ? &rec->sink
                 : iid_is(iid, IID_IOleClientSite) ? &rec->site
                                                   : nullptr;
    if (!p) return OLESC_NOINTERFACE;
    ++p->refs;
    *out = p;
    return S_OK;
}

DWORD part_addref(void* self) {
    return self ? ++part_of(self)->refs : 0;
}

DWORD part_release(void* self) {
    if (!self) return 0;
    OLEPART* p = part_of(self);
    if (p->refs) --p->refs;
    return p->refs;
}

} // namespace

// Releases the record's object and sub-storage, clearing both.
void ole_record_release(OLEOBJREC* rec) {
    if (rec->object) rec->object->lpVtbl->Release(rec->object);
    rec->object = nullptr;
    if (rec->storage) rec->storage->lpVtbl->Release(rec->storage);
    rec->storage = nullptr;
}

void ole_record_add(const OLEOBJREC* rec) {
    for (const OLEOBJREC* r : g_live)
        if (r == rec) return;
    g_live.push_back(rec);
}

void ole_record_drop(const OLEOBJREC* rec) {
    for (size_t i = 0; i < g_live.size(); ++i)
        if (g_live[i] == rec) {
            g_live.erase(g_live.begin() + (long)i);
            return;
        }
}

BOOL ole_record_live(const OLEOBJREC* rec) {
    for (const OLEOBJREC* r : g_live)
        if (r == rec) return TRUE;
    return FALSE;
}

extern "C" {

HRESULT _UQUERYINTERFACE(void* self, REFIID iid, void** out) {
    return part_query(self, iid, out);
}
DWORD _UADDREF(void* self) {
    return part_addref(self);
}
DWORD _URELEASE(void* self) {
    return part_release(self);
}

HRESULT _ASQUERYINTERFACE(void* self, REFIID iid, void** out) {
    return part_query(self, iid, out);
}
DWORD _ASADDREF(void* self) {
    return part_addref(self);
}
DWORD _ASRELEASE(void* self) {
    return part_release(self);
}
void _ASONDATACHANGE(void*, void*, void*) {}
void _ASONVIEWCHANGE(void*, DWORD, LONG) {}
void _ASONRENAME(void*, void*) {}
void _ASONSAVE(void*) {}

// The server closed the object: it is inactive, and released as a free would. A notice for a
// record already freed (its memory may be gone or reused) is passed over: the part is only
// compared, never read, until its record is known to be loaded.
void _ASONCLOSE(void* self) {
    if (!self) return;
    for (const OLEOBJREC* r : g_live) {
        if ((const void*)&r->sink != (const void*)self) continue;
        OLEOBJREC* rec = const_cast<OLEOBJREC*>(r);
        rec->active = 0;
        ole_record_drop(rec);
        ole_record_release(rec);
        return;
    }
}

HRESULT _OCSQUERYINTERFACE(void* self, REFIID iid, void** out) {
    return part_query(self, iid, out);
}
DWORD _OCSADDREF(void* self) {
    return part_addref(self);
}
DWORD _OCSRELEASE(void* self) {
    return part_release(self);
}
HRESULT _OCSSAVEOBJECT(void*) {
    return S_OK;
}
HRESULT _OCSGETMONIKER(void*, DWORD, DWORD, void** out) {
    if (out) *out = nullptr;
    return OLESC_NOTIMPL;
}
HRESULT _OCSGETCONTAINER(void*, void** out) {
    if (out) *out = nullptr;
    return OLESC_NOTIMPL;
}
HRESULT _OCSSHOWOBJECT(void*) {
    return S_OK;
}
HRESULT _OCSONSHOWWINDOW(void*, BOOL) {
    return S_OK;
}
HRESULT _OCSREQUESTNEWOBJECTLAYOUT(void*) {
    return OLESC_NOTIMPL;
}

} // extern "C"

namespace {
const IUnknownVtbl k_unknown = {_UQUERYINTERFACE, _UADDREF, _URELEASE};
const IAdviseSinkVtbl k_sink = {_ASQUERYINTERFACE, _ASADDREF,      _ASRELEASE,
                                _ASONDATACHANGE,   _ASONVIEWCHANGE, _ASONRENAME,
                                _ASONSAVE,         _ASONCLOSE};
const IOleClientSiteVtbl k_site = {_OCSQUERYINTERFACE, _OCSADDREF,       _OCSRELEASE,
                                   _OCSSAVEOBJECT,     _OCSGETMONIKER,   _OCSGETCONTAINER,
                                   _OCSSHOWOBJECT,     _OCSONSHOWWINDOW, _OCSREQUESTNEWOBJECTLAYOUT};
} // namespace

void ole_parts_init(OLEOBJREC* rec) {
    rec->unknown = OLEPART{&k_unknown, 0, rec};
    rec->sink = OLEPART{&k_sink, 0, rec};
    rec->site = OLEPART{&k_site, 0, rec};
}
