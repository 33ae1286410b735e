// Version information of a file for the product's programs: the file and product versions of
// its version block, and whether the file version is at least a required one. The file is found
// by OpenFile's search, never loaded as a library (which would run its start-up code).
#include <cstring>
#include <w16/ver.h>
#include "bv_private.h"

namespace {

// The fixed file information of the named file; false when the file is missing or its version
// data cannot be read.
bool fixed_info(LPCSTR file, VS_FIXEDFILEINFO* out) {
    OFSTRUCT of;
    if (!file || OpenFile(file, &of, OF_EXIST) == HFILE_ERROR) return false;
    DWORD handle = 0, size = GetFileVersionInfoSize(of.szPathName, &handle);
    if (size == 0) return false;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    void* data = h ? GlobalLock(h) : nullptr;
    bool ok = false;
    void* value = nullptr;
    UINT len = 0;
    if (data && GetFileVersionInfo(of.szPathName, handle, size, data) &&
        VerQueryValue(data, "\\", &value, &len) && len >= sizeof(VS_FIXEDFILEINFO)) {
        memcpy(out, value, sizeof *out);
        ok = out->dwSignature == (DWORD)VS_FFI_SIGNATURE;
    }
    if (data) GlobalUnlock(h);
    if (h) GlobalFree(h);
    return ok;
}

} // namespace

// Fills the record with the file's file and product versions (each the high, then the low word
// of its two doublewords); 1 done, 0 for a missing file or unreadable version data (the record
// then untouched).
BVEXPORT WORD BVGETVERINFO(LPCSTR file, BVVERSION* record) {
    VS_FIXEDFILEINFO fi;
    if (!record || !fixed_info(file, &fi)) return 0;
    const DWORD parts[4] = {fi.dwFileVersionMS, fi.dwFileVersionLS, fi.dwProductVersionMS,
                            fi.dwProductVersionLS};
    for (int i = 0; i < 4; ++i) {
        WORD* to = i < 2 ? &record->file[i * 2] : &record->product[(i - 2) * 2];
        to[0] = HIWORD(parts[i]);
        to[1] = LOWORD(parts[i]);
    }
    return 1;
}

// 1 when the file version is at least the required one, compared as a whole: the first part
// that differs decides, so 2.0.0.0 satisfies 1.5.0.0; 0 otherwise or without version data.
BVEXPORT WORD BVVERINFOOK(LPCSTR file, const BVVERSION* required) {
    VS_FIXEDFILEINFO fi;
    if (!required || !fixed_info(file, &fi)) return 0;
    const WORD have[4] = {HIWORD(fi.dwFileVersionMS), LOWORD(fi.dwFileVersionMS),
                          HIWORD(fi.dwFileVersionLS), LOWORD(fi.dwFileVersionLS)};
    for (int i = 0; i < 4; ++i)
        if (have[i] != required->file[i]) return have[i] > required->file[i] ? 1 : 0;
    return 1;
}
