// The filter shell: the routine table, the instance in the filter's own local heap, the
// information answers, the restart-state copy, the stream-output slots with their do-nothing
// routines, the ordinal table every filter's module definition names, and the allocation of
// locked global blocks for a filter's large tables.
#include <cstring>
#include <kvbytes.h>
#include <vwshell.h>

namespace {

// The do-nothing routine of each id, of that id's own form.
FARPROC vw_nop_of(WORD id) {
    switch (id) {
#define SO_NOP(n, ...)                                                                             \
    case n: return (FARPROC)&SoCall<n>::nop;
        SO_LIST(SO_NOP)
#undef SO_NOP
    default: return nullptr;
    }
}

WORD vw_slot_count() {
    return (vw_filter_def.wShell & VWSHELL_64SLOT) ? 64 : 65;
}

// The instance one of the filter's own routines runs on, locked for the length of the call: a
// call that comes back into the filter for it meanwhile (the chunker taking the restart state at
// every line end of a read) uses the state as it is held, without a lock and unlock of its own.
struct VwHeld {
    VWHPROC h;
    void* st;
};
VwHeld g_held = {0, nullptr};

// The instance's filter state, locked; null for a handle that names no instance.
void* vw_lock(VWHPROC hProc) {
    if (hProc && hProc == g_held.h) return g_held.st;
    return hProc ? LocalLock(hProc) : nullptr;
}

void vw_unlock(VWHPROC hProc) {
    if (hProc && hProc != g_held.h) LocalUnlock(hProc);
}

// Runs one of the filter's own routines on the instance, locked for the length of the call;
// answers fail when the handle names no instance. A bail-out out of the routine leaves the
// instance locked, as the routine's own blocks are, but no longer held.
template <class Run> SHORT vw_with_state(VWHPROC hProc, SHORT fail, Run run) {
    void* st = vw_lock(hProc);
    if (!st) return fail;
    if (hProc == g_held.h) return run(st);
    struct Restore {
        VwHeld prev;
        ~Restore() { g_held = prev; }
    } restore{g_held};
    g_held = {hProc, st};
    SHORT r = run(st);
    g_held = restore.prev;
    LocalUnlock(hProc);
    return r;
}

// Whether the stream handle is a buffered reader.
bool vw_buffered() {
    return (vw_filter_def.wShell & (VWSHELL_BUFFERED | VWSHELL_NOREADER)) == VWSHELL_BUFFERED;
}

// Generic Tell: the stream's position into the first dword of the save data, the reader's or,
// without one, the raw object's.
SHORT vw_generic_tell(VWHFILE hFile, void* state) {
    DWORD at = 0;
    if (hFile) at = vw_buffered() ? VWIOBUFTELL((VWBUFREADER*)hFile) : VWIOTELL((IOOBJ)hFile);
    kv_put32((BYTE*)state, at);
    return 0;
}

// Generic Seek: the stream back to the position the save data holds. A reader is left with no
// record open, as the reading that made the save data stood at a break outside any record.
SHORT vw_generic_seek(VWHFILE hFile, void* state) {
    if (!hFile) return -1;
    if (!vw_buffered())
        return VWIOSEEK((IOOBJ)hFile, IOSEEK_SET, (LONG)kv_get32((const BYTE*)state));
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    vw_rec_reset(r);
    return VWIOBUFSEEK(r, (LONG)kv_get32((const BYTE*)state), IOSEEK_SET);
}

// The close of a filter whose state holds one global block, kept locked while the file is open:
// the block is unlocked and freed, and its handle cleared so that a second close frees nothing.
SHORT vw_close_block(VWHFILE, void* state) {
    HGLOBAL* h = (HGLOBAL*)((BYTE*)state + vw_filter_def.wCloseBlock);
    if (*h) {
        GlobalUnlock(*h);
        GlobalFree(*h);
        *h = 0;
    }
    return 0;
}

SHORT vw_empty_special(VWHFILE, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, void*) {
    return 0;
}

} // namespace

