// The saved-state store: an append-only sequence of restart states, section data and user blocks
// addressed by 32-bit positions, held in a memory window that spills to a temporary file when the
// data outgrow it; and the capture, commit and restore of the filter's state through it.
#include "ch_private.h"

namespace {

constexpr WORD k_user_step = 10;

// Makes sure the temporary file exists.
bool su_file(SUSTORE* s) {
    if (!s->file) s->file = ch_tempfile_create(s->name);
    return s->file != nullptr;
}

// Moves count bytes between the file and memory at a file position; false when they do not all
// move.
bool su_file_io(SUSTORE* s, DWORD at, BYTE* buf, DWORD count, bool write) {
    if (!count) return true;
    if (s->file->Seek(s->file, IOSEEK_SET, (LONG)at) != 0) return false;
    DWORD done = 0;
    IOERR r = write ? s->file->Write(s->file, buf, count, &done)
                    : s->file->Read(s->file, buf, count, &done);
    return r == 0 && done == count;
}

// Moves the window to hold the position: the old window is written out to the file, then the
// new one is read from it (nothing at or beyond the end). False when the file fails.
bool su_move_window(SUSTORE* s, DWORD pos, int dir) {
    if (!su_file(s)) return false;
    BYTE* win = (BYTE*)GlobalLock(s->hWindow);
    DWORD held = s->dwEnd > s->dwWinStart ? s->dwEnd - s->dwWinStart : 0;
    if (held > s->wWinSize) held = s->wWinSize;
    bool ok = su_file_io(s, s->dwWinStart, win, held, true);
    DWORD start = pos, count = 0;
    if (pos >= s->dwEnd) {
        s->dwEnd = pos;
    } else if (dir == SU_READ) {
        if (s->dwEnd >= s->wWinSize && pos > s->dwEnd - s->wWinSize) start = s->dwEnd - s->wWinSize;
        count = s->dwEnd - start;
    } else {
        count = s->dwEnd - pos;
    }
    if (count > s->wWinSize) count = s->wWinSize;
    if (ok) ok = su_file_io(s, start, win, count, false);
    GlobalUnlock(s->hWindow);
    if (ok) s->dwWinStart = start;
    return ok;
}

// Sets the position, moving the window when it does not hold it; the position, or -1.
LONG su_seek(SUSTORE* s, DWORD pos, int dir) {
    if (!s->hWindow) {
        if (!su_file(s) || s->file->Seek(s->file, IOSEEK_SET, (LONG)pos) != 0) return -1;
    } else if (pos < s->dwWinStart || pos >= s->dwWinStart + s->wWinSize) {
        if (!su_move_window(s, pos, dir)) return -1;
    }
    s->dwPos = pos;
    return (LONG)pos;
}

// Writes count bytes at the position (which stays); answers the count, or -1.
LONG su_write(SUSTORE* s, const void* buf, WORD count) {
    if (!s->hWindow) {
        DWORD done = 0;
        if (!su_file(s) || s->file->Seek(s->file, IOSEEK_SET, (LONG)s->dwPos) != 0 ||
            s->file->Write(s->file, buf, count, &done) != 0)
            return -1;
        if (s->dwPos + done > s->dwEnd) s->dwEnd = s->dwPos + done;
        return (LONG)done;
    }
    if (count > s->wWinSize) return -1;
    if (s->dwPos + count > s->dwWinStart + s->wWinSize && !su_move_window(s, s->dwPos, SU_WRITE))
        return -1;
    BYTE* win = (BYTE*)GlobalLock(s->hWindow);
    memcpy(win + (s->dwPos - s->dwWinStart), buf, count);
    GlobalUnlock(s->hWindow);
    if (s->dwPos + count > s->dwEnd) s->dwEnd = s->dwPos + count;
    return count;
}

// Reads count bytes at the position (which stays); answers the count, or -1.
LONG su_read(SUSTORE* s, void* buf, WORD count) {
    if (!s->hWindow) {
        DWORD done = 0;
        if (!su_file(s) || s->file->Seek(s->file, IOSEEK_SET, (LONG)s->dwPos) != 0 ||
            s->file->Read(s->file, buf, count, &done) != 0)
            return -1;
        return (LONG)done;
    }
    if (count > s->wWinSize) return -1;
    if ((s->dwPos < s->dwWinStart || s->dwPos + count > s->dwWinStart + s->wWinSize) &&
        !su_move_window(s, s->dwPos, SU_READ))
        return -1;
    BYTE* win = (BYTE*)GlobalLock(s->hWindow);
    memcpy(buf, win + (s->dwPos - s->dwWinStart), count);
    GlobalUnlock(s->hWindow);
    return count;
}

// A new store with a window of the size; without a window the temporary file is made at once.
HGLOBAL su_create(LPCSTR name, WORD window) {
    HGLOBAL h = GlobalAlloc(GHND, sizeof(SUSTORE));
    SUSTORE* s = h ? (SUSTORE*)GlobalLock(h) : nullptr;
    if (!s) {
        if (h) GlobalFree(h);
        return 0;
    }
    lstrcpyn(s->name, name, sizeof s->name);
    s->wWinSize = window;
    s->hWindow = GlobalAlloc(GHND, window);
    bool ok = s->hWindow || su_file(s);
    GlobalUnlock(h);
    if (!ok) {
        GlobalFree(h);
        return 0;
    }
    return h;
}

// Closes the temporary file (which removes it), frees the window and the descriptor.
void su_close(HGLOBAL h) {
    SUSTORE* s = h ? (SUSTORE*)GlobalLock(h) : nullptr;
    if (!s) return;
    if (s->file) s->file->Close(s->file);
    if (s->hWindow) GlobalFree(s->hWindow);
    GlobalUnlock(h);
    GlobalFree(h);
}

// Seeks to the end and writes a record; the position of the record, or a bail-out.
DWORD su_append(SUSTORE* s, const void* buf, WORD count) {
    DWORD pos = s->dwEnd;
    if (su_seek(s, pos, SU_WRITE) < 0 || su_write(s, buf, count) != count) ch_bail(UTBAIL_STOREIO);
    return pos;
}

// Seeks to a record and reads it; a failed seek bails out.
void su_fetch(SUSTORE* s, DWORD pos, void* buf, WORD count) {
    if (su_seek(s, pos, SU_READ) < 0) ch_bail(UTBAIL_STOREIO);
    su_read(s, buf, count);
}

// The save information and the store, locked for one operation.
struct SuLock {
    SUSAVEINFO* info;
    SUSTORE* store;
    FAFILE* fa;
    SuLock(FAFILE* f, bool) : fa(f) {
        info = (SUSAVEINFO*)GlobalLock(fa->hSaveInfo);
        store = (SUSTORE*)GlobalLock(info->hStore);
    }
    ~SuLock() {
        GlobalUnlock(info->hStore);
        GlobalUnlock(fa->hSaveInfo);
    }
};

} // namespace

