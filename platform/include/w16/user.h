// The USER family of w16: window classes, windows and messages, painting, input, focus and
// capture, timers, menus, dialogs and controls, the clipboard, DDE messages and the end of a
// session, with the Windows 3.1 message order and parameter packing.
#pragma once

#include "types.h"
#include "rect.h"
#include "sysinfo.h"
// Icons (LoadIcon, DrawIcon, the IDI_ system icons) are GDI objects: see gdi.h.

// ---- the end of the session ----
#define EW_RESTARTWINDOWS 0x0042
#define EW_REBOOTSYSTEM 0x0043
#define EW_EXITANDEXECAPP 0x0044
// Ends every task and the session (EW_RESTARTWINDOWS: then starts a new one). Answers FALSE when
// a window refuses WM_QUERYENDSESSION; otherwise a task calling it does not come back.
W16EXPORT BOOL ExitWindows(DWORD code, UINT reserved);
// Ends every task, runs the DOS program with its arguments natively, then starts a new session.
W16EXPORT BOOL ExitWindowsExec(LPCSTR exe, LPCSTR params);

// ---- window procedures and classes ----
typedef LRESULT (*WNDPROC)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A dialog procedure returns BOOL (handled or not) where a WNDPROC returns the message's result,
// so the two types are not interchangeable and a cast between them hides the difference.
typedef BOOL (*DLGPROC)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND hwnd, UINT msg, UINT id, DWORD time);
// The answer steers the enumeration: non-zero asks for the next window, zero stops the walk.
typedef BOOL (*WNDENUMPROC)(HWND hwnd, LPARAM lParam);
typedef BOOL (*PROPENUMPROC)(HWND hwnd, LPCSTR name, HANDLE data);

// The class record that RegisterClass reads and GetClassInfo fills. Start from a zeroed record,
// since an unset field would otherwise reach the registration as garbage.
typedef struct tagWNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    // Extra bytes for the class as a whole; cbWndExtra below is the amount for each window. Both
    // are addressed by byte offset from 0, while the negative indexes further down name the
    // built-in values.
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

// The fields run in exactly the reverse order of CreateWindowEx's parameters: param comes first
// and exstyle last, with cy before cx and y before x. A positional initialiser written in argument
// order would therefore swap position and size.
typedef struct tagCREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    // Signed, while WS_POPUP is the top bit of a 32-bit style. Test styles with a mask, because a
    // comparison such as style > 0 fails for popups.
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

// One queued message. GetMessage and PeekMessage fill it, then TranslateMessage and
// DispatchMessage take it as const, so a loop can hand the same record to both.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

// BeginPaint fills this record and EndPaint needs the same one back, so keep it unchanged for the
// whole paint. fRestore, fIncUpdate and rgbReserved belong to the system.
typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

// The arguments of SetWindowPos as one record, passed with WM_WINDOWPOSCHANGING and
// WM_WINDOWPOSCHANGED. The flags decide which fields count: with SWP_NOMOVE set, x and y carry no
// request.
typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS;

typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO;