const VWIDENTRY* vw_open_id(WORD id, VWFILTERINFO* info, WORD charset) {
    for (WORD i = 0; i < vw_filter_def.wIdCount; ++i) {
        const VWIDENTRY* e = &vw_filter_def.pIds[i];
        if (e->wId != id) continue;
        if (info) {
            info->wClass = e->bClass;
            info->wCharset = charset;
            lstrcpyn(info->szName, e->szName, sizeof info->szName);
        }
        return e;
    }
    return nullptr;
}

// The empty routine of the stream forms: a Tell and Seek that leave repositioning to the read,
// and the close and record reading of filters that have none.
SHORT vw_tell_seek_nop(VWHFILE, void*) {
    return 0;
}

// The filter's own open.
W16EXPORT SHORT VWSTREAMOPEN(VWHFILE hFile, WORD id, LPCSTR name, VWFILTERINFO* info,
                             VWHPROC hProc) {
    return vw_with_state(hProc, VWERR_FAIL,
                         [&](void* st) { return vw_filter_def.Open(hFile, id, name, info, st); });
}

// The filter's own section announcement.
W16EXPORT SHORT VWSTREAMSECTION(VWHFILE hFile, VWHPROC hProc) {
    return vw_with_state(hProc, 0, [&](void* st) { return vw_filter_def.Section(hFile, st); });
}

// The filter's own read.
W16EXPORT SHORT VWSTREAMREAD(VWHFILE hFile, VWHPROC hProc) {
    return vw_with_state(hProc, -1, [&](void* st) { return vw_filter_def.Read(hFile, st); });
}

// Makes the save data describe the current position: the filter's own Tell or the generic one.
W16EXPORT SHORT VWSTREAMTELL(VWHFILE hFile, VWHPROC hProc) {
    VWSTREAMRTN tell = vw_filter_def.Tell ? vw_filter_def.Tell : vw_generic_tell;
    return vw_with_state(hProc, 0, [&](void* st) { return tell(hFile, st); });
}

// Moves the stream to where the save data says: the filter's own Seek or the generic one.
W16EXPORT SHORT VWSTREAMSEEK(VWHFILE hFile, VWHPROC hProc) {
    VWSTREAMRTN seek = vw_filter_def.Seek ? vw_filter_def.Seek : vw_generic_seek;
    return vw_with_state(hProc, -1, [&](void* st) { return seek(hFile, st); });
}

// Releases what the filter holds for the file; empty unless the filter has its own.
W16EXPORT SHORT VWSTREAMCLOSE(VWHFILE hFile, VWHPROC hProc) {
    VWSTREAMRTN close = vw_filter_def.Close                           ? vw_filter_def.Close
                        : (vw_filter_def.wShell & VWSHELL_CLOSEBLOCK) ? vw_close_block
                                                                      : vw_tell_seek_nop;
    return vw_with_state(hProc, 0, [&](void* st) { return close(hFile, st); });
}

// Reads one record; empty unless the filter has its own.
W16EXPORT SHORT VWSTREAMREADRECORD(VWHFILE hFile, VWHPROC hProc) {
    VWSTREAMRTN rec = vw_filter_def.ReadRecord ? vw_filter_def.ReadRecord : vw_tell_seek_nop;
    return vw_with_state(hProc, 0, [&](void* st) { return rec(hFile, st); });
}

// The filter's special work; empty unless the filter has its own.
W16EXPORT SHORT VWDOSPECIAL(VWHFILE hFile, DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4,
                            DWORD_PTR a5, VWHPROC hProc) {
    VWSPECIALRTN p = vw_filter_def.DoSpecial ? vw_filter_def.DoSpecial : vw_empty_special;
    return vw_with_state(hProc, 0, [&](void* st) { return p(hFile, a1, a2, a3, a4, a5, st); });
}

