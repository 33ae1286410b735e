// The bridge's five entries: load an object into a sub-storage of the window's temporary
// compound file (converting an OLE 1 object, copying an OLE 2 object's storage out of the
// document), draw it through its view interface, run its primary verb, free it, shut OLE down.
#include <cstdint>
#include <cstring>
#include <kvdeproto.h>
#include <so_text.h>
#include "ole_bridge.h"

namespace {

// The OLE 2 run time's entries, taken from the module in the system directory.
struct OleApi {
    // These pointers hold only while the module stays loaded. They live in a local of the load
    // entry and are fetched again for each object, not kept in the window's state.
    OLEINITIALIZEFN initialize;
    OLEUNINITIALIZEFN uninitialize;
    OLELOADFN load;
    OLECONVERTFN convert;
    OLESETCONTAINEDFN contained;
    STGCREATEDOCFILEFN create_docfile;
    STGOPENONLOCKBYTESFN open_on_lockbytes;
};

bool ole_api(HINSTANCE ole, OleApi* api) {
    if (!ole) return false;
    api->initialize = (OLEINITIALIZEFN)GetProcAddress(ole, "OleInitialize");
    api->uninitialize = (OLEUNINITIALIZEFN)GetProcAddress(ole, "OleUninitialize");
    api->load = (OLELOADFN)GetProcAddress(ole, "OleLoad");
    api->convert = (OLECONVERTFN)GetProcAddress(ole, "OleConvertOLESTREAMToIStorage");
    api->contained = (OLESETCONTAINEDFN)GetProcAddress(ole, "OleSetContainedObject");
    api->create_docfile = (STGCREATEDOCFILEFN)GetProcAddress(ole, "StgCreateDocfile");
    api->open_on_lockbytes =
        (STGOPENONLOCKBYTESFN)GetProcAddress(ole, "StgOpenStorageOnILockBytes");
    // All or nothing: with a single entry missing the run time counts as unusable, so callers need
    // not test pointers one by one.
    return api->initialize && api->uninitialize && api->load && api->convert && api->contained &&
           api->create_docfile && api->open_on_lockbytes;
}

// Loads the OLE 2 run time of the system directory; 0 when it is not there.
HINSTANCE ole_module(void) {
    char path[260];
    // The 16 bytes held back leave room for the backslash, the module name and the closing zero.
    // When the buffer is too small the call returns the length it needs, which the next line
    // catches as n >= 244.
    UINT n = GetSystemDirectory(path, sizeof path - 16);
    if (n == 0 || n >= sizeof path - 16) return 0;
    lstrcat(path, "\\" OLE2_MODULE);
    OFSTRUCT of;
    // OF_EXIST only tests for the file and closes it again, so there is no handle to give back.
    if (OpenFile(path, &of, OF_EXIST) == HFILE_ERROR) return 0;
    HINSTANCE h = LoadLibrary(path);
    // A 16-bit LoadLibrary reports failure as a value below 32, turned into 0 here so that callers
    // can test for null.
    return (uintptr_t)h >= 32 ? h : (HINSTANCE)0;
}

// First use in a window: OLE initialised, the OLE 1 stream block and the temporary root storage
// made; on any failure everything undone.
bool ole_init(OLELIBSTATE* lib, OleApi* api) {
    // Later uses only fetch the pointers again. OleInitialize runs once per state, matching the
    // single OleUninitialize in OLEDEINITOLENP.
    if (lib->initialised) return ole_api(lib->ole, api);
    HINSTANCE ole = ole_module();
    if (!ole) return false;
    // The pointers are checked before initialize is called through one of them. FAILED lets
    // S_FALSE pass, which means OLE was already initialised and still has to be balanced by an
    // uninitialize.
    if (!ole_api(ole, api) || FAILED(api->initialize(nullptr))) {
        FreeLibrary(ole);
        return false;
    }
    lib->ole = ole;
    lib->initialised = 1;
    lib->stream = ole_stream_new();
    IStorage* root = nullptr;
    // The file has no name of ours, so OLE picks a temporary one, and STGM_DELETEONRELEASE removes
    // it when the root is released.
    DWORD mode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE;
    if (!lib->stream || FAILED(api->create_docfile(nullptr, mode, 0, &root)) || !root) {
        ole_stream_free(lib->stream);
        lib->stream = 0;
        // Must come before FreeLibrary, because the function called lies in that module.
        api->uninitialize();
        FreeLibrary(ole);
        lib->ole = 0;
        lib->initialised = 0;
        return false;
    }
    lib->root = root;
    return true;
}

// Converts an OLE 1 object, bytes start to start + length - 1 of the viewed file, into stg.
bool ole_fill_ole1(OLEVIEW* view, const OleApi& api, const BYTE* objrec, IStorage* stg) {
    DWORD start = kv_get32(objrec + SOOBJ_DATAOFFSET), len = kv_get32(objrec + SOOBJ_DATALENGTH);
    // Keeps the last byte's offset within 32 bits. A start of 0xFFFFFFF0 with length 16 ends at
    // 0xFFFFFFFF and passes, length 17 is refused. Length 0 is refused first, as len - 1 would
    // wrap.
    if (!view->file || len == 0 || start > 0xFFFFFFFFu - (len - 1)) return false;
    IOSPECRANGE range{view->file, start, start + len - 1};
    IOOBJ io = nullptr;
    if (IOOPEN(&io, IOSPEC_RANGE, &range, IOFLAG_READ) != IOERR_OK || !io) return false;
    OLELIBSTATE* lib = view->lib;
    // The stream block is shared by the window's objects, so it is pointed at this range just for
    // the conversion and cleared again before io is closed.
    ole_stream_source(lib->stream, io);
    OLESTREAM* s = ole_stream_lock(lib->stream);
    HRESULT hr = s ? api.convert(s, stg, nullptr) : OLESC_FAIL;
    if (s) GlobalUnlock(lib->stream);
    ole_stream_source(lib->stream, nullptr);
    io->Close(io);
    return SUCCEEDED(hr);
}

// Offsets inside the second source record.
#define OLESRC_PATH (SOOBJ_SOURCE2 + SOOBJ_LINKNAME - SOOBJ_DATAKIND)
// The field offsets are given for a source record that starts at SOOBJ_DATAKIND. Taking that start
// away and adding SOOBJ_SOURCE2 gives the same field in the second record.
#define OLESRC_NAMES (SOOBJ_SOURCE2 + SOOBJ_STREAMPATH - SOOBJ_DATAKIND)

// The compound file an OLE 2 object's storage lies in: a linked file by its last name component
// beside the viewed file (never a path as the document gives it), else the file underneath the
// viewed file. *own says whether the caller closes it.
IOOBJ ole_compound_file(OLEVIEW* view, const BYTE* objrec, bool* own) {
    *own = false;
    if (!view->file) return nullptr;
    if (kv_get32(objrec + SOOBJ_SOURCE2) & SOOBJD_PATH) {
        char path[SOOBJ_NAMESIZE];
        lstrcpyn(path, (LPCSTR)objrec + OLESRC_PATH, sizeof path);
        int len = lstrlen(path), cut = 0;
        // Leaves cut just behind the last separator: C:\DOCS\A.DOC and C:A.DOC both end up as
        // A.DOC.
        for (int i = 0; i < len; ++i)
            if (path[i] == '\\' || path[i] == '/' || path[i] == ':') cut = i + 1;
        const char* name = path + cut;
        // A path that ends in a separator leaves an empty name, and the dot names stand for
        // directories, so none of them is opened.
        if (!*name || !strcmp(name, ".") || !strcmp(name, "..")) return nullptr;
        IOSPECNAMED spec;
        memset(&spec, 0, sizeof spec);
        spec.io = view->file;
        lstrcpyn(spec.name, name, sizeof spec.name);
        IOOBJ io = nullptr;
        if (IOOPEN(&io, IOSPEC_SIBLING, &spec, IOFLAG_READ) != IOERR_OK || !io) return nullptr;
        *own = true;
        return io;
    }
    IOOBJ base = nullptr;
    // The object handed back here is borrowed: *own stays false and the caller must not close it.
    // Without a base object the viewed file itself is used.
    if (view->file->GetInfo(view->file, 0, IOINFO_BASEOBJECT, &base) != IOERR_OK || !base)
        base = view->file;
    return base;
}

// Copies the innermost storage an OLE 2 object's source names out of the document into stg.
bool ole_fill_ole2(OLEVIEW* view, const OleApi& api, const BYTE* objrec, IStorage* stg) {
    // A private copy, because the walk below overwrites each backslash with a zero.
    char names[SOOBJ_NAMESIZE];
    lstrcpyn(names, (LPCSTR)objrec + OLESRC_NAMES, sizeof names);
    int len = lstrlen(names), depth = 1;
    for (int i = 0; i < len; ++i)
        if (names[i] == '\\') ++depth;
    // Checked before anything is opened, so this return has nothing to close. A\B has depth 2.
    if (len == 0 || depth > OLE_MAXDEPTH) return false;
    bool own = false;
    IOOBJ io = ole_compound_file(view, objrec, &own);
    if (!io) return false;
    bool ok = false;
    // One slot for the root storage and one for each of at most OLE_MAXDEPTH levels.
    IStorage* open[OLE_MAXDEPTH + 1] = {};
    int count = 0;
    if (ILockBytes* lkb = ole_lockbytes_new(io)) {
        IStorage* cur = nullptr;
        ok = SUCCEEDED(api.open_on_lockbytes(lkb, nullptr, STGM_SHARE_DENY_WRITE, nullptr, 0,
                                             &cur)) &&
             cur;
        if (ok) open[count++] = cur;
        // Running to i == len treats the end of the string as a separator. For A\B, i = 1 opens A
        // and sets start to 2, then i = 3 opens B inside it.
        for (int start = 0, i = 0; ok && i <= len; ++i) {
            if (i < len && names[i] != '\\') continue;
            names[i] = 0;
            IStorage* next = nullptr;
            // An empty component, from a leading or doubled backslash, has i == start and ends the
            // walk as a failure.
            ok = i > start &&
                 SUCCEEDED(cur->lpVtbl->OpenStorage(cur, names + start, nullptr,
                                                    STGM_SHARE_EXCLUSIVE, nullptr, 0, &next)) &&
                 next;
            // Parents stay in the list and open, because a storage opened inside one is usable
            // only while its parent lives.
            if (ok) open[count++] = cur = next;
            start = i + 1;
        }
        if (ok) ok = SUCCEEDED(cur->lpVtbl->CopyTo(cur, 0, nullptr, nullptr, stg));
        // Released innermost first, on failure too. The byte array goes next and io is closed
        // last, since the byte array reads through io without owning it.
        while (count > 0) {
            --count;
            open[count]->lpVtbl->Release(open[count]);
        }
        lkb->lpVtbl->Release(lkb);
    }
    if (own) io->Close(io);
    return ok;
}

// The pointer returned carries a reference the caller must release. Null covers both a missing
// object and an interface it does not offer.
template <typename T> T* ole_query(IUnknown* obj, const IID& iid) {
    void* out = nullptr;
    if (!obj || FAILED(obj->lpVtbl->QueryInterface(obj, &iid, &out))) return nullptr;
    return (T*)out;
}

} // namespace

