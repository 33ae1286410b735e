// The spin-button control of KV89LO, window class "KVXMUS": two arrow halves that step a 16-bit
// position within a range and send the associated window (the parent at creation) a scroll
// message at every step. LOINIT registers the class, global, once.
#pragma once

#include <w16/w16.h>
#include <w16/custom.h>

#define KVXMUS_CLASS "KVXMUS"

// Style bits (the low byte of the window style).
#define MSS_VERTICAL 0x01
#define MSS_HORIZONTAL 0x02
#define MSS_NOPEGSCROLL 0x04
#define MSS_TEXTHASRANGE 0x08 // the window text is min,max,pos in decimal
#define MSS_INVERTRANGE 0x10  // the upper (left) arrow raises the position

// Control messages.
#define MSM_HWNDASSOCIATESET 1025
#define MSM_HWNDASSOCIATEGET 1026
#define MSM_DWRANGESET 1027
#define MSM_DWRANGEGET 1028
#define MSM_WCURRENTPOSSET 1029
#define MSM_WCURRENTPOSGET 1030
#define MSM_FNOPEGSCROLLSET 1031
#define MSM_FNOPEGSCROLLGET 1032
#define MSM_FINVERTRANGESET 1033
#define MSM_FINVERTRANGEGET 1034
#define MSM_CRCOLORSET 1035
#define MSM_CRCOLORGET 1036

// Colour indexes; a colour of all bits set is the default.
#define MSCOLOR_FACE 0
#define MSCOLOR_ARROW 1
#define MSCOLOR_SHADOW 2
#define MSCOLOR_HIGHLIGHT 3
#define MSCOLOR_FRAME 4
#define MSCOLOR_DEFAULT 0xFFFFFFFFu

// The repeat timers: the first step after 400 ms, then every 50 ms.
#define MS_TIMER_FIRST 500
#define MS_TIMER_REPEAT 501

W16EXPORT LRESULT MICROSCROLLWNDPROC(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
W16EXPORT DWORD MSHWNDASSOCIATESET(HWND control, HWND assoc);
W16EXPORT DWORD MSHWNDASSOCIATEGET(HWND control);
W16EXPORT DWORD MSDWRANGESET(HWND control, WORD minimum, WORD maximum);
W16EXPORT DWORD MSDWRANGEGET(HWND control);
W16EXPORT DWORD MSWCURRENTPOSSET(HWND control, WORD position);
W16EXPORT DWORD MSWCURRENTPOSGET(HWND control);
W16EXPORT DWORD MSFNOPEGSCROLLSET(HWND control, BOOL on);
W16EXPORT DWORD MSFNOPEGSCROLLGET(HWND control);
W16EXPORT DWORD MSFINVERTRANGESET(HWND control, BOOL on);
W16EXPORT DWORD MSFINVERTRANGEGET(HWND control);
W16EXPORT DWORD MSCRCOLORSET(HWND control, WORD index, DWORD colour);
W16EXPORT DWORD MSCRCOLORGET(HWND control, WORD index);

// The dialog editor's interface: the control's two kinds, the text of a style's flags, and the
// style dialog (template 1 of KV89LO) over the editor's CTLSTYLE.
#define MSCTLINFO_VERSION 64
W16EXPORT HGLOBAL HCTLINFO(void);
W16EXPORT WORD WTRANSLATECTLFLAGS(DWORD style, LPSTR text, WORD size);
W16EXPORT BOOL FSHOWCTLSTYLEDLG(HWND owner, HGLOBAL style, LPFNSTRTOID str_to_id,
                                LPFNIDTOSTR id_to_str);
W16EXPORT BOOL FCTLSTYLEDLGPROC(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
