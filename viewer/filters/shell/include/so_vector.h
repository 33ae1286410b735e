// The vector family of stream-output records as far as the view window reads them: the item
// records of a vector chunk and the items that carry text, with where their text lies.
#pragma once

#include <kvbytes.h>

// A vector chunk holds item records {word item id, word data length n, n bytes of data} in the
// order given, ended by the word SOVO_ENDMARK.
#define SOVO_HEAD 4 // bytes before an item's data
#define SOVO_ENDMARK 0xFFFF

// Items that carry text, with the data offsets of their character count and characters:
#define SOVO_TEXTINBOX 770     // box, DrawText format, count at 10, characters at 12
#define SOVO_TEXT 786          // point, alignment, count at 6, characters at 8
#define SOVO_TEXTATCP 794      // alignment, count at 2, characters at 8
#define SOVO_TEXTONELLIPSE 801 // box, two angles, alignment, count at 14, characters at 16
#define SOVO_ENDFRAME 805      // closes a text frame
#define SOVO_FRAMETEXT 806     // count at 0, characters at 2: a run of a frame's paragraph
#define SOVO_FRAMEPARAEND 807  // ends a frame's paragraph
