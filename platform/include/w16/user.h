// The USER family of w16: window classes, windows and messages, painting, input, focus and
// capture, timers, menus, dialogs and controls, the clipboard, DDE messages and the end of a
// session, with the Windows 3.1 message order and parameter packing.
#pragma once

#include "types.h"
#include "rect.h"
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
typedef BOOL (*DLGPROC)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND hwnd, UINT msg, UINT id, DWORD time);
typedef BOOL (*WNDENUMPROC)(HWND hwnd, LPARAM lParam);
typedef BOOL (*PROPENUMPROC)(HWND hwnd, LPCSTR name, HANDLE data);

typedef struct tagWNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

typedef struct tagCREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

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
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW                                                                        \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

#define CW_USEDEFAULT ((int)0x8000)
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
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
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
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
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

// ---- virtual keys ----
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

// ---- classes ----
W16EXPORT ATOM RegisterClass(const WNDCLASS* wc);
W16EXPORT BOOL UnregisterClass(LPCSTR name, HINSTANCE inst);
W16EXPORT BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, LPWNDCLASS wc);
W16EXPORT int GetClassName(HWND hwnd, LPSTR out, int size);
W16EXPORT WORD GetClassWord(HWND hwnd, int index);
W16EXPORT WORD SetClassWord(HWND hwnd, int index, WORD value);
W16EXPORT LONG_PTR GetClassLong(HWND hwnd, int index);
W16EXPORT LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value);

// ---- windows ----
W16EXPORT HWND CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                            HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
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
W16EXPORT int GetWindowText(HWND hwnd, LPSTR out, int size);
W16EXPORT int GetWindowTextLength(HWND hwnd);
W16EXPORT void SetWindowText(HWND hwnd, LPCSTR text);
W16EXPORT WORD GetWindowWord(HWND hwnd, int index);
W16EXPORT WORD SetWindowWord(HWND hwnd, int index, WORD value);
// GWL_WNDPROC and the extra bytes of a pointer's width travel as LONG_PTR.
W16EXPORT LONG_PTR GetWindowLong(HWND hwnd, int index);
W16EXPORT LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
W16EXPORT LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data);
W16EXPORT HANDLE GetProp(HWND hwnd, LPCSTR name);
W16EXPORT HANDLE RemoveProp(HWND hwnd, LPCSTR name);
W16EXPORT int EnumProps(HWND hwnd, PROPENUMPROC proc);

// ---- geometry and state ----
W16EXPORT void MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint);
W16EXPORT BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
W16EXPORT BOOL ShowWindow(HWND hwnd, int cmd);
W16EXPORT BOOL IsWindowVisible(HWND hwnd);
W16EXPORT BOOL IsIconic(HWND hwnd);
W16EXPORT BOOL IsZoomed(HWND hwnd);
W16EXPORT BOOL EnableWindow(HWND hwnd, BOOL enable);
W16EXPORT BOOL IsWindowEnabled(HWND hwnd);
W16EXPORT void GetClientRect(HWND hwnd, LPRECT rc);
W16EXPORT void GetWindowRect(HWND hwnd, LPRECT rc);
W16EXPORT void ClientToScreen(HWND hwnd, LPPOINT pt);
W16EXPORT void ScreenToClient(HWND hwnd, LPPOINT pt);
W16EXPORT void MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
W16EXPORT HWND WindowFromPoint(POINT pt);
W16EXPORT HWND ChildWindowFromPoint(HWND parent, POINT pt);
W16EXPORT void BringWindowToTop(HWND hwnd);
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
W16EXPORT int GetKeyState(int vk);
W16EXPORT int GetAsyncKeyState(int vk);
W16EXPORT void GetKeyboardState(BYTE* keys);
W16EXPORT void SetKeyboardState(const BYTE* keys);

// ---- messages ----
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
W16EXPORT LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT BOOL PostAppMessage(HTASK task, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT void PostQuitMessage(int code);
W16EXPORT BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last);
W16EXPORT BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags);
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
W16EXPORT int ReleaseDC(HWND hwnd, HDC hdc);
W16EXPORT HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
W16EXPORT void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
W16EXPORT void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT scroll, LPCRECT clip);

// ---- timers ----
W16EXPORT UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
W16EXPORT BOOL KillTimer(HWND hwnd, UINT id);

