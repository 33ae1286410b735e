// Internal declarations of the view window library KV89VW: the library-wide state, the engine
// list element, engine slots, the option block helpers and the font cache, shared by its files.
#pragma once

#include <kvbytes.h>
#include <kvdeproto.h>
#include <kvview.h>
#include <kvutil.h>
#include <kvfitype.h>
#include <kvchunk.h>

typedef const BYTE* LPCBYTE;

// Localization strings the library names files and classes by.
#define VWSTR_OPTIONFILE 115
#define VWSTR_VIEWCLASS 140
#define VWSTR_DISPLAYCLASS 141
#define VWSTR_TABCLASS 142
#define VWSTR_ENGINEPATTERN 146
#define VWSTR_OLE2FILE 150
#define VWSTR_OLEBRIDGE 151
#define VWSTR_ENGINEFILE 10001
#define VWSTR_ENGINETABLE 3

// ---- engine list ----
#define VWENGINE_MAXTYPES DE_MAXTYPES

// One element of the engine list and of KV89ENG.BIN, byte for byte:
//   offset  size  field
//   0       16    engine file name (8.3, NUL-terminated)
//   16      2     module handle while loaded; 0 in the file
//   18      2     file date (DOS)
//   20      2     file time (DOS)
//   22      2     use count; 0 in the file
//   24      4     DEPROC while loaded: always 0 here, the routine is kept beside the list
//   28      2     type entries used (1 to 10)
//   30      160   10 type entries of 16 bytes: type key, capabilities, info 7, kind name
#pragma pack(push, 1)
typedef struct tagVWENGINETYPE {
    DWORD key; // MAKELONG(section type, file class)
    DWORD caps;
    DWORD info7;
    DWORD kind_name; // LOSTRINGID
} VWENGINETYPE;
typedef struct tagVWENGINEENTRY {
    char name[16];
    WORD module;
    WORD date;
    WORD time;
    WORD uses;
    DWORD deproc;
    WORD type_count;
    VWENGINETYPE types[VWENGINE_MAXTYPES];
} VWENGINEENTRY;
#pragma pack(pop)
static_assert(sizeof(VWENGINETYPE) == 16, "a type entry is 16 bytes");
static_assert(sizeof(VWENGINEENTRY) == 190, "an engine list element is 190 bytes");

// An engine slot of a view instance; engine -1 = empty.
typedef struct tagVWENGINESLOT {
    SHORT engine;
    SHORT type;
    DEPROCFN proc;
} VWENGINESLOT;

// The high word of the id of a tag annotation made from a list tag (its low word 0).
#define VWTAGANNO_LISTITEM 0x8400

// ---- library-wide state ----
#define VW_LIBDIR_MAX 144
#define VW_MAXWINDOWS 20

typedef struct tagVWSTATE {
    HINSTANCE module;
    char libdir[VW_LIBDIR_MAX + 1]; // with a trailing backslash
    HWND windows[VW_MAXWINDOWS];
    WORD window_count;
    BOOL has_printer;
    char printer_device[128];
    char printer_driver[128];
    char printer_port[128];
    UINT timer_id;
    WORD timer_uses;
    HTASK timer_task;
    LSLIST engines;
    ATOM classes[3];                   // the view, display and tab strip window classes
    BYTE defaults[VWOPTIONBLOCK_SIZE]; // the shared option defaults
} VWSTATE;

extern VWSTATE vw_state;

// ---- view instance ----
// State flags.
#define VWF_FILEOPEN 0x01
#define VWF_ENGINEOPEN 0x02
#define VWF_CHUNKER 0x04
#define VWF_READDONE 0x08
#define VWF_TABS 0x10
#define VWF_FILTER 0x20
#define VWF_BOUND 0x40
#define VWF_BLOCK 0x80
// Second flags.
#define VWF2_FALLBACK 0x01
#define VWF2_MODAL 0x02
// Third flags.
#define VWF3_POPUP 0x20
#define VWF3_TIMER 0x400
#define VWF3_SELECTION 0x800 // the engine reports that a selection exists

// Window words of the view window (word 2 = 1 under an MDI client) and of the display window
// (the display block handle, then the engine's DEPROC at native width).
#define VWW_INSTANCE 0
#define VWW_MDI 2
#define VW_VIEW_EXTRA 4
#define VWD_BLOCK 0
#define VWD_PROC 2
#define VW_DISPLAY_EXTRA (2 + (int)sizeof(LONG_PTR))
// Child window ids.
#define VWID_HSCROLL 1
#define VWID_VSCROLL 2
#define VWID_TABS 3
#define VWID_DISPLAY 4

