// REMORV's ids, program state and the routines its files share: the frame (rem_main.cpp), the
// removal dialog (rem_dialog.cpp), tasks (rem_tasks.cpp), files and directories (rem_files.cpp),
// CONFIG.SYS (rem_config.cpp), WIN.INI lines (rem_ini.cpp) and the Program Manager group
// (rem_group.cpp).
#pragma once

#include <w16/w16.h>
#include "orvdde.h"
#include "orvlook.h"

#define DLG_REMOVE 99
#define IDC_TITLE 1020
#define IDC_STATUS 204
#define IDC_PATH 203
#define IDC_DELETE_ALL 1000
#define IDC_UNUSED 103
#define CMD_PAINTFRAMES 1025

#define IDS_TITLE_TEXT 1
#define IDS_BAD_PATH 34
#define IDS_LIST_FIRST 1000 // the removal list: 1000 to 1111
#define IDS_LIST_LAST 1111
#define IDS_PROGRAM 1119 // the title painted in the main window
#define IDS_NAME 1120
#define IDS_CAPTION 1121
#define IDS_WINDOW_TITLE 1122
#define IDS_ONE_INSTANCE 1123
#define IDS_STILL_ACTIVE 1124
#define IDS_CONFIRM 1125
#define IDS_RESTART 1126
#define IDS_ITEM_MAIN 1127
#define IDS_ITEM_HELP 1128
#define IDS_ITEM_QUELVAR 1129
#define IDS_ITEM_README 1130
#define IDS_ITEM_REMOVE 1131
#define IDS_GROUP 1132
#define IDS_UPDATING 1133
#define IDS_ERR_WINDOW 15

#define REM_PATH 256

typedef struct tagREMSTATE {
    HINSTANCE inst;
    char name[64];
    char caption[33];      // string 1121: class, menu name and caption of every box
    char window_title[64]; // string 1122
    BOOL removal_ran;
    HWND main;
    HWND progman;
    BOOL close_progman, restore_progman;
    BOOL dde_registered;
    char install_dir[REM_PATH]; // with its trailing '\'
    char windows_dir[REM_PATH];
    HBRUSH red_brush, face_brush;
    HWND list; // the removal list, a hidden list box of the main window
} REMSTATE;

extern REMSTATE g_rem;

// ---- rem_main.cpp ----
W16EXPORT int REMORVMAIN(HINSTANCE inst, HINSTANCE prev, LPSTR cmdline, int show);
// The main window's procedure, exported as "WNDPROC" through the ordinal table (WNDPROC is the
// type of window procedures).
W16EXPORT LRESULT rem_wndproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
int rem_message(HWND owner, UINT id, UINT style);

// ---- rem_dialog.cpp ----
W16EXPORT BOOL DEMOMAINMSGPROC(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- rem_tasks.cpp ----
BOOL rem_main_program_running(void);
// Ends every task whose program file is the name given: asks its windows to close, waits a
// while, then terminates what is left. 2 when one was terminated, 1 when all closed, 0 for none.
int rem_close_tasks(LPCSTR file);
W16EXPORT BOOL CLOSETOPWINDOWPROC(HWND hwnd, LPARAM data);

// ---- rem_files.cpp ----
void rem_delete_by_pattern(LPCSTR pattern);
void rem_load_removal_list(HWND dlg);
void rem_free_removal_list(void);
void rem_delete_listed(void);
// The removal of archives, backups, reports, data and the product INI (check box 1000), held
// inside the installation directory.
void rem_delete_configuration(void);
void rem_remove_install_dir(void);
// Whether dir (full, upper case, no trailing '\') is the installation directory or lies in it.
BOOL rem_inside_install(LPCSTR dir);

// ---- rem_config.cpp ----
void rem_filter_config_sys(void);

// ---- rem_ini.cpp ----
// Cuts every entry of the program file from a WIN.INI [windows] line, upper-casing the line.
void rem_cut_entry(LPCSTR key, LPCSTR file);
// The same on a text in place (for the tests of the rule).
void rem_cut_in_text(LPSTR line, LPCSTR file);

// ---- rem_group.cpp ----
BOOL rem_remove_group(void);
