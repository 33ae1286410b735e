// Showing an embedded picture as a file of its own: a linked file by its path, an embedded one
// copied into a "GRAF" temporary file, handed to the host through VWN_TEMPFILE.
#include <cstring>
#include "vw_objects.h"

namespace {

#define VWOBJ_COPYBLOCK 32768
#define VWSTR_EMBEDDED 90
#define VWSTR_LINKED 91

// Copies what is left of from (at most length bytes when length is given) to to.
bool vw_copy_bytes(IOOBJ from, IOOBJ to, DWORD length) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, VWOBJ_COPYBLOCK);
    LPBYTE buf = h ? (LPBYTE)GlobalLock(h) : nullptr;
    if (!buf) {
        if (h) GlobalFree(h);
        return false;
    }
    bool ok = true;
    DWORD left = length;
    for (;;) {
        DWORD want = VWOBJ_COPYBLOCK, got = 0, put = 0;
        if (length && left < want) want = left;
        if (want == 0) break;
        IOERR r = from->Read(from, buf, want, &got);
        if (got == 0) {
            ok = r == IOERR_OK || r == IOERR_ENDOFSTREAM;
            break;
        }
        if (to->Write(to, buf, got, &put) != IOERR_OK || put != got) {
            ok = false;
            break;
        }
        if (length) left -= got;
    }
    GlobalUnlock(h);
    GlobalFree(h);
    return ok && (!length || left == 0);
}

} // namespace

// Hands the host the picture as a file: a linked file (only a path) by its own full path,
// display name "Linked graphic", not temporary; otherwise the picture's bytes copied into a
// temporary "GRAF" file, display name "Embedded graphic", temporary. A copy that fails is
// deleted and nothing is sent. Answers the parent's answer.
LRESULT vw_obj_show_file(LPVWINSTANCE vi, LPCBYTE rec) {
    char path[IOSPEC_MAXPATH] = {};
    bool linked = kv_get32(rec + SOOBJ_DATAKIND) == SOOBJD_PATH;
    if (linked) {
        char link[SOOBJ_NAMESIZE];
        lstrcpyn(link, (LPCSTR)rec + SOOBJ_LINKNAME, sizeof link);
        IOOBJ io = vw_obj_open_linked(vi, link);
        if (!io) return 0;
        IOERR r = io->GetInfo(io, 0, IOINFO_FULLPATH, path);
        io->Close(io);
        if (r != IOERR_OK || !path[0]) return 0;
    } else {
        VWOBJIO chain{};
        IOOBJ from = vw_obj_open(vi, rec, &chain);
        if (!from) {
            vw_obj_close(&chain);
            return 0;
        }
        IOOBJ to = nullptr;
        char prefix[5] = "GRAF";
        if (IOCREATE(&to, IOSPEC_TEMPFILE, prefix, IOFLAG_READ | IOFLAG_WRITE) != IOERR_OK || !to) {
            vw_obj_close(&chain);
            return 0;
        }
        bool copied = to->GetInfo(to, 0, IOINFO_FULLPATH, path) == IOERR_OK && path[0];
        // A decoded picture is copied whole; a byte range up to its length.
        copied = copied && vw_copy_bytes(from, to, 0);
        to->Close(to);
        vw_obj_close(&chain);
        if (!copied) {
            OFSTRUCT of;
            if (path[0]) OpenFile(path, &of, OF_DELETE);
            return 0;
        }
    }
    VWTEMPFILEREC t;
    memset(&t, 0, sizeof t);
    t.size = sizeof t;
    t.file.size = sizeof t.file;
    t.file.spec_type = IOSPEC_ANSIPATH;
    t.file.spec = path;
    t.file.type_id = kv_get16(rec + SOOBJ_FILETYPE);
    t.file.has_name = 1;
    LOGETSTRING(LOSTRING(LOTABLE_OWN, linked ? VWSTR_LINKED : VWSTR_EMBEDDED), t.file.name,
                sizeof t.file.name, 0);
    t.file.delete_on_close = linked ? 0 : 1;
    return SendMessage(vi->hwnd, VWN_TEMPFILE, 0, (LPARAM)&t);
}
