// Versions: the file version of a library compared as one number (3.11.0.300 is below 4.0.0.0),
// whether the system's VER.DLL needs the distribution's, and its replacement, which keeps the old
// library in place until the new one is complete.
#include <cstring>
#include <w16/dos.h>
#include "setup_private.h"

namespace {

typedef DWORD (*VERSIZEPROC)(LPCSTR, DWORD*);
typedef BOOL (*VERINFOPROC)(LPCSTR, DWORD, DWORD, void*);
typedef BOOL (*VERQUERYPROC)(const void*, LPCSTR, void**, UINT*);

unsigned long long version_of(WORD v1, WORD v2, WORD v3, WORD v4) {
    return (unsigned long long)v1 << 48 | (unsigned long long)v2 << 32 |
           (unsigned long long)v3 << 16 | v4;
}

} // namespace

// Reads the fixed file version through VER.DLL, loaded for this call only.
BOOL setup_file_version(LPCSTR path, unsigned long long* version) {
    HINSTANCE ver = LoadLibrary("VER.DLL");
    if (ver <= 32) return FALSE;
    auto size = (VERSIZEPROC)GetProcAddress(ver, "GETFILEVERSIONINFOSIZE");
    auto info = (VERINFOPROC)GetProcAddress(ver, "GETFILEVERSIONINFO");
    auto query = (VERQUERYPROC)GetProcAddress(ver, "VERQUERYVALUE");
    BOOL ok = FALSE;
    DWORD n = size && info && query ? size(path, nullptr) : 0;
    HGLOBAL block = n ? GlobalAlloc(GHND, n) : 0;
    if (block) {
        void* data = GlobalLock(block);
        void* p = nullptr;
        UINT len = 0;
        if (info(path, 0, n, data) && query(data, "\\", &p, &len) &&
            len >= sizeof(VS_FIXEDFILEINFO)) {
            VS_FIXEDFILEINFO fi;
            memcpy(&fi, p, sizeof fi);
            *version = (unsigned long long)fi.dwFileVersionMS << 32 | fi.dwFileVersionLS;
            ok = TRUE;
        }
        GlobalUnlock(block);
        GlobalFree(block);
    }
    FreeLibrary(ver);
    return ok;
}

BOOL setup_file_version_at_least(LPCSTR library, WORD v1, WORD v2, WORD v3, WORD v4) {
    HINSTANCE h = LoadLibrary(library);
    if (h <= 32) return FALSE;
    char path[SETUP_PATH];
    GetModuleFileName(h, path, sizeof path);
    FreeLibrary(h);
    unsigned long long version;
    return setup_file_version(path, &version) && version >= version_of(v1, v2, v3, v4);
}

BOOL setup_ver_update_needed(void) {
    if (setup_new_shell()) return FALSE;
    OFSTRUCT of;
    if (OpenFile("VER.DLL", &of, OF_EXIST) == HFILE_ERROR) return TRUE;
    return !setup_file_version_at_least("VER.DLL", 3, 11, 0, 300);
}

// The new library is copied to VER.ORV; the old one is moved aside to VER.OLD only then, the new
// one put in its place, and the old one deleted last (or put back when the new one cannot be).
void setup_update_ver(void) {
    char system[SETUP_PATH], orv[SETUP_PATH], dll[SETUP_PATH], old[SETUP_PATH];
    GetSystemDirectory(system, sizeof system);
    setup_join(orv, system, "VER.ORV");
    setup_join(dll, system, "VER.DLL");
    setup_join(old, system, "VER.OLD");
    BOOL ok = setup_copy_file_checked("VER.DLL", orv);
    if (ok) {
        UINT attr;
        BOOL had = DosGetFileAttr(dll, &attr) == 0;
        DosDelete(old);
        if (had && DosRename(dll, old) != 0) {
            ok = FALSE;
        } else if (DosRename(orv, dll) != 0) {
            if (had) DosRename(old, dll);
            ok = FALSE;
        } else if (had) {
            DosDelete(old);
        }
        if (!ok) DosDelete(orv);
    }
    if (!ok) setup_message(0, IDS_VER_FAILED, MB_OK);
    g_setup.restart = TRUE;
}
