// The text chunk format the chunker writes and the engines and tools read: the chunk's size
// limits, the tokens with the bytes each carries, the tab-stop token every chunk starts with, the
// chunk-table entry, and the section's font table, table index and row-format records. It
// declares nothing a library exports, so an engine includes it without importing the chunker.
#pragma once

#include <cstddef>
#include <so_text.h>
#include <vwfilter.h>

// ---- the chunk ----
#define CH_CHUNKSIZE 4096  // bytes of a text chunk's block
#define CH_CONTENTMAX 4094 // content at most, followed by the end token

// Text-chunk tokens: 0xFF, then the code, then the bytes the code carries (from CHTOK_DATA). Any
// other byte is a character of the section through the character map, never 0, 1 or 0xFF.
#define CHTOK_DATA 2
#define SOTOK_CHARATTR 0x00    // byte attribute (SOATTR_), byte on or off
#define SOTOK_SPECIALCHAR 0x01 // byte flags (SOCF_), byte type (SOCHAR_)
#define SOTOK_CHARHEIGHT 0x02  // word height in half points
#define SOTOK_BREAK 0x03       // byte kind: SOBRK_PARA, SOBRK_EOF, SOBRK_TABLEROW, SOBRK_TABLECELL
#define SOTOK_PARAALIGN 0x04   // word alignment (SOALIGN_)
#define SOTOK_PARAINDENTS 0x05 // dword left, right and first-line indent in twips
#define SOTOK_TABSTOPS 0x06    // word count, then count tab-stop records (so_text.h)
#define SOTOK_MARGINS 0x07     // dword left margin, dword right edge in twips
#define SOTOK_RESERVED08 0x08  // two bytes; no writer makes it, readers pass over it
#define SOTOK_RESERVED09 0x09  // nothing; no writer makes it, readers pass over it
#define SOTOK_CHARX 0x0C       // byte flags, byte character (0xFF for one that maps to 0)
#define SOTOK_TAGBEGIN 0x0D    // dword tag
#define SOTOK_TAGEND 0x0E      // nothing
#define SOTOK_PARASPACING 0x0F // word rule (SORULE_), dword value, space before, space after
#define SOTOK_FONTID 0x10      // dword id of the section's font table
#define SOTOK_TABLEBEGIN 0x12  // dword table index
#define SOTOK_TABLEEND 0x15    // nothing
#define SOTOK_GRAPHICOBJECT 0x16 // dword index of the section's graphic-object table
#define SOTOK_GOTOPOSITION 0x17  // a position record (so_text.h)
#define SOTOK_DRAWLINE 0x18      // a position record, dword, word shade, dword width, dword height
#define SOTOK_BEGINTAG 0x19      // dword tag type (SOTAG_), dword tag id
#define SOTOK_ENDTAG 0x1A        // dword tag type, dword tag id
#define SOTOK_LOCALSTRING 0x1B   // dword localized-string id
#define SOTOK_ENDCHUNK 0xFE      // nothing: the chunk's content ends here

// The data of the attribute token: 0 attribute, 1 on or off; of the special-character and the
// flagged-character tokens: 0 flags, 1 the type or the character.
#define CHATTR_CODE 0
#define CHATTR_ON 1
#define CHCHAR_FLAGS 0
#define CHCHAR_VALUE 1
// The data of the line token:
//   offset size meaning
//   0      12   the filter's position record
//   12     4    the filter's dword
//   16     2    shade 0 to 255
//   18     4    width in twips
//   22     4    height in twips
#define CHLINE_POSITION 0
#define CHLINE_VALUE 12
#define CHLINE_SHADE 16
#define CHLINE_WIDTH 18
#define CHLINE_HEIGHT 22
#define CHLINE_SIZE 26
// The data of the indents token: dwords left, right and first-line indent; of the margins token:
// dwords left margin and right edge.
#define CHINDENT_LEFT 0
#define CHINDENT_RIGHT 4
#define CHINDENT_FIRST 8
#define CHMARGIN_LEFT 0
#define CHMARGIN_RIGHT 4
// The data of the spacing token: 0 word rule, 2 dword value, 6 space before, 10 space after.
#define CHSPACE_RULE 0
#define CHSPACE_VALUE 2
#define CHSPACE_BEFORE 6
#define CHSPACE_AFTER 10
#define CHSPACE_SIZE 14

// The data of the typed-tag tokens: dword tag type, dword tag id.
#define CHTAG_TYPE 0
#define CHTAG_ID 4

