// Opening and closing a filter for a file: the filter is loaded, its routine table copied into a
// new filter record, its instance made, the file attached and the stream opened; at the end the
// stream is closed, the file detached, the instance freed and the library let go.
#include "fa_private.h"

namespace {

// Undoes an open that got as far as the instance.
void fa_undo(FAFILE* fa, bool opened) {
    if (opened && fa->rtns.StreamClose) fa->rtns.StreamClose(fa->dwStream, fa->hProc);
    DWORD_PTR io = 0;
    if (fa->rtns.LocalDown) fa->rtns.LocalDown(fa->dwStream, &io, fa->hProc);
    if (fa->hProc) fa->rtns.FreeProc(fa->hProc);
    fa->hProc = 0;
}

// Frees a locked filter record and lets its filter library go.
void fa_free_record(HGLOBAL hf, HINSTANCE h) {
    GlobalUnlock(hf);
    GlobalFree(hf);
    if (h) FreeLibrary(h);
}

} // namespace

W16EXPORT HGLOBAL FAOPENFILTERFILE(LPCSTR path, IOOBJ io, FITYPEID id, LPWORD result, LPWORD err) {
    WORD dummy_r, dummy_e;
    if (!result) result = &dummy_r;
    if (!err) err = &dummy_e;
    *result = 0;
    *err = 0;
    VWRTNS r{};
    HINSTANCE h = path ? fa_load(path, &r) : 0;
    if (!h) {
        *err = FAERR_NOFILTER;
        return 0;
    }
    HGLOBAL hf = GlobalAlloc(GHND, sizeof(FAFILE));
    FAFILE* fa = hf ? (FAFILE*)GlobalLock(hf) : nullptr;
    if (!fa) {
        if (hf) GlobalFree(hf);
        FreeLibrary(h);
        *err = FAERR_NOMEMORY;
        return 0;
    }
    fa->hSelf = hf;
    fa->hFilter = h;
    fa->rtns = r;
    fa->io = io;
    fa->wTypeId = id;
    fa->hProc = r.AllocProc();
    if (!fa->hProc) {
        fa_free_record(hf, h);
        *err = FAERR_NOMEMORY;
        return 0;
    }
    r.LocalUp((DWORD_PTR)io, &fa->dwStream, fa->hProc);
    char name[FA_PATHSIZE] = {};
    if (io && io->GetInfo(io, 0, IOINFO_FILENAME, name) != 0) name[0] = 0;
    VWFILTERINFO info{};
    SHORT code = r.StreamOpen(fa->dwStream, id, name, &info, fa->hProc);
    if (code != VWERR_OK) {
        fa_undo(fa, true);
        fa_free_record(hf, h);
        *result = (WORD)code;
        *err = FAERR_REFUSED; // the filter's own code, no-memory included, says why
        return 0;
    }
    fa->wClass = info.wClass;
    fa->wCharset = info.wCharset;
    lstrcpyn(fa->szFormat, info.szName, sizeof fa->szFormat);
    GlobalUnlock(hf);
    return hf;
}

// Opens the filter that claims the id for the file (positioned at 0).
W16EXPORT HGLOBAL FAOPEN(IOOBJ io, FITYPEID id, LPWORD result, LPWORD err) {
    char name[FALIST_NAMESIZE];
    if (!fa_find(id, name)) {
        if (result) *result = 0;
        if (err) *err = FAERR_NOFILTER;
        return 0;
    }
    char path[FA_PATHSIZE];
    fa_path_of(name, path);
    return FAOPENFILTERFILE(path, io, id, result, err);
}

// Closes the stream, detaches the file, frees the instance and the record, lets the filter go.
W16EXPORT WORD FACLOSE(HGLOBAL hFile) {
    FAFILE* fa = hFile ? (FAFILE*)GlobalLock(hFile) : nullptr;
    if (!fa) return 0;
    HINSTANCE h = fa->hFilter;
    fa_undo(fa, true);
    fa_free_record(hFile, h);
    return 0;
}
