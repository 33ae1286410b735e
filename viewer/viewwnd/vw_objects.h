// Embedded objects of a view window: the render cache of five slots in most-recently-used order,
// the graphic-object record as the engines hand it over, and the routines that open, measure and
// draw a picture through a second filter, chunker and engine.
#pragma once

#include <kvole.h>
#include <so_text.h>
#include "vw_private.h"

#define VWOBJ_SLOTS 5
// Size given to an object that could not be rendered, in pixels of 90 to the inch.
#define VWOBJ_DEFAULTSIZE 64
// The resolution the sizes of the size-wanted flag are counted in.
#define VWOBJ_SIZERES 90

// Render kinds of a slot.
#define VWRK_PICTURE 1
#define VWRK_OLE 2

// A slot of the render cache: the object it holds (by number), its render state and its place
// in the chain (prev and next slot indexes, -1 at the ends).
typedef struct tagVWOBJSLOT {
    DWORD number;
    WORD used;
    WORD kind;     // VWRK_
    WORD failed;   // nothing could be rendered: later requests draw the placeholder at once
    WORD rendered; // the bitmap holds the picture
    WORD measured; // width and height hold the natural size
    SHORT off_x, off_y;
    WORD width, height; // the natural size in pixels of 90 to the inch
    WORD bm_w, bm_h;    // the size the bitmap was rendered at
    HBITMAP bitmap;     // the picture drawn once, in the screen's format
    HPALETTE palette;   // a palette the engine left with it
    WORD ole_tried;     // the OLE bridge was asked to load the object
    OLEOBJREC ole;      // the bridge's state of an OLE object (kind VWRK_OLE)
    SHORT prev, next;
} VWOBJSLOT;

// A block of the activation chain: an OLE object loaded to run its verb, kept (locked) while
// the object may be active; the next block.
typedef struct tagVWOLEACT {
    HGLOBAL self;
    struct tagVWOLEACT* next;
    OLEOBJREC ole;
} VWOLEACT;

// The render cache: the chain's ends and the slots, the OLE bridge's library state and the
// activation chain.
typedef struct tagVWOBJCACHE {
    SHORT head, tail;
    VWOBJSLOT slots[VWOBJ_SLOTS];
    OLELIBSTATE lib;
    VWOLEACT* active;
} VWOBJCACHE;

// Where a picture is drawn: the DC, its kind (VWOUT_), the resolution, and the device rectangle.
typedef struct tagVWOBJTARGET {
    HDC dc;
    WORD out_kind;
    LONG res;
    RECT dev;
} VWOBJTARGET;

// The natural size of a picture (pixels of 90 to the inch) by opening its bytes as a file of
// their own; false when it cannot be opened, identified or shown by a bitmap or drawing engine.
bool vw_obj_measure(LPVWINSTANCE vi, LPCBYTE rec, WORD* w, WORD* h);
// Draws a picture through a second engine into the target's device rectangle, with the record's
// crops and scaling flags; *palette gets a palette the engine left, if asked. A bail-out inside
// the nested pipeline is caught here: it is torn down and false answered.
bool vw_obj_render(LPVWINSTANCE vi, LPCBYTE rec, const VWOBJTARGET* t, HPALETTE* palette);
// Opens the bytes of a picture as an I/O object, following the record's first source record;
// *chain gets the objects opened on the way (closed with vw_obj_close), its last one the result.
#define VWOBJ_CHAIN (SOOBJ_MAXDEPTH + 3)
typedef struct tagVWOBJIO {
    IOOBJ io[VWOBJ_CHAIN];
    WORD count;
} VWOBJIO;
IOOBJ vw_obj_open(LPVWINSTANCE vi, LPCBYTE rec, VWOBJIO* chain);
// Opens what a source record of the object record names (src_rec: the record at 80 or at 604),
// a storage path of at most depth names; the objects opened go onto the chain.
IOOBJ vw_obj_open_source(LPVWINSTANCE vi, LPCBYTE src_rec, int depth, VWOBJIO* chain);
// A device-independent bitmap of len bytes of io as a bitmap file in memory, put on the chain.
IOOBJ vw_obj_dib_file(IOOBJ io, DWORD len, VWOBJIO* chain);
// The picture an OLE object carries for a container without its server (the presentation stream
// of an OLE 2 object's storage, the presentation block of an OLE 1 object), opened as a file of
// its own through the second source record; *id gets its file-type id. Null when it has none
// that a picture filter reads.
IOOBJ vw_obj_open_pres(LPVWINSTANCE vi, LPCBYTE rec, VWOBJIO* chain, WORD* id);
void vw_obj_close(VWOBJIO* chain);
// Puts an opened object on the chain; a null object, or a full chain (which closes it), false.
bool vw_obj_chain_add(VWOBJIO* chain, IOOBJ io);
// The size of an object by seeking to its end, left at 0; false when it cannot tell.
bool vw_obj_size(IOOBJ io, DWORD* size);
// Opens a linked file named by a document: only inside the viewed file's directory tree.
IOOBJ vw_obj_open_linked(LPVWINSTANCE vi, LPCSTR path);
// The bytes of a picture as a file of its own handed to the host (VWN_TEMPFILE).
LRESULT vw_obj_show_file(LPVWINSTANCE vi, LPCBYTE rec);

// ---- OLE objects through the bridge (vw_objole.cpp) ----
// Whether a record is an OLE object the bridge is asked to load (an object marked to be drawn
// as a picture is not).
bool vw_ole_object(LPCBYTE rec);
// Loads an OLE object into a render state through the bridge (binding it first); draws it on a
// DC; frees it. False when there is no bridge or the bridge cannot.
bool vw_ole_load(LPVWINSTANCE vi, VWOBJCACHE* c, LPCBYTE rec, OLEOBJREC* ole, HDC dc);
bool vw_ole_draw(LPVWINSTANCE vi, VWOBJCACHE* c, LPCBYTE rec, OLEOBJREC* ole, HDC dc);
void vw_ole_free(LPVWINSTANCE vi, VWOBJCACHE* c, OLEOBJREC* ole);
// Runs an OLE object's primary verb in a block of the activation chain; false when it cannot.
bool vw_ole_activate(LPVWINSTANCE vi, VWOBJCACHE* c, LPCBYTE rec, HDC dc);
// At file close: every block of the activation chain freed (its object through the bridge) and
// OLE shut down by the bridge.
void vw_ole_close(LPVWINSTANCE vi, VWOBJCACHE* c);

// ---- the messages ----
LRESULT vw_object_size(LPVWINSTANCE vi, LPBYTE rec);
LRESULT vw_object_draw(LPVWINSTANCE vi, LPBYTE rec);
LRESULT vw_object_activate(LPVWINSTANCE vi, LPBYTE rec);
void vw_objects_free(LPVWINSTANCE vi);
