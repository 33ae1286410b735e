// The COMMDLG family of w16: the Print, Print Setup and Font dialogs, real dialog windows that
// tests drive through the test API like any dialog, and the save-as dialog, headless. No save-as
// dialog is shown: its answer is the test API's next one (impl/testapi.h), else the
// W16_SAVEFILENAME setting (a DOS path), else Cancel. A hook the caller enables is called with
// WM_INITDIALOG on a hidden dialog that holds the file list (control 1120) and the file-name field
// (control 1152), so a hook that changes them works as it would on the real dialog.
#pragma once

#include "types.h"
#include "gdi.h"

typedef UINT (*LPOFNHOOKPROC)(HWND hdlg, UINT msg, WPARAM wp, LPARAM lp);

typedef struct tagOPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of zero-terminated texts (description, pattern), then a zero
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile; // in: the initial name; out: the full path chosen
    DWORD nMaxFile;  // bytes of lpstrFile
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;         // OFN_
    UINT nFileOffset;    // out: where the name starts in lpstrFile
    UINT nFileExtension; // out: where its extension starts, 0 for none
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAME, *LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

// The controls of the file dialogs a hook may reach.
#define W16_OFN_FILELIST 1120
#define W16_OFN_FILENAME 1152

// CommDlgExtendedError's answers.
#define CDERR_STRUCTSIZE 0x0001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// Asks for the name of a file to save: TRUE with lpstrFile, nFileOffset and nFileExtension
// filled; FALSE when cancelled (CommDlgExtendedError 0) or failed (its code).
W16EXPORT BOOL GetSaveFileName(LPOPENFILENAME ofn);
W16EXPORT DWORD CommDlgExtendedError(void);

// ---- the controls of the common dialogs, by the ids a caller's template and hook use ----
#define psh1 0x0400
#define psh2 0x0401
#define psh3 0x0402
#define pshHelp 0x040e
#define chx1 0x0410
#define chx2 0x0411
#define grp1 0x0430
#define grp2 0x0431
#define grp3 0x0432
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442
#define stc4 0x0443
#define stc5 0x0444
#define rad1 0x0420
#define rad2 0x0421
#define rad3 0x0422
#define rad4 0x0423
#define cmb1 0x0470
#define cmb2 0x0471
#define cmb3 0x0472
#define edt1 0x0480
#define edt2 0x0481
#define edt3 0x0482
// Sent to the owner when Help is pressed in a common dialog (RegisterWindowMessage).
#define HELPMSGSTRING "commdlg_help"

// ---- the Print and Print Setup dialogs ----
typedef UINT (*LPPRINTHOOKPROC)(HWND hdlg, UINT msg, WPARAM wp, LPARAM lp);
typedef UINT (*LPSETUPHOOKPROC)(HWND hdlg, UINT msg, WPARAM wp, LPARAM lp);

typedef struct tagPD {
    DWORD lStructSize; // sizeof(PRINTDLG)
    HWND hwndOwner;
    HGLOBAL hDevMode;  // in and out: a DEVMODE (made when 0)
    HGLOBAL hDevNames; // in and out: a DEVNAMES with its three names (made when 0)
    HDC hDC;           // out with PD_RETURNDC or PD_RETURNIC
    DWORD Flags;       // PD_
    UINT nFromPage;
    UINT nToPage;
    UINT nMinPage;
    UINT nMaxPage;
    UINT nCopies;
    HINSTANCE hInstance; // where PD_ENABLEPRINTTEMPLATE / PD_ENABLESETUPTEMPLATE find templates
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
} PRINTDLG, *LPPRINTDLG;

#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_ENABLEPRINTTEMPLATE 0x00004000
#define PD_ENABLESETUPTEMPLATE 0x00008000
#define PD_ENABLEPRINTTEMPLATEHANDLE 0x00010000
#define PD_ENABLESETUPTEMPLATEHANDLE 0x00020000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_INITIALIZATION 0x0002
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_MEMALLOCFAILURE 0x0009
#define PDERR_SETUPFAILURE 0x1001
#define PDERR_RETDEFFAILURE 0x1003
#define PDERR_NODEVICES 0x1007
#define PDERR_NODEFAULTPRN 0x1008
#define PDERR_CREATEICFAILURE 0x100A
#define PDERR_PRINTERNOTFOUND 0x100B
#define PDERR_DEFAULTDIFFERENT 0x100C
#define CFERR_NOFONTS 0x2001

// Runs the Print dialog, or the Print Setup dialog with PD_PRINTSETUP, as real dialog windows
// (w16's own templates unless the caller names one); with PD_RETURNDEFAULT it shows nothing and
// answers the default printer of WIN.INI. TRUE when accepted; FALSE when cancelled
// (CommDlgExtendedError 0) or failed (its code).
W16EXPORT BOOL PrintDlg(LPPRINTDLG pd);

// ---- the Font dialog ----
typedef UINT (*LPCFHOOKPROC)(HWND hdlg, UINT msg, WPARAM wp, LPARAM lp);

typedef struct tagCHOOSEFONT {
    DWORD lStructSize; // sizeof(CHOOSEFONT)
    HWND hwndOwner;
    HDC hDC;            // the printer whose faces CF_PRINTERFONTS lists
    LOGFONT* lpLogFont; // in with CF_INITTOLOGFONTSTRUCT, and out
    int iPointSize;     // out: tenths of a point
    DWORD Flags;        // CF_
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    UINT nFontType; // out: the _FONTTYPE bits
    int nSizeMin;
    int nSizeMax;
} CHOOSEFONT, *LPCHOOSEFONT;

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH (CF_SCREENFONTS | CF_PRINTERFONTS)
#define CF_SHOWHELP 0x00000004
#define CF_ENABLEHOOK 0x00000008
#define CF_ENABLETEMPLATE 0x00000010
#define CF_ENABLETEMPLATEHANDLE 0x00000020
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_USESTYLE 0x00000080
#define CF_EFFECTS 0x00000100
#define CF_APPLY 0x00000200
#define CF_ANSIONLY 0x00000400
#define CF_NOVECTORFONTS 0x00000800
#define CF_NOSIMULATIONS 0x00001000
#define CF_LIMITSIZE 0x00002000
#define CF_FIXEDPITCHONLY 0x00004000
#define CF_WYSIWYG 0x00008000
#define CF_FORCEFONTEXIST 0x00010000
#define CF_SCALABLEONLY 0x00020000
#define CF_TTONLY 0x00040000
#define CF_NOFACESEL 0x00080000
#define CF_NOSTYLESEL 0x00100000
#define CF_NOSIZESEL 0x00200000

#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400
#define SCREEN_FONTTYPE 0x2000
#define PRINTER_FONTTYPE 0x4000

// Runs the Font dialog: faces (w16's face table, for the screen and for the given printer DC),
// style, size and, with CF_EFFECTS, underline and strike-out. TRUE with lpLogFont, iPointSize and
// nFontType filled; FALSE when cancelled (CommDlgExtendedError 0) or failed (its code).
W16EXPORT BOOL ChooseFont(LPCHOOSEFONT cf);
