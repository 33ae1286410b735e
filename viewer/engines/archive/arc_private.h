// What the files of the archive engine share: the display block with its state (the member list
// box, fonts and metrics, the international settings, the scroll state), one member's fields as
// read from its archive chunk, and the routines each file gives the others.
#pragma once

#include <cstring>
#include <vector>
#include <kvcharc.h>
#include <kvchunk.h>
#include <kvlocal.h>
#include <kvview.h>
#include <deshell.h>

// State flags.
#define ARCS_OPEN 0x01     // the display is open
#define ARCS_COMPLETE 0x02 // the section is read to its end

// The control id of the member list.
#define ARC_LISTID 23
// Sort modes of VWOPT_ARCSORT.
#define ARCSORT_ARCHIVE 1
#define ARCSORT_NAME 2
#define ARCSORT_SIZE 3
#define ARCSORT_DATE 4
// The range of both scroll bars.
#define ARC_SCROLLMAX 4096
// The least right edge of an item, and the least item width.
#define ARC_MINRIGHT 768
#define ARC_MINWIDTH 600
// Page state of printing, DEINFO_PAGESTATESIZE bytes: list indices, signed so that an empty
// range (last below first) ends at once.
//   offset size meaning
//   0      2    1
//   2      2    the list index printed next
//   4      2    the first list index printed
//   6      2    the last list index printed
//   8      2    the number of members printed
typedef struct tagDEARCPAGESTATE {
    WORD one;
    SHORT current;
    SHORT first;
    SHORT last;
    SHORT number;
} DEARCPAGESTATE;
#define ARC_PAGESTATE 10
static_assert(sizeof(DEARCPAGESTATE) == ARC_PAGESTATE, "the archive page state is 10 bytes");

// Messages of the engine's own.
#define ARCM_VIEWCARET 1035
#define ARCM_CANCEL 1126
#define ARCM_NAME 1128
#define ARCM_PERCENT 1125 // to the progress dialog: wParam the percentage

// The progress dialog and its controls.
#define ARC_PROGRESSDLG "LXARCHID_PRCENT_DLG"
#define ARC_PROGRESSBAR 105
#define ARC_PROGRESSNAME 106

// The localization strings the engine shows.
#define ARCSTR_BYTES 275
#define ARCSTR_METHOD0 276 // 276-281: methods 0-5; 282 any other

// The engine's state, in the field order of the system's block; handles and counts at native
// width.
typedef struct tagDEARCSTATE {
    const DECHUNKS* ch; // the chunk access, where the shell puts it
    HWND list;
    DWORD sort;
    BYTE intl[32];
    HGLOBAL chunk_table;
    WORD first_chunk, last_listed, total_chunks;
    BOOL any_listed; // last_listed names a listed chunk
    BYTE flags;      // ARCS_
    WORD section_flags;
    WORD caret;
    BOOL busy;
    BOOL cancel;
    HWND progress; // the progress dialog while members are saved
    DWORD item_count;
    WORD item_height, item_width;
    HFONT normal, bold, italic, large_italic;
    WORD font_height, max_width, avg_width;
    LONG hoffset;
    LONG widest;
    WORD list_width;
    WORD client_width, client_height;
    char member_name[SOARC_MAXTEXT + 1];
    char directory[256]; // the chosen directory, ending with '\'
    char temp_path[260]; // the temporary file of the member viewed
} DEARCSTATE;

typedef struct tagDEARCBLOCK {
    DEDISPLAYHDR hdr;
    DEARCSTATE st;
} DEARCBLOCK, *LPDEARCBLOCK;
DE_CHUNK_BLOCK(DEARCBLOCK, st.ch);

// One member's fields as the list shows them. Texts hold at most SOARC_MAXTEXT bytes.
typedef struct tagARCENTRY {
    char name[SOARC_MAXTEXT + 1];
    char path[SOARC_MAXTEXT + 1];
    char comment[SOARC_MAXTEXT + 1];
    WORD method;
    WORD date, time;
    DWORD size;
    char flags[SOARC_FLAGCOUNT];
    BOOL has_flags;
} ARCENTRY;

// ---- arc_entries.cpp: reading members and the column texts ----
// Reads entry n of the section; false (and the entry cleared) when its chunk is not listed yet
// or is damaged.
BOOL arc_read_entry(LPDEARCBLOCK b, DWORD n, ARCENTRY* e);
WORD arc_local_string(WORD id, LPSTR buf, WORD size);
// The column texts: date (8 characters), time, size with " Bytes", method name; the path with
// '\' for '/'.
void arc_date_text(const BYTE* intl, WORD date, char* out);
void arc_time_text(const BYTE* intl, WORD time, char* out);
void arc_size_text(DWORD size, char* out);
void arc_method_text(WORD method, char* out, WORD size);
void arc_path_text(const char* path, char* out);
// Sort order of two entries by the sort mode: -1, 0 or 1.
int arc_compare(LPDEARCBLOCK b, DWORD a, DWORD c);

// ---- arc_save.cpp: saving members ----
// Saves the selected members (or all) into a directory the user chooses.
void arc_save(LPDEARCBLOCK b, BOOL all);
// Writes the member at the list's caret into a temporary file and hands it to the view window
// (VWN_TEMPFILE), which views it or gives it to its host.
void arc_view_caret(LPDEARCBLOCK b);

// ---- arc_progress.cpp: the progress dialog and the engine's further exports ----
extern const W16DLGTEMPLATE arc_progress_template;
BOOL LXARCHPRCENTDLGFUNC(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
WORD LXARCHPERCENTFUNC(void* block, DWORD percent);
UINT LXAHOOKCOMMONDLG(HWND dlg, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT LXDEARCLBWNDPROC(HWND wnd, UINT msg, WPARAM wparam, LPARAM lparam);
void arc_progress_open(LPDEARCBLOCK b);
void arc_progress_member(LPDEARCBLOCK b, const char* name);
void arc_progress_close(LPDEARCBLOCK b);

// ---- arc_print.cpp: printing the member list ----
LONG_PTR arc_print_begin(LPDEARCBLOCK b, LPDEPRINTREC rec);
LONG_PTR arc_print_layout(LPDEARCBLOCK b, LPDEPRINTREC rec);
LONG_PTR arc_print_page(LPDEARCBLOCK b, LPDEPRINTREC rec);

// ---- arc_list.cpp: the list box ----
LONG_PTR arc_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block);
// The clipboard text of the selected members: lines of tab-separated columns.
HGLOBAL arc_clip_text(LPDEARCBLOCK b);
// The selected list indices in list order.
std::vector<int> arc_selected(LPDEARCBLOCK b);
// Reads the rest of the archive: read-ahead until the section is complete, reading has ended or
// a read makes no more progress.
void arc_read_all(LPDEARCBLOCK b);
