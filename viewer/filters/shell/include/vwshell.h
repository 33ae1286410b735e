// The filter shell as a filter's own code sees it: the constants and routines each filter gives
// the shell, the instance layout behind the filter state, the calls of the stream-output slots,
// and the buffered reader with its I/O routines, binary fields and record windows. Compiled into
// every filter.
#pragma once

#include <initializer_list>
#include <kvbytes.h>
#include "vwfilter.h"
#include "so_cell.h"

// Shell variants a filter picks (bits of VWFILTERDEF.wShell).
#define VWSHELL_BUFFERED 0x0001    // VWLOCALUP wraps the object in a buffered reader
#define VWSHELL_SECTIONDATA 0x0002 // entries 15 and 16 copy the per-section block
#define VWSHELL_64SLOT 0x0004      // the older table of 64 slots (no id 65)
#define VWSHELL_NOREADER                                                                           \
    0x0008 // no buffered reader: the stream handle is the I/O object itself
           // (pass-through), and the generic Tell and Seek work on it
#define VWSHELL_CLOSEBLOCK 0x0010  // the close frees the one global block the state holds

// The slots and user values that follow the filter state in the instance, and the run routine
// the chunker announced (null: plain characters go one call each through their slot).
typedef struct tagVWSOBLOCK {
    FARPROC slot[SO_COUNT];
    SOUSER user1;
    SOUSER user2;
    SOCHARRUNPROC char_run;
} VWSOBLOCK;

// A filter's own routines. The shell locks the instance around each call and hands the routine
// its filter state (the save data first, the slot block behind it, vw_so); a routine never locks
// the instance itself.
typedef SHORT (*VWOPENRTN)(VWHFILE hFile, WORD id, LPCSTR name, VWFILTERINFO* info, void* state);
// Section, read, tell, seek, close and read-record share one form.
typedef SHORT (*VWSTREAMRTN)(VWHFILE hFile, void* state);
typedef SHORT (*VWSPECIALRTN)(VWHFILE hFile, DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4,
                              DWORD_PTR a5, void* state);

// What a filter gives the shell: its sizes, its id table, its build stamp and its own routines.
// A null Tell or Seek means the generic pair (on the buffered reader, or with VWSHELL_NOREADER
// on the raw object); a null Close the shell's closing of the state's block (VWSHELL_CLOSEBLOCK)
// or the empty routine; a null ReadRecord or DoSpecial the empty routine. Filters fill it with
// designated initializers.
typedef struct tagVWFILTERDEF {
    WORD wShell = 0;
    WORD wSaveSize = 0;
    WORD wStateSize = 0; // bytes of the filter state (the save data first)
    WORD wDynamicSize = 0;
    WORD wUserSaveSize = 0;
    WORD wSectionSaveSize = 0;
    WORD wCloseBlock = 0; // VWSHELL_CLOSEBLOCK: offset in the state of the block's handle
    const VWIDENTRY* pIds = nullptr;
    WORD wIdCount = 0;
    LPCSTR pBuildDate = "";
    LPCSTR pBuildTime = "";
    VWOPENRTN Open = nullptr;
    VWSTREAMRTN Section = nullptr;
    VWSTREAMRTN Read = nullptr;
    VWSTREAMRTN Tell = nullptr;
    VWSTREAMRTN Seek = nullptr;
    VWSTREAMRTN Close = nullptr;
    VWSTREAMRTN ReadRecord = nullptr;
    VWSPECIALRTN DoSpecial = nullptr;
} VWFILTERDEF;

// The Tell and Seek of a filter that keeps its reading position in its save data and repositions
// itself there in its read (and the shell's empty close): they only answer 0.
SHORT vw_tell_seek_nop(VWHFILE hFile, void* state);

// The row of the filter's id table for an id, null when the filter reads no such id; with a row,
// fills the information record (when given) with its class and name and the character set.
const VWIDENTRY* vw_open_id(WORD id, VWFILTERINFO* info, WORD charset);

// Every filter defines its constants once under this name.
extern "C" __attribute__((visibility("hidden"))) const VWFILTERDEF vw_filter_def;
// And its module definition with the shell's ordinal table.
extern "C" __attribute__((visibility("hidden"))) const W16ORDINAL vw_shell_ordinals[];

