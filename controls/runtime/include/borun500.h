// The exports of BORUN500.DLL, the run time of the product's visual controls, by family: frame
// and host services, the shared timer, design-time rectangles, the data-bound list, the text-edit
// engine, control drawing, DIB conversion and window printing, system information.
#pragma once

#include "bvctl.h"

// The definitions in the .cpp files carry this same macro, so a declaration here and its
// definition get the same export marking.
#define BVEXPORT W16EXPORT

// ---- frame and host services ----
BVEXPORT LPSTR INPUTSTRING(WORD id);
BVEXPORT void LOADLIST(WORD first, HWND listbox);
BVEXPORT void BVRECTTWIPSTOPIXELS(LPRECT rc);
BVEXPORT void BVRECTPIXELSTOTWIPS(LPRECT rc);
BVEXPORT COLORREF BVGETVBSYSCOLORS(COLORREF colour);
BVEXPORT WORD BVISUPPER(WORD ch);
BVEXPORT WORD BVISLOWER(WORD ch);
BVEXPORT WORD BVTOUPPER(WORD ch);
BVEXPORT WORD BVTOLOWER(WORD ch);
BVEXPORT int BVCALLPXMHELP(WORD request, LPBYTE model, LPCSTR helpfile);
BVEXPORT int BVGRIDHELP(WORD request, LPBYTE model);
BVEXPORT LPCSTR BVSTDPROPNAME(WORD index, WORD ignored);
BVEXPORT DWORD BVSTDPROPTYPE(WORD index, WORD ignored);
BVEXPORT SHORT BVCONTROLINDEX(HCTL ctl);
BVEXPORT SHORT BVGETTABSTOP(HCTL ctl);
BVEXPORT WORD BVSETTABSTOP(HCTL ctl, SHORT value);
BVEXPORT HLSTR BVCONTROLNAME(HCTL ctl);
BVEXPORT HINSTANCE BVGETHINSTANCE(void);
BVEXPORT DWORD BVMEMALLOC(WORD size, WORD seg, WORD ignored);
BVEXPORT DWORD BVMEMREALLOC(WORD handle, WORD size, WORD seg, WORD ignored);
BVEXPORT WORD BVMEMFREE(WORD handle, WORD seg, WORD ignored);
BVEXPORT HGLOBAL COPYHLSTR(HLSTR str);
BVEXPORT COLORREF BVVBTRANSLATECOLOR(HCTL ctl, COLORREF colour);
BVEXPORT void BVSCRMONOPERK(WORD a, WORD b, WORD c, DWORD d);

// ---- shared timer ----
BVEXPORT WORD BVHOOKTIMER(HWND hwnd, WORD interval);
BVEXPORT WORD BVUNHOOKTIMER(HWND hwnd);
// The parameters are those of a Windows timer callback (window, message, timer id, time), so the
// list must keep its order and types to serve as one.
BVEXPORT void SETTIMERPROC(HWND hwnd, UINT msg, UINT id, DWORD time);
BVEXPORT WORD BVTIMERPROC(void);

// ---- design-time rectangles ----
BVEXPORT SHORT BVDESIGNWINDOWREGISTER(HWND hwnd, SHORT left, SHORT top, SHORT right, SHORT bottom,
                                      WORD id);
BVEXPORT SHORT BVDESIGNWINDOWCHECKHIT(HWND hwnd, DWORD point);
BVEXPORT SHORT BVDESIGNWINDOWMOUSEMOVE(HWND hwnd);
BVEXPORT void BVDESIGNWINDOWMOUSEREL(HWND hwnd, LPRECT out);
BVEXPORT void BVDESIGNWINDOWRELEASEWIN(HWND hwnd, WORD id);
BVEXPORT void BVDESIGNWINDOWRELEASEWINALL(HWND hwnd);
BVEXPORT void BVDESIGNWINDOWDRAWRECTS(HWND hwnd, HDC hdc);
// The parameters and the result are those of a Windows hook procedure: code, wParam, lParam.
BVEXPORT LRESULT BVSIZEWFILTER(int code, WPARAM wParam, LPARAM msg);

