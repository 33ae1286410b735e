// Internal declarations of the view window library KV89VW: the library-wide state, the engine
// list element, engine slots, the option block helpers and the font cache, shared by its files.
#pragma once

#include <kvdeproto.h>
#include <kvview.h>
#include <kvutil.h>

typedef const BYTE* LPCBYTE;

// Localization strings the library names files and classes by.
#define VWSTR_OPTIONFILE 115
#define VWSTR_VIEWCLASS 140
#define VWSTR_DISPLAYCLASS 141
#define VWSTR_TABCLASS 142
#define VWSTR_ENGINEPATTERN 146
#define VWSTR_ENGINEFILE 10001
#define VWSTR_ENGINETABLE 3

// ---- little-endian fields of the byte-exact blocks ----
inline WORD vw_get16(LPCBYTE p) {
    return (WORD)(p[0] | (p[1] << 8));
}
inline DWORD vw_get32(LPCBYTE p) {
    return (DWORD)vw_get16(p) | ((DWORD)vw_get16(p + 2) << 16);
}
inline void vw_put16(LPBYTE p, WORD v) {
    p[0] = (BYTE)v;
    p[1] = (BYTE)(v >> 8);
}
inline void vw_put32(LPBYTE p, DWORD v) {
    vw_put16(p, (WORD)v);
    vw_put16(p + 2, (WORD)(v >> 16));
}

// ---- engine list ----
#define VWENGINE_MAXTYPES 10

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
    BYTE defaults[VWOPTIONBLOCK_SIZE]; // the shared option defaults
} VWSTATE;

extern VWSTATE vw_state;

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