// Opens or fills the object's sub-storage, loads the object from it and hooks up the
// notifications. It returns 1 only when rec holds a live object.
W16EXPORT WORD OLELOADOLEOBJECTNP(OLEVIEW* view, const BYTE* objrec, OLEOBJREC* rec) {
    if (!view || !view->lib || !objrec || !rec) return 0;
    rec->cleared = 0;
    rec->storage = nullptr;
    rec->active = 0;
    // Set before any step that can fail, so it marks that a load was tried, not that it worked.
    rec->loaded = 1;
    OleApi api;
    OLELIBSTATE* lib = view->lib;
    if (!ole_init(lib, &api)) return 0;
    char name[32];
    ole_substorage_name(kv_get32(objrec + DEOBJ_NUMBER), name, sizeof name);
    IStorage* root = lib->root;
    IStorage* sub = nullptr;
    DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    // The name comes from the object's number, so an object loaded before finds its sub-storage
    // again and is not converted or copied a second time.
    if (FAILED(root->lpVtbl->OpenStorage(root, name, nullptr, mode, nullptr, 0, &sub)) || !sub) {
        sub = nullptr;
        if (FAILED(root->lpVtbl->CreateStorage(root, name, mode | STGM_CREATE, 0, 0, &sub)) ||
            !sub)
            return 0;
        DWORD kind = kv_get32(objrec + SOOBJ_KIND);
        bool filled = false;
        if (kind & SOOBJK_OLE1)
            filled = ole_fill_ole1(view, api, objrec, sub);
        else if ((kind & SOOBJK_OLE2) && (kv_get32(objrec + SOOBJ_SOURCE2) & SOOBJD_STORAGE))
            filled = ole_fill_ole2(view, api, objrec, sub);
        if (!filled) {
            sub->lpVtbl->Release(sub);
            return 0;
        }
    }
    rec->storage = sub;
    // The site and sink inside rec must be ready before OleLoad is given the site's address. The
    // object keeps such addresses, so rec must not move until it is freed.
    ole_parts_init(rec);
    void* obj = nullptr;
    HRESULT hr = api.load(sub, &IID_IUnknown, (IOleClientSite*)&rec->site, &obj);
    rec->object = FAILED(hr) ? nullptr : (IUnknown*)obj;
    if (!rec->object) {
        ole_record_release(rec);
        return 0;
    }
    // Notifications are optional: an object without this interface, or without IOleObject below,
    // still loads.
    if (IViewObject* v = ole_query<IViewObject>(rec->object, IID_IViewObject)) {
        v->lpVtbl->SetAdvise(v, DVASPECT_CONTENT, 0, (IAdviseSink*)&rec->sink);
        v->lpVtbl->Release(v);
    }
    if (IOleObject* o = ole_query<IOleObject>(rec->object, IID_IOleObject)) {
        DWORD connection = 0;
        o->lpVtbl->Advise(o, (IAdviseSink*)&rec->sink, &connection);
        o->lpVtbl->Release(o);
    }
    api.contained(rec->object, TRUE);
    // Added last, so the failing returns above have no record to take off the list.
    ole_record_add(rec);
    return 1;
}