typedef struct tagNCCALCSIZE_PARAMS {
    // Being the first member, rgrc[0] has the same address as the structure. WM_NCCALCSIZE code
    // can thus adjust the first rectangle through one pointer, whether lParam points to a single
    // RECT or to this whole record.
    RECT rgrc[3];
    WINDOWPOS* lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

// class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// window styles
#define WS_OVERLAPPED 0x00000000L
// WS_OVERLAPPED is zero and cannot be tested with a mask. A window is overlapped when both
// WS_POPUP and WS_CHILD are clear.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME (0x00800000 + 0x00400000). A test for a caption has to compare
// (style & WS_CAPTION) == WS_CAPTION, as a plain border alone already makes the masked value
// non-zero.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// The same bits as WS_GROUP and WS_TABSTOP above. They mean group and tab stop on a control in a
// dialog, and minimize and maximize boxes on a window with a caption, so look at the kind of
// window before reading them.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
// Works out to 0x00CF0000: the caption gives 0x00C00000 and the four single bits fill 0x000F0000.
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
// Has WS_BORDER but not WS_DLGFRAME, so it gives no caption; add WS_CAPTION for the system menu to
// have a title bar to sit in.
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

// Where int is wider than 16 bits this is +32768, not -32768. A coordinate that has passed through
// a signed 16-bit value comes back as -32768 and no longer compares equal.
#define CW_USEDEFAULT ((int)0x8000)
// Zero serves as both HWND_DESKTOP and HWND_TOP; the parameter it is passed in decides the
// meaning. Likewise the low word of HWND_TOPMOST is the 0xFFFF of HWND_BROADCAST, so do not tell
// these apart by value alone.
#define HWND_DESKTOP ((HWND)0)
#define HWND_BROADCAST ((HWND)0xFFFF)
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

// window words
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// Class indexes reuse the numbers of window indexes: -8 is GCL_MENUNAME here but GWW_HWNDPARENT
// above, and -16 is GCW_HMODULE here but GWL_STYLE above. Passing one to the other family's
// accessor compiles and addresses a different value.
#define GCL_MENUNAME (-8)
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)
#define GCW_ATOM (-32)

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// SW_NORMAL repeats SW_SHOWNORMAL, and SW_MAXIMIZE repeats SW_SHOWMAXIMIZED, so a switch that
// lists both names of a pair does not compile.
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// SetWindowPos
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER

// GetWindow
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// ---- messages ----
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
// A zero answer is the refusal that makes ExitWindows return FALSE. WM_ENDSESSION then tells the
// windows in wParam whether the session really ends, so save or release things there and not while
// answering the query.
#define WM_QUERYENDSESSION 0x0011
// Ends a message loop: GetMessage returns zero on taking it. It is addressed to no window, so a
// window procedure is the wrong place to wait for it.
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
// One message covers all the control kinds. wParam is the HDC, and lParam holds the control in its
// low word and a CTLCOLOR_ type in its high word; the answer is the background brush.
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_DEVMODECHANGE 0x001B
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_TIMECHANGE 0x001E
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_QUEUESYNC 0x0023
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_SPOOLERSTATUS 0x002A
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_COMPACTING 0x0041
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_POWER 0x0048
// Message numbers do not give the sending order: WM_NCCREATE comes before WM_CREATE although its
// number is higher, and WM_NCDESTROY comes after WM_DESTROY. Free per-window data in WM_NCDESTROY,
// since messages can still arrive between the two.
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
// First and last bounds for the filter of GetMessage or PeekMessage. WM_KEYLAST, 0x0108, lies one
// past WM_SYSDEADCHAR, so the range covers the eight messages between.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
// Windows 3.1 packing: wParam is the whole id, and lParam holds the control's handle in its low
// word and the notification code in its high word. A menu choice has a zero low word.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_SYSTIMER 0x0118
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
// The range 0x0200 to 0x0209 holds the client-area messages. The WM_NC mouse messages sit at
// 0x00A0 and up, so a filter on this range leaves them in the queue.
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
// Arrives in place of the second WM_LBUTTONDOWN, and only for windows whose class has CS_DBLCLKS;
// without that style the window gets two plain presses.
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210
#define WM_MDICREATE 0x0220
#define WM_MDIDESTROY 0x0221
#define WM_MDIACTIVATE 0x0222
#define WM_MDIRESTORE 0x0223
#define WM_MDINEXT 0x0224
#define WM_MDIMAXIMIZE 0x0225
#define WM_MDITILE 0x0226
#define WM_MDICASCADE 0x0227
#define WM_MDIICONARRANGE 0x0228
#define WM_MDIGETACTIVE 0x0229
#define WM_MDISETMENU 0x0230
#define WM_DROPFILES 0x0233
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306
#define WM_DESTROYCLIPBOARD 0x0307
#define WM_DRAWCLIPBOARD 0x0308
#define WM_PAINTCLIPBOARD 0x0309
#define WM_VSCROLLCLIPBOARD 0x030A
#define WM_SIZECLIPBOARD 0x030B
#define WM_ASKCBFORMATNAME 0x030C
#define WM_CHANGECBCHAIN 0x030D
#define WM_HSCROLLCLIPBOARD 0x030E
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTEISCHANGING 0x0310
#define WM_PALETTECHANGED 0x0311
#define WM_DDE_FIRST 0x03E0
#define WM_DDE_INITIATE (WM_DDE_FIRST)
#define WM_DDE_TERMINATE (WM_DDE_FIRST + 1)
#define WM_DDE_ADVISE (WM_DDE_FIRST + 2)
#define WM_DDE_UNADVISE (WM_DDE_FIRST + 3)
#define WM_DDE_ACK (WM_DDE_FIRST + 4)
#define WM_DDE_DATA (WM_DDE_FIRST + 5)
#define WM_DDE_REQUEST (WM_DDE_FIRST + 6)
#define WM_DDE_POKE (WM_DDE_FIRST + 7)
#define WM_DDE_EXECUTE (WM_DDE_FIRST + 8)
#define WM_DDE_LAST (WM_DDE_FIRST + 8)
// Numbers from here up are private to a window class, so two programs may use the same one
// differently. A message meant for other programs, above all with HWND_BROADCAST, needs a number
// from RegisterWindowMessage.
#define WM_USER 0x0400

