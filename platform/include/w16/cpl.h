// The Control Panel's interface to its applets: the one export CPLAPPLET every applet library
// offers, its messages, and the record an applet describes itself in.
#pragma once

#include "types.h"

#define CPL_INIT 1
#define CPL_GETCOUNT 2
#define CPL_INQUIRE 3
#define CPL_SELECT 4
#define CPL_DBLCLK 5
#define CPL_STOP 6
#define CPL_EXIT 7
#define CPL_NEWINQUIRE 8

// What an applet answers to CPL_INQUIRE: its icon, name and description by resource id, and a
// value of its own that Control Panel hands back with CPL_DBLCLK, CPL_SELECT and CPL_STOP.
typedef struct tagCPLINFO {
    int idIcon;
    int idName;
    int idInfo;
    LONG lData;
} CPLINFO, *LPCPLINFO;

// The applet entry: the Control Panel window, the message and its two parameters (lParam2 points
// to the CPLINFO record of CPL_INQUIRE).
typedef LONG (*APPLET_PROC)(HWND hwndCPl, UINT msg, LPARAM lParam1, LPARAM lParam2);
// The export every applet library defines.
W16EXPORT LONG CPLAPPLET(HWND hwndCPl, UINT msg, LPARAM lParam1, LPARAM lParam2);
