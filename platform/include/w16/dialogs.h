// Dialogs and controls of the USER family: scroll bars, dialog templates and the dialog calls,
// owner-drawn items, and the styles, messages and notifications of the BUTTON, STATIC, EDIT,
// LISTBOX and COMBOBOX classes with their Windows 3.1 (WM_USER-based) values.
#pragma once

#include "user.h"

// ---- scroll bars ----
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
// From here on the SB_ names are scroll requests carried by WM_HSCROLL and WM_VSCROLL, not bar
// selectors, so 1 is SB_VERT in a call but SB_LINEDOWN in a message. The horizontal and vertical
// names share values; the message tells the direction.
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
#define SBS_HORZ 0x0000
#define SBS_VERT 0x0001
// These flags name the arrows to disable, so 0 enables both, and 0x0001 | 0x0002 gives
// ESB_DISABLE_BOTH.
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_LTUP 0x0001
#define ESB_DISABLE_RTDN 0x0002
#define ESB_DISABLE_BOTH 0x0003
W16EXPORT int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
W16EXPORT int GetScrollPos(HWND hwnd, int bar);
W16EXPORT void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
W16EXPORT void GetScrollRange(HWND hwnd, int bar, LPINT min, LPINT max);
W16EXPORT void ShowScrollBar(HWND hwnd, int bar, BOOL show);
W16EXPORT BOOL EnableScrollBar(HWND hwnd, int bar, UINT flags);

// ---- dialogs ----
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
// Message numbers from WM_USER up have a meaning only within one window class: WM_USER + 0 is this
// request to a dialog, but BM_GETCHECK to a button and EM_GETSEL to an edit control. Sent to the
// wrong class, a message is taken for another request.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// Marks the high word of DM_GETDEFID's answer when a default button exists, with its id in the low
// word: id 1 answers 0x534B0001. Test the high word before using the id.
#define DC_HASDEFID 0x534B
#define DLGWINDOWEXTRA 30
// A dialog procedure returns only whether it handled a message, so the message's own result is
// stored at this window offset with SetWindowLong before returning TRUE.
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
// The DLGC_ bits are a control's answer to WM_GETDLGCODE and may be combined. They tell the dialog
// keyboard handling which keys to leave to the control instead of using them to move the focus.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000
#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2

// A dialog template, declared as a C++ table in the module's resources (type RT_DIALOG, the
// W16DLGTEMPLATE itself, size sizeof(W16DLGTEMPLATE)). Coordinates are dialog units of the
// dialog font (DS_SETFONT: face and pointsize; otherwise the system font); the size is that of
// the client area. Each control gets WS_CHILD; count is at most 255.
typedef struct tagW16DLGITEMDEF {
    LPCSTR cls; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR" or any class
    LPCSTR text;
    UINT id;
    DWORD style;
    short x, y, cx, cy;
} W16DLGITEMDEF;

// The template holds pointers, so its size covers neither the texts nor the controls, and whatever
// they point to must stay valid while the template is in use. It is not laid out like the packed
// byte stream of a Windows dialog resource.
typedef struct tagW16DLGTEMPLATE {
    DWORD style;
    short x, y, cx, cy;
    LPCSTR caption;
    LPCSTR menu; // NULL for none
    LPCSTR cls;  // NULL for the dialog class
    WORD pointsize;
    LPCSTR face;
    // Array order matters: controls follow it for Tab and arrow-key movement, and a WS_GROUP style
    // starts a group that runs to the next control with that style. Keep count in step with the
    // array, as nothing here ties the two together.
    const W16DLGITEMDEF* items;
    int count;
} W16DLGTEMPLATE;

// The DialogBox calls are modal: they return once EndDialog is called, with its result, or -1 when
// the dialog cannot be created. Avoid -1 as an ordinary result.
W16EXPORT int DialogBox(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc);
W16EXPORT int DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init);
W16EXPORT int DialogBoxIndirect(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc);
W16EXPORT int DialogBoxIndirectParam(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc,
                                     LPARAM init);