// ---- data-bound list ----
BVEXPORT WORD BVBOF(HCTL data, HCTL list);
// An empty record set answers 1 here and to BVBOF alike, so the two together tell "no records"
// from "at the end".
BVEXPORT WORD BVEOF(HCTL data, HCTL list);
BVEXPORT LONG BVDATARECORDS(HCTL data, HCTL list);
// The move argument is one of the BVDA_MOVE codes, such as BVDA_MOVEFIRST, not a record number or
// a distance; BVDATAMOVEDIRECT takes a record number.
BVEXPORT void BVDATAMOVE(HCTL data, HCTL list, WORD move);
// Client height divided by row height, plus 1 for a row cut off at the bottom: 100 pixels and rows
// of 16 give 6 + 1 = 7. When the list leaves the row height at 0, the list box's LB_GETITEMHEIGHT
// is used.
BVEXPORT WORD BVDATALISTSIZE(HCTL list, HWND listbox);
// The rows argument is only a lower bound, as two screens are loaded at least: with 7 visible
// rows, 5 gives 14 and 30 gives 30. The load begins at the first record and leaves the data
// control on the last row taken.
BVEXPORT void BVDATALOAD(HWND listbox, HCTL data, HCTL list, WORD rows);
BVEXPORT LONG_PTR BVDATALOADFIRST(HWND listbox, HCTL data, HCTL list, WORD rows);
BVEXPORT LONG_PTR BVDATALOADLAST(HWND listbox, HCTL data, HCTL list, WORD rows);
// Target, current and result count records from 1, and the target is clamped: among 40 records, 0
// lands on 1 and 1000 on 40.
BVEXPORT LONG BVDATAMOVEDIRECT(HCTL data, HCTL list, LONG target, LONG current);
// Current and top count records from 0, unlike BVDATAMOVEDIRECT, and the result is the new top
// loaded record. Delta counts from the first visible row, not from the current record: with record
// 4 first in view, a delta of 10 makes 14 current.
BVEXPORT LONG BVDATAMOVEREL(HWND listbox, HCTL data, HCTL list, WORD rows, LONG current, LONG top,
                            LONG delta, LONG position);
// The result is the top loaded record, counted from 0, or -1 for a key it does not handle, such as
// VK_LEFT. The new current record is not returned; it reaches the list control through
// BVLM_CURRENT, so a caller must keep both values.
BVEXPORT LONG BVDATAKEYDOWN(HWND listbox, HCTL data, HCTL list, WORD key, WORD ignored1,
                            WORD ignored2, WORD rows, LONG current, LONG top, LONG position);
// The range is the records less the visible rows, divided to fit the bar's 16 bits: 100000 records
// and 7 rows give 99993 / 4 = 24998. With no more records than rows it is 0.
BVEXPORT void BVVSETSCROLLRANGE(HWND listbox, HCTL data, HCTL list);
// The position takes the divisor of the range, so record 50000 of 100000 is shown as 12500.
BVEXPORT void BVVSETSCROLLPOS(HWND listbox, HCTL data, HCTL list, LONG position);
BVEXPORT WORD BVDATAVSCROLL(WORD ignored1, WORD ignored2, HCTL list, WORD wParam, LPARAM lParam);
BVEXPORT void BVDATASHOWLISTINDEX(HWND listbox, HCTL data, HCTL list, LONG record, LONG top);

// ---- text-edit engine ----
BVEXPORT UINT BVCREATECARET(HWND hwnd, SHORT height, SHORT width, COLORREF a, WORD shape,
                            WORD blink, COLORREF b, HBITMAP* slot);
BVEXPORT BOOL BVCBCOPY(HWND owner, LPCSTR text, LONG start, LONG length);
BVEXPORT BOOL BVCBPASTE(HWND owner, LPSTR text, LONG start, LONG length, LONG maximum);
BVEXPORT void BVDELETESELTEXT(LPSTR text, LONG start, LONG length);
BVEXPORT LONG BVREPLACESELTEXT(LPSTR text, LONG start, LONG length, LPCSTR insert);
BVEXPORT WORD BVCLEARTEXT(LPSTR buffer, WORD count);
BVEXPORT int BVADJUSTDISPLAYRECT(LPRECT rc, WORD kind, WORD bevel, WORD frame);
BVEXPORT SHORT BVSTRTOINTC(LPSTR text);
BVEXPORT LONG BVSTRTOLONGC(LPSTR text);
BVEXPORT int TXTUPDATETEXTPOSITION(HWND hwnd, HCTL ctl);
BVEXPORT LONG TXTWHICHCHAR(HCTL ctl, SHORT x);
BVEXPORT void GTXTDRAWBUTN(HWND hwnd, HCTL ctl, HDC hdc);

// ---- control drawing ----
BVEXPORT BOOL DRAWBITMAP(HWND hwnd, HDC hdc, HBITMAP bitmap, WORD fit);
BVEXPORT BOOL DRAWMASKBITMAP(HWND hwnd, HDC hdc, HBITMAP image, HBITMAP mask, WORD fit);
BVEXPORT BOOL DRAWBITMAP256(HWND hwnd, HDC hdc, HBITMAP bitmap, WORD fit, HPALETTE palette);
// The edges come bottom, right, top, left, the reverse of a RECT. As all are SHORT, a swapped pair
// still compiles.
BVEXPORT BOOL DRAWBITMAPINNER256(HWND hwnd, HDC hdc, HBITMAP bitmap, WORD mode, HPALETTE palette,
                                 SHORT bottom, SHORT right, SHORT top, SHORT left, WORD ignored);
