// What the files of the chunker share: its per-file state CHSTATE, the cache entry, the
// saved-state store, and the routines of each part that the others call or install (sections and
// production, cache, store, routine sets, breaks, text, paragraphs, tables, side data).
#pragma once

#include <cstring>
#include <kvchbitmap.h>
#include <kvchcell.h>
#include <kvchunk.h>
#include <kvchvector.h>
#include <kvlocal.h>
#include <kvutil.h>

typedef struct tagCHCACHEENTRY {
    HGLOBAL hChunk; // 0: the slot is empty
    WORD wChunk;
    WORD wSection;
    DWORD dwSize;
} CHCACHEENTRY;

// Where the text stands among tables and graphic objects, as a chunk-table entry records it for
// the chunk that starts there.
typedef struct tagCHTABLEPOS {
    DWORD dwObjects; // graphic-object counter
    DWORD dwTable;   // index of the current table
    WORD wRow;
    WORD wCell;
    BOOL bInTable;
    BOOL bRowStored;
} CHTABLEPOS;

// Where the vector chunk being written stands, and where the filter stopped last.
typedef struct tagCHVECSTATE {
    DWORD dwCapacity; // bytes of the chunk's block
    WORD wPass;       // replaying: the chunk whose items the filter is passing
    WORD wWanted;     // replaying: the chunk to write
    BOOL bAt;         // the filter stopped where a chunk of wAtSection starts
    WORD wAtSection;
    DWORD dwAtCount; // the item count there
} CHVECSTATE;

// Where the cells or fields of the chunk being written stand: the next index word, the position
// of the next cell (or record) in the section, and what of the chunk is complete.
typedef struct tagCHCELLSTATE {
    LONG lIndex;        // offset of the next index word, below 0 once none fits
    WORD wUsedAtBreak;  // the write position behind the last complete cell or record
    LONG lIndexAtBreak; // the next index word there
    DWORD dwNumber;     // cell number (or record number) of the next cell or record
    DWORD dwRow;        // its row
    DWORD dwCol;        // its column
    DWORD dwPerLine;    // cells per row (per column when column-major), fields per record
    BOOL bColumnMajor;
    WORD wField;    // the next field of the record
    DWORD dwDone;   // cells or records complete in the chunk
    DWORD dwLast;   // rebuilding: the number of the chunk's last cell or record
    BOOL bHasIndex; // the current cell or field has its index word
    BOOL bMore;     // the current text cell or variable field waits for more pieces
    WORD wItem;     // offset of that cell's or field's record
    BOOL bCut;      // it was cut short: its further pieces are dropped
} CHCELLSTATE;

// Mode flags.
#define CHM_BUILD 0x01
#define CHM_SKIP 0x04
#define CHM_SKIPPARA 0x08
#define CHM_AGAIN 0x10
#define CHM_TABLE 0x40

