// The stand-in OLE 2 run time's parts shared between its files: its counts, storages and the
// class ids of its one object class.
#pragma once

#include <kvio.h>
#include "ole2standin.h"

extern OLE2STANDIN si_state;

// A storage: in memory (made by StgCreateDocfile or CreateStorage, holding its class and its
// sub-storages) or a storage of a compound file read through the viewer's I/O objects.
struct SiStorage {
    const IStorageVtbl* vtbl;
    DWORD refs;
    char name[32];
    CLSID clsid;
    SiStorage* kids[16]; // memory storages: the sub-storages, each holding one reference
    int kid_count;
    IOOBJ io; // compound-file storages: the storage object, closed at the last release
};

SiStorage* si_storage_new(IOOBJ io);
// True for a class id of the stand-in's class; *colour gets the colour it names.
bool si_class_colour(const CLSID& id, DWORD* colour);
// The stand-in class id of a colour.
CLSID si_class_of(DWORD colour);
// Makes the stand-in object of a colour, as the object's IUnknown (one reference).
IUnknown* si_object_new(DWORD colour, IOleClientSite* site);