// The shell's entry points, exported by name and by the ordinals of VW_SHELL_ORDINAL_ROWS.
extern "C" {
W16EXPORT SHORT VWSTREAMOPEN(VWHFILE hFile, WORD id, LPCSTR name, VWFILTERINFO* info,
                             VWHPROC hProc);
W16EXPORT SHORT VWSTREAMSECTION(VWHFILE hFile, VWHPROC hProc);
W16EXPORT SHORT VWSTREAMREAD(VWHFILE hFile, VWHPROC hProc);
W16EXPORT SHORT VWSTREAMTELL(VWHFILE hFile, VWHPROC hProc);
W16EXPORT SHORT VWSTREAMSEEK(VWHFILE hFile, VWHPROC hProc);
W16EXPORT SHORT VWSTREAMCLOSE(VWHFILE hFile, VWHPROC hProc);
W16EXPORT SHORT VWSTREAMREADRECORD(VWHFILE hFile, VWHPROC hProc);
W16EXPORT SHORT VWDOSPECIAL(VWHFILE hFile, DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4,
                            DWORD_PTR a5, VWHPROC hProc);
W16EXPORT WORD VWGETINFO(LPVOID out, WORD type, VWHPROC hProc);
W16EXPORT void VWGETDATA(LPVOID dst, VWHPROC hProc);
W16EXPORT void VWSETDATA(LPVOID src, VWHPROC hProc);
W16EXPORT void VWGETSECTIONDATA(LPVOID dst, VWHPROC hProc);
W16EXPORT void VWSETSECTIONDATA(LPVOID src, VWHPROC hProc);
W16EXPORT SHORT VWLOCALUP(DWORD_PTR io, DWORD_PTR* out, VWHPROC hProc);
W16EXPORT SHORT VWLOCALDOWN(DWORD_PTR local, DWORD_PTR* out, VWHPROC hProc);
W16EXPORT VWHPROC VWALLOCPROC(void);
W16EXPORT void VWFREEPROC(VWHPROC hProc);
W16EXPORT DWORD_PTR VWSETUSER(DWORD_PTR user1, DWORD_PTR user2, VWHPROC hProc);
W16EXPORT void VWSETSORTN(WORD id, FARPROC rtn, VWHPROC hProc);
W16EXPORT void VWSETCHARRUN(SOCHARRUNPROC rtn, VWHPROC hProc);
W16EXPORT WORD VWGETRTNS(VWRTNS* table, WORD count);
}

// The rows of the shell's ordinal table. A filter that exports routines of its own besides them
// writes its own table, these rows and then its own, and names it in its module definition in
// place of vw_shell_ordinals:
//   extern "C" const W16ORDINAL wp5_ordinals[] = {
//       VW_SHELL_ORDINAL_ROWS, {1, "GIVEROWINFORMATION", W16_PROC(GIVEROWINFORMATION)}, {0}};
// clang-format off
#define VW_SHELL_ORDINAL_ROWS                                                                      \
    {VWORD_GETRTNS, "VWGETRTNS", W16_PROC(VWGETRTNS)},                                             \
    {VWORD_STREAMOPEN, "VWSTREAMOPEN", W16_PROC(VWSTREAMOPEN)},                                    \
    {VWORD_STREAMSEEK, "VWSTREAMSEEK", W16_PROC(VWSTREAMSEEK)},                                    \
    {VWORD_STREAMTELL, "VWSTREAMTELL", W16_PROC(VWSTREAMTELL)},                                    \
    {VWORD_STREAMREAD, "VWSTREAMREAD", W16_PROC(VWSTREAMREAD)},                                    \
    {VWORD_ALLOCPROC, "VWALLOCPROC", W16_PROC(VWALLOCPROC)},                                       \
    {VWORD_FREEPROC, "VWFREEPROC", W16_PROC(VWFREEPROC)},                                          \
    {VWORD_GETINFO, "VWGETINFO", W16_PROC(VWGETINFO)},                                             \
    {VWORD_GETDATA, "VWGETDATA", W16_PROC(VWGETDATA)},                                             \
    {VWORD_SETDATA, "VWSETDATA", W16_PROC(VWSETDATA)},                                             \
    {VWORD_LOCALUP, "VWLOCALUP", W16_PROC(VWLOCALUP)},                                             \
    {VWORD_LOCALDOWN, "VWLOCALDOWN", W16_PROC(VWLOCALDOWN)},                                       \
    {VWORD_SETSORTN, "VWSETSORTN", W16_PROC(VWSETSORTN)},                                          \
    {VWORD_SETUSER, "VWSETUSER", W16_PROC(VWSETUSER)},                                             \
    {VWORD_STREAMSECTION, "VWSTREAMSECTION", W16_PROC(VWSTREAMSECTION)},                           \
    {VWORD_STREAMCLOSE, "VWSTREAMCLOSE", W16_PROC(VWSTREAMCLOSE)},                                 \
    {VWORD_GETSECTIONDATA, "VWGETSECTIONDATA", W16_PROC(VWGETSECTIONDATA)},                        \
    {VWORD_SETSECTIONDATA, "VWSETSECTIONDATA", W16_PROC(VWSETSECTIONDATA)},                        \
    {VWORD_STREAMREADRECORD, "VWSTREAMREADRECORD", W16_PROC(VWSTREAMREADRECORD)},                  \
    {VWORD_DOSPECIAL, "VWDOSPECIAL", W16_PROC(VWDOSPECIAL)},                                   \
    {VWORD_SETCHARRUN, "VWSETCHARRUN", W16_PROC(VWSETCHARRUN)}