// Answers one information type into out: 1, or 0 (out untouched) for a type outside 1-12.
W16EXPORT WORD VWGETINFO(LPVOID out, WORD type, VWHPROC) {
    const VWFILTERDEF& d = vw_filter_def;
    WORD w;
    switch (type) {
    case VWINFO_SAVESIZE: w = d.wSaveSize; break;
    case VWINFO_STATICSIZE: w = vw_so_offset(); break;
    case VWINFO_DYNAMICSIZE: w = d.wDynamicSize; break;
    case VWINFO_SPECLEVEL: w = 400; break;
    case VWINFO_FILTERLEVEL: w = 440; break;
    case VWINFO_IDCOUNT: w = d.wIdCount; break;
    case VWINFO_USERSAVESIZE: w = d.wUserSaveSize; break;
    case VWINFO_SECTIONSAVESIZE: w = d.wSectionSaveSize; break;
    case VWINFO_IDLIST:
        for (WORD i = 0; i < d.wIdCount; ++i) memcpy((BYTE*)out + 2 * i, &d.pIds[i].wId, 2);
        return 1;
    case VWINFO_BUILDDATE: lstrcpy((LPSTR)out, d.pBuildDate); return 1;
    case VWINFO_BUILDTIME: lstrcpy((LPSTR)out, d.pBuildTime); return 1;
    case VWINFO_MAGIC: {
        DWORD magic = 0x12345678;
        memcpy(out, &magic, 4);
        return 1;
    }
    default: return 0;
    }
    memcpy(out, &w, 2);
    return 1;
}

// Copies the save data (the first bytes of the filter state) out.
W16EXPORT void VWGETDATA(LPVOID dst, VWHPROC hProc) {
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (!st) return;
    memcpy(dst, st, vw_filter_def.wSaveSize);
    vw_unlock(hProc);
}

// Copies save data back over the start of the filter state.
W16EXPORT void VWSETDATA(LPVOID src, VWHPROC hProc) {
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (!st) return;
    memcpy(st, src, vw_filter_def.wSaveSize);
    vw_unlock(hProc);
}

// Copies the per-section block, which follows the save data, out.
W16EXPORT void VWGETSECTIONDATA(LPVOID dst, VWHPROC hProc) {
    if (!(vw_filter_def.wShell & VWSHELL_SECTIONDATA)) return;
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (!st) return;
    memcpy(dst, st + vw_filter_def.wSaveSize, vw_filter_def.wSectionSaveSize);
    vw_unlock(hProc);
}

// Copies a per-section block back behind the save data.
W16EXPORT void VWSETSECTIONDATA(LPVOID src, VWHPROC hProc) {
    if (!(vw_filter_def.wShell & VWSHELL_SECTIONDATA)) return;
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (!st) return;
    memcpy(st + vw_filter_def.wSaveSize, src, vw_filter_def.wSectionSaveSize);
    vw_unlock(hProc);
}

// Attaches the file: a buffered reader over it (0 when none can be made) or the object itself;
// every slot gets its do-nothing routine and no run routine is announced.
W16EXPORT SHORT VWLOCALUP(DWORD_PTR io, DWORD_PTR* out, VWHPROC hProc) {
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (st) {
        VWSOBLOCK* so = vw_so(st);
        for (WORD id = 1; id <= vw_slot_count(); ++id) so->slot[VWSOSLOT(id)] = vw_nop_of(id);
        so->char_run = nullptr;
        vw_unlock(hProc);
    }
    if (vw_buffered())
        *out = io ? (DWORD_PTR)VWIOBUFOPEN((IOOBJ)io) : 0;
    else
        *out = io;
    return 0;
}

// Detaches the file: frees the buffered reader and hands back the object it wrapped.
W16EXPORT SHORT VWLOCALDOWN(DWORD_PTR local, DWORD_PTR* out, VWHPROC) {
    if (vw_buffered())
        *out = local ? (DWORD_PTR)VWIOBUFCLOSE((VWBUFREADER*)local) : 0;
    else
        *out = local;
    return 0;
}

// A zero-filled instance (filter state, slots, user values) in the filter's own local heap.
W16EXPORT VWHPROC VWALLOCPROC(void) {
    return LocalAlloc(LPTR, (UINT)(vw_so_offset() + sizeof(VWSOBLOCK)));
}