// The chunker's state for one open file; user1 of every stream-output call.
typedef struct tagCHSTATE {
    CHCACHEENTRY cache[CH_CACHESIZE]; // entry 0 the most recently used
    CHCACHEENTRY building;            // the chunk read-ahead is producing
    HLOCAL hSections;                 // array of CHSECTION in the chunker's local heap
    CHSECTION* sections;
    CHSECTION* cur;
    WORD wCurSection;
    WORD wSectionCount;
    WORD wNameCounters[4]; // documents, sheets, databases, images
    HGLOBAL hFile;
    FAFILE* fa;
    WORD wCharset;
    WORD wSaveSize;
    WORD wCacheUsed;
    // The chunk being written.
    WORD wChunk;
    WORD wUsed;
    WORD wCapacity;
    BYTE* chunk;
    HGLOBAL hChunk;
    DWORD dwCount;    // characters and breaks of the text so far
    DWORD dwTarget;   // count at which a rebuilt continuation chunk stops skipping
    DWORD dwEndCount; // rebuilding: the count at which the entry's chunk ended
    WORD wEndLength;  // rebuilding: the content length the entry's chunk ended with
    // Text positions.
    WORD wParaStart;   // offset of the current paragraph
    WORD wLastParaEnd; // offset just behind the last paragraph end, 0 for none
    WORD wPrologue;    // bytes of the paragraph's prologue
    WORD wTabCount;    // records of the paragraph's tab-stop block
    DWORD dwLastParaEndCount;
    WORD wLastCounted; // offset just behind the last counted item of the chunk
    SHORT offMargins, offIndents, offAlign, offSpacing, offTabs; // -1 while absent
    WORD wTabIndex;
    BOOL bParaNoProps; // the rest of a continuation chunk's first paragraph takes no properties
    BOOL bContEnd;     // rebuilding: the chunk ended by continuing into the next one
    BOOL bPastEnd;     // rebuilding such a chunk: its end count is reached, it waits to be full
    // Tables.
    DWORD dwTableIndex; // index of the current table
    DWORD dwRowFormat;  // offset of the current row format, -1 for none
    DWORD dwPrevRowFormat;
    DWORD dwMergeCandidate;
    WORD wRow;
    WORD wCell;
    WORD wCellsInRow;
    WORD wCellInfo;
    BOOL bRowStored;
    DWORD dwObjects;    // graphic-object counter
    DWORD dwRowsStored; // rows of the newest table whose formats are stored
    BOOL bTableNew;     // the current table is read for the first time
    DWORD dwIndexCount; // entries of the newest section's table index
    CHTABLEPOS cut;     // the table state at the last paragraph end, where a full chunk is cut
    // The table state as it stood behind the last counted item, taken at the first change after
    // it: a chunk continued into the next one hands its successor that state, since what changed
    // it moves to the successor with the rest of the tail.
    BOOL bSnap;
    DWORD dwSnapCount;
    CHTABLEPOS snap;
    WORD wSubdocDepth;
    BOOL bClosed;
    SHORT sFileComplete; // -1 when the last section has ended
    WORD wMode;
    BOOL bStopped; // a break answered stop during this read
    BOOL bSectionEnded;
    // Header information being collected from a tag, and the furthest header tag collected (its
    // running count and its place among the tags at that count), so a tag read again is not.
    BOOL bInHdrTag;
    BOOL bHdrCollect;
    DWORD dwTagCount;
    WORD wTagOrd;
    DWORD dwHdrHighCount;
    WORD wHdrHighOrd;
    CHCHUNKENTRY* table;         // the current section's locked chunk table
    FARPROC slots[SO_COUNT + 1]; // what the chunker last installed for each id
    BYTE* capture;               // the save buffers, locked while the file is open
    BYTE* restore;
    // Two save buffers more, locked while the file is open: the restart states after the last two
    // reads that gave nothing, to tell whether the filter's reading moved on.
    HGLOBAL hMoved;
    BYTE* moved;
    BYTE charmap[256];
    WORD wMapCharset; // the character set charmap was built for, while bMapBuilt
    BOOL bMapBuilt;
    BOOL bMapAsciiSame; // charmap leaves every printable ASCII character (0x20 to 0x7E) as it is
    // The run map of a filter's bound for plain characters: each byte's mapped character, or 0 for
    // a byte that ends a run (below 32, above the bound, or mapping below 2); built for
    // bRunMapTop from charmap while bRunMapBuilt, which a new charmap clears.
    BYTE runmap[256];
    BYTE bRunMapTop;
    BOOL bRunMapBuilt;
    BYTE charmap2[256];
    // What the quick path of a plain character may fill up to: the content limit while the chunk
    // is open and no rebuilt chunk's end is watched for, else 0; ch_fast_limit keeps it.
    WORD wFastMax;
    // Bitmap: the chunk being written.
    BOOL bBmpBottomUp; // rows come bottom row first: the chunk fills from its start
    BOOL bBmpReversed; // 24-bit rows come red first
    WORD wBmpRows;     // rows of the chunk received so far
    WORD wBmpLines;    // rows the chunk holds
    WORD wBmpStored;   // bytes of a stored row of its column
    WORD wBmpRowBytes; // bytes of a row of its column
    WORD wBmpSkip;     // rows a rebuilt continuation passes before its own first row
    CHCELLSTATE cell; // cell and field chunks
    CHVECSTATE vec; // vector chunks
    // The tag list.
    DWORD dwListCount;
    DWORD dwListCapacity;
    DWORD dwListElem;
    HGLOBAL hList;
    // The archive chunk being written: where its current index word lies, the number the next
    // finished entry gets, and whether the filter's state was captured at an entry end in it.
    WORD wArcIndex;
    WORD wArcEntry;
    BOOL bArcCaptured;
    // Spreadsheet chunks take runs of empty cells at once (SOINFO_EMPTYCELLS), unless KVX.INI
    // says every cell is to come with a call of its own.
    BOOL bCellRuns;
} CHSTATE;