// What ch_token_data answers beyond a count of bytes.
#define CHTOK_TABS (-2)    // the tab-stop token: its count word and as many records follow
#define CHTOK_UNKNOWN (-1) // no token has the code
// The bytes a token carries after its code.
constexpr int ch_token_data(BYTE code) {
    switch (code) {
    case SOTOK_TAGEND:
    case SOTOK_TABLEEND:
    case SOTOK_RESERVED09:
    case SOTOK_ENDCHUNK: return 0;
    case SOTOK_BREAK: return 1;
    case SOTOK_CHARATTR:
    case SOTOK_SPECIALCHAR:
    case SOTOK_CHARHEIGHT:
    case SOTOK_PARAALIGN:
    case SOTOK_RESERVED08:
    case SOTOK_CHARX: return 2;
    case SOTOK_TAGBEGIN:
    case SOTOK_FONTID:
    case SOTOK_TABLEBEGIN:
    case SOTOK_GRAPHICOBJECT:
    case SOTOK_LOCALSTRING: return 4;
    case SOTOK_MARGINS:
    case SOTOK_BEGINTAG:
    case SOTOK_ENDTAG: return 8;
    case SOTOK_PARAINDENTS:
    case SOTOK_GOTOPOSITION: return 12;
    case SOTOK_PARASPACING: return CHSPACE_SIZE;
    case SOTOK_DRAWLINE: return CHLINE_SIZE;
    case SOTOK_TABSTOPS: return CHTOK_TABS;
    default: return CHTOK_UNKNOWN;
    }
}
// The character a special character stands for in the plain text of a chunk, 0 for none
// (fields and the like): a tab (also the tab of a table cell), a form feed for a page break, the
// reader's own line_break for a line break, a blank and "-" for the hard space and hyphen, and
// "?" for a character without an ANSI form, so that positions in the text count it.
constexpr BYTE ch_special_text(BYTE type, BYTE line_break) {
    switch (type) {
    case SOCHAR_TAB:
    case SOCHAR_CELLTAB: return 9;
    case SOCHAR_NOANSI: return '?';
    case SOCHAR_PAGEBREAK: return 12;
    case SOCHAR_LINEBREAK: return line_break;
    case SOCHAR_HARDSPACE: return ' ';
    case SOCHAR_HARDHYPHEN: return '-';
    default: return 0;
    }
}
// The tab-stop token: 0xFF, code, the count word at CHTABS_COUNT, then its records; record i lies
// at ch_tabs_token_size(i).
#define CHTABS_COUNT 2
// Bytes of a tab-stop token holding n records, its 0xFF and code included.
constexpr DWORD ch_tabs_token_size(DWORD n) {
    return 4 + SOTABSTOP_SIZE * n;
}
// Bytes of the token at an offset of a text chunk of len readable bytes, its 0xFF and code
// included; 0 for the end of the chunk, a code no token has, or a token that runs past len, all
// of which end what a reader takes of the chunk.
inline DWORD ch_token_size(const BYTE* text, DWORD len, DWORD at) {
    if (at + CHTOK_DATA > len || text[at] != 0xFF || text[at + 1] == SOTOK_ENDCHUNK) return 0;
    int data = ch_token_data(text[at + 1]);
    if (data == CHTOK_UNKNOWN) return 0;
    DWORD n = (DWORD)data + CHTOK_DATA;
    if (data == CHTOK_TABS) {
        if (at + ch_tabs_token_size(0) > len) return 0;
        n = ch_tabs_token_size((DWORD)text[at + CHTABS_COUNT] | (DWORD)text[at + CHTABS_COUNT + 1]
                                                                    << 8);
    }
    return at + n <= len ? n : 0;
}
// Every chunk that does not continue a paragraph starts with a tab-stop token of this many
// records, all of kind SOTAB_EMPTY.
#define CH_DEFAULTTABS 20
// The break kind that ends a header tag's text in the section's header-information block.
#define CHHDR_TAGEND 0x32