// Sets the store up from the filter's sizes; answers the save-data size, with the record's save
// information left 0 when something could not be made.
WORD su_setup(CHSTATE* st) {
    FAFILE* fa = st->fa;
    WORD save = 0, user = 0, section = 0;
    fa->rtns.GetInfo(&save, VWINFO_SAVESIZE, fa->hProc);
    fa->rtns.GetInfo(&user, VWINFO_USERSAVESIZE, fa->hProc);
    if (fa->rtns.GetSectionData) fa->rtns.GetInfo(&section, VWINFO_SECTIONSAVESIZE, fa->hProc);
    WORD window = (DWORD)save * 40 <= 8199 ? (WORD)(save * 40) : 8192;
    if (window < user) window = user;
    if (window < section) window = section;
    if (window == 0) window = 1;
    HGLOBAL hinfo = GlobalAlloc(GHND, sizeof(SUSAVEINFO));
    HGLOBAL hres = GlobalAlloc(GHND, save ? save : 1);
    HGLOBAL hcap = GlobalAlloc(GHND, save ? save : 1);
    HGLOBAL hstore = su_create(SU_NAME, window);
    HGLOBAL hindex = 0, hsect = 0;
    bool ok = hinfo && hres && hcap && hstore;
    if (ok && user) {
        hindex = GlobalAlloc(GHND, sizeof(SUUSERINDEX) + (k_user_step - 1) * sizeof(DWORD));
        ok = hindex != 0;
        if (ok) {
            SUUSERINDEX* x = (SUUSERINDEX*)GlobalLock(hindex);
            x->wBlockSize = user;
            x->hStore = hstore;
            x->dwCapacity = k_user_step;
            GlobalUnlock(hindex);
        }
    }
    if (ok && section) ok = (hsect = GlobalAlloc(GHND, section)) != 0;
    if (!ok) {
        if (hinfo) GlobalFree(hinfo);
        if (hres) GlobalFree(hres);
        if (hcap) GlobalFree(hcap);
        if (hindex) GlobalFree(hindex);
        if (hsect) GlobalFree(hsect);
        su_close(hstore);
        return 0;
    }
    SUSAVEINFO* info = (SUSAVEINFO*)GlobalLock(hinfo);
    *info = {save, hres, hcap, hstore};
    GlobalUnlock(hinfo);
    st->restore = (BYTE*)GlobalLock(hres);
    st->capture = (BYTE*)GlobalLock(hcap);
    fa->hSaveInfo = hinfo;
    fa->hStore = hstore;
    fa->hUserIndex = hindex;
    fa->hSectionData = hsect;
    fa->wSectionSize = section;
    return save;
}

// Closes the store and frees the save buffers, the user index and the section-data buffer.
void su_teardown(FAFILE* fa) {
    if (fa->hSaveInfo) {
        SUSAVEINFO* info = (SUSAVEINFO*)GlobalLock(fa->hSaveInfo);
        GlobalUnlock(info->hRestore);
        GlobalUnlock(info->hCapture);
        GlobalFree(info->hRestore);
        GlobalFree(info->hCapture);
        GlobalUnlock(fa->hSaveInfo);
        GlobalFree(fa->hSaveInfo);
    }
    su_close(fa->hStore);
    if (fa->hUserIndex) GlobalFree(fa->hUserIndex);
    if (fa->hSectionData) GlobalFree(fa->hSectionData);
    fa->hSaveInfo = fa->hStore = fa->hUserIndex = fa->hSectionData = 0;
    fa->wSectionSize = 0;
}

