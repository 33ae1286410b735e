// The Paradox filter's block chain: the records lie in data blocks linked from block 1 on, in any
// order in the file. The chain ends at a block number below 1, past the file, or already on the
// chain; which blocks are on it is told by walking it once from block 1, so that a restart
// anywhere in the table ends the chain where reading it from the start did.
#include "pdx_private.h"

namespace {

// The file position of block n, 0 when the file holds no such block.
DWORD pdx_block_pos(const PDXSTATE* st, WORD n) {
    if (n < 1 || n > st->blocks) return 0;
    unsigned long long pos = st->headsize + (unsigned long long)(n - 1) * st->blocksize;
    return pos > 0xFFFFFFFFull ? 0 : (DWORD)pos;
}

// The next-block word of block n.
WORD pdx_next_of(VWBUFREADER* r, const PDXSTATE* st, WORD n) {
    VWIOBUFSEEK(r, (LONG)pdx_block_pos(st, n), IOSEEK_SET);
    return vw_get16(r);
}

// Gives n the next ordinal after the last block walked, unless the chain already ended or n is
// no block of the file or already on it, which ends the chain. Answers whether n is on it.
BOOL pdx_extend(PDXSTATE* st, WORD n) {
    if (st->known_end) return FALSE;
    if (!pdx_block_pos(st, n) || st->order[n] != 0) {
        st->known_end = TRUE;
        return FALSE;
    }
    st->order[n] = ++st->known;
    st->known_last = n;
    return TRUE;
}

// Whether n follows b on the chain as walked from block 1. A block not reached yet (a restart
// in a fresh instance) is found by walking on from the last block walked.
BOOL pdx_follows(VWBUFREADER* r, PDXSTATE* st, WORD b, WORD n) {
    if (!st->order || b > st->blocks) return FALSE;
    while (st->order[b] == 0 && !st->known_end)
        pdx_extend(st, pdx_next_of(r, st, st->known_last));
    WORD ob = st->order[b];
    if (ob == 0) return FALSE;
    if (ob < st->known) return n <= st->blocks && st->order[n] == ob + 1;
    return pdx_extend(st, n);
}

// Reads the header of block n into the state and puts the reader at its first record; answers
// whether the block holds a record. A last-record offset past the block's room is held to it.
BOOL pdx_read_block(VWBUFREADER* r, PDXSTATE* st, WORD n) {
    DWORD pos = pdx_block_pos(st, n);
    VWIOBUFSEEK(r, (LONG)pos, IOSEEK_SET);
    st->block = n;
    st->next_block = vw_get16(r);
    st->prev_block = vw_get16(r);
    SHORT last = (SHORT)vw_get16(r);
    DWORD room = (st->blocksize - PDX_BLOCKHEAD) / st->recsize;
    DWORD most = (room - 1) * st->recsize;
    st->next_record = pos + PDX_BLOCKHEAD;
    st->next_pos = pdx_block_pos(st, st->next_block);
    if (last < 0 || pos == 0) {
        st->last_record = 0; // below next_record: no record here
        return FALSE;
    }
    st->last_record = st->next_record + ((DWORD)last < most ? (DWORD)last : most);
    return TRUE;
}

} // namespace

BOOL pdx_chain_init(PDXSTATE* st) {
    BOOL allocated = FALSE;
    LPVOID p = nullptr;
    if (VWGLOBALALLOCLOCK(((DWORD)st->blocks + 1) * sizeof(WORD), &st->hOrder, &p, &allocated))
        return FALSE;
    st->order = (WORD*)p;
    memset(st->order, 0, ((size_t)st->blocks + 1) * sizeof(WORD));
    st->known = 0;
    st->known_last = 0;
    st->known_end = FALSE;
    if (st->blocks) {
        st->order[1] = 1;
        st->known = 1;
        st->known_last = 1;
    }
    return TRUE;
}

void pdx_enter_block(VWBUFREADER* r, PDXSTATE* st, WORD n) {
    if (!pdx_read_block(r, st, n)) pdx_next_block(r, st);
}

BOOL pdx_next_block(VWBUFREADER* r, PDXSTATE* st) {
    for (;;) {
        WORD from = st->block, n = st->next_block;
        if (!pdx_follows(r, st, from, n)) {
            st->next_pos = 0;
            st->last_record = 0;
            st->next_record = 1;
            return FALSE;
        }
        if (pdx_read_block(r, st, n)) return TRUE;
    }
}

BOOL pdx_more(const PDXSTATE* st) {
    return st->emitted < st->count && st->next_record <= st->last_record;
}
