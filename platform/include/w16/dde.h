// DDE messages as Windows 3.1 packs them (the WM_DDE_ codes are in user.h): the ACK status
// bits, the records DDE data travels in, and the Program Manager stand-in's place in a session.
#pragma once

#include "types.h"

// WM_DDE_ACK status word
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FNOTPROCESSED 0x0000

typedef struct tagDDEACK {
    WORD bAppReturnCode : 8;
    WORD reserved : 6;
    WORD fBusy : 1;
    WORD fAck : 1;
} DDEACK;
static_assert(sizeof(DDEACK) == 2, "DDEACK is 2 bytes");

typedef struct tagDDEADVISE {
    WORD reserved : 14;
    WORD fDeferUpd : 1;
    WORD fAckReq : 1;
    short cfFormat;
} DDEADVISE;
static_assert(sizeof(DDEADVISE) == 4, "DDEADVISE is 4 bytes");

typedef struct tagDDEDATA {
    WORD unused : 12;
    WORD fResponse : 1;
    WORD fRelease : 1;
    WORD reserved : 1;
    WORD fAckReq : 1;
    short cfFormat;
    BYTE Value[1];
} DDEDATA;
