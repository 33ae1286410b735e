// Test helper: the presentations an OLE object carries, as a container without its server
// reads them: the OLE 2 presentation stream of an object's storage and the OLE 1 object block
// with its standard presentation, each with fields that can be made to lie.
#pragma once

#include <string>
#include "kvrec.h"

// Clipboard formats of a presentation stream.
#define KVOLE_CF_METAFILEPICT 3
#define KVOLE_CF_DIB 8
#define KVOLE_CF_ENHMETAFILE 14

// An OLE 2 presentation stream: clipboard format cf by number, a target device record of device
// bytes (its size field; 4 for none, and only a small one is written out), the content aspect, a
// size in hundredths of a millimetre, then data whose length field says lie bytes more than it
// holds.
KvBytes kvole_pres_stream(DWORD cf, const KvBytes& data, DWORD device = 4, DWORD lie = 0);

// An OLE 1 object, embedded (with native bytes whose length field says native_lie more) or
// linked, of the object class object_cls, and its standard presentation of class cls:
// "METAFILEPICT" (8 bytes of picture header in front of the metafile, counted by the length) or
// "DIB".
KvBytes kvole1_block(bool embedded, const std::string& cls, const KvBytes& data, DWORD native = 5,
                     DWORD native_lie = 0, const std::string& object_cls = "PBrush");