// WM_SIZE
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
// WM_ACTIVATE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
// WM_MOUSEACTIVATE
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
// WM_NCHITTEST
#define HTERROR (-2)
// HTERROR and HTTRANSPARENT are negative. A hit code taken from a 16-bit word must be read as
// signed: 0xFFFF matches HTTRANSPARENT only after conversion to -1.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
// WM_SYSCOMMAND
#define SC_SIZE 0xF000
// The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so mask with 0xFFF0 before
// comparing: 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
// WM_PARENTNOTIFY, WM_CTLCOLOR types
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
// key state bits in mouse messages' wParam
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// ---- classes ----
W16EXPORT ATOM RegisterClass(const WNDCLASS* wc);
W16EXPORT BOOL UnregisterClass(LPCSTR name, HINSTANCE inst);
W16EXPORT BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, LPWNDCLASS wc);
W16EXPORT int GetClassName(HWND hwnd, LPSTR out, int size);
W16EXPORT WORD GetClassWord(HWND hwnd, int index);
// The window only identifies the class. The change applies to the class, and so reaches its other
// windows too.
W16EXPORT WORD SetClassWord(HWND hwnd, int index, WORD value);
W16EXPORT LONG_PTR GetClassLong(HWND hwnd, int index);
W16EXPORT LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value);

// ---- windows ----
W16EXPORT HWND CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                            HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
// The param argument arrives as lpCreateParams in the CREATESTRUCT of WM_NCCREATE and WM_CREATE.
// For a WS_CHILD window, menu carries the child's id instead of a menu handle.
W16EXPORT HWND CreateWindowEx(DWORD exstyle, LPCSTR cls, LPCSTR name, DWORD style, int x, int y,
                              int cx, int cy, HWND parent, HMENU menu, HINSTANCE inst,
                              LPVOID param);
W16EXPORT BOOL DestroyWindow(HWND hwnd);
W16EXPORT BOOL IsWindow(HWND hwnd);
W16EXPORT BOOL IsChild(HWND parent, HWND hwnd);
W16EXPORT HWND GetParent(HWND hwnd);
W16EXPORT HWND SetParent(HWND hwnd, HWND parent);
W16EXPORT HWND GetWindow(HWND hwnd, UINT cmd);
W16EXPORT HWND GetTopWindow(HWND hwnd);
W16EXPORT HWND GetNextWindow(HWND hwnd, UINT cmd);
W16EXPORT HWND GetDesktopWindow(void);
W16EXPORT HWND FindWindow(LPCSTR cls, LPCSTR title);
W16EXPORT BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
W16EXPORT BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
W16EXPORT BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam);
W16EXPORT HTASK GetWindowTask(HWND hwnd);
// size is the whole buffer, terminating NUL included, while GetWindowTextLength leaves the NUL
// out: a title of 4 characters needs a buffer of 5.
W16EXPORT int GetWindowText(HWND hwnd, LPSTR out, int size);
W16EXPORT int GetWindowTextLength(HWND hwnd);
W16EXPORT void SetWindowText(HWND hwnd, LPCSTR text);
W16EXPORT WORD GetWindowWord(HWND hwnd, int index);
W16EXPORT WORD SetWindowWord(HWND hwnd, int index, WORD value);
// GWL_WNDPROC and the extra bytes of a pointer's width travel as LONG_PTR.
W16EXPORT LONG_PTR GetWindowLong(HWND hwnd, int index);
// Returns the previous value. When subclassing with GWL_WNDPROC, keep that result and pass
// unhandled messages to it through CallWindowProc, or the original behaviour of the window is
// lost.
W16EXPORT LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
W16EXPORT LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
W16EXPORT HANDLE GetProp(HWND hwnd, LPCSTR name);
// Hands the stored handle back, so the caller can free it. Remove each property before the window
// is gone, as the data behind it belongs to whoever set it.
W16EXPORT HANDLE RemoveProp(HWND hwnd, LPCSTR name);
W16EXPORT int EnumProps(HWND hwnd, PROPENUMPROC proc);