// clang-format on

// ---- memory ----
// Allocates a movable global block of size bytes and locks it: stores its handle and pointer and
// sets *allocated; answers 0, or 1 when the allocation or the lock fails (a block that cannot be
// locked is freed again and *allocated stays FALSE). Filters that keep large tables in global
// memory make them with it.
WORD VWGLOBALALLOCLOCK(DWORD size, HGLOBAL* handle, LPVOID* ptr, BOOL* allocated);
// Unlocks and frees a block VWGLOBALALLOCLOCK made, when *allocated says it was, and clears it.
void vw_global_release(HGLOBAL handle, BOOL* allocated);
// Frees a global block of the filter's state, unlocking it as often as it is locked (a read that
// bailed out leaves its blocks locked), and clears the handle; nothing for a handle of 0.
void vw_global_free(HGLOBAL* handle);

// The instance offset of the slot block: the filter state rounded up to pointer alignment.
inline WORD vw_so_offset(void) {
    return (WORD)((vw_filter_def.wStateSize + 7u) & ~7u);
}
// The slot block of the instance whose state starts at state.
inline VWSOBLOCK* vw_so(void* state) {
    return (VWSOBLOCK*)((BYTE*)state + vw_so_offset());
}

// The call of an id: through its slot, with the user values appended; and the do-nothing routine
// the shell puts into a slot that holds no routine of the chunker's.
template <WORD ID, class Args = typename SoForm<ID>::Args> struct SoCall;
template <WORD ID, class... A> struct SoCall<ID, SoArgs<A...>> {
    static WORD call(const VWSOBLOCK* so, A... a) {
        return ((typename SoArgs<A...>::Proc)so->slot[VWSOSLOT(ID)])(a..., so->user1, so->user2);
    }
    static WORD nop(A..., SOUSER, SOUSER) { return 0; }
};

// The typed stream-output call: so_call<SO_PUTCHARATTR>(so, attr, on). The slot is read at every
// call, since the chunker changes routines between calls; arguments that do not fit the id's
// form do not compile.
template <WORD ID> inline constexpr auto so_call = &SoCall<ID>::call;

// A vector item {id, length, data}: objects through _SOVECTOROBJECT, attributes through
// _SOVECTORATTR.
inline void so_vector_item(const VWSOBLOCK* so, WORD id, const void* data, WORD len) {
    if (id >= 768)
        so_call<SO_VECTOROBJECT>(so, id, len, data);
    else
        so_call<SO_VECTORATTR>(so, id, len, data);
}

// A vector item whose data is a run of 16-bit values (at most 24).
inline void so_vector_words(const VWSOBLOCK* so, WORD id, std::initializer_list<int> values) {
    BYTE d[48];
    WORD n = 0;
    for (int v : values)
        if (n < 24) kv_put16(d + 2 * n++, (WORD)v);
    so_vector_item(so, id, d, (WORD)(2 * n));
}

// ---- buffered reader and I/O routines ----
#define VWBUF_SIZE 2048
#define VWREC_DEPTH 8          // records within records one reader follows at once
#define VWREC_NONE 0xFFFFFFFFu // no record end, no known size
// The reader: the system's fields first, then the record windows. The bytes of the window that
// lie past the innermost record's end are kept but hidden, so that the read step stops there.
typedef struct tagVWBUFREADER {
    SHORT left;   // bytes of the window not yet consumed up to where reading must stop; negative
                  // once a read ran past it
    DWORD filled; // bytes read into the window by the last refill
    DWORD base;   // file offset of the window's first byte
    BYTE window[VWBUF_SIZE];
    BYTE* current; // next byte of the window
    IOOBJ io;      // the object read from
    HGLOBAL handle;
    DWORD hidden;             // bytes at the window's end that lie past the innermost record
    DWORD limit;              // file offset where the innermost record ends, VWREC_NONE for none
    WORD depth;               // records open
    DWORD start[VWREC_DEPTH]; // where each open record starts, outermost first
    DWORD end[VWREC_DEPTH];   // where each ends
    DWORD size;               // the file's size once asked for, VWREC_NONE before or unknown
    BOOL ended;               // a read met the end of the file or of a record since the last
                              // seek: the values read since then are not the file's
} VWBUFREADER;