// Turns the object's rectangle into device pixels, widens it for the crop and lets the object draw
// itself, clipped to the visible part.
W16EXPORT WORD OLEDRAWOLEOBJECTNP(OLEVIEW* view, const BYTE* objrec, OLEOBJREC* rec) {
    if (!view || !view->dc || !objrec || !rec || !rec->object) return 0;
    HDC dc = view->dc;
    // The stored coordinates are signed 16-bit values: 0xFFFE has to come out as -2, not 65534.
    POINT p[2] = {{(SHORT)kv_get16(objrec + DEOBJ_RECT), (SHORT)kv_get16(objrec + DEOBJ_RECT + 2)},
                  {(SHORT)kv_get16(objrec + DEOBJ_RECT + 4),
                   (SHORT)kv_get16(objrec + DEOBJ_RECT + 6)}};
    int saved = SaveDC(dc);
    // Must run before the mapping mode is changed, as it converts with the mapping the page was
    // set up in.
    LPtoDP(dc, p, 2);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    // From here one logical unit is one pixel from the window's corner, so the device coordinates
    // can be passed on as they are.
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, 0, 0);
    // Sorts the corners, because a mapping with y pointing up puts the first one below: y values
    // 300 and 100 become top 100 and bottom 300.
    RECT dev{p[0].x < p[1].x ? p[0].x : p[1].x, p[0].y < p[1].y ? p[0].y : p[1].y,
             p[0].x < p[1].x ? p[1].x : p[0].x, p[0].y < p[1].y ? p[1].y : p[0].y};
    OLECROP crop{(LONG)kv_get32(objrec + SOOBJ_OWNWIDTH),
                 (LONG)kv_get32(objrec + SOOBJ_OWNHEIGHT),
                 (LONG)kv_get32(objrec + SOOBJ_CROPS),
                 (LONG)kv_get32(objrec + SOOBJ_CROPS + 4),
                 (LONG)kv_get32(objrec + SOOBJ_CROPS + 8),
                 (LONG)kv_get32(objrec + SOOBJ_CROPS + 12),
                 kv_get16(objrec + SOOBJ_FLAGS)};
    RECTL bounds;
    WORD drawn = 0;
    if (ole_crop_bounds(&crop, &dev, &bounds)) {
        // With cropping, bounds reach outside dev. An own width of 1000 with 200 cropped at the
        // left, in 400 pixels from 0, starts at -100 before any aspect fit, and the clip hides
        // that part.
        IntersectClipRect(dc, dev.left, dev.top, dev.right, dev.bottom);
        if (IViewObject* v = ole_query<IViewObject>(rec->object, IID_IViewObject)) {
            drawn = SUCCEEDED(v->lpVtbl->Draw(v, DVASPECT_CONTENT, -1, nullptr, nullptr, 0, dc,
                                              &bounds, nullptr, nullptr, 0))
                        ? 1
                        : 0;
            v->lpVtbl->Release(v);
        }
    }
    // Brings back the mapping, alignment and clip region together, also when nothing was drawn.
    RestoreDC(dc, saved);
    return drawn;
}