// ---- geometry and state ----
W16EXPORT void MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
W16EXPORT BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
// The result tells whether the window was visible before the call, not whether the call succeeded.
W16EXPORT BOOL ShowWindow(HWND hwnd, int cmd);
W16EXPORT BOOL IsWindowVisible(HWND hwnd);
W16EXPORT BOOL IsIconic(HWND hwnd);
W16EXPORT BOOL IsZoomed(HWND hwnd);
W16EXPORT BOOL EnableWindow(HWND hwnd, BOOL enable);
W16EXPORT BOOL IsWindowEnabled(HWND hwnd);
// Client coordinates start at 0,0, so right and bottom are the width and height. GetWindowRect
// answers in screen coordinates instead.
W16EXPORT void GetClientRect(HWND hwnd, LPRECT rc);
W16EXPORT void GetWindowRect(HWND hwnd, LPRECT rc);
W16EXPORT void ClientToScreen(HWND hwnd, LPPOINT pt);
W16EXPORT void ScreenToClient(HWND hwnd, LPPOINT pt);
// Converts the points in place. With HWND_DESKTOP as one side it does the work of ClientToScreen
// or ScreenToClient for a whole array.
W16EXPORT void MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
W16EXPORT HWND WindowFromPoint(POINT pt);
// Takes the point in the parent's client coordinates, where WindowFromPoint takes screen
// coordinates.
W16EXPORT HWND ChildWindowFromPoint(HWND parent, POINT pt);
W16EXPORT void BringWindowToTop(HWND hwnd);
// Grows a wanted client rectangle in place to the window rectangle around it. Starting at 0,0 the
// left and top turn negative, so take the size as right - left and bottom - top.
W16EXPORT void AdjustWindowRect(LPRECT rc, DWORD style, BOOL menu);
W16EXPORT void AdjustWindowRectEx(LPRECT rc, DWORD style, BOOL menu, DWORD exstyle);
W16EXPORT BOOL CloseWindow(HWND hwnd);
W16EXPORT BOOL OpenIcon(HWND hwnd);

// ---- focus, activation, capture ----
W16EXPORT HWND SetFocus(HWND hwnd);
W16EXPORT HWND GetFocus(void);
W16EXPORT HWND SetActiveWindow(HWND hwnd);
W16EXPORT HWND GetActiveWindow(void);
W16EXPORT HWND GetLastActivePopup(HWND hwnd);
W16EXPORT HWND SetCapture(HWND hwnd);
W16EXPORT void ReleaseCapture(void);
W16EXPORT HWND GetCapture(void);
// Gives the key as of the last input message the task took, which keeps it in step with the
// message being handled. GetAsyncKeyState asks about the key now.
W16EXPORT int GetKeyState(int vk);
W16EXPORT int GetAsyncKeyState(int vk);
// No size is passed: the buffer must hold 256 bytes, one for each virtual key.
W16EXPORT void GetKeyboardState(BYTE* keys);
W16EXPORT void SetKeyboardState(const BYTE* keys);

