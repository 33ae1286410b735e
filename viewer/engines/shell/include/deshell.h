// The engine shell: what every display engine carries besides its own drawing. An engine states
// its answers to the registry queries in one definition table; the shell's DEPROC answers them,
// hands the display messages to the engine's procedure and gives a chunk-reading engine the
// chunker's routines; plus the notes to the view window and the chunk access engines and tests
// share.
#pragma once

#include <cstddef>
#include <type_traits>
#include <kvdeproto.h>

// ---- chunk access ----

// Bytes of a section's header DESECINFO copies.
#define DE_SECHEADER 20

// What an engine reads of the shown section, copied from the chunker's section record. The
// tables, row formats and objects are those of a text section, the header and palette those of a
// vector or bitmap section, the cell information, layout and date base those of a cell or database
// section; other sections leave them 0.
typedef struct tagDESECINFO {
    WORD type;      // SOSECT_ type of the section
    HGLOBAL chunks; // chunk table, 38-byte entries
    WORD last;      // highest chunk number the table holds
    BOOL complete;  // the section is read to its end
    HGLOBAL fonts;  // font table, 46-byte entries
    WORD font_count;
    HGLOBAL table_index; // 8-byte entries: dword offset of the first row format
    WORD tables;         // tables completed
    HGLOBAL row_formats;
    DWORD row_formats_used;
    HGLOBAL objects; // graphic-object records, 1128 bytes each
    DWORD object_count;
    // A vector or bitmap section's: the filter's header (so_vector.h, so_bitmap.h) and the
    // palette of 4-byte entries; a bitmap section's fixed number of chunks and the complete ones.
    BYTE header[DE_SECHEADER];
    HGLOBAL palette;
    WORD palette_count;
    WORD chunk_count;
    WORD complete_chunks;
    HGLOBAL cell_info; // column (46-byte) or field (58-byte) entries, kvchcell.h
    WORD cell_info_count;
    WORD layout_options; // SOLAYOUT_
    DWORD layout_count;  // cells per column when they run column-major
    DWORD date_base;     // Julian day number of day 0
    WORD date_flag;      // SODATEF_
} DESECINFO;

// The chunk access an engine goes through: the chunker's exports in the deliverable (de_chunker),
// a store of the test's own in the tests.
typedef struct tagDECHUNKS {
    // A chunk of the section, built again by the chunker when it left the cache; 0 for none.
    HGLOBAL (*get_chunk)(WORD section, WORD chunk, HGLOBAL file);
    // The section's record; false for a section the file lacks or one without a chunk table yet.
    BOOL (*section_info)(HGLOBAL file, WORD section, DESECINFO* out);
    // Complete chunks of the section.
    WORD (*total_chunks)(WORD section, HGLOBAL file);
    // Builds the next chunk of the file and tells the section it belongs to; 0 once the file is
    // complete. Null in a store that has every chunk already.
    WORD (*read_ahead)(HGLOBAL file, LPWORD section);
    // A chunk whose block passes to the caller, who frees it; the chunker builds it again when
    // it is asked for later. 0 for none.
    HGLOBAL (*take_chunk)(WORD section, WORD chunk, HGLOBAL file);
    // The filter's special request (_CHDOFILTERSPECIAL): five values and the file; null in a
    // chunk access without a filter behind it.
    void (*filter_special)(DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4, DWORD_PTR a5,
                           HGLOBAL file);
} DECHUNKS;

// The chunker's routines, in the engines that read chunks (those built with CHUNKS).
extern const DECHUNKS de_chunker;

// The display block of an engine that reads chunks keeps its chunk access as the first field
// after the header: the shell's DEPROC puts the chunker's routines there on every display
// message, a test puts its own there and drives de_deproc.
typedef struct tagDECHUNKBLOCK {
    DEDISPLAYHDR hdr;
    const DECHUNKS* ch;
} DECHUNKBLOCK;

