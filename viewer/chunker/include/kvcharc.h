// The archive chunk format the chunker writes and the archive engine and tools read: entries of
// fields from the chunk's start, index words running down from its end, the chunk-table fields of
// an archive chunk, and the bounded readers of an entry and its fields. It declares nothing a
// library exports, so an engine includes it without importing the chunker.
#pragma once

#include <so_arc.h>
#include <kvchtext.h>

// ---- the chunk ----
// An archive chunk is one block of CHARC_CHUNKSIZE bytes. Entries lie from offset 0 up, each its
// fields in the order sent and the end word:
//   offset size meaning
//   0      2    field id (SOARC_)
//   2      2    data length n
//   4      n    the data, as the filter gave it
//   ...         further fields
//   end    2    CHARC_ENDWORD
// Index words run down from CHARC_INDEXTOP: the word of the chunk's i-th entry (at
// ch_arc_index_at(i)) holds the offset where that entry starts; the first is 0.
#define CHARC_CHUNKSIZE 4096
#define CHARC_INDEXTOP 4094
#define CHARC_ENDWORD 0xFFFF
#define CHARC_FIELDHEAD 4 // id and length before a field's data
#define CHARCF_ID 0
#define CHARCF_LENGTH 2
#define CHARCF_DATA 4
// The offset of the index word of the chunk's i-th entry.
constexpr DWORD ch_arc_index_at(DWORD i) {
    return CHARC_INDEXTOP - 2 * i;
}

// ---- the chunk table ----
// The fields of a chunk-table entry (38 bytes, kvchtext.h) that archive chunks use:
//   offset size meaning
//   8      1    flags: CHCE_COMPLETE once the chunk is built
//   10     2    number of the chunk's first entry in the section
//   12     2    number of its last finished entry; one before the first while it holds none
#define CHCE_ARC_FIRST 10
#define CHCE_ARC_LAST 12
// The most index words a chunk can hold.
#define CHARC_MAXINDEX (CHARC_INDEXTOP / 2 + 1)
// The most entries a section holds: entry numbers are words, and 0xFFFF stands for one before 0.
#define CHARC_MAXENTRIES 0xFFFF

// The entries an archive chunk-table entry covers: first and last entry numbers; count 0 for a
// chunk that holds none.
typedef struct tagCHARCRANGE {
    WORD first;
    WORD count;
} CHARCRANGE;
inline CHARCRANGE ch_arc_range(const CHCHUNKENTRY* e) {
    const BYTE* b = (const BYTE*)e;
    WORD first = kv_get16(b + CHCE_ARC_FIRST), last = kv_get16(b + CHCE_ARC_LAST);
    return {first, (WORD)(last - first + 1)};
}

// ---- reading an entry ----
// One field of an entry as a reader finds it: its data inside the chunk and its length.
typedef struct tagCHARCFIELD {
    const BYTE* data;
    WORD length;
} CHARCFIELD;

// The bytes of entry i of a chunk holding count entries: [*start, *end) up to (not including)
// its end word. False when the index words or the fields do not describe an entry inside the
// chunk, as in a damaged chunk.
inline bool ch_arc_entry(const BYTE* chunk, WORD count, WORD i, WORD* start, WORD* end) {
    if (i >= count || count > CHARC_MAXINDEX) return false;
    DWORD at = kv_get16(chunk + ch_arc_index_at(i));
    DWORD limit = ch_arc_index_at(count - 1u);
    DWORD p = at;
    while (p + 2 <= limit) {
        WORD id = kv_get16(chunk + p);
        if (id == CHARC_ENDWORD) {
            *start = (WORD)at;
            *end = (WORD)p;
            return true;
        }
        if (p + CHARC_FIELDHEAD > limit) return false;
        p += CHARC_FIELDHEAD + kv_get16(chunk + p + CHARCF_LENGTH);
    }
    return false;
}

// The first field of an entry [start, end) with the id; false when it has none.
inline bool ch_arc_field(const BYTE* chunk, WORD start, WORD end, WORD id, CHARCFIELD* out) {
    DWORD p = start;
    while (p + CHARC_FIELDHEAD <= end) {
        WORD len = kv_get16(chunk + p + CHARCF_LENGTH);
        if (p + CHARC_FIELDHEAD + len > end) return false;
        if (kv_get16(chunk + p + CHARCF_ID) == id) {
            out->data = chunk + p + CHARCF_DATA;
            out->length = len;
            return true;
        }
        p += CHARC_FIELDHEAD + len;
    }
    return false;
}
