// OLE2.DLL, the stand-in OLE 2 run time of the tests: its module definition, the entries by
// name (as containers take them) and its two entries for tests.
#include <w16/module.h>
#include "si_private.h"

// Publishes the run time's entries by name and ordinal. The functions are defined in the object
// and storage files and are declared again here so that the table can take their addresses, so a
// change to a definition's parameters has to be repeated here. The module definition then ties the
// table to the module name.
W16EXPORT HRESULT StgCreateDocfile(LPCSTR, DWORD, DWORD, IStorage** out);
W16EXPORT HRESULT StgOpenStorageOnILockBytes(ILockBytes* lkb, IStorage*, DWORD, LPSTR*, DWORD,
                                             IStorage** out);
W16EXPORT HRESULT OleInitialize(void*);
W16EXPORT void OleUninitialize(void);
W16EXPORT HRESULT OleConvertOLESTREAMToIStorage(OLESTREAM* s, IStorage* dest, void*);
W16EXPORT HRESULT OleLoad(IStorage* stg, REFIID iid, IOleClientSite* site, void** out);
W16EXPORT HRESULT OleSetContainedObject(IUnknown* obj, BOOL);
W16EXPORT OLE2STANDIN* OLE2STANDIN_STATE(void);
W16EXPORT int OLE2STANDIN_SERVERCLOSE(void);

namespace {
// Ordinals 1 to 7 are the calls of a container, and the test entries stand apart from 100 on. The
// row of nulls ends the table, so a new entry goes above it.
const W16ORDINAL k_ordinals[] = {
    {1, "OleInitialize", W16_PROC(OleInitialize)},
    {2, "OleUninitialize", W16_PROC(OleUninitialize)},
    {3, "OleLoad", W16_PROC(OleLoad)},
    {4, "OleConvertOLESTREAMToIStorage", W16_PROC(OleConvertOLESTREAMToIStorage)},
    {5, "OleSetContainedObject", W16_PROC(OleSetContainedObject)},
    {6, "StgCreateDocfile", W16_PROC(StgCreateDocfile)},
    {7, "StgOpenStorageOnILockBytes", W16_PROC(StgOpenStorageOnILockBytes)},
    {100, "OLE2STANDIN_STATE", W16_PROC(OLE2STANDIN_STATE)},
    {101, "OLE2STANDIN_SERVERCLOSE", W16_PROC(OLE2STANDIN_SERVERCLOSE)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"OLE2", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
