// The OLE 2 types a container calls through: status codes, interface ids, and the method tables
// of the interfaces the viewer's bridge uses or serves, in their slot order. There is no OLE 2
// run time in w16: a module that offers one ("OLE2.DLL" in the system directory) serves the
// entries named by OLE2_*.
#pragma once

#include "types.h"

// Lays out OLE 2 objects as plain C-style structures so that calls can cross between modules
// without C++ classes. A caller loads the run time, looks up its entries and casts them to the
// function types at the end; these hand out interface pointers. Each further call goes through
// lpVtbl to a slot and passes the interface pointer itself as self. QueryInterface moves between
// interfaces of one object, and its AddRef and Release slots govern its lifetime. Slot order and
// parameter types are the binary contract, so both sides must agree on them exactly.
typedef LONG HRESULT;
// Both names are one type here, so a status code passes between them without conversion.
typedef HRESULT SCODE;

#define S_OK 0L
#define S_FALSE 1L
// The cast matters where long has 64 bits: there the bare literal is a positive number, which
// would never equal a negative 32-bit HRESULT. Cast, 0x80000001 becomes -2147483647.
#define E_NOTIMPL ((HRESULT)0x80000001L)
#define E_OUTOFMEMORY ((HRESULT)0x80000002L)
#define E_INVALIDARG ((HRESULT)0x80000003L)
#define E_NOINTERFACE ((HRESULT)0x80000004L)
#define E_FAIL ((HRESULT)0x80000008L)
#define STG_E_FILENOTFOUND ((HRESULT)0x80030002L)
// Failure is the sign bit alone. S_FALSE (1) therefore counts as success, and a caller that must
// tell it from S_OK has to compare for it explicitly.
#define FAILED(hr) ((HRESULT)(hr) < 0)
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)

// The members fill 4 + 2 + 2 + 8 = 16 bytes without padding, so two ids can be compared bytewise.
typedef struct tagGUID {
    DWORD Data1;
    WORD Data2, Data3;
    BYTE Data4[8];
} GUID, IID, CLSID;
typedef const GUID* REFGUID;
typedef const IID* REFIID;
typedef const CLSID* REFCLSID;

// The ids of the interfaces used here (OLE's standard values: xxxxxxxx-0000-0000-C000-
// 000000000046).
#define W16_OLE_IID(name, n) const IID name = {n, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}
// Being static, these ids exist once per source file that includes them. Compare ids by content;
// their addresses differ between files and modules.
static W16_OLE_IID(IID_IUnknown, 0x00000000);
static W16_OLE_IID(IID_ILockBytes, 0x0000000A);
static W16_OLE_IID(IID_IStorage, 0x0000000B);
static W16_OLE_IID(IID_IViewObject, 0x0000010D);
static W16_OLE_IID(IID_IAdviseSink, 0x0000010F);
static W16_OLE_IID(IID_IOleObject, 0x00000112);
static W16_OLE_IID(IID_IOleClientSite, 0x00000118);
#undef W16_OLE_IID

// A 64-bit number in two halves, low half first: 5 GB is LowPart 0x40000000, HighPart 1. An
// implementer of ILockBytes must take HighPart into account, or an offset past 4 GB wraps to a low
// one.
typedef struct tagULARGE_INTEGER {
    DWORD LowPart, HighPart;
} ULARGE_INTEGER;
typedef struct tagFILETIME {
    DWORD dwLowDateTime, dwHighDateTime;
} FILETIME;

// Storage modes.
#define STGM_READ 0x00000000L
// Read, write and read-write are alternatives (0, 1, 2), not flags to be joined, and STGM_READ
// cannot be tested with a mask. One access mode is ORed with a sharing mode and options:
// read-write, exclusive and create give 0x1012.
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L
#define STGM_SHARE_EXCLUSIVE 0x00000010L
#define STGM_SHARE_DENY_WRITE 0x00000020L
#define STGM_CREATE 0x00001000L
#define STGM_DELETEONRELEASE 0x04000000L
#define STGTY_LOCKBYTES 3

typedef struct tagSTATSTG {
    // By OLE's rules the callee allocates the name with the task allocator and the caller frees
    // it.
    LPSTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime, ctime, atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
} STATSTG;

#define DVASPECT_CONTENT 1
#define OLEIVERB_PRIMARY 0L
#define OLECLOSE_NOSAVE 1

// Every interface is a pointer to its method table; the first three slots are IUnknown's. Every
// method takes the interface as an untyped pointer, so one method serves a call through any of
// the interfaces an object hands out (as OLE calls an IUnknown slot of any of them).
#define W16_IUNKNOWN_SLOTS(I)                                                                  \
    HRESULT (*QueryInterface)(void* self, REFIID iid, void** out);                             \
    DWORD (*AddRef)(void* self);                                                               \
    DWORD (*Release)(void* self)