// ---- messages ----
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
// Returns after the window procedure has answered, so lParam may point to a local variable.
// PostMessage returns at once, and such a pointer would be stale by the time the message is
// handled.
W16EXPORT LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT BOOL PostAppMessage(HTASK task, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT void PostQuitMessage(int code);
// Waits for a message, and a filter of 0, 0 takes all of them. PeekMessage does not wait, and its
// result does not single out WM_QUIT, so a loop built on it must check the message itself.
W16EXPORT BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
W16EXPORT BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags);
// Call it before DispatchMessage: it leaves the record as it is and posts a WM_CHAR for a key
// press that yields a character. Without it a window gets key messages but no characters.
W16EXPORT BOOL TranslateMessage(const MSG* msg);
W16EXPORT LRESULT DispatchMessage(const MSG* msg);
W16EXPORT void WaitMessage(void);
W16EXPORT BOOL InSendMessage(void);
W16EXPORT DWORD GetMessagePos(void);
W16EXPORT LONG GetMessageTime(void);
W16EXPORT DWORD GetQueueStatus(UINT flags);
W16EXPORT BOOL GetInputState(void);
W16EXPORT UINT RegisterWindowMessage(LPCSTR name);
W16EXPORT BOOL ReplyMessage(LRESULT result);

// ---- message-filter hooks ----
// A filter procedure sees each message a modal loop takes (lParam: the MSG, code: MSGF_ of the
// loop) and answers non-zero when it handled it.
typedef LRESULT (*HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
// Negative, so a hook kind cannot index a table directly; WH_MSGFILTER needs an offset of 1 to
// land on slot 0.
#define WH_MSGFILTER (-1)
#define WH_SYSMSGFILTER 6
#define MSGF_MESSAGEBOX 1
#define MSGF_SCROLLBAR 5
#define MSGF_USER 4096
W16EXPORT HOOKPROC SetWindowsHook(int kind, HOOKPROC proc);
W16EXPORT BOOL UnhookWindowsHook(int kind, HOOKPROC proc);
// next is the address of the variable that holds the procedure SetWindowsHook returned, so that
// variable has to live as long as the hook is installed.
W16EXPORT LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HOOKPROC* next);
W16EXPORT BOOL CallMsgFilter(LPMSG msg, int code);

// ---- painting ----
W16EXPORT void InvalidateRect(HWND hwnd, LPCRECT rc, BOOL erase);
W16EXPORT void ValidateRect(HWND hwnd, LPCRECT rc);
W16EXPORT BOOL GetUpdateRect(HWND hwnd, LPRECT rc, BOOL erase);
W16EXPORT void UpdateWindow(HWND hwnd);
W16EXPORT void InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase);
W16EXPORT void ValidateRgn(HWND hwnd, HRGN rgn);
W16EXPORT int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase);
W16EXPORT int ExcludeUpdateRgn(HDC hdc, HWND hwnd);
W16EXPORT HDC GetDC(HWND hwnd);
W16EXPORT HDC GetWindowDC(HWND hwnd);
// Pairs with GetDC and GetWindowDC. A DC from BeginPaint goes back through EndPaint instead.
W16EXPORT int ReleaseDC(HWND hwnd, HDC hdc);
// Also clears the update region. A WM_PAINT handler that skips it and does not validate the window
// otherwise is sent WM_PAINT again and again.
W16EXPORT HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
W16EXPORT void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
W16EXPORT void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip);

// ---- timers ----
W16EXPORT UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
W16EXPORT BOOL KillTimer(HWND hwnd, UINT id);