VWBUFREADER* VWIOBUFOPEN(IOOBJ io);
IOOBJ VWIOBUFCLOSE(VWBUFREADER* r);
int VWIOBUFREFILL(VWBUFREADER* r);
DWORD VWIOBUFTELL(VWBUFREADER* r);
// The reader's position, as VWIOBUFTELL answers it, for read loops that ask at every line.
inline DWORD vw_buf_pos(const VWBUFREADER* r) {
    LONG left = r->left < 0 ? 0 : r->left;
    return r->base + r->filled - r->hidden - (DWORD)left;
}
SHORT VWIOBUFSEEK(VWBUFREADER* r, LONG offset, WORD origin);
SHORT VWIOREAD(IOOBJ io, LPVOID buf, WORD count, LPWORD got);
SHORT VWIOSEEK(IOOBJ io, WORD origin, LONG offset);
DWORD VWIOTELL(IOOBJ io);
SHORT VWIOCLOSE(IOOBJ io);
// Reads up to count bytes of the raw object at its position, in reads of at most 32 KB; answers
// the bytes read (fewer at the data's end or a failed read).
inline DWORD vw_io_read_all(IOOBJ io, void* buf, DWORD count) {
    DWORD done = 0;
    while (done < count) {
        WORD want = (WORD)(count - done < 0x8000 ? count - done : 0x8000), got = 0;
        if (VWIOREAD(io, (BYTE*)buf + done, want, &got) != 0 || !got) break;
        done += got;
        if (got < want) break;
    }
    return done;
}
IOOBJ VWIOOPENCOMPANION(IOOBJ io, LPCSTR name, WORD unused);
VWBUFREADER* VWIOBUFOPENCOMPANION(VWBUFREADER* r, LPCSTR name, WORD unused);
SHORT VWIOBUFCLOSECOMPANION(VWBUFREADER* r);
// The file of a bare name beside the viewed one (never a path looked up first), and a reader
// over an object a companion open answered; all bits set when either fails. A companion that
// must lie beside the viewed file is opened with vw_buf_open_io(vw_io_open_sibling(io, name)).
IOOBJ vw_io_open_sibling(IOOBJ io, LPCSTR bare);
VWBUFREADER* vw_buf_open_io(IOOBJ io);
LONG VWATOL(LPCSTR text);
SHORT VWATOI(LPCSTR text);
// The answer of the companion opens that failed: all bits set.
#define VWIO_NOOBJ ((IOOBJ)(intptr_t)-1)
#define VWIO_NOREADER ((VWBUFREADER*)(intptr_t)-1)

// The inline read step: the next byte 0-255, or -1 at the end of the file, at the end of the
// innermost record, or on a read error.
inline int VWIOGETC(VWBUFREADER* r) {
    return --r->left >= 0 ? *r->current++ : VWIOBUFREFILL(r);
}
// Hands the plain characters at the front of the reader's window (bytes from 32 to top, at most
// most of them) to the stream output and moves the reader past them: where the chunker announced
// its run routine, the window's bytes and the bound go to it in one call, which finds the end of
// the run as it takes them; else the reader finds it and each goes in one call of SO_PUTCHAR. The
// routines that take them do not look at the reader. Answers how many were handed over.
WORD VWIOPUTPLAIN(VWBUFREADER* r, const VWSOBLOCK* so, BYTE top, WORD most);
// A little-endian word from two read steps, low byte first; meaningless at the end of the file.
inline WORD VWIOGETWORD(VWBUFREADER* r) {
    int lo = VWIOGETC(r);
    int hi = VWIOGETC(r);
    return (WORD)((lo & 0xFF) | (hi & 0xFF) << 8);
}