// The saved-state store.
typedef struct tagSUSTORE {
    char name[10];
    IOOBJ file;
    DWORD dwWinStart;
    DWORD dwPos;
    DWORD dwEnd;
    WORD wWinSize;
    HGLOBAL hWindow;
} SUSTORE;

typedef struct tagSUSAVEINFO {
    WORD wSaveSize;
    HGLOBAL hRestore;
    HGLOBAL hCapture;
    HGLOBAL hStore;
} SUSAVEINFO;

// The positions of the filter's user blocks in the store, by index. Counted in dwords, so that
// growing past 65,535 blocks never wraps; the index a block receives is a word, so at most
// SU_USERMAX blocks are stored.
typedef struct tagSUUSERINDEX {
    WORD wBlockSize;
    HGLOBAL hStore;
    DWORD dwCapacity;
    DWORD dwCount;
    DWORD dwPos[1];
} SUUSERINDEX;
#define SU_USERMAX 0x10000ul

// Store directions.
#define SU_READ 0
#define SU_WRITE 1

inline CHSTATE* ch_st(SOUSER user1) {
    return (CHSTATE*)user1;
}

// ---- ch_main.cpp: production ----
[[noreturn]] void ch_bail(SHORT code);
void ch_write_into(CHSTATE* st, HGLOBAL h);
void ch_write_done(CHSTATE* st);
void ch_install_slot(CHSTATE* st, WORD id, FARPROC rtn);
// Installs a routine into the filter's slot for an id; a slot that already holds it is left, at
// the cost of a compare, since every paragraph start sets its routines again.
inline void ch_setsortn(CHSTATE* st, WORD id, FARPROC rtn) {
    if (st->slots[id] != rtn) ch_install_slot(st, id, rtn);
}
// Installs a routine that has exactly the form of its id's row in the list of stream-output ids:
// a routine of another form does not compile (a filter would call it through the wrong type).
template <WORD ID> inline void ch_so(CHSTATE* st, SoProc<ID> rtn) {
    ch_setsortn(st, ID, (FARPROC)rtn);
}
void ch_hook_before(CHSTATE* st);
void ch_hook_after(CHSTATE* st);
CHCHUNKENTRY* ch_entry(CHSTATE* st, WORD chunk);
void ch_add_entry(CHSTATE* st);
void ch_select_section(CHSTATE* st, WORD section);
void ch_add_section(CHSTATE* st);
HGLOBAL ch_alloc_chunk(DWORD size);


// ---- ch_cache.cpp ----
HGLOBAL ch_cache_lookup(CHSTATE* st, WORD section, WORD chunk, bool* hit);
void ch_cache_insert_front(CHSTATE* st, HGLOBAL h, WORD chunk, DWORD size);
void ch_cache_append(CHSTATE* st, HGLOBAL h, WORD chunk, DWORD size);
void ch_cache_forget(CHSTATE* st, HGLOBAL h);
void ch_cache_release(CHSTATE* st, HGLOBAL h);
HGLOBAL ch_cache_takeover(CHSTATE* st, DWORD size);
WORD ch_cache_flush(CHSTATE* st, WORD section, WORD first);
void ch_cache_free_all(CHSTATE* st);