// No screen message: title 16 of table 1 and text 0.
#define VWSCREEN_NONE LOSTRING(LOTABLE_OWN, 16)

// The view instance: one moveable global block per view window, locked while a message runs.
typedef struct tagVWINSTANCE {
    VWENGINESLOT slot; // the engine of the current section
    WORD type_id;
    IOOBJ file;
    char name[40];
    DEPROCFN active; // routine the display window calls; null while no engine runs
    HGLOBAL block_mem;
    DWORD display_serial; // counts displays closed, so a message can tell its block went
    LPDEDISPLAYHDR block;
    WORD section_type;
    WORD file_class;
    LOSTRINGID screen_title;
    LOSTRINGID screen_text;
    HGLOBAL filter;
    WORD section;
    WORD sections_known;
    VWENGINESLOT print_slot; // the engine of printing and page rendering
    VWPRINTERINFO printer;
    VWDRAWREC draw;
    HWND hwnd;
    BYTE flags;
    BYTE flags2;
    WORD flags3;
    HWND hscroll;
    HWND vscroll;
    HWND display;
    BYTE options[VWOPTIONBLOCK_SIZE];
    WORD command_base;
    LPCSTR nofile_bitmap;
    HINSTANCE nofile_module;
    WORD marker; // always 1, copied into the display block
    HFONT ui_font;
    WORD ui_height;
    WORD ui_avg;
    WORD ui_max;
    HWND tabs;
    WORD tabs_added; // sections the strip has a tab for
    SHORT splitter;
    WORD splitter_active;
    WORD splitter_drag;
    HMENU popup;
    DWORD popup_kind; // the menu kind the popup was built for
    WORD depth; // nesting of the messages being handled
    HCURSOR arrow;
    WORD fallback; // fallback id of the view-file record, 0 none
    WORD charset;  // the filter's character set, kept for text extraction
    // The chunk-text map of the open file: entries (VWTEXTMAPENTRY), its text in all, where
    // mapping goes on, the lookup hint, and whether the host heard that the text is complete.
    HGLOBAL map;
    WORD map_count, map_cap;
    DWORD text_total;
    WORD map_section, map_chunk;
    WORD map_hint;
    BOOL map_told_end;
    VWCHUNKTEXT texts[2]; // the text cache: the chunk used last, then the one before
    // Tag annotations met while mapping: the pending start of each tag type, the last tag id.
    DWORD tag_start[3];
    WORD tag_pending;
    DWORD tag_id;
    // Annotations of the open file (vw_annos.cpp), the style records (outliving the file), and
    // the element and position of the last pointer move.
    HGLOBAL annos;
    HGLOBAL styles;
    WORD style_count, style_cap;
    SHORT move_element;
    DWORD move_pos;
    // The page cache of page rendering (vw_pages.cpp): entries, those known, room.
    HGLOBAL pages;
    DWORD page_count, page_cap;
    // The render cache of embedded objects (vw_objects.cpp), made on first use.
    HGLOBAL objects;
    // The OLE bridge bound by ordinal (vw_objole.cpp): its library and its five entries, bound
    // at the window's first OLE object and kept until the window ends; ole_tried is set by the
    // first attempt, so a window that found no bridge does not look again.
    HINSTANCE ole_module;
    FARPROC ole_entries[5];
    WORD ole_tried;
    // The window was destroyed while a job of it ran further up the stack: the instance goes
    // when the window's outermost message ends.
    BOOL destroy_pending;
} VWINSTANCE, *LPVWINSTANCE;

// An entry of the chunk-text map: the text length up to and including the chunk, and which chunk.
//   offset size field
//   0      4    end: text positions of the entries up to this one
//   4      2    section
//   6      2    chunk in the section
#pragma pack(push, 1)
typedef struct tagVWTEXTMAPENTRY {
    DWORD end;
    WORD section;
    WORD chunk;
} VWTEXTMAPENTRY;
#pragma pack(pop)
static_assert(sizeof(VWTEXTMAPENTRY) == 8, "a text map entry is 8 bytes");