// ---- binary reading: fields, blocks and record windows ----
// Gives the byte just read back to the reader: the next step reads it again. Nothing is given
// back for the end of the data (c < 0), nor in front of the innermost record's start.
void vw_unget(VWBUFREADER* r, int c);
// Reads up to count bytes; fewer at the end of the file or of the innermost record. Answers the
// number read.
DWORD vw_read_block(VWBUFREADER* r, LPVOID buf, DWORD count);
// Reads n bytes (at most 4) for a field; at the end of the data the missing bytes are 0 and the
// reader's ended flag tells.
inline void vw_get_field(VWBUFREADER* r, BYTE* b, int n) {
    if (r->left >= n) {
        for (int i = 0; i < n; ++i) b[i] = r->current[i];
        r->current += n;
        r->left = (SHORT)(r->left - n);
        return;
    }
    DWORD got = vw_read_block(r, b, (DWORD)n);
    for (DWORD i = got; i < (DWORD)n; ++i) b[i] = 0;
}
// A field of N bytes turned into its value; 0 for bytes past the end of the data, and the ended
// flag set.
template <int N, class T, T (*Value)(const BYTE*)> inline T vw_get_value(VWBUFREADER* r) {
    BYTE b[N];
    vw_get_field(r, b, N);
    return Value(b);
}
// Words and double words, low byte first or high byte first.
inline WORD vw_get16(VWBUFREADER* r) {
    return vw_get_value<2, WORD, kv_get16>(r);
}
inline DWORD vw_get32(VWBUFREADER* r) {
    return vw_get_value<4, DWORD, kv_get32>(r);
}
inline WORD vw_get16be(VWBUFREADER* r) {
    return vw_get_value<2, WORD, kv_get16be>(r);
}
inline DWORD vw_get32be(VWBUFREADER* r) {
    return vw_get_value<4, DWORD, kv_get32be>(r);
}
// The size of the file the reader reads, asked of its object once; VWREC_NONE when the object
// does not tell.
DWORD vw_file_size(VWBUFREADER* r);
// Whether a read met the end of the data since the last seek or record change.
inline BOOL vw_ended(const VWBUFREADER* r) {
    return r->ended;
}

// Begins a record of len bytes at the reading position, inside the innermost open record (or the
// file, when its size is known). FALSE, with nothing begun, when the record would end past its
// parent's end or records are nested too deep. Until it ends, reads stop at its end.
BOOL vw_rec_begin(VWBUFREADER* r, DWORD len);
// Ends the innermost record: reading goes on at its end, whatever was read of it, inside its
// parent again. 0, or -1 when there is no record or the seek fails.
SHORT vw_rec_end(VWBUFREADER* r);
// Bytes of the innermost record not yet read; VWREC_NONE when no record is open.
DWORD vw_rec_left(VWBUFREADER* r);
// Forgets every open record, as a restart from saved data does.
void vw_rec_reset(VWBUFREADER* r);

// ---- the sheet part: what the spreadsheet filters share ----
// A column's letters: A to Z, then AA to IV and on (two letters up to column 701).
void vw_column_letters(WORD col, char* out);
// Emits a text of n bytes as a text cell: first bytes at most in the first piece, then pieces of
// piece bytes through _SOPUTMORETEXT, each saying whether more follows.
void vw_text_cell(const VWSOBLOCK* so, const SOTEXTATTR* attr, const char* text, WORD n,
                  WORD first, WORD piece);
// Offers the chunk the empty cells of a walk from its place here up to the place end (places
// count line cells a line: place = line number * line + place in the line), the filter's save
// data standing at here (SOINFO_EMPTYCELLS). The chunk takes fewer than end - here, none where
// the host takes none; the walk's line and place in it move past those taken, and the filter
// gives the next as a cell of its own.
void vw_empty_cells(const VWSOBLOCK* so, DWORD here, DWORD end, DWORD line, WORD* major,
                    WORD* minor);
// Whether the host takes stretches of empty cells at all (the chunk answers SOINFO_EMPTYCELLS).
bool vw_takes_empty_cells(const VWSOBLOCK* so);
// The nine date and time formats of the 1-2-3 family, in the order its format codes number them
// (and every sheet filter that reads those codes): day-month-year, day-month, month-year, the long
// and the short international date, then the 12-hour clock with and without seconds and the
// 24-hour clock with and without seconds. Display kind, display flags, element order.
typedef struct tagVWLOTUSDATETIME {
    WORD wDisplay;
    DWORD dwFlags;
    WORD wOrder;
} VWLOTUSDATETIME;
#define VW_LOTUS_DATETIME_COUNT 9
extern const VWLOTUSDATETIME VW_LOTUS_DATETIME[VW_LOTUS_DATETIME_COUNT];
// Emits a variable-length field's text of n bytes in pieces of piece bytes: the first through
// _SOPUTVARFIELD, the rest through _SOPUTMOREVARFIELD, each saying whether more follows.
void vw_var_field(const VWSOBLOCK* so, BYTE* text, WORD n, WORD piece);
// The decimal exponent of a value for chart axis scaling: the number of multiplications by 10
// (counted negative, for magnitudes below 1) or by 0.1 (magnitudes of 10 and more) that bring
// its magnitude into [1, 10); 0 for 0 and for a value that is not finite.
int CHARTEXP10(double x);