// Frees an instance; a handle that names no block of the heap is left alone.
W16EXPORT void VWFREEPROC(VWHPROC hProc) {
    if (hProc && LocalSize(hProc)) LocalFree(hProc);
}

// Stores the two values the filter appends to every stream-output call.
W16EXPORT DWORD_PTR VWSETUSER(DWORD_PTR user1, DWORD_PTR user2, VWHPROC hProc) {
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (!st) return user2;
    vw_so(st)->user1 = user1;
    vw_so(st)->user2 = user2;
    vw_unlock(hProc);
    return user2;
}

// Puts a routine into the slot of an id; null installs the id's do-nothing routine; ids outside
// the table change nothing.
W16EXPORT void VWSETSORTN(WORD id, FARPROC rtn, VWHPROC hProc) {
    if (id < 1 || id > vw_slot_count()) return;
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (!st) return;
    vw_so(st)->slot[VWSOSLOT(id)] = rtn ? rtn : vw_nop_of(id);
    vw_unlock(hProc);
}

// The chunker's run routine for plain characters, or null to take it back: from then on the
// filter's runs of plain characters go to it in one call.
W16EXPORT void VWSETCHARRUN(SOCHARRUNPROC rtn, VWHPROC hProc) {
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (!st) return;
    vw_so(st)->char_run = rtn;
    vw_unlock(hProc);
}

// Fills the caller's routine table: entries 0-17, and 18 and 19 only when the table has room.
W16EXPORT WORD VWGETRTNS(VWRTNS* table, WORD count) {
    bool sect = vw_filter_def.wShell & VWSHELL_SECTIONDATA;
    VWRTNS all = {
        .StreamOpen = VWSTREAMOPEN,
        .StreamSection = VWSTREAMSECTION,
        .StreamRead = VWSTREAMREAD,
        .StreamTell = VWSTREAMTELL,
        .StreamSeek = VWSTREAMSEEK,
        .GetInfo = VWGETINFO,
        .GetData = VWGETDATA,
        .SetData = VWSETDATA,
        .LocalUp = VWLOCALUP,
        .LocalDown = VWLOCALDOWN,
        .AllocProc = VWALLOCPROC,
        .FreeProc = VWFREEPROC,
        .SetUser = VWSETUSER,
        .SetSoRtn = VWSETSORTN,
        .StreamClose = VWSTREAMCLOSE,
        .GetSectionData = sect ? VWGETSECTIONDATA : nullptr,
        .SetSectionData = sect ? VWSETSECTIONDATA : nullptr,
        .StreamReadRecord = VWSTREAMREADRECORD,
        .DoSpecial = VWDOSPECIAL,
        .SetCharRun = VWSETCHARRUN,
    };
    WORD n = count < VWRTNS_COUNT ? count : VWRTNS_COUNT;
    if (table && n) memcpy(table, &all, n * sizeof(FARPROC));
    return 0;
}

extern "C" const W16ORDINAL vw_shell_ordinals[] = {
    VW_SHELL_ORDINAL_ROWS,
    {0, nullptr, nullptr},
};

// Allocates a movable block and locks it; a block that cannot be locked is freed again, so that
// a failure leaves nothing behind and the flag clear.
WORD VWGLOBALALLOCLOCK(DWORD size, HGLOBAL* handle, LPVOID* ptr, BOOL* allocated) {
    *allocated = FALSE;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!h) return 1;
    LPVOID p = GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        return 1;
    }
    *handle = h;
    *ptr = p;
    *allocated = TRUE;
    return 0;
}

void vw_global_release(HGLOBAL handle, BOOL* allocated) {
    if (!*allocated) return;
    GlobalUnlock(handle);
    GlobalFree(handle);
    *allocated = FALSE;
}

void vw_global_free(HGLOBAL* handle) {
    if (!*handle) return;
    while (GlobalFlags(*handle) & GMEM_LOCKCOUNT) GlobalUnlock(*handle);
    GlobalFree(*handle);
    *handle = 0;
}
