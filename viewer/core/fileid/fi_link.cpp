// Binding to IOOPEN of KV89UT and LOGETSTRING of KV89LO, looked up by name in the loaded
// libraries. When a library is missing, opening fails and every string is the marker.
#include <w16/kernel.h>
#include "fi_link.h"

namespace {

typedef IOERR (*FIIOOPENPROC)(IOOBJ*, DWORD, LPVOID, DWORD);
typedef WORD (*FIGETSTRINGPROC)(LOSTRINGID, LPSTR, DWORD, DWORD);

// The export of a library, loaded once for the life of the session.
FARPROC fi_bind(LPCSTR library, LPCSTR name) {
    HINSTANCE h = GetModuleHandle(library);
    if (!h) h = LoadLibrary(library);
    return h >= 32 ? GetProcAddress(h, name) : nullptr;
}

} // namespace

// IOOPEN of the core I/O library.
IOERR fi_ioopen(IOOBJ* obj, DWORD spectype, LPVOID spec, DWORD flags) {
    *obj = nullptr;
    auto proc = reinterpret_cast<FIIOOPENPROC>(fi_bind("KV89UT.DLL", "IOOPEN"));
    return proc ? proc(obj, spectype, spec, flags) : IOERR_OPENFAILED;
}

// LOGETSTRING of the localization library; the marker string when it is missing.
WORD fi_getstring(LOSTRINGID strid, LPSTR buf, DWORD size) {
    auto proc = reinterpret_cast<FIGETSTRINGPROC>(fi_bind("KV89LO.DLL", "LOGETSTRING"));
    if (proc) return proc(strid, buf, size, 0);
    if (buf && LOWORD(size)) lstrcpyn(buf, "xxxQRZxxx", LOWORD(size));
    return 1;
}
