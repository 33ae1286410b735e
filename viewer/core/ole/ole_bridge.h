// The bridge's own routines shared between its files.
#pragma once

#include <kvole.h>

// The record's object and sub-storage released, both cleared.
void ole_record_release(OLEOBJREC* rec);
// The records loaded and not yet freed.
void ole_record_add(const OLEOBJREC* rec);
void ole_record_drop(const OLEOBJREC* rec);

// The deepest storage path an OLE 2 object's source may name.
#define OLE_MAXDEPTH 10

W16EXPORT WORD OLELOADOLEOBJECTNP(OLEVIEW* view, const BYTE* objrec, OLEOBJREC* rec);
W16EXPORT WORD OLEDRAWOLEOBJECTNP(OLEVIEW* view, const BYTE* objrec, OLEOBJREC* rec);
W16EXPORT WORD OLEACTIVATEOLEOBJECTNP(OLEVIEW* view, const BYTE* objrec, OLEOBJREC* rec);
W16EXPORT WORD OLEFREEOLEOBJECTNP(OLEVIEW* view, const BYTE* objrec, OLEOBJREC* rec);
W16EXPORT WORD OLEDEINITOLENP(OLEVIEW* view, OLELIBSTATE* lib);