BVEXPORT LPRECT BVDRAW3DTEXT(HDC hdc, LPCSTR text, SHORT length, LPRECT rc, WORD format, WORD style,
                             COLORREF textColor, COLORREF a, COLORREF b);
BVEXPORT int BVDRAWROTATED3DTEXT(HDC hdc, LPCSTR text, SHORT length, LPRECT rc, WORD format,
                                 WORD style, COLORREF textColor, COLORREF a, COLORREF b,
                                 SHORT angle);
// Highlight precedes shadow here, while BVTEXTDATA holds the shadow colour (effectA) before the
// highlight (effectB).
BVEXPORT LPRECT BVWIDLOXDRAWBORDER(HWND hwnd, HDC hdc, WORD bevel, WORD frame, WORD frameStyle,
                                   WORD kind, WORD bevelStyle, WORD fillFace, COLORREF highlight,
                                   COLORREF shadow, COLORREF face, COLORREF frameColor,
                                   HPIC picture, WORD pictureFit, WORD paint, WORD pictureMode,
                                   WORD innerBevel, SHORT innerStyle, LPRECT rc);
BVEXPORT int BVWIDLOXDRAWPICTURE(HWND hwnd, HDC hdc, HPIC picture, SHORT bottom, SHORT right,
                                 SHORT top, SHORT left, WORD fit, HBRUSH background, WORD mode);
BVEXPORT BOOL BVWIDLOXDRAWBITMAP(HWND hwnd, HDC hdc, HBITMAP bitmap, WORD fit, HPALETTE palette,
                                 WORD mode, HBRUSH brush, SHORT bottom, SHORT right, SHORT top,
                                 SHORT left);
BVEXPORT WORD BVSETTRANSPARENT(WORD flag);
BVEXPORT COLORREF BVSETTRANSPARENTCOLOR(COLORREF colour);
BVEXPORT HBRUSH BVMAKECHISBRUSH(HDC hdc, HBRUSH brush, HPEN pen);

// ---- DIB conversion and window printing ----
BVEXPORT WORD PRINTWINDOW(HWND hwnd, WORD area, WORD option, WORD xscale, WORD yscale,
                          LPCSTR jobname);
BVEXPORT HBITMAP DIBTOBITMAP(HGLOBAL dib, HPALETTE palette);
BVEXPORT HGLOBAL BITMAPTODIB(HBITMAP bitmap, HPALETTE palette);
BVEXPORT HPALETTE CREATEDIBPALETTE(HGLOBAL dib);

// ---- system information ----
// Drive types of BVGETDRIVETYPE.
#define BVDRIVE_UNKNOWN 0
// These numbers differ from those of GetDriveType, where removable is 2 and fixed 3, so the two
// sets must not be compared.
#define BVDRIVE_REMOVABLE 1
#define BVDRIVE_HARDDISK 2
#define BVDRIVE_NETWORK 3
#define BVDRIVE_CDROM 4
#define BVDRIVE_DISKETTE 5
#define BVDRIVE_OTHERFIXED 6
// The date record of BV_MKTIME: nine 16-bit fields; day, month (0-11) and year are normalised,
// the weekday (0 Sunday) and the day of the year (from 0) computed.
typedef struct tagBVTM {
    // The field order is that of the C struct tm, but with 16-bit fields, so a pointer to one
    // cannot be cast to the other.
    SHORT sec, min, hour, mday, mon, year, wday, yday, isdst;
} BVTM;
static_assert(sizeof(BVTM) == 18, "the date record is 18 bytes");
// The version record of BVGETVERINFO: file version major, minor, third, fourth, then the
// product version; BVVERINFOOK's required version is its first four fields.
typedef struct tagBVVERSION {
    // Two doublewords, high word first: 0x00020001 in dwFileVersionMS becomes file[0] = 2 and
    // file[1] = 1.
    WORD file[4];
    WORD product[4];
} BVVERSION;
BVEXPORT WORD BVGETDRIVETYPE(WORD drive);
BVEXPORT LPSTR BVGETLABEL(WORD drive, LPSTR buffer);
BVEXPORT WORD BVGETVERINFO(LPCSTR file, BVVERSION* record);
// A 0 means either an older file or no version data; BVGETVERINFO tells the two apart. Equal
// versions give 1.
BVEXPORT WORD BVVERINFOOK(LPCSTR file, const BVVERSION* required);
BVEXPORT WORD BVCURRENTPATHC(LPSTR buffer, WORD drive);
BVEXPORT SHORT BV_MKTIME(BVTM* record);
BVEXPORT WORD BVDAYSINMONTH(WORD month, WORD year);