// Where extraction writes: characters and their chunk offsets, at most room of them, and the
// tag marks of document text handed to a routine of the caller's (none when null).
typedef struct tagVWEXTRACT {
    LPBYTE text;
    LPWORD offsets;
    DWORD room;
    DWORD count;
    void (*tag)(void* ctx, BOOL end, DWORD type, DWORD id, WORD offset);
    void* ctx;
} VWEXTRACT;

// The library's icon 100 and splitter cursor 100.
extern const W16RESOURCE vw_resources[];

// ---- windows and messages ----
W16EXPORT LRESULT KVXVWVIEWWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT LRESULT KVXVWDISPLAYWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT LRESULT KVXVWNOFILEWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT void KVXVWTIMERFUNC(HWND hwnd, UINT msg, UINT id, DWORD time);
W16EXPORT LRESULT TABWNDPROC(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
#define VW_TABWNDPROC_ORDINAL 12
ATOM vw_tab_register(HINSTANCE module, LPCSTR name);
void vw_tabs_follow(LPVWINSTANCE vi);
void vw_tabs_hide(LPVWINSTANCE vi);
bool vw_startup(HINSTANCE module);
LRESULT vw_create(HWND hwnd, LPARAM lp);
void vw_destroy(HWND hwnd);
// The rest of a destruction that waited for the window's outermost message to end.
void vw_destroy_pending(HWND hwnd, HGLOBAL mem);
void vw_layout(LPVWINSTANCE vi);
void vw_timer_start(LPVWINSTANCE vi);
void vw_timer_stop(LPVWINSTANCE vi);
LRESULT vw_default(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT vw_notify(LPVWINSTANCE vi, UINT msg, LPARAM lp);
// Hands the parent a file made for viewing (VWN_TEMPFILE), deleting a temporary copy it does
// not keep.
LRESULT vw_temp_file(LPVWINSTANCE vi, LPARAM lp);
LRESULT vw_host_message(LPVWINSTANCE vi, UINT msg, WPARAM wp, LPARAM lp, bool* handled);
void vw_apply_options(LPVWINSTANCE vi);
void vw_selection_changed(LPVWINSTANCE vi, BOOL selected);
// ---- vw_print.cpp ----
BOOL vw_printing(LPVWINSTANCE vi);
// The window of the running job is being destroyed: the job stops as soon as control returns
// to it, aborting its document. FALSE when no job of the window runs.
BOOL vw_print_window_gone(LPVWINSTANCE vi);
LRESULT vw_print(LPVWINSTANCE vi);
// ---- vw_printdlg.cpp ----
// What a job prints: range (1 all, 2 the selection, 3 pages from and to), copies, collating as
// chosen, and whether the copies are made here one after the other.
struct VwPrintChoice {
    DWORD range, from, to, copies;
    WORD collate, collate_here;
};
// The Print dialog over the window's printer and a job's options: 0 with the choice taken into
// the printer description, the options and c; VWPRINT_CANCELLED or VWPRINT_NOMEMORY otherwise.
LRESULT vw_print_dialog(LPVWINSTANCE vi, LPVWPRINTERINFO pi, LPBYTE options, VwPrintChoice* c);
// The recompute routine of the print dialogs: the printer metrics for the options.
WORD vw_recompute(void* info, LPBYTE options);
// VWM_PRINTSETUP: 1 when a printer was chosen and taken, else 0.
LRESULT vw_print_setup(LPVWINSTANCE vi);
// The three names of a DEVNAMES block, each bounded by the block and by cap; FALSE when one is
// missing.
BOOL vw_names_from_devnames(HGLOBAL h, char* driver, char* device, char* port, int cap);
LRESULT vw_print_ex(LPVWINSTANCE vi, const VWPRINTREC* r);
// ---- vw_pages.cpp ----
LRESULT vw_pages_begin(LPVWINSTANCE vi);
LRESULT vw_pages_draw(LPVWINSTANCE vi, LPVWDRAWPAGEREC r);
LRESULT vw_pages_end(LPVWINSTANCE vi);
// ---- vw_dialogs.cpp ----
// VWM_DODIALOG, VWM_PRINTSETUP and VWM_FINDDIALOG: a request of category 8 run in a modal state.
LRESULT vw_dialog(LPVWINSTANCE vi, DWORD request, LPARAM param);

// ---- vw_menus.cpp ----
// The engine popup menu of the running engine, built on first use and rebuilt for another
// engine kind; 0 without an engine or for a kind without a menu.
HMENU vw_popup(LPVWINSTANCE vi);
// Destroys the engine popup menu, when one was built.
void vw_popup_drop(LPVWINSTANCE vi);
// A command of the popup menus: an option change applied, a dialog run, a copy or a print.
LRESULT vw_menu_command(LPVWINSTANCE vi, DWORD command);
// The context menu at a point of the display window: the parent's, the filter information
// dialog (Shift and Control), the engine popup, or the general menu without an engine.
void vw_context_menu(LPVWINSTANCE vi, WPARAM keys, LPARAM lp);

// ---- vw_copy.cpp ----
UINT vw_clip_format(DWORD bit);
LRESULT vw_copy(LPVWINSTANCE vi);
LRESULT vw_can_copy(LPVWINSTANCE vi);
void vw_error_screen(LPVWINSTANCE vi, int code);
bool vw_record_ok(LPARAM lp, WORD size);

// ---- neighbouring libraries ----
// Identification of an open object (KV89FI).
W16EXPORT SHORT _FIIDHANDLE(IOOBJ io, FITYPEID* id);

// ---- filter-access library ----
bool vw_fa_load();
void vw_fa_unload();
HGLOBAL vw_fa_open(IOOBJ io, FITYPEID id, WORD* result, WORD* err);
void vw_fa_close(HGLOBAL record);
void vw_fa_dialog(HWND hwnd);

// ---- open document ----
LRESULT vw_view_file(LPVWINSTANCE vi, const VWVIEWFILE* rec, bool keep, WORD keep_id);
void vw_close_file(LPVWINSTANCE vi, bool keep);
// At the window's end: the OLE bridge the window bound let go (vw_objole.cpp).
void vw_ole_unbind(LPVWINSTANCE vi);
LRESULT vw_change_section(LPVWINSTANCE vi, WORD section);
void vw_idle(LPVWINSTANCE vi);
void vw_display_close(LPVWINSTANCE vi, bool after_error);
W16EXPORT void _VWREADMEAHEAD(LPDEDISPLAYHDR block);
LRESULT vw_bail_result(int code);

// ---- the section tab strip ----
#define VW_TABNAME 47 // characters of a tab's name
// Arrow buttons by what they do.
enum VwArrow { VWA_FIRST, VWA_PREV, VWA_NEXT, VWA_LAST };
// A tab slot, 64 bytes: name, the value stored with the tab, the width of its name in the bold
// font + 4, and its right and left edges within the row of tabs.
typedef struct tagVWTABSLOT {
    char name[VW_TABNAME + 1];
    DWORD value;
    DWORD width;
    DWORD right;
    DWORD left;
} VWTABSLOT;
static_assert(sizeof(VWTABSLOT) == 64, "a tab slot is 64 bytes");

// The data of a strip, one fixed block per strip window (its handle in window word 0).
typedef struct tagVWTABSTRIP {
    HGLOBAL self;
    HWND wnd, parent;
    HFONT normal, bold;
    WORD text_h, ascent;
    WORD h; // strip height: where the tabs' bottom line lies
    HGLOBAL tabs_mem;
    VWTABSLOT* tabs;
    WORD current, count, cap;
    LONG total; // width of the row of tabs
    WORD slant;
    LONG scroll, max_scroll;
    LONG step;
    HBRUSH face, shadow, light;
    WORD b;       // arrow-button size, the height the strip asks for
    WORD mode;    // 1 two arrow buttons, 2 four
    WORD arrow_w; // width of the arrow area
    BOOL can_left, can_right;
    SHORT pressed; // arrow pressed (VwArrow), -1 none
    BOOL drawn_pressed;
} VWTABSTRIP;

// ---- text extraction, the chunk-text map and positions ----
void vw_extract_document(LPCBYTE chunk, DWORD size, VWEXTRACT* x);
void vw_extract_cells(LPCBYTE chunk, DWORD size, DWORD cells, VWEXTRACT* x);
void vw_extract_fields(LPCBYTE chunk, DWORD size, DWORD records, LPCBYTE fields, WORD nfields,
                       VWEXTRACT* x);
void vw_extract_drawing(LPCBYTE chunk, DWORD size, VWEXTRACT* x);
void vw_map_reset(LPVWINSTANCE vi);
void vw_map_free(LPVWINSTANCE vi);
void vw_map_extend(LPVWINSTANCE vi);
BOOL vw_map_place(LPVWINSTANCE vi, DWORD display, WORD* section, WORD* chunk);
LRESULT vw_get_text(LPVWINSTANCE vi, LPVWGETTEXTREC rec);
LRESULT vw_convert_position(LPVWINSTANCE vi, LPVWCONVERTREC rec);
LRESULT vw_goto_position(LPVWINSTANCE vi, LPVWGOTOPOS rec);

// ---- annotations and style records ----
LRESULT vw_anno_add(LPVWINSTANCE vi, WORD type, LPCBYTE rec);
LRESULT vw_anno_remove(LPVWINSTANCE vi, WORD selector, DWORD value);
LRESULT vw_anno_find(LPVWINSTANCE vi, LPVWANNOFINDREC rec);
LRESULT vw_anno_goto(LPVWINSTANCE vi, WORD flags, DWORD value);
LRESULT vw_style_add(LPVWINSTANCE vi, LPCBYTE rec);
void vw_annos_free(LPVWINSTANCE vi);
void vw_styles_free(LPVWINSTANCE vi);

// ---- display window and callbacks ----
void vw_fill_header(LPVWINSTANCE vi, LPDEDISPLAYHDR h, DEPROCFN proc);
LRESULT vw_to_engine(LPVWINSTANCE vi, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT void _VWBEGINDRAW(LPDEDISPLAYHDR block);
W16EXPORT void _VWENDDRAW(LPDEDISPLAYHDR block);
W16EXPORT LONG _VWDEGETOPTION(LPDEDISPLAYHDR block, DWORD id, DWORD zero, LPVOID value);
W16EXPORT LONG _VWDESETOPTION(LPDEDISPLAYHDR block, DWORD id, DWORD zero, LPVOID value);
W16EXPORT WORD _VWSTARTANNOTRACK(LPDEDISPLAYHDR block, DWORD pos, LPVOID track);
W16EXPORT WORD _VWTRACKANNO(LPDEDISPLAYHDR block, DWORD pos, LPVOID track);
W16EXPORT WORD _VWENDANNOTRACK(LPDEDISPLAYHDR block);
W16EXPORT WORD _VWANNOEVENT(LPDEDISPLAYHDR block, DWORD event, WORD element, LPDWORD pos);
W16EXPORT WORD _VWGETBASEPOSITION(LPDEDISPLAYHDR block, LPDWORD out);

// ---- printer ----
void vw_default_printer();
void vw_printer_open(LPVWINSTANCE vi);
void vw_printer_layout(LPVWINSTANCE vi);
void vw_printer_changed(LPVWINSTANCE vi);
void vw_printer_close(LPVWINSTANCE vi);

// ---- options ----
DWORD vw_option_note_count(LPCBYTE block);
bool vw_option_pop_note(LPBYTE block, DWORD* note);
void vw_option_clear_notes(LPBYTE block);
void vw_option_defaults(LPBYTE block);
void vw_option_fill_intl(LPBYTE block);
void vw_options_load(LPBYTE shared);
void vw_options_save(LPBYTE shared);

// ---- engine registry ----
DWORD vw_engine_cap_types(DWORD count);
bool vw_engines_open();
void vw_engines_close();
DWORD vw_engine_count();
bool vw_engine_entry(DWORD index, VWENGINEENTRY* out);
DEPROCFN vw_engine_load(DWORD index);
void vw_engine_release(DWORD index);
bool vw_engine_find(WORD section_type, WORD file_class, SHORT* engine, SHORT* type);
DEPROCFN vw_slot_choose(VWENGINESLOT* slot, WORD section_type, WORD file_class,
                        void (*on_release)(VWENGINESLOT*, void*), void* ctx);
void vw_slot_release(VWENGINESLOT* slot, void (*on_release)(VWENGINESLOT*, void*), void* ctx);

// ---- font cache ----
#define VWFONT_CACHE_SIZE 10
bool vw_fonts_create();
void vw_fonts_free();
W16EXPORT LPVWFONTENTRY _VWGETFONT(LPDEDISPLAYHDR block, WORD kind, LPVWFONTREQ req);
W16EXPORT void _VWRELEASEFONT(LPDEDISPLAYHDR block, LPVWFONTENTRY entry);
W16EXPORT HFONT _VWSELECTFONT(LPDEDISPLAYHDR block, LPVWFONTENTRY entry);