// ---- ch_store.cpp ----
WORD su_setup(CHSTATE* st);
void su_teardown(FAFILE* fa);
void su_capture(CHSTATE* st);
DWORD su_commit(CHSTATE* st);
void su_restore(CHSTATE* st, DWORD pos);
DWORD su_save_section(CHSTATE* st);
void su_restore_section(CHSTATE* st, DWORD pos);
// ---- ch_tempio.cpp: the store's temporary file ----
// The store's name, the prefix of its temporary file's name.
#define SU_NAME "SSS"
IOOBJ ch_tempfile_create(LPCSTR prefix);
void ch_tempfile_sweep(LPCSTR prefix);
W16EXPORT WORD _SUUSERSAVEDATA(LPCVOID block, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SUUSERRETRIEVEDATA(WORD index, LPVOID dst, SOUSER u1, SOUSER u2);

// ---- ch_sets.cpp: routine sets, section types, breaks common to all types ----
void ch_install_always(CHSTATE* st, bool user_blocks);
void ch_offer_char_run(CHSTATE* st);
void ch_text_set_on(CHSTATE* st);
void ch_text_set_off(CHSTATE* st);
void ch_para_routines(CHSTATE* st);
void ch_para_routines_off(CHSTATE* st);
void ch_skip_set(CHSTATE* st);
void ch_break_routine(CHSTATE* st);
void ch_tag_routines(CHSTATE* st);
WORD ch_none_break(CHSTATE* st, WORD kind);
W16EXPORT WORD _SOPUTBREAK(WORD kind, DWORD ignored, SOUSER u1, SOUSER u2);

// ---- ch_bitmap.cpp, ch_bmpgeom.cpp: bitmap sections ----
void ch_bitmap_routines(CHSTATE* st);
void ch_bitmap_start(CHSTATE* st, CHCHUNKENTRY* e);
WORD ch_bitmap_break(CHSTATE* st, WORD kind);
void ch_bitmap_overrun(CHSTATE* st);
W16EXPORT WORD _CHINITBITMAPSECTION(LPVOID state);
W16EXPORT WORD _CHINITBITMAPPALINFO(LPVOID state, WORD bits);
W16EXPORT WORD _CHSETUPBITMAPCHUNKTABLE(LPVOID state);
W16EXPORT WORD _SOPUTBITMAPHEADER(LPCVOID rec, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOSTARTPALETTE(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTPALETTEENTRY(WORD red, WORD green, WORD blue, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOENDPALETTE(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTSCANLINEDATA(LPCVOID row, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTREVERSEDRGBDATA(LPCVOID row, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTCONTINUATIONBITMAPBREAK(WORD kind, DWORD ignored, SOUSER u1, SOUSER u2);

// ---- ch_break.cpp: text breaks; what a rebuilt continuation chunk counts without writing ----
WORD ch_text_break(CHSTATE* st, WORD kind);
W16EXPORT WORD _SOPUTDELETEDCHAR(WORD ch, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTDELETEDCHARX(WORD ch, WORD flags, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTDELETEDSTRING(LPCSTR s, WORD n, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTDELETEDBREAK(WORD kind, DWORD ignored, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOSUBDOCPUTBREAK(WORD kind, DWORD ignored, SOUSER u1, SOUSER u2);

// ---- ch_text.cpp: characters and tokens ----
void ch_fast_limit(CHSTATE* st);
void ch_end_here(CHSTATE* st, WORD at);
bool ch_room(CHSTATE* st, WORD n);
// Appends bytes at the write position (inline: most writers append a few bytes of a size known
// where they call).
inline void ch_put_bytes(CHSTATE* st, const BYTE* b, WORD n) {
    memcpy(st->chunk + st->wUsed, b, n);
    st->wUsed = (WORD)(st->wUsed + n);
}
void ch_counted(CHSTATE* st);
void ch_text_start(CHSTATE* st, CHCHUNKENTRY* e);
void ch_text_close_room(CHSTATE* st);
void ch_para_start(CHSTATE* st);
WORD ch_cont_length(const CHSTATE* st);
CHTABLEPOS ch_table_pos(const CHSTATE* st);
void ch_table_snap(CHSTATE* st);
void ch_skip_check(CHSTATE* st);
void ch_char_escape(BYTE t[4], BYTE m, WORD flags);
void ch_text_put_mapped(CHSTATE* st, BYTE m, WORD flags, bool counted);
W16EXPORT WORD _SOPUTCHAR(WORD ch, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTCHARRUN(const BYTE* chars, WORD n, BYTE top, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTCHARX(WORD ch, WORD flags, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTSPECIALCHARX(WORD type, WORD flags, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTSTRING(LPCSTR s, WORD n, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTCHARATTR(WORD attr, WORD on, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTCHARHEIGHT(WORD h, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTLOCALSTRING(DWORD id, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOENDTABSTOPS(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOTAGBEGIN(DWORD tag, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOTAGEND(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTCHARFONTBYID(DWORD id, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOGOTOPOSITION(LPCVOID rec, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SODRAWLINE(LPCVOID rec, DWORD a, WORD shade, DWORD w, DWORD h, SOUSER u1,
                           SOUSER u2);

// ---- ch_para.cpp: paragraph properties and tab stops ----
W16EXPORT WORD _SOPUTPARAALIGN(WORD a, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOUPDATEPARAALIGN(WORD a, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTPARAINDENTS(LONG l, LONG r, LONG f, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOUPDATEPARAINDENTS(LONG l, LONG r, LONG f, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTMARGINS(LONG l, LONG r, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOUPDATEPAGEMARGINS(LONG l, LONG r, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTPARASPACING(WORD m, LONG a, LONG b, LONG c, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOUPDATEPARASPACING(WORD m, LONG a, LONG b, LONG c, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOSTARTTABSTOPS(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTTABSTOP(LPCVOID rec, SOUSER u1, SOUSER u2);

// ---- ch_table.cpp ----
void ch_table_clear(CHSTATE* st);
void ch_table_routines(CHSTATE* st);
void ch_table_count_row(CHSTATE* st);
W16EXPORT WORD _SOPUTGRAPHICOBJECT(LPCVOID rec, SOUSER u1, SOUSER u2);

// ---- ch_cell.cpp and ch_field.cpp: cell and field chunks ----
// Whether chunks of the section type are built and kept (those of other types keep only their
// section and file ends).
inline bool ch_type_has_chunks(WORD type) {
    return type == SOSECT_TEXT || type == SOSECT_SPREADSHEET || type == SOSECT_DATABASE ||
           type == SOSECT_ARCHIVE || type == SOSECT_BITMAP || type == SOSECT_VECTOR;
}
inline bool ch_is_cell_type(WORD type) {
    return type == SOSECT_SPREADSHEET || type == SOSECT_DATABASE;
}
void ch_cell_section_on(CHSTATE* st, WORD type);
void ch_cell_start(CHSTATE* st, CHCHUNKENTRY* e);
WORD ch_cell_break(CHSTATE* st, WORD kind);
bool ch_cell_fits(CHSTATE* st, DWORD bytes);
void ch_cell_index(CHSTATE* st, WORD value);
void ch_cell_put_text(CHSTATE* st, const BYTE* src, WORD n);
void ch_cell_finish(CHSTATE* st);
void ch_cell_close(CHSTATE* st);
WORD ch_cell_stop(CHSTATE* st);
void ch_cell_completed(CHSTATE* st);
void ch_info_start(CHSTATE* st);
void ch_info_put(CHSTATE* st, const BYTE* rec, DWORD entry_size, DWORD name_at);
void ch_field_routines(CHSTATE* st, bool on);
void ch_field_info_on(CHSTATE* st);
WORD ch_field_break(CHSTATE* st);
// ---- ch_archive.cpp: archive chunks ----
void ch_arc_start(CHSTATE* st, CHCHUNKENTRY* e);
WORD ch_arc_break(CHSTATE* st, WORD kind);
W16EXPORT WORD _SOPUTARCHIVEFIELD(WORD id, WORD n, LPCVOID data, SOUSER u1, SOUSER u2);

// ---- ch_vector.cpp: vector chunks ----
void ch_vector_section_on(CHSTATE* st);
void ch_vector_start(CHSTATE* st, CHCHUNKENTRY* e);
WORD ch_vector_break(CHSTATE* st, WORD kind);
// The filter no longer stands where a vector chunk starts: its state was restored or moved.
inline void ch_vector_moved(CHSTATE* st) {
    st->vec.bAt = FALSE;
}

// ---- ch_side.cpp: character map, names, fonts, header information, tags, list ----
void ch_build_charmap(CHSTATE* st);
// A character of a name or a cell through the character map, as a plain character: the one that
// stands for 0xFF in text is 0xFF again.
inline BYTE ch_plain_char(const CHSTATE* st, BYTE c) {
    BYTE m = st->charmap[c];
    return m == 0 ? 0xFF : m;
}
void ch_default_name(CHSTATE* st, WORD type);
void ch_side_free(CHSECTION* s);
void ch_list_free(CHSTATE* st);
W16EXPORT WORD _SOPUTSECTIONNAME(LPCSTR name, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOSTARTHDRINFO(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTHDRENTRY(LPCSTR name, LPCSTR value, WORD id, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOBEGINTAG(DWORD type, DWORD id, LPCVOID data, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOENDTAG(DWORD type, DWORD id, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOBEGINSKIPTAG(DWORD type, DWORD id, LPCVOID data, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOENDSKIPTAG(DWORD type, DWORD id, SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOSTARTFONTTABLE(SOUSER u1, SOUSER u2);
W16EXPORT WORD _SOPUTCHARFONTBYNAME(WORD family, LPCSTR name, SOUSER u1, SOUSER u2);