// ---- system ----
W16EXPORT int GetSystemMetrics(int index);
W16EXPORT COLORREF GetSysColor(int index);
// indexes and colors run in parallel: entry i of one belongs to entry i of the other, and both
// need count entries.
W16EXPORT void SetSysColors(int count, const int* indexes, const COLORREF* colors);
W16EXPORT void MessageBeep(UINT type);
W16EXPORT DWORD GetDialogBaseUnits(void);
W16EXPORT UINT GetDoubleClickTime(void);
W16EXPORT BOOL SystemParametersInfo(UINT action, UINT param, LPVOID data, UINT winini);

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
// The type argument is split into fields, not single flags: MB_YESNOCANCEL (3) has the bits of
// both 1 and 2. Mask first, then compare. MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 is 0x0124,
// which the masks split into 4, 0x20 and 0x100.
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
W16EXPORT int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---- cursors and carets ----
#define IDC_ARROW MAKEINTRESOURCE(32512)
// These names are integers carried in a pointer, so they must not be read as strings. LoadCursor
// takes them with a null instance.
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
W16EXPORT HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name);
W16EXPORT HCURSOR SetCursor(HCURSOR cursor);
W16EXPORT HCURSOR GetCursor(void);
W16EXPORT void GetCursorPos(LPPOINT pt);
W16EXPORT void SetCursorPos(int x, int y);
// Works on a counter, not a switch: each hide needs its own show, and the cursor is visible while
// the counter is 0 or more. HideCaret and ShowCaret nest in the same way.
W16EXPORT int ShowCursor(BOOL show);
W16EXPORT BOOL DestroyCursor(HCURSOR cursor);
W16EXPORT void CreateCaret(HWND hwnd, HBITMAP bitmap, int cx, int cy);
W16EXPORT void DestroyCaret(void);
W16EXPORT void ShowCaret(HWND hwnd);
W16EXPORT void HideCaret(HWND hwnd);
W16EXPORT void SetCaretPos(int x, int y);
W16EXPORT void GetCaretPos(LPPOINT pt);
W16EXPORT void SetCaretBlinkTime(UINT ms);
W16EXPORT UINT GetCaretBlinkTime(void);

// ---- help ----
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_SETCONTENTS 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105
#define HELP_MULTIKEY 0x0201
#define HELP_SETWINPOS 0x0203
// Records the request (see the test API); no help viewer runs.
W16EXPORT BOOL WinHelp(HWND hwnd, LPCSTR file, UINT cmd, DWORD_PTR data);

// ---- menus ----
#define MF_INSERT 0x0000
// The MF_ values overlap and depend on where they are used: 0x0080 is MF_CHANGE, MF_HILITE and
// MF_END, 0x0100 is MF_APPEND and MF_OWNERDRAW, and 0x0200 is MF_DELETE and MF_USECHECKBITMAPS.
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080 // in a menu resource: the last item of its (sub-)menu
#define TPM_LEFTBUTTON 0x0000
#define TPM_RIGHTBUTTON 0x0002
#define TPM_LEFTALIGN 0x0000
#define TPM_CENTERALIGN 0x0004
#define TPM_RIGHTALIGN 0x0008

// A menu resource, declared as a C++ table in the module's resources (type RT_MENU, size in
// bytes): the items of the menu bar or popup in order; an MF_POPUP item is followed by the items
// of its sub-menu; MF_END marks the last item of each (sub-)menu, as in the Windows resource.
typedef struct tagW16MENUITEMDEF {
    // For example, a bar with one popup of one command is two entries: flags MF_POPUP | MF_END
    // (0x0090), then MF_END (0x0080). The first mark closes the bar, the second closes the
    // sub-menu.
    UINT flags; // MF_ flags of the item, with MF_POPUP and MF_END as above
    UINT id;    // the command id (unused for MF_POPUP)
    LPCSTR text;
} W16MENUITEMDEF;

W16EXPORT HMENU CreateMenu(void);
W16EXPORT HMENU CreatePopupMenu(void);
W16EXPORT BOOL DestroyMenu(HMENU menu);
W16EXPORT BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR item);
W16EXPORT BOOL InsertMenu(HMENU menu, UINT pos, UINT flags, UINT id, LPCSTR item);
W16EXPORT BOOL ModifyMenu(HMENU menu, UINT pos, UINT flags, UINT id, LPCSTR item);
W16EXPORT BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags);
// Detaches a sub-menu and leaves it alive, so fetch its handle with GetSubMenu first and destroy
// or reuse it later. DeleteMenu destroys the sub-menu along with the item.
W16EXPORT BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags);
W16EXPORT int CheckMenuItem(HMENU menu, UINT id, UINT flags);
W16EXPORT int EnableMenuItem(HMENU menu, UINT id, UINT flags);
W16EXPORT UINT GetMenuState(HMENU menu, UINT id, UINT flags);
W16EXPORT HMENU GetSubMenu(HMENU menu, int pos);
W16EXPORT int GetMenuItemCount(HMENU menu);
W16EXPORT UINT GetMenuItemID(HMENU menu, int pos);
W16EXPORT int GetMenuString(HMENU menu, UINT id, LPSTR out, int size, UINT flags);
W16EXPORT BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT id, UINT flags);
// Shows the popup at the screen point and tracks it until an item is chosen (posted to the owner
// as WM_COMMAND) or the menu is left; headless, the test API's answer (w16_test_answer_popup) or
// its keyboard and mouse input choose.
W16EXPORT BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                              LPCRECT rc);
// The attached menu is destroyed with its window, but a menu that is replaced here is not; the
// caller still has to destroy it.
W16EXPORT BOOL SetMenu(HWND hwnd, HMENU menu);
W16EXPORT HMENU GetMenu(HWND hwnd);
W16EXPORT void DrawMenuBar(HWND hwnd);
W16EXPORT HMENU GetSystemMenu(HWND hwnd, BOOL revert);
W16EXPORT HMENU LoadMenu(HINSTANCE inst, LPCSTR name);
// The template is a W16MENUITEMDEF table ending with the MF_END item of the top level.
W16EXPORT HMENU LoadMenuIndirect(const void* menu_template);