typedef struct IUnknown IUnknown;
// Other interface tables begin with these same three slots, so a pointer to any of those
// interfaces can be used as an IUnknown.
typedef struct IUnknownVtbl {
    W16_IUNKNOWN_SLOTS(IUnknown);
} IUnknownVtbl;
struct IUnknown {
    const IUnknownVtbl* lpVtbl;
};

typedef struct ILockBytes ILockBytes;
typedef struct ILockBytesVtbl {
    W16_IUNKNOWN_SLOTS(ILockBytes);
    // done receives the bytes really moved, which can be fewer than count.
    HRESULT (*ReadAt)(void* self, ULARGE_INTEGER offset, void* buf, DWORD count,
                      DWORD* done);
    HRESULT (*WriteAt)(void* self, ULARGE_INTEGER offset, const void* buf, DWORD count,
                       DWORD* done);
    HRESULT (*Flush)(void* self);
    HRESULT (*SetSize)(void* self, ULARGE_INTEGER size);
    HRESULT (*LockRegion)(void* self, ULARGE_INTEGER offset, ULARGE_INTEGER count,
                          DWORD type);
    HRESULT (*UnlockRegion)(void* self, ULARGE_INTEGER offset, ULARGE_INTEGER count,
                            DWORD type);
    HRESULT (*Stat)(void* self, STATSTG* out, DWORD flag);
} ILockBytesVtbl;
struct ILockBytes {
    const ILockBytesVtbl* lpVtbl;
};

typedef struct IStorage IStorage;
// A slot is found by position, so a further method may only be added after CopyTo, in OLE's order.
// An insertion would shift the later slots and make callers run the wrong method.
typedef struct IStorageVtbl {
    W16_IUNKNOWN_SLOTS(IStorage);
    // The new stream comes back as a bare IUnknown, so through this type it can only be queried,
    // referenced and released.
    HRESULT (*CreateStream)(void* self, LPCSTR name, DWORD mode, DWORD r1, DWORD r2,
                            IUnknown** out);
    HRESULT (*OpenStream)(void* self, LPCSTR name, void* r1, DWORD mode, DWORD r2,
                          IUnknown** out);
    HRESULT (*CreateStorage)(void* self, LPCSTR name, DWORD mode, DWORD r1, DWORD r2,
                             IStorage** out);
    HRESULT (*OpenStorage)(void* self, LPCSTR name, IStorage* priority, DWORD mode,
                           LPSTR* exclude, DWORD r, IStorage** out);
    HRESULT (*CopyTo)(void* self, DWORD nexclude, const IID* exclude, LPSTR* names,
                      IStorage* dest);
} IStorageVtbl;
struct IStorage {
    const IStorageVtbl* lpVtbl;
};

typedef struct IAdviseSink IAdviseSink;
// The notifications return nothing, so a sink cannot report failure to the object that calls it.
typedef struct IAdviseSinkVtbl {
    W16_IUNKNOWN_SLOTS(IAdviseSink);
    void (*OnDataChange)(void* self, void* format, void* medium);
    void (*OnViewChange)(void* self, DWORD aspect, LONG index);
    void (*OnRename)(void* self, void* moniker);
    void (*OnSave)(void* self);
    void (*OnClose)(void* self);
} IAdviseSinkVtbl;
struct IAdviseSink {
    const IAdviseSinkVtbl* lpVtbl;
};

typedef struct IOleClientSite IOleClientSite;
// In OLE the container implements this interface and hands it to the object through
// IOleObject::SetClientSite or the load call.
typedef struct IOleClientSiteVtbl {
    W16_IUNKNOWN_SLOTS(IOleClientSite);
    HRESULT (*SaveObject)(void* self);
    HRESULT (*GetMoniker)(void* self, DWORD assign, DWORD which, void** out);
    HRESULT (*GetContainer)(void* self, void** out);
    HRESULT (*ShowObject)(void* self);
    HRESULT (*OnShowWindow)(void* self, BOOL show);
    HRESULT (*RequestNewObjectLayout)(void* self);
} IOleClientSiteVtbl;
struct IOleClientSite {
    const IOleClientSiteVtbl* lpVtbl;
};

