// The filter shell as a filter's own code sees it: the constants and routines each filter gives
// the shell, the instance layout behind the filter state, the calls of the stream-output slots,
// and the buffered reader with its I/O routines. Compiled into every filter.
#pragma once

#include "vwfilter.h"

// Shell variants a filter picks (bits of VWFILTERDEF.wShell).
#define VWSHELL_BUFFERED 0x0001    // VWLOCALUP wraps the object in a buffered reader
#define VWSHELL_SECTIONDATA 0x0002 // entries 15 and 16 copy the per-section block
#define VWSHELL_64SLOT 0x0004      // the older table of 64 slots (no id 65)

// What a filter gives the shell: its sizes, its id table, its build stamp and its own routines.
// A null Tell or Seek means the generic pair of the buffered shell; a null Close, ReadRecord or
// DoSpecial the empty routine.
typedef struct tagVWFILTERDEF {
    WORD wShell;
    WORD wSaveSize;
    WORD wStateSize; // bytes of the filter state (the save data first)
    WORD wDynamicSize;
    WORD wUserSaveSize;
    WORD wSectionSaveSize;
    const VWIDENTRY* pIds;
    WORD wIdCount;
    LPCSTR pBuildDate;
    LPCSTR pBuildTime;
    VWSTREAMOPENPROC Open;
    VWSTREAMPROC Section;
    VWSTREAMPROC Read;
    VWSTREAMPROC Tell;
    VWSTREAMPROC Seek;
    VWSTREAMPROC Close;
    VWSTREAMPROC ReadRecord;
    VWDOSPECIALPROC DoSpecial;
} VWFILTERDEF;

// Every filter defines its constants once under this name.
extern "C" __attribute__((visibility("hidden"))) const VWFILTERDEF vw_filter_def;
// And its module definition with the shell's ordinal table.
extern "C" __attribute__((visibility("hidden"))) const W16ORDINAL vw_shell_ordinals[];

// The slots and user values that follow the filter state in the instance.
typedef struct tagVWSOBLOCK {
    FARPROC slot[SO_COUNT];
    SOUSER user1;
    SOUSER user2;
} VWSOBLOCK;

// The instance offset of the slot block: the filter state rounded up to pointer alignment.
inline WORD vw_so_offset(void) {
    return (WORD)((vw_filter_def.wStateSize + 7u) & ~7u);
}
// The slot block of the instance whose state starts at state.
inline VWSOBLOCK* vw_so(void* state) {
    return (VWSOBLOCK*)((BYTE*)state + vw_so_offset());
}

// Locks the instance and answers its filter state; vw_unlock gives the lock back.
void* vw_lock(VWHPROC hProc);
void vw_unlock(VWHPROC hProc);

// Calls of the stream-output slots: the routine's own arguments, then the user values. The slot
// is read at every call, since the chunker changes routines between calls.
#define VW_SO_CALL(so, id, form, ...)                                                              \
    (((SOPROC_##form)(so)->slot[VWSOSLOT(id)])(__VA_ARGS__, (so)->user1, (so)->user2))
#define VW_SO_CALL0(so, id) (((SOPROC_V)(so)->slot[VWSOSLOT(id)])((so)->user1, (so)->user2))

inline WORD SOPutChar(VWSOBLOCK* so, WORD ch) {
    return VW_SO_CALL(so, SO_PUTCHAR, W, ch);
}
inline WORD SOPutCharX(VWSOBLOCK* so, WORD ch, WORD flags) {
    return VW_SO_CALL(so, SO_PUTCHARX, WW, ch, flags);
}
inline WORD SOPutSpecialCharX(VWSOBLOCK* so, WORD type, WORD flags) {
    return VW_SO_CALL(so, SO_PUTSPECIALCHARX, WW, type, flags);
}
inline WORD SOPutBreak(VWSOBLOCK* so, WORD kind) {
    return VW_SO_CALL(so, SO_PUTBREAK, WD, kind, (DWORD)0);
}
inline WORD SOPutSectionType(VWSOBLOCK* so, WORD type) {
    return VW_SO_CALL(so, SO_PUTSECTIONTYPE, W, type);
}
inline WORD SOBailOut(VWSOBLOCK* so, WORD value) {
    return VW_SO_CALL(so, SO_BAILOUT, W, value);
}

// ---- buffered reader and I/O routines ----
#define VWBUF_SIZE 2048
typedef struct tagVWBUFREADER {
    SHORT left;   // bytes of the window not yet consumed; negative once a read ran past it
    DWORD filled; // bytes read into the window by the last refill
    DWORD base;   // file offset of the window's first byte
    BYTE window[VWBUF_SIZE];
    BYTE* current; // next byte of the window
    IOOBJ io;      // the object read from
    HGLOBAL handle;
} VWBUFREADER;

VWBUFREADER* VWIOBUFOPEN(IOOBJ io);
IOOBJ VWIOBUFCLOSE(VWBUFREADER* r);
int VWIOBUFREFILL(VWBUFREADER* r);
DWORD VWIOBUFTELL(VWBUFREADER* r);
SHORT VWIOBUFSEEK(VWBUFREADER* r, LONG offset, WORD origin);
SHORT VWIOREAD(IOOBJ io, LPVOID buf, WORD count, LPWORD got);
SHORT VWIOSEEK(IOOBJ io, WORD origin, LONG offset);
DWORD VWIOTELL(IOOBJ io);
SHORT VWIOCLOSE(IOOBJ io);
IOOBJ VWIOOPENCOMPANION(IOOBJ io, LPCSTR name, WORD unused);
VWBUFREADER* VWIOBUFOPENCOMPANION(VWBUFREADER* r, LPCSTR name, WORD unused);
SHORT VWIOBUFCLOSECOMPANION(VWBUFREADER* r);
LONG VWATOL(LPCSTR text);
SHORT VWATOI(LPCSTR text);
// The answer of the companion opens that failed: all bits set.
#define VWIO_NOOBJ ((IOOBJ)(intptr_t)-1)
#define VWIO_NOREADER ((VWBUFREADER*)(intptr_t)-1)

// The inline read step: the next byte 0-255, or -1 at the end of the file or on a read error.
inline int VWIOGETC(VWBUFREADER* r) {
    return --r->left >= 0 ? *r->current++ : VWIOBUFREFILL(r);
}
// A little-endian word from two read steps, low byte first.
inline WORD VWIOGETWORD(VWBUFREADER* r) {
    int lo = VWIOGETC(r);
    int hi = VWIOGETC(r);
    return (WORD)((lo & 0xFF) | (hi & 0xFF) << 8);
}
