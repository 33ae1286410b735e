// What the files of the plain-text filter share: its state, whose first six bytes are the save
// data, and the read routine.
#pragma once

#include <cstddef>
#include <kvfitype.h>
#include <so_text.h>
#include <vwshell.h>

// The filter state, in order: position and last code are the save data.
typedef struct tagTXSTATE {
    DWORD position; // reader position of the next stretch
    WORD last;      // last code seen, to pair CR and LF across stretches and read calls
    WORD id;        // file-type id given to the open
    WORD reserved;
    WORD unicode;    // 1 when read as UTF-16
    WORD big_endian; // 1 for UTF-16 with the high byte first
    // The stretch a read call left unfinished when it had taken its most input: its characters
    // and tabs so far. Restart states lie at stretch ends, so a seek sets both to 0.
    WORD chars;
    WORD tabs;
    VWBUFREADER* reader;
} TXSTATE;

#define TX_SAVESIZE 6
static_assert(offsetof(TXSTATE, last) + 2 == TX_SAVESIZE, "the save data is the first 6 bytes");

SHORT tx_read(VWHFILE hFile, void* state);