typedef struct IOleObject IOleObject;
typedef struct IOleObjectVtbl {
    W16_IUNKNOWN_SLOTS(IOleObject);
    HRESULT (*SetClientSite)(void* self, IOleClientSite* site);
    HRESULT (*GetClientSite)(void* self, IOleClientSite** out);
    HRESULT (*SetHostNames)(void* self, LPCSTR app, LPCSTR obj);
    HRESULT (*Close)(void* self, DWORD save);
    HRESULT (*SetMoniker)(void* self, DWORD which, void* moniker);
    HRESULT (*GetMoniker)(void* self, DWORD assign, DWORD which, void** out);
    HRESULT (*InitFromData)(void* self, void* data, BOOL creation, DWORD r);
    HRESULT (*GetClipboardData)(void* self, DWORD r, void** out);
    // pos is a RECT of native ints, unlike the RECTL of 32-bit LONGs that IViewObject::Draw takes.
    HRESULT (*DoVerb)(void* self, LONG verb, void* msg, IOleClientSite* site, LONG index,
                      HWND parent, const RECT* pos);
    HRESULT (*EnumVerbs)(void* self, void** out);
    HRESULT (*Update)(void* self);
    // OLE answers S_FALSE for an object that is out of date, so SUCCEEDED cannot decide this
    // question.
    HRESULT (*IsUpToDate)(void* self);
    HRESULT (*GetUserClassID)(void* self, CLSID* out);
    HRESULT (*GetUserType)(void* self, DWORD form, LPSTR* out);
    HRESULT (*SetExtent)(void* self, DWORD aspect, void* size);
    HRESULT (*GetExtent)(void* self, DWORD aspect, void* size);
    // connection receives the token that identifies this registration.
    HRESULT (*Advise)(void* self, IAdviseSink* sink, DWORD* connection);
} IOleObjectVtbl;
struct IOleObject {
    const IOleObjectVtbl* lpVtbl;
};

// Bounds of IViewObject::Draw: left, top, right, bottom.
typedef struct tagRECTL {
    LONG left, top, right, bottom;
} RECTL;

typedef struct IViewObject IViewObject;
typedef struct IViewObjectVtbl {
    W16_IUNKNOWN_SLOTS(IViewObject);
    // By OLE's rules wbounds is given only when dc is a metafile, and cont, when present, is
    // called during long drawing and stops it by returning FALSE. cont_arg has 32 bits, so it
    // cannot carry a 64-bit pointer.
    HRESULT (*Draw)(void* self, DWORD aspect, LONG index, void* aspect_info, void* target,
                    HDC target_ic, HDC dc, const RECTL* bounds, const RECTL* wbounds,
                    BOOL (*cont)(DWORD), DWORD cont_arg);
    HRESULT (*GetColorSet)(void* self, DWORD aspect, LONG index, void* aspect_info,
                           void* target, HDC target_ic, void** out);
    HRESULT (*Freeze)(void* self, DWORD aspect, LONG index, void* aspect_info,
                      DWORD* key);
    HRESULT (*Unfreeze)(void* self, DWORD key);
    HRESULT (*SetAdvise)(void* self, DWORD aspects, DWORD flags, IAdviseSink* sink);
} IViewObjectVtbl;
struct IViewObject {
    const IViewObjectVtbl* lpVtbl;
};
#undef W16_IUNKNOWN_SLOTS

// An OLE 1 stream: a pointer to a table of two methods, get and put, that OLE calls with the
// stream itself.
typedef struct tagOLESTREAM OLESTREAM;
// There are no IUnknown slots here, so a stream has no reference count and its owner must keep it
// alive during the call that uses it.
typedef struct tagOLESTREAMVTBL {
    DWORD (*Get)(OLESTREAM* stream, void* buf, DWORD count);
    DWORD (*Put)(OLESTREAM* stream, const void* buf, DWORD count);
} OLESTREAMVTBL;
// An implementer that needs its own state can put this structure first in a larger one and cast
// the stream pointer back inside Get and Put.
struct tagOLESTREAM {
    const OLESTREAMVTBL* lpstbl;
};

// The entries of an OLE 2 run time, by name, and their types.
#define OLE2_MODULE "OLE2.DLL"
// OLE expects each successful initialization, S_FALSE included, to be balanced by one uninitialize
// call.
typedef HRESULT (*OLEINITIALIZEFN)(void* malloc);
typedef void (*OLEUNINITIALIZEFN)(void);
typedef HRESULT (*OLELOADFN)(IStorage* stg, REFIID iid, IOleClientSite* site, void** out);
// Links the two generations: the OLE 1 data is read through stream and written into stg as an OLE
// 2 object.
typedef HRESULT (*OLECONVERTFN)(OLESTREAM* stream, IStorage* stg, void* target);
typedef HRESULT (*OLESETCONTAINEDFN)(IUnknown* obj, BOOL contained);
typedef HRESULT (*STGCREATEDOCFILEFN)(LPCSTR name, DWORD mode, DWORD r, IStorage** out);
// Opens a storage over a byte array that the caller supplies, so its reads and writes arrive at
// that object's ReadAt and WriteAt.
typedef HRESULT (*STGOPENONLOCKBYTESFN)(ILockBytes* lkb, IStorage* priority, DWORD mode,
                                        LPSTR* exclude, DWORD r, IStorage** out);
