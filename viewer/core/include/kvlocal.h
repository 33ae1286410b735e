// The localization library KV89LO as other viewer libraries see it: string ids, the string fetch,
// and the start-up pair that hands it the view window's option routines.
#pragma once

#include <w16/w16.h>

// High word: table bits (bit 0 names KV89LO's own table); low word: the string number.
typedef DWORD LOSTRINGID;
#define LOSTRING(table, n) ((LOSTRINGID)MAKELONG((n), (table)))
#define LOTABLE_OWN 1

// LOGETSTRING results.
#define LOERR_OK 0
#define LOERR_NOSTRING 1
#define LOERR_NOTABLE 2

// String 0, handed out for any string that is missing.
#define LOSTR_MARKER 0

// The view window's option routines: context, MAKELONG(option id, 5), flags 0, value.
typedef LONG (*LOOPTIONPROC)(DWORD_PTR context, DWORD id, DWORD flags, LPVOID value);
typedef struct tagLOOPTIONCALLBACKS {
    LOOPTIONPROC get;
    LOOPTIONPROC set;
} LOOPTIONCALLBACKS;

W16EXPORT WORD LOGETSTRING(LOSTRINGID id, LPSTR buf, DWORD size, DWORD reserved);
W16EXPORT WORD LOINIT(const LOOPTIONCALLBACKS* callbacks);
W16EXPORT WORD LODEINIT(void);

// ---- the dialogs: LODODIALOG runs a modal one, LOCREATEDIALOG makes the printing progress one ----
// The request is MAKELONG(dialog id, 8); the ids are the view window's (kvview.h, LODLG_).
#define LODLG_DONE 0       // ended with OK (a common dialog: it reported success)
#define LODLG_NOTOURS 2    // another category, or an id this library does not run
#define LODLG_NOWINDOW 3   // the dialog could not be created
#define LODLG_ENDED 4      // cancelled, closed, or a common dialog that failed

// The parameter of the print-side dialogs: the caller's PRINTDLG (0 for the option pages), its
// printer description (VWPRINTERINFO), the option context, and the routine that recomputes the
// description's page metrics after a change.
typedef WORD (*LORECOMPUTEPROC)(void* printer_info, LPBYTE context);
typedef struct tagLOPRINTPARAM {
    PRINTDLG* pd;
    void* printer_info;
    DWORD_PTR context;
    LORECOMPUTEPROC recompute;
} LOPRINTPARAM;

// The parameter of the Font dialog: a DC whose fonts are offered besides the screen's (0 for
// none), the font request to edit (VWFONTREQ), the option context, and whether bold and italic
// may be chosen.
typedef struct tagLOFONTPARAM {
    HDC dc;
    void* request;
    DWORD_PTR context;
    WORD use_style;
} LOFONTPARAM;

// The progress dialog's parameter: the names it shows.
typedef struct tagLOPRINTABORTPARAM {
    char file[256];
    char device[128];
    char port[128];
} LOPRINTABORTPARAM;
static_assert(sizeof(LOPRINTABORTPARAM) == 512, "the progress dialog's parameter is 512 bytes");

W16EXPORT WORD LODODIALOG(DWORD request, HWND parent, LPVOID param);
// The dialog procedures of the option dialogs; their parameter is the option context.
W16EXPORT BOOL LODISPLAYOPTIONSDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT BOOL LODISPLAYMOREDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT BOOL LOCLIPBOARDOPTIONSDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT BOOL LOCLIPBOARDMOREDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Print Options: its parameter is a print parameter block without a PRINTDLG.
W16EXPORT BOOL LOPRINTOPTIONSDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// More Print Options: its parameter is a print parameter block, of which it reads the context.
W16EXPORT BOOL LOPRINTMOREDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Find: its parameter is the VWFINDREC it fills.
W16EXPORT BOOL LOSEARCHDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// The filter information dialog: its parameter points to the word that holds the filter list.
W16EXPORT BOOL LOFILTERLISTDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT WORD LOCREATEDIALOG(DWORD request, HWND owner, LPVOID param, HWND* out);
W16EXPORT UINT LOPRINTDLGHOOKPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT UINT LOPRINTSETUPDLGHOOKPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT UINT LOSELECTFONTDLGHOOKPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT BOOL LOPRINTABORTDIALOG(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// ---- the view window's popup menus ----
// LOGETMENU: the menu kind is MAKELONG(engine kind, 1), kind 9 the general menu without an engine;
// the item of string 16000 + k has the command base + k.
#define LOMENU_BUILT 0
#define LOMENU_CHANGED 0    // LODOMENUITEM: an option was changed
#define LOMENU_NONE 2       // no menu for this kind; not a command of these menus
#define LOMENU_NOTOURS 2
#define LOMENU_NOMENUWINDOW 3
#define LOMENU_DIALOG 5     // the request names a dialog to run (kind LOREQ_DIALOG)
#define LOMENU_ACT 6        // the view window copies or prints itself (kind LOREQ_ACT)
// Menu request: low word an id, high word its kind.
#define LOREQ_DIALOG 8
#define LOREQ_ACT 16
#define LOREQ_COPY 15100
#define LOREQ_PRINT 15101

W16EXPORT WORD LOGETMENU(DWORD kind, HMENU* out, DWORD_PTR context, DWORD reserved, WORD base);
W16EXPORT WORD LOADDOPTIONSTOMENU(HMENU menu, DWORD_PTR context, DWORD reserved, WORD base);
W16EXPORT WORD LODOMENUITEM(DWORD command, DWORD_PTR context, DWORD* request, WORD base);
W16EXPORT WORD LOFIXUPMENU(DWORD option, HMENU menu, DWORD_PTR context, WORD base);
