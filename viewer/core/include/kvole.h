// The OLE bridge KV89OLE: what the view window hands it and keeps for it. The view window binds
// the bridge's five entries by ordinal and never links to OLE itself; the bridge plays OLE
// container, with a temporary compound file holding one sub-storage per object.
#pragma once

#include <w16/ole2.h>
#include <kvio.h>

#define OLEORD_LOAD 100
#define OLEORD_DRAW 101
#define OLEORD_ACTIVATE 102
#define OLEORD_FREE 103
#define OLEORD_DEINIT 104
#define OLEORD_FIRST OLEORD_LOAD
#define OLEORD_COUNT 5

// Status codes the bridge's methods answer.
#define OLESC_NOTIMPL E_NOTIMPL
#define OLESC_NOINTERFACE E_NOINTERFACE
#define OLESC_FAIL E_FAIL

// The bridge's library state, one per view window, kept in the header of its render cache.
typedef struct tagOLELIBSTATE {
    WORD initialised;
    IStorage* root;      // the temporary compound file, deleted when released
    HGLOBAL stream;      // the OLE 1 stream block (OLESTREAMBLOCK)
    HINSTANCE ole;       // the OLE 2 run time the bridge loaded
} OLELIBSTATE;

// The OLE 1 stream block: the stream (its method table), its own handle, and the I/O object the
// get method reads from.
typedef struct tagOLESTREAMBLOCK {
    OLESTREAM stream;
    HGLOBAL self;
    IOOBJ io;
} OLESTREAMBLOCK;

struct tagOLEOBJREC;
// One of the record's three interface parts: method table, reference count, the record.
typedef struct tagOLEPART {
    const void* vtbl;
    DWORD refs;
    struct tagOLEOBJREC* rec;
} OLEPART;

// The object record: the render state of a cache slot or an activation block, zero-filled by
// the view window.
typedef struct tagOLEOBJREC {
    WORD reserved[2];
    WORD cleared;       // cleared on load
    IStorage* storage;  // the object's sub-storage in the root storage
    OLEPART unknown;    // IUnknown
    OLEPART sink;       // IAdviseSink
    OLEPART site;       // IOleClientSite
    IUnknown* object;   // the loaded object
    WORD loaded;        // 1 after a load
    WORD active;        // 1 while the object is active (after its verb ran, until it closes)
} OLEOBJREC;

// What the view window hands each entry about itself (in place of its own instance, whose
// layout is its own): the bridge's library state, the viewed file and the output DC to draw on.
typedef struct tagOLEVIEW {
    OLELIBSTATE* lib;
    IOOBJ file;
    HDC dc;
} OLEVIEW;

// The entries, as the view window takes them by ordinal.
typedef WORD (*OLEENTRYFN)(OLEVIEW* view, const BYTE* objrec, OLEOBJREC* rec);
typedef WORD (*OLEDEINITFN)(OLEVIEW* view, OLELIBSTATE* lib);

// The rectangle an object is drawn into: the object's device rectangle widened by its crop
// margins (the visible part of the natural size fills the rectangle), narrowed to the natural
// aspect ratio with keep-aspect and centred in the widened rectangle with centre (SOOBJF_
// flags). False for a natural size of 0 or crops that leave nothing: nothing is drawn.
typedef struct tagOLECROP {
    LONG own_w, own_h;                 // natural size
    LONG left, top, right, bottom;     // crop margins, in the natural size's units
    WORD flags;
} OLECROP;
BOOL ole_crop_bounds(const OLECROP* c, const RECT* dev, RECTL* out);

// Fits a box of w x h: with keep, narrowed on the side too long for the aspect ratio aw : ah (aw
// and ah above 0; the result at least 1 x 1); with centre, *ox and *oy get the offset that
// centres the result in the box (else 0). Worked in 128 bits, so 32-bit sizes and 32-bit
// aspect values cannot overflow.
typedef __int128 OLEWIDE;
inline void ole_fit_aspect(OLEWIDE w, OLEWIDE h, OLEWIDE aw, OLEWIDE ah, BOOL keep, BOOL centre,
                           OLEWIDE* tw, OLEWIDE* th, OLEWIDE* ox, OLEWIDE* oy) {
    *tw = w;
    *th = h;
    if (keep) {
        if (w * ah > h * aw)
            *tw = h * aw / ah;
        else
            *th = w * ah / aw;
        if (*tw < 1) *tw = 1;
        if (*th < 1) *th = 1;
    }
    *ox = centre ? (w - *tw) / 2 : 0;
    *oy = centre ? (h - *th) / 2 : 0;
}

// The read-only byte array over an I/O object (a new reference), null without memory.
ILockBytes* ole_lockbytes_new(IOOBJ io);
// The OLE 1 stream block's parts: made, pointed at an I/O object, freed.
HGLOBAL ole_stream_new(void);
void ole_stream_source(HGLOBAL block, IOOBJ io);
void ole_stream_free(HGLOBAL block);
OLESTREAM* ole_stream_lock(HGLOBAL block);
// Sets up the record's three parts (method tables, counts 0, back pointers).
void ole_parts_init(OLEOBJREC* rec);
// Whether a record is loaded and not yet freed: the records OLE may still call back through
// (its close notice can come after the view window let a record go).
BOOL ole_record_live(const OLEOBJREC* rec);
// The sub-storage name of an object number ("KVXVWObject%lu").
void ole_substorage_name(DWORD number, char* out, int size);
