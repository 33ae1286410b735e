// The dialog editor's custom-control interface: what a control library hands the editor to place
// its control (CTLINFO with up to CTLTYPES kinds), the style block the editor lets it edit
// (CTLSTYLE), and the editor's routines that turn an id's text into an id and back.
#pragma once

#include "types.h"

#define CTLTYPES 12
#define CTLDESCR 22
#define CTLCLASS 20
#define CTLTITLE 94

#pragma pack(push, 1)
typedef struct tagCTLTYPE {
    WORD wType;
    WORD wWidth;  // default size in dialog units
    WORD wHeight;
    DWORD dwStyle; // default style
    char szDescr[CTLDESCR];
} CTLTYPE;

typedef struct tagCTLINFO {
    WORD wVersion; // 100 times the version
    WORD wCtlTypes;
    char szClass[CTLCLASS];
    char szTitle[CTLTITLE];
    char szReserved[10];
    CTLTYPE Type[CTLTYPES];
} CTLINFO;

typedef struct tagCTLSTYLE {
    WORD wX;
    WORD wY;
    WORD wCx;
    WORD wCy;
    WORD wId;
    DWORD dwStyle;
    char szClass[CTLCLASS];
    char szTitle[CTLTITLE];
} CTLSTYLE;
#pragma pack(pop)
static_assert(sizeof(CTLINFO) == 512, "CTLINFO is 512 bytes");
static_assert(sizeof(CTLSTYLE) == 128, "CTLSTYLE is 128 bytes");

// The text of an id into an id: 0 in the low word when the text names none, the id in the high
// word otherwise.
typedef DWORD (*LPFNSTRTOID)(LPSTR text);
// An id into its text in a buffer of the given size; answers the length.
typedef WORD (*LPFNIDTOSTR)(WORD id, LPSTR text, WORD size);
