// The COMMDLG family of w16: the save-as dialog, headless. No dialog is shown: its answer is the
// test API's next one (impl/testapi.h), else the W16_SAVEFILENAME setting (a DOS path), else
// Cancel. A hook the caller enables is called with WM_INITDIALOG on a hidden dialog that holds
// the file list (control 1120) and the file-name field (control 1152), so a hook that changes
// them works as it would on the real dialog.
#pragma once

#include "types.h"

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
    DWORD Flags;          // OFN_
    UINT nFileOffset;     // out: where the name starts in lpstrFile
    UINT nFileExtension;  // out: where its extension starts, 0 for none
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