W16EXPORT WORD OLEACTIVATEOLEOBJECTNP(OLEVIEW*, const BYTE*, OLEOBJREC* rec) {
    if (!rec || !rec->object) return 0;
    IOleObject* o = ole_query<IOleObject>(rec->object, IID_IOleObject);
    if (!o) return 0;
    HRESULT hr = o->lpVtbl->DoVerb(o, OLEIVERB_PRIMARY, nullptr, (IOleClientSite*)&rec->site, 0,
                                   0, nullptr);
    o->lpVtbl->Release(o);
    if (FAILED(hr)) return 0;
    // Set only after the verb succeeded; OLEFREEOLEOBJECTNP reads it to decide whether the object
    // must be closed first.
    rec->active = 1;
    return 1;
}

W16EXPORT WORD OLEFREEOLEOBJECTNP(OLEVIEW*, const BYTE*, OLEOBJREC* rec) {
    if (!rec) return 0;
    // Dropped first: a close notice the server sends while closing finds nothing to release.
    ole_record_drop(rec);
    if (rec->active && rec->object) {
        if (IOleObject* o = ole_query<IOleObject>(rec->object, IID_IOleObject)) {
            // Ends the running server without saving, so changes made in it are not written back.
            o->lpVtbl->Close(o, OLECLOSE_NOSAVE);
            o->lpVtbl->Release(o);
        }
    }
    rec->active = 0;
    ole_record_release(rec);
    return 1;
}

// Loaded records are not released here, so each has to go through OLEFREEOLEOBJECTNP first. With
// nothing initialised the call succeeds, so it may be repeated.
W16EXPORT WORD OLEDEINITOLENP(OLEVIEW*, OLELIBSTATE* lib) {
    if (!lib || !lib->initialised) return 1;
    // The root goes while OLE is still initialised, and its release deletes the temporary file.
    if (lib->root) lib->root->lpVtbl->Release(lib->root);
    lib->root = nullptr;
    ole_stream_free(lib->stream);
    lib->stream = 0;
    OLEUNINITIALIZEFN uninit =
        (OLEUNINITIALIZEFN)GetProcAddress(lib->ole, "OleUninitialize");
    if (uninit) uninit();
    FreeLibrary(lib->ole);
    lib->ole = 0;
    lib->initialised = 0;
    return 1;
}

void ole_substorage_name(DWORD number, char* out, int size) {
    // The longest name takes 11 letters, 10 digits and the zero, 22 bytes in all, which fits the
    // 24 asked for.
    wsprintf(out, size >= 24 ? "KVXVWObject%lu" : "", (unsigned long)number);
}