// ---- system ----
W16EXPORT int GetSystemMetrics(int index);
W16EXPORT COLORREF GetSysColor(int index);
W16EXPORT void SetSysColors(int count, const int* indexes, const COLORREF* colors);
W16EXPORT void MessageBeep(UINT type);
W16EXPORT DWORD GetDialogBaseUnits(void);
W16EXPORT UINT GetDoubleClickTime(void);
W16EXPORT BOOL SystemParametersInfo(UINT action, UINT param, LPVOID data, UINT winini);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_MENUDROPALIGNMENT 40
#define SM_PENWINDOWS 41
#define SM_DBCSENABLED 42
#define SM_CMETRICS 43

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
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
W16EXPORT BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags);
W16EXPORT int CheckMenuItem(HMENU menu, UINT id, UINT flags);
W16EXPORT int EnableMenuItem(HMENU menu, UINT id, UINT flags);
W16EXPORT UINT GetMenuState(HMENU menu, UINT id, UINT flags);
W16EXPORT HMENU GetSubMenu(HMENU menu, int pos);
W16EXPORT int GetMenuItemCount(HMENU menu);
W16EXPORT UINT GetMenuItemID(HMENU menu, int pos);
W16EXPORT int GetMenuString(HMENU menu, UINT id, LPSTR out, int size, UINT flags);
W16EXPORT BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT id, UINT flags);
// Headless: the test API's answer picks the item (w16_test_answer_popup), or none is picked.
W16EXPORT BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                              LPCRECT rc);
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
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF
#define CF_GDIOBJFIRST 0x0300
#define CF_GDIOBJLAST 0x03FF
W16EXPORT BOOL OpenClipboard(HWND hwnd);
W16EXPORT BOOL CloseClipboard(void);
W16EXPORT BOOL EmptyClipboard(void);
// Global handles for data formats, GDI objects for CF_BITMAP and CF_PALETTE, a global block
// holding a METAFILEPICT for CF_METAFILEPICT; 0 asks for delayed rendering (WM_RENDERFORMAT).
W16EXPORT HANDLE SetClipboardData(UINT format, HANDLE data);
W16EXPORT HANDLE GetClipboardData(UINT format);
W16EXPORT BOOL IsClipboardFormatAvailable(UINT format);
W16EXPORT int CountClipboardFormats(void);
W16EXPORT UINT EnumClipboardFormats(UINT format);
W16EXPORT UINT RegisterClipboardFormat(LPCSTR name);
W16EXPORT int GetClipboardFormatName(UINT format, LPSTR out, int size);
W16EXPORT HWND GetClipboardOwner(void);
W16EXPORT HWND GetOpenClipboardWindow(void);

// ---- scroll bars ----
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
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
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B
#define DLGWINDOWEXTRA 30
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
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

typedef struct tagW16DLGTEMPLATE {
    DWORD style;
    short x, y, cx, cy;
    LPCSTR caption;
    LPCSTR menu; // NULL for none
    LPCSTR cls;  // NULL for the dialog class
    WORD pointsize;
    LPCSTR face;
    const W16DLGITEMDEF* items;
    int count;
} W16DLGTEMPLATE;

W16EXPORT int DialogBox(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc);
W16EXPORT int DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init);
W16EXPORT int DialogBoxIndirect(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc);
W16EXPORT int DialogBoxIndirectParam(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc,
                                     LPARAM init);
W16EXPORT HWND CreateDialog(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc);
W16EXPORT HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc,
                                 LPARAM init);
W16EXPORT HWND CreateDialogIndirect(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc);
W16EXPORT HWND CreateDialogIndirectParam(HINSTANCE inst, const void* tmpl, HWND owner, DLGPROC proc,
                                         LPARAM init);
W16EXPORT void EndDialog(HWND hdlg, int result);
W16EXPORT BOOL IsDialogMessage(HWND hdlg, LPMSG msg);
W16EXPORT LRESULT DefDlgProc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT HWND GetDlgItem(HWND hdlg, int id);
W16EXPORT int GetDlgCtrlID(HWND hwnd);
W16EXPORT void SetDlgItemText(HWND hdlg, int id, LPCSTR text);
W16EXPORT int GetDlgItemText(HWND hdlg, int id, LPSTR out, int size);
W16EXPORT void SetDlgItemInt(HWND hdlg, int id, UINT value, BOOL is_signed);
W16EXPORT UINT GetDlgItemInt(HWND hdlg, int id, BOOL* translated, BOOL is_signed);
W16EXPORT LRESULT SendDlgItemMessage(HWND hdlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT void CheckDlgButton(HWND hdlg, int id, UINT check);
W16EXPORT UINT IsDlgButtonChecked(HWND hdlg, int id);
W16EXPORT void CheckRadioButton(HWND hdlg, int first, int last, int check);
W16EXPORT void MapDialogRect(HWND hdlg, LPRECT rc);
W16EXPORT HWND GetNextDlgTabItem(HWND hdlg, HWND ctl, BOOL previous);
W16EXPORT HWND GetNextDlgGroupItem(HWND hdlg, HWND ctl, BOOL previous);

// ---- owner-drawn controls ----
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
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
    DWORD_PTR itemData;
} DELETEITEMSTRUCT, *LPDELETEITEMSTRUCT;

// ---- buttons ----
#define BS_PUSHBUTTON 0x00L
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
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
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
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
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

// ---- MDI ----
typedef struct tagCLIENTCREATESTRUCT {
    HMENU hWindowMenu;
    UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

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
W16EXPORT LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
W16EXPORT BOOL TranslateMDISysAccel(HWND client, LPMSG msg);
W16EXPORT void ArrangeIconicWindows(HWND hwnd);