// ---- the chunk table ----
// The entry of a section's chunk table, one per chunk, as it lies in the table's block.
//   offset size meaning
//   0      4    store position of the restart state at the chunk start
//   4      4    allocated size of the chunk
//   8      1    flags: CHCE_
//   9      1    flags: CHCE2_
//   10     2    text: content length of the finished chunk
//   12     2    text: the document engine's line count of the chunk (other chunk formats: theirs)
//   14     4    text: running count where the chunk's own content starts
//   18     4    text: running count at the chunk end
//   22     4    text: running count at the start of the paragraph the chunk starts in
//   26     4    graphic-object counter at the chunk start
//   30     4    text: table index of the table the chunk starts in, else tables so far
//   34     2    text: row index at the chunk start
//   36     2    text: cell index at the chunk start
#pragma pack(push, 1)
typedef struct tagCHCHUNKENTRY {
    DWORD dwStatePos;
    DWORD dwSize;
    BYTE bFlags;
    BYTE bFlags2;
    WORD wLength;
    WORD wWord12;
    DWORD dwStartCount;
    DWORD dwEndCount;
    DWORD dwParaCount;
    DWORD dwObjects;
    DWORD dwTable;
    WORD wRow;
    WORD wCell;
} CHCHUNKENTRY;
#pragma pack(pop)
static_assert(sizeof(CHCHUNKENTRY) == 38, "CHCHUNKENTRY is 38 bytes");
// Offsets of the fields a reader of the table's bytes takes.
#define CHCEOFF_FLAGS offsetof(CHCHUNKENTRY, bFlags)
#define CHCEOFF_FLAGS2 offsetof(CHCHUNKENTRY, bFlags2)
#define CHCEOFF_LINES offsetof(CHCHUNKENTRY, wWord12)
#define CHCEOFF_TABLE offsetof(CHCHUNKENTRY, dwTable)
#define CHCEOFF_ROW offsetof(CHCHUNKENTRY, wRow)
#define CHCEOFF_CELL offsetof(CHCHUNKENTRY, wCell)

#define CHCE_COMPLETE 0x08
// A text chunk whose lines the document engine has yet to count: the chunker sets it on every text
// chunk it starts, the engine clears it once it has counted them and sets it to have them counted
// again.
#define CHCE_UNCOUNTED 0x80
#define CHCE2_CONTINUATION 0x04
#define CHCE2_INTABLE 0x08
#define CHCE2_ROWSTORED 0x10
#define CHCE2_NORESTORE 0x20

// ---- the section's side data ----
// A font-table entry.
//   offset size meaning
//   0      4    font id
//   4      2    family and pitch, as the filter gave them
//   6      40   zero-terminated name, at most 39 characters
#pragma pack(push, 1)
typedef struct tagCHFONTENTRY {
    DWORD dwId;
    WORD wFamily;
    char szName[40];
} CHFONTENTRY;
#pragma pack(pop)
static_assert(sizeof(CHFONTENTRY) == 46, "CHFONTENTRY is 46 bytes");
#define CHFONTOFF_ID offsetof(CHFONTENTRY, dwId)
#define CHFONTOFF_FAMILY offsetof(CHFONTENTRY, wFamily)
#define CHFONTOFF_NAME offsetof(CHFONTENTRY, szName)

// An entry of the table index, one per table in order of appearance:
//   offset size meaning
//   0      4    offset of the table's first row format in the row-format block
//   4      4    0
#define CHTINDEX_FIRST 0
#define CHTINDEX_SIZE 8

// A row format in the row-format block; identical consecutive rows share one.
//   offset size meaning
//   0      4    left position of the row in twips (used when positive)
//   4      2    row height in twips
//   6      2    height rule (SORULE_)
//   8      2    gap between cell text and cell edge (half the gap between cells), twips
//   10     2    row alignment (SOALIGN_)
//   12     2    number of rows that share this format
//   14     1    1 = last row format of its table
//   15     1    1 = another row format of the same table follows
//   16     4    0; the document engine keeps the row's x in layout units here
//   20     2    size of the record (ch_rowformat_size)
//   22     2    number of cells
//   24     38n  cell records (so_text.h)
#define CHRF_LEFT 0
#define CHRF_HEIGHT 4
#define CHRF_RULE 6
#define CHRF_GAP 8
#define CHRF_ALIGN 10
#define CHRF_ROWS 12
#define CHRF_LAST 14
#define CHRF_FOLLOWS 15
#define CHRF_X 16
#define CHRF_RECSIZE 20
#define CHRF_CELLS 22
#define CHRF_HEAD 24
// The size of a row format of n cells: room for one cell more than it holds.
constexpr DWORD ch_rowformat_size(DWORD cells) {
    return 64 + SOCELL_SIZE * cells;
}
// Where the cell record of cell i lies in a row format.
constexpr DWORD ch_rowformat_cell_at(DWORD i) {
    return CHRF_HEAD + SOCELL_SIZE * i;
}
inline const BYTE* ch_rowformat_cell(const BYTE* rf, DWORD i) {
    return rf + ch_rowformat_cell_at(i);
}