// The CreateDialog calls are modeless and return the window at once. The caller's message loop
// must pass messages through IsDialogMessage for keyboard handling, and the dialog is closed with
// DestroyWindow, not EndDialog.
W16EXPORT HWND CreateDialog(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc);
W16EXPORT HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc,
                                 LPARAM init);
W16EXPORT HWND CreateDialogIndirect(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc);
W16EXPORT HWND CreateDialogIndirectParam(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc,
                                         LPARAM init);
W16EXPORT void EndDialog(HWND hdlg, int result);
// TRUE means the message has been processed, so the loop must not translate or dispatch it again.
W16EXPORT BOOL IsDialogMessage(HWND hdlg, LPMSG msg);
// Meant for the window procedure of a private dialog class. A dialog procedure returns FALSE for
// default handling instead, because this function calls the dialog procedure and would recurse.
W16EXPORT LRESULT DefDlgProc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT HWND GetDlgItem(HWND hdlg, int id);
W16EXPORT int GetDlgCtrlID(HWND hwnd);
W16EXPORT void SetDlgItemText(HWND hdlg, int id, LPCSTR text);
W16EXPORT int GetDlgItemText(HWND hdlg, int id, LPSTR out, int size);
W16EXPORT void SetDlgItemInt(HWND hdlg, int id, UINT value, BOOL is_signed);
// Zero is also a valid number, so translated is what separates a field holding 0 from one that
// does not parse. With is_signed, cast the result to int to get negative values back.
W16EXPORT UINT GetDlgItemInt(HWND hdlg, int id, BOOL* translated, BOOL is_signed);
W16EXPORT LRESULT SendDlgItemMessage(HWND hdlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT void CheckDlgButton(HWND hdlg, int id, UINT check);
W16EXPORT UINT IsDlgButtonChecked(HWND hdlg, int id);
// Clears every button with an id from first to last before checking one, so the ids of a radio
// group must be consecutive and hold no unrelated button.
W16EXPORT void CheckRadioButton(HWND hdlg, int first, int last, int check);
// Converts dialog units to pixels: horizontal values times the base width over 4, vertical ones
// times the base height over 8. With an 8 by 16 base, a 50 by 14 unit control becomes 100 by 28
// pixels.
W16EXPORT void MapDialogRect(HWND hdlg, LPRECT rc);
W16EXPORT HWND GetNextDlgTabItem(HWND hdlg, HWND ctl, BOOL previous);
W16EXPORT HWND GetNextDlgGroupItem(HWND hdlg, HWND ctl, BOOL previous);

// ---- owner-drawn controls ----
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
// The ODA_ bits say why a draw is requested, while the ODS_ bits give the state the item must show
// afterwards. On ODA_SELECT, look at ODS_SELECTED to learn whether the item gained or lost the
// selection.
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

// Item data travels pointer-sized.
typedef struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    // A list index, or the command id for a menu item. An empty list box or combo box sends -1
    // cast to UINT when the focus changes, so check for it before fetching an item.
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

typedef struct tagMEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    // Filled in by the owner, in pixels. A fixed-height list asks once while it is being created,
    // which in a dialog comes before WM_INITDIALOG; a variable-height one asks for each item.
    UINT itemHeight;
    DWORD_PTR itemData;
} MEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

typedef struct tagCOMPAREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    HWND hwndItem;
    UINT itemID1;
    DWORD_PTR itemData1;
    UINT itemID2;
    DWORD_PTR itemData2;
} COMPAREITEMSTRUCT, *LPCOMPAREITEMSTRUCT;

typedef struct tagDELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    // Last chance to free what the item's data refers to, since the item is going away.
    DWORD_PTR itemData;
} DELETEITEMSTRUCT, *LPDELETEITEMSTRUCT;

// ---- buttons ----
#define BS_PUSHBUTTON 0x00L
// The button kinds are numbers, not flags: BS_AUTOCHECKBOX is 3, which equals BS_DEFPUSHBUTTON |
// BS_CHECKBOX. Mask the low four bits and compare; BS_LEFTTEXT is a separate bit.
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define BST_INDETERMINATE 2

