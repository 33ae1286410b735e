// SETUP's program state and the routines its files share: the frame (setup_main.cpp), the options
// dialog (setup_options.cpp), versions (setup_version.cpp), the distribution list and SETUP.INI
// (setup_list.cpp), copying and expansion (setup_copy.cpp), the install dialog
// (setup_dialog.cpp), the record of what a run wrote with the undo (setup_record.cpp) and the
// Program Manager group (setup_group.cpp).
#pragma once

#include <w16/w16.h>
#include "orvdde.h"
#include "orvlook.h"
#include "setup_ids.h"

// The progress record the decompressor hands to CPRINTROUTINE, 538 bytes by value:
//   offset  size  meaning
//   255     257   name of the file being written, NUL-terminated
//   512     4     size of that file in bytes
//   516     4     bytes of it written so far
//   532     2     record kind; 2 = progress report
// (The decompressor declares the record under the same name and layout.)
typedef struct tagCPRINTRECORD {
    BYTE bytes[538];
} CPRINTRECORD;
static_assert(sizeof(CPRINTRECORD) == 538, "the progress record is 538 bytes");

// The decompressor's six entry points.
typedef SHORT (*ZIPOPENPROC)(LPCSTR, SHORT, WORD*);
typedef SHORT (*ZIPCOUNTPROC)(WORD, WORD*);
typedef SHORT (*UNZIPPROC)(WORD*, LPCSTR, LPCSTR, SHORT, SHORT, LPCSTR);
typedef SHORT (*ZIPCLOSEPROC)(WORD*);
typedef SHORT (*SETCPRINTPROC)(SHORT);
typedef SHORT (*CPRINTHOOKPROC)(int (*)(CPRINTRECORD));

#define SETUP_PATH 256

// The program-wide state; the install dialog and the copy engine read and write it too.
typedef struct tagSETUPSTATE {
    HINSTANCE inst;
    char class_name[64];   // string 1: class and menu name of the main window, box caption
    char title[64];        // string 1070
    char window_title[64]; // string 1071
    char setup_dir[130];   // directory of SETUP.EXE with a trailing '\'
    char setup_ini[144];   // SETUP.INI in it
    int setup_drive;       // 1 = A:
    UINT setup_drive_type;
    int disk_count;
    BOOL mono;
    HWND main;
    HWND progman;
    BOOL close_progman, restore_progman;
    BOOL quelvar, cpl, gatrix, viewers; // the option choices
    int copy_state;                     // 1 none or done, -1 copying, 0 a cancel was confirmed
    BOOL cancelled_before_copy;
    BOOL restart;
    BOOL undo_wanted; // the disk-2 refusal or a decompressor failure asks for the undo too
    char install_path[SETUP_PATH]; // as the install dialog keeps it (trailing '\' and blanks gone)
    char typed_path[SETUP_PATH];   // as typed, trailing blanks gone
    HINSTANCE decompressor;
    ZIPOPENPROC zip_open;
    ZIPCOUNTPROC zip_count;
    UNZIPPROC unzip;
    ZIPCLOSEPROC zip_close;
    HBRUSH red_brush, face_brush;
    BOOL first_paint;
    HWND source_list;  // the distribution's files, a hidden list box of the main window
    HWND install_dlg;  // dialog 99 while it runs
    HWND special_list; // the archives handled apart, while the copy runs
    BOOL zip_failed;   // an archive could not be expanded
    // progress, in bytes
    DWORD total_bytes, base_bytes, done_bytes;
    WORD file_count, archive_counter, archive_entries;
    int billboard_counter;
} SETUPSTATE;

extern SETUPSTATE g_setup;

// ---- setup_main.cpp ----
W16EXPORT int SETUPMAIN(HINSTANCE inst, HINSTANCE prev, LPSTR cmdline, int show);
// The main window's procedure, exported as "WNDPROC" through the module's ordinal table (the C++
// name differs: WNDPROC is the type of window procedures).
W16EXPORT LRESULT setup_wndproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A message box of string id (formatted with the arguments) under caption 1070; afterwards one
// waiting message is dispatched and the owner repainted.
int setup_message(HWND owner, UINT id, UINT style, ...);
// A message box of a text under caption string 1.
int setup_box(HWND owner, LPCSTR text, UINT style);
int setup_show_state(HWND hwnd);
BOOL setup_new_shell(void);
// Whether a task is alive: the task itself or a task whose parent it is.
BOOL setup_task_alive(HTASK task);
// Joins dir and name with one '\' into out (SETUP_PATH bytes).
void setup_join(LPSTR out, LPCSTR dir, LPCSTR name);

// ---- setup_options.cpp ----
W16EXPORT BOOL OPTIONSDLGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// Whether the system's USER.EXE says Windows 3.x by its product version.
BOOL setup_windows3_user(void);

// ---- setup_version.cpp ----
// Whether the library can be loaded and its file version is at least ms.ls, compared as one
// 64-bit number.
BOOL setup_file_version_at_least(LPCSTR library, WORD v1, WORD v2, WORD v3, WORD v4);
BOOL setup_ver_update_needed(void);
// Replaces the system's VER.DLL by the distribution's, keeping the old one until the new one is in.
void setup_update_ver(void);
// The file version of a file as one 64-bit number; FALSE when it has none.
BOOL setup_file_version(LPCSTR path, unsigned long long* version);

// ---- setup_list.cpp ----
void setup_list_source_files(void);
void setup_ini_path(void);
// Reads SETUP.INI [Files]: mode 0 every entry, mode 1 those naming the archive. Answers whether
// an entry was read.
BOOL setup_read_file_list(LPCSTR name, int mode, WORD* count, DWORD* bytes);
BOOL setup_probe_disk2(void);
void setup_write_install_path(LPSTR path);

// ---- setup_copy.cpp ----
int setup_copy_all(int count, HWND dlg);
HINSTANCE setup_load_decompressor(void);
void setup_free_decompressor(void);
W16EXPORT int CPRINTROUTINE(CPRINTRECORD record);
// Byte copies from the setup directory; both answer 1 on success, 0 on failure (a failed copy
// leaves the file it would replace as it was).
int setup_copy_to_install_dir(LPCSTR source, LPCSTR target);
int setup_copy_file_checked(LPCSTR source, LPCSTR target);
SHORT setup_unzip(LPCSTR archive, LPCSTR target);

// ---- setup_dialog.cpp ----
W16EXPORT BOOL DEMOMAINMSGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- setup_record.cpp ----
// What this run wrote: each file, the directory levels it made, the INI entries.
void setup_record_file(LPCSTR path);
void setup_record_level(LPCSTR path);
void setup_record_mmcpl(void);
void setup_record_reset(void);
// Undoes what this run wrote: its files, then the levels it made, innermost first, when empty.
void setup_undo(void);
// Removes the levels from the given index of the record on (a failed directory walk).
void setup_forget_levels_from(int first);
int setup_level_count(void);
// Removes from WIN.INI [windows] run the entry that is the install path followed by '\'.
void setup_remove_run_entry(LPCSTR install_path);
void setup_sound_events(void);

// ---- setup_group.cpp ----
BOOL setup_create_group(void);
