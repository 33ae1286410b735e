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

// Controls the template dialogs share.
#define LOID_HELP 102
#define LOID_MORE 103
#define LOID_CHANGE 104

// Centres a dialog on the screen, its size and z-order kept.
LO_HIDDEN void lo_dialog_centre(HWND dlg);
// What every template dialog does at WM_INITDIALOG: keeps its parameter on its own window,
// centres itself, hides Help and More... by VWOPT_UIFLAGS, takes the three-dimensional look, and
// gives the listed controls the OK button's font at normal weight.
LO_HIDDEN void lo_dialog_init(HWND dlg, LPVOID param, DWORD_PTR context, const int* light,
                              int nlight);
// Ends a template dialog with its result, deleting the font it made.
LO_HIDDEN void lo_dialog_end(HWND dlg, int result);
// Help (its own request), a nested dialog's VWN_HELP passed on, and Cancel; answers whether it
// took the message.
LO_HIDDEN bool lo_dialog_common(HWND dlg, UINT msg, WPARAM wp, LPARAM lp, WORD own);
// The description of a font option shown in a control.
LO_HIDDEN void lo_show_font(HWND dlg, int control, DWORD_PTR context, WORD option);
// The Font dialog over a font option: a chosen font is written at once and its text renewed.
LO_HIDDEN WORD lo_change_font(HWND dlg, int control, DWORD_PTR context, WORD option, HDC dc,
                              WORD use_style);

// The view window's options through the routines LOINIT took: a value as 32 bits (a word-sized
// option in the low word, 0 when it cannot be read), and writes of 32-bit and 16-bit values.
LO_HIDDEN DWORD lo_get(DWORD_PTR context, WORD id);
LO_HIDDEN void lo_put32(DWORD_PTR context, WORD id, DWORD value);
LO_HIDDEN void lo_put16(DWORD_PTR context, WORD id, WORD value);

// Parses a spin button's window text min,max,pos: three runs of decimal digits separated by
// commas, built in 16 bits, an empty run 0; false for any other text.
LO_HIDDEN bool lo_spin_parse(LPCSTR text, WORD out[3]);
// Registers the spin-button class "KVXMUS", global, once.
LO_HIDDEN void lo_spin_register();
