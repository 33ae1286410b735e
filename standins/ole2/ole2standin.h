// The stand-in OLE 2 run time of the tests (OLE2.DLL in test-bin, never installed): the calls a
// container makes (OleInitialize, OleUninitialize, OleLoad, OleConvertOLESTREAMToIStorage,
// OleSetContainedObject, StgCreateDocfile, StgOpenStorageOnILockBytes), storages in memory or
// over a byte array holding a compound file, and one object class. The class id's first field
// is the colour the object paints (0x00RRGGBB); its other fields are OLE2SI_CLSID_TAIL. An OLE 1
// object of class "StandIn.RRGGBB" (hex) converts to that class. Tests read the counts and set
// the failures through OLE2STANDIN, an export of its own.
#pragma once

#include <w16/ole2.h>

// Data2, Data3 and Data4 of the stand-in class ids.
#define OLE2SI_DATA2 0x5354
#define OLE2SI_DATA3 0x414E
#define OLE2SI_DATA4                                                                               \
    { 0x44, 0x49, 0x4E, 0x4F, 0x4C, 0x45, 0x32, 0x00 }
// The OLE 1 class name prefix of the stand-in class.
#define OLE2SI_OLE1_PREFIX "StandIn."

typedef struct tagOLE2STANDIN {
    // Calls counted.
    int initialize, uninitialize;
    int create_docfile, open_on_lockbytes, convert, load, contained;
    int draw, verb, close, advise, view_advise;
    int objects_made, objects_freed; // objects made by OleLoad, and freed at their last release
    DWORD last_freed_colour;         // the colour of the object freed last
    int document_storages;           // storages of a document's compound file not yet released
    // What the last Draw was given: its colour, bounds and DC.
    DWORD last_colour;
    RECTL last_bounds;
    HDC last_dc;
    // Failures a test asks for: OleInitialize and DoVerb answer E_FAIL.
    BOOL fail_initialize, fail_verb;
} OLE2STANDIN;

// The stand-in's counts and settings.
typedef OLE2STANDIN* (*OLE2STANDINFN)(void);
// Every active object's server closes, as when a user closes its window: the objects send
// their advise sinks OnClose. Answers how many closed.
typedef int (*OLE2SERVERCLOSEFN)(void);