// Checks that an engine's display block keeps its chunk access where the shell puts it.
#define DE_CHUNK_BLOCK(type, field)                                                                \
    static_assert(offsetof(type, field) == offsetof(DECHUNKBLOCK, ch) &&                           \
                      std::is_same_v<decltype(((type*)nullptr)->field), const DECHUNKS*>,          \
                  #type " keeps its chunk access first after the header")

// ---- the definition table ----

// One type entry: the section type and file class it serves and the registry's answers for it.
typedef struct tagDETYPEDEF {
    WORD section_type; // SOSECT_ type (0 for the hex class, which has no sections)
    WORD file_class;   // VWCLASS_*
    DWORD caps;        // DEINFO_CAPS: DECAPS_* and the engine's own bits
    DWORD info7;       // DEINFO_7
    WORD kind;         // DEKIND_*, the kind name of DEINFO_KINDNAME
} DETYPEDEF;

// A message the shell answers with a fixed value, whatever the block.
typedef struct tagDEANSWER {
    WORD msg; // 0 ends the list
    LONG_PTR answer;
} DEANSWER;

// What an engine gives the shell. Fields left out are 0: one type entry answers
// DEINFO_TYPECOUNT 0, which the registry counts as one.
typedef struct tagDEENGINEDEF {
    DWORD block_size; // DEINFO_BLOCKSIZE: header and the engine's state
    WORD type_count;  // DEINFO_TYPECOUNT; 0 and 1 both mean the first entry only
    DETYPEDEF types[DE_MAXTYPES];
    DWORD page_state_size;   // DEINFO_PAGESTATESIZE
    const DEANSWER* answers; // fixed answers, or null
    // The engine's procedure: every message that carries a display block, but for the queries,
    // the load notes and the fixed answers.
    DEPROCFN proc;
    // The chunk access the exported DEPROC puts into each block (de_chunker), or null for an
    // engine that reads no chunks.
    const DECHUNKS* chunks;
    // The engine's exports besides DEPROC, ending with ordinal 0 (at most DE_MAXEXPORTS), or null.
    const W16ORDINAL* exports;
} DEENGINEDEF;
#define DE_MAXEXPORTS 8

// Every engine defines its table once under this name.
extern "C" __attribute__((visibility("hidden"))) const DEENGINEDEF de_engine_def;
#define DE_ENGINE_DEF                                                                              \
    extern "C" __attribute__((visibility("hidden"))) const DEENGINEDEF de_engine_def;              \
    extern "C" __attribute__((visibility("hidden"))) const DEENGINEDEF de_engine_def

// The engine's one export, DEPROC: gives a chunk-reading engine's block the chunker's routines
// and runs the shell's dispatch. The shell's module defines it; an engine with a module of its
// own (more exports or resources) places this in its module source.
#define DE_DEPROC_EXPORT                                                                           \
    W16EXPORT LONG_PTR DEPROC(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {                \
        de_attach_chunks(&de_engine_def, msg, block);                                              \
        return de_deproc(msg, wparam, lparam, block);                                              \
    }

// The shell's dispatch over one definition: the queries, the load notes and the fixed answers
// from the table, the other messages of a display block to the engine's procedure.
LONG_PTR de_dispatch(const DEENGINEDEF* def, WORD msg, WORD wparam, LPARAM lparam, LPVOID block);
// The engine's DEPROC over the chunk access the block already holds: what the export runs after
// putting the chunker's routines in, and what the engine's tests drive.
LONG_PTR de_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block);
// Puts a definition's chunk access into the block of a display message.
void de_attach_chunks(const DEENGINEDEF* def, WORD msg, LPVOID block);

// ---- the view window and the display window ----

// Sends a note to the view window, the display window's parent; 0 without one.
LRESULT de_tell(const DEDISPLAYHDR* h, UINT msg, WPARAM wparam, LPARAM lparam);

// What de_set_scroll changes of a scroll bar.
#define DESCROLL_ENABLE 0 // value DESCROLL_ON or DESCROLL_OFF
#define DESCROLL_POS 1    // value the thumb position
#define DESCROLL_RANGE 2  // value MAKELONG(lowest, highest)
#define DESCROLL_ON 1
#define DESCROLL_OFF 2

// Tells the view window a scroll bar's new state (the VWN_ note of that bar and change) and puts
// it into the engine's own scroll bar in the header, so host and window agree.
void de_set_scroll(const DEDISPLAYHDR* h, BOOL vertical, WORD what, LPARAM value);

// The display window's default processing of a message the engine does not take.
LONG_PTR de_default(const DEDISPLAYHDR* h, WORD msg, WORD wparam, LPARAM lparam);

// ---- searching ----

// The index of the first occurrence of a byte pattern in a text, or -1 (also for a pattern
// longer than the text, or an empty one). The third argument is not used; it keeps the form of
// the DEFINDBYTES export.
LONG de_find_bytes(const BYTE* text, WORD len, WORD unused, const BYTE* pat, WORD plen);
// The same with the letters of the Windows ANSI set compared without case (through AnsiUpper);
// every other byte matches only itself.
LONG de_find_bytes_nocase(const BYTE* text, WORD len, WORD unused, const BYTE* pat, WORD plen);

// ---- the band and the full-screen view ----

// The outline of a band or a selection, a closed polyline of 5 points: from an anchor to a
// corner.
void de_outline_set(POINT pts[5], POINT anchor, POINT corner);
// Draws the outline inverted, in pixels from an origin, whatever the DC's mapping: drawn twice
// it is gone.
void de_outline_draw(HDC dc, const POINT pts[5], int org_x, int org_y);
// The full-screen view's loop: every message is taken, and only those for the window, paints
// and background erases are dispatched, until the bit of *flags is cleared; each turn of the
// loop calls each (when given) with its context first.
void de_modal_loop(HWND window, const volatile BYTE* flags, BYTE bit, void (*each)(void*),
                   void* context);
