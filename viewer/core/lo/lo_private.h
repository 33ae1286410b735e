// What the files of KV89LO share: the string table, the library state and the three-dimensional
// dialog look of CTL3DV2 when it is loaded.
#pragma once

#include <kvlocal.h>

#define LO_HIDDEN __attribute__((visibility("hidden")))

LO_HIDDEN extern const W16STRINGRES lo_string_table[];
LO_HIDDEN extern const W16RESOURCE lo_resources[];

typedef BOOL (*LOCTL3DREGPROC)(HINSTANCE inst);
typedef BOOL (*LOCTL3DSUBCLASSPROC)(HWND dlg, DWORD kinds);

// Library-wide state: the init count, the view window's option routines and CTL3DV2.
typedef struct tagLOSTATE {
    WORD init_count;
    LOOPTIONCALLBACKS options;
    HINSTANCE ctl3d;
    LOCTL3DREGPROC ctl3d_register;
    LOCTL3DREGPROC ctl3d_unregister;
    LOCTL3DSUBCLASSPROC ctl3d_subclass;
} LOSTATE;

LO_HIDDEN extern LOSTATE lo_state;

// Gives a dialog the three-dimensional look when CTL3DV2 is loaded; does nothing otherwise.
LO_HIDDEN void lo_ctl3d_subclass_dialog(HWND dlg);