// ---- statics ----
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
// A true flag, unlike the numbered kinds above. Without it, an ampersand in the text underlines
// the next character instead of being shown.
#define SS_NOPREFIX 0x80L
#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

// ---- edit controls ----
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_SETRECT (WM_USER + 3)
#define EM_SETRECTNP (WM_USER + 4)
#define EM_SCROLL (WM_USER + 5)
#define EM_LINESCROLL (WM_USER + 6)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)
#define EM_SETHANDLE (WM_USER + 12)
#define EM_GETHANDLE (WM_USER + 13)
// Takes a character index, not a line number; get one from EM_LINEINDEX first.
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
// The first word of the caller's buffer must hold its size on entry, and the copied line gets no
// terminating zero.
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_FMTLINES (WM_USER + 24)
#define EM_LINEFROMCHAR (WM_USER + 25)
#define EM_SETTABSTOPS (WM_USER + 27)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_EMPTYUNDOBUFFER (WM_USER + 29)
#define EM_GETFIRSTVISIBLELINE (WM_USER + 30)
#define EM_SETREADONLY (WM_USER + 31)
#define EM_GETPASSWORDCHAR (WM_USER + 34)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
// Comes after the changed text is displayed, whereas EN_UPDATE comes before, despite the order of
// their values.
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// ---- list boxes ----
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_OWNERDRAWFIXED 0x0010L
#define LBS_OWNERDRAWVARIABLE 0x0020L
#define LBS_HASSTRINGS 0x0040L
#define LBS_USETABSTOPS 0x0080L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_MULTICOLUMN 0x0200L
#define LBS_WANTKEYBOARDINPUT 0x0400L
#define LBS_EXTENDEDSEL 0x0800L
#define LBS_DISABLENOSCROLL 0x1000L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_OKAY 0
// Index 0 is a valid answer, so test results against LB_ERR, not against zero.
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
// Carries no buffer size, so ask LB_GETTEXTLEN first and allow one more byte for the terminating
// zero.
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
// Matches by prefix, ignoring case, and starts after the given index, wrapping round; -1 searches
// from the top. LB_FINDSTRINGEXACT needs the whole text to match.
#define LB_FINDSTRING (WM_USER + 16)
#define LB_GETSELCOUNT (WM_USER + 17)
#define LB_GETSELITEMS (WM_USER + 18)
#define LB_SETTABSTOPS (WM_USER + 19)
#define LB_GETHORIZONTALEXTENT (WM_USER + 20)
#define LB_SETHORIZONTALEXTENT (WM_USER + 21)
#define LB_SETCOLUMNWIDTH (WM_USER + 22)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMRECT (WM_USER + 25)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
#define LB_SELITEMRANGE (WM_USER + 28)
#define LB_SETCARETINDEX (WM_USER + 31)
#define LB_GETCARETINDEX (WM_USER + 32)
#define LB_SETITEMHEIGHT (WM_USER + 33)
#define LB_GETITEMHEIGHT (WM_USER + 34)
#define LB_FINDSTRINGEXACT (WM_USER + 35)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// ---- combo boxes ----
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
// The value 3 is a kind of its own, though it equals CBS_SIMPLE | CBS_DROPDOWN, so compare the low
// two bits as a number.
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_OWNERDRAWVARIABLE 0x0020L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_DIR (WM_USER + 5)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETITEMDATA (WM_USER + 16)
#define CB_SETITEMDATA (WM_USER + 17)
#define CB_GETDROPPEDCONTROLRECT (WM_USER + 18)
#define CB_SETITEMHEIGHT (WM_USER + 19)
#define CB_GETITEMHEIGHT (WM_USER + 20)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_FINDSTRINGEXACT (WM_USER + 24)
// Combo box codes differ from list box ones: this is -1 against LBN_ERRSPACE's -2, and 4 is
// CBN_KILLFOCUS but LBN_SETFOCUS. Check which control sent the notification first.
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