// ---- clipboard ----
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_OWNERDISPLAY 0x0080
#define CF_DSPTEXT 0x0081
#define CF_DSPBITMAP 0x0082
#define CF_DSPMETAFILEPICT 0x0083
// Handles in the private range are not freed by the clipboard, so their owner frees them on
// WM_DESTROYCLIPBOARD.
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF
W16EXPORT BOOL OpenClipboard(HWND hwnd);
W16EXPORT BOOL CloseClipboard(void);
// Call it between OpenClipboard and the first SetClipboardData: it drops the old contents and
// makes the window that opened the clipboard its owner, which is the window asked for delayed
// formats.
W16EXPORT BOOL EmptyClipboard(void);
// Global handles for data formats, GDI objects for CF_BITMAP and CF_PALETTE, a global block
// holding a METAFILEPICT for CF_METAFILEPICT; 0 asks for delayed rendering (WM_RENDERFORMAT).
W16EXPORT HANDLE SetClipboardData(UINT format, HANDLE data);
// The handle stays the clipboard's property: do not free it, and copy the data before
// CloseClipboard.
W16EXPORT HANDLE GetClipboardData(UINT format);
W16EXPORT BOOL IsClipboardFormatAvailable(UINT format);
W16EXPORT int CountClipboardFormats(void);
// Start with 0 and pass each answer back in; an answer of 0 ends the list.
W16EXPORT UINT EnumClipboardFormats(UINT format);
W16EXPORT UINT RegisterClipboardFormat(LPCSTR name);
W16EXPORT int GetClipboardFormatName(UINT format, LPSTR out, int size);
W16EXPORT HWND GetClipboardOwner(void);
W16EXPORT HWND GetOpenClipboardWindow(void);

// ---- MDI ----
typedef struct tagCLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    // Children are numbered upward from this id, so the frame's own command ids must stay clear of
    // that range.
    UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

// Travels in the lParam of WM_MDICREATE. Position and size stand in argument order here, unlike
// the reversed CREATESTRUCT.
typedef struct tagMDICREATESTRUCT {
    LPCSTR szClass;
    LPCSTR szTitle;
    HINSTANCE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    LONG style;
    LPARAM lParam;
} MDICREATESTRUCT, *LPMDICREATESTRUCT;

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDIS_ALLCHILDSTYLES 0x0001
// The "MDICLIENT" class manages its children through the WM_MDI messages; WM_MDIACTIVATE reaches
// a child with wParam TRUE when it is activated and lParam MAKELONG(activated, deactivated).
W16EXPORT LRESULT DefFrameProc(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
// Takes the place of DefWindowProc in an MDI child. Pass on WM_SIZE, WM_MOVE and WM_SETFOCUS even
// after handling them, as the MDI bookkeeping depends on them.
W16EXPORT LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Call it in the message loop before TranslateMessage and skip the rest for a message it accepts,
// or the keystroke is handled twice.
W16EXPORT BOOL TranslateMDISysAccel(HWND client, LPMSG msg);
W16EXPORT void ArrangeIconicWindows(HWND hwnd);

#include "dialogs.h"