// The filter's restart state into the capture buffer.
void su_capture(CHSTATE* st) {
    FAFILE* fa = st->fa;
    fa->rtns.StreamTell(fa->dwStream, fa->hProc);
    fa->rtns.GetData(st->capture, fa->hProc);
}

// The captured state appended to the store; answers its position.
DWORD su_commit(CHSTATE* st) {
    SuLock l(st->fa, true);
    return su_append(l.store, st->capture, l.info->wSaveSize);
}

// Puts the state saved at the position back into the filter and repositions it.
void su_restore(CHSTATE* st, DWORD pos) {
    FAFILE* fa = st->fa;
    SuLock l(fa, false);
    su_fetch(l.store, pos, st->restore, l.info->wSaveSize);
    ch_vector_moved(st);
    fa->rtns.SetData(st->restore, fa->hProc);
    fa->rtns.StreamSeek(fa->dwStream, fa->hProc);
}

// The section-data buffer, locked for one operation: unlocked again when the store bails out,
// so that the teardown can free it.
struct SuSectionLock {
    HGLOBAL h;
    BYTE* b;
    explicit SuSectionLock(HGLOBAL h) : h(h), b((BYTE*)GlobalLock(h)) {}
    ~SuSectionLock() { GlobalUnlock(h); }
};

// The filter's section data appended to the store; answers its position.
DWORD su_save_section(CHSTATE* st) {
    FAFILE* fa = st->fa;
    SuLock l(fa, true);
    SuSectionLock sl(fa->hSectionData);
    fa->rtns.GetSectionData(sl.b, fa->hProc);
    return su_append(l.store, sl.b, fa->wSectionSize);
}

// Gives the filter the section data saved at the position.
void su_restore_section(CHSTATE* st, DWORD pos) {
    FAFILE* fa = st->fa;
    SuLock l(fa, false);
    SuSectionLock sl(fa->hSectionData);
    su_fetch(l.store, pos, sl.b, fa->wSectionSize);
    ch_vector_moved(st);
    fa->rtns.SetSectionData(sl.b, fa->hProc);
}

// Stores a user block of the filter; answers its index. The index grows by half its capacity at a
// time; a block past the last index a word answers is refused with a bail-out.
W16EXPORT WORD _SUUSERSAVEDATA(LPCVOID block, SOUSER u1, SOUSER) {
    FAFILE* fa = ch_st(u1)->fa;
    SUUSERINDEX* x = (SUUSERINDEX*)GlobalLock(fa->hUserIndex);
    if (x->dwCount >= SU_USERMAX) {
        GlobalUnlock(fa->hUserIndex);
        ch_bail(UTBAIL_NOMEMORY);
    }
    if (x->dwCount == x->dwCapacity) {
        DWORD cap = x->dwCapacity + x->dwCapacity / 2 + k_user_step;
        if (cap > SU_USERMAX) cap = SU_USERMAX;
        GlobalUnlock(fa->hUserIndex);
        HGLOBAL h = GlobalReAlloc(fa->hUserIndex, sizeof(SUUSERINDEX) + (cap - 1) * sizeof(DWORD),
                                  GMEM_MOVEABLE | GMEM_ZEROINIT);
        if (!h) ch_bail(UTBAIL_NOMEMORY);
        fa->hUserIndex = h;
        x = (SUUSERINDEX*)GlobalLock(h);
        x->dwCapacity = cap;
    }
    SUSTORE* s = (SUSTORE*)GlobalLock(x->hStore);
    DWORD pos = s->dwEnd;
    bool ok = su_seek(s, pos, SU_WRITE) >= 0 && su_write(s, block, x->wBlockSize) == x->wBlockSize;
    GlobalUnlock(x->hStore);
    WORD index = (WORD)x->dwCount;
    if (ok) x->dwPos[x->dwCount++] = pos;
    GlobalUnlock(fa->hUserIndex);
    if (!ok) ch_bail(UTBAIL_STOREIO);
    return index;
}

// Reads a user block back by its index.
W16EXPORT WORD _SUUSERRETRIEVEDATA(WORD index, LPVOID dst, SOUSER u1, SOUSER) {
    FAFILE* fa = ch_st(u1)->fa;
    SUUSERINDEX* x = (SUUSERINDEX*)GlobalLock(fa->hUserIndex);
    bool known = index < x->dwCount;
    DWORD pos = known ? x->dwPos[index] : 0;
    WORD size = x->wBlockSize;
    SUSTORE* s = (SUSTORE*)GlobalLock(x->hStore);
    bool ok = known && su_seek(s, pos, SU_READ) >= 0;
    if (ok) su_read(s, dst, size);
    GlobalUnlock(x->hStore);
    GlobalUnlock(fa->hUserIndex);
    if (!ok) ch_bail(UTBAIL_STOREIO);
    return 0;
}
