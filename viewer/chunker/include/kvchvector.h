// The vector chunk format the chunker writes and the vector engine and tools read: items one
// after another ended by an end word, the growth of a chunk, the chunk-table fields of a vector
// chunk and the section's vector palette. It declares nothing a library exports, so an engine
// includes it without importing the chunker.
#pragma once

#include <so_vector.h>

// ---- the chunk ----
// A vector chunk holds items {word id, word length n, n bytes of data} in the order given,
// ended by CHVEC_END. It starts at CHVEC_STEP bytes and grows by CHVEC_STEP whenever an item
// does not fit, so that no item is split; it closes at the first break after its content has
// passed CHVEC_CONTENT bytes.
//   offset size meaning (of one item, from its start)
//   0      2    item id (so_vector.h)
//   2      2    data length n
//   4      n    data
#define CHVEC_STEP 4096
#define CHVEC_CONTENT 4094
#define CHVEC_END 0xFFFF
#define CHVI_ID 0
#define CHVI_LENGTH 2
#define CHVI_DATA 4
// Content a chunk holds at most, so that its length fits the chunk-table entry's word and the
// end word still fits a chunk of 64 KB.
#define CHVEC_CONTENTMAX 0xFFFE

// ---- the chunk table ----
// The fields of a chunk-table entry (38 bytes, kvchunk.h) that vector chunks use:
//   offset size meaning
//   0      4    store position of the restart state: that of the chain's first chunk
//   4      4    final size of the chunk's block
//   8      1    flags: CHCE_COMPLETE once the chunk is built
//   9      1    flags: CHCE2_CONTINUATION | CHCE2_NORESTORE for every chunk after the first
//   10     2    content length, the end word left out
//   14     4    items before the chunk in the section
// Every chunk but the section's first continues the chunk before it: a chunk is rebuilt by
// replaying the section from its first chunk's restart state and counting items.
#define CHCE_VEC_SIZE 4
#define CHCE_VEC_LENGTH 10
#define CHCE_VEC_ITEMS 14

// ---- the section's vector palette ----
// Entries of 4 bytes, {third, second, first colour argument of _SOPUTVECTORPALETTEENTRY, 0}:
// blue, green, red as the filters send them. The block grows by CHVEC_PALSTEP entries.
#define CHVP_BLUE 0
#define CHVP_GREEN 1
#define CHVP_RED 2
#define CHVP_SIZE 4
#define CHVEC_PALSTEP 16
