// The chunker KV89CH as hosts and engines see it: the chunk-access exports, the section record and
// chunk-table entry they read in place, and the text chunk format with its tokens.
#pragma once

#include <w16/w16.h>
#include <kvfa.h>
#include <so_vector.h>

#define CH_CHUNKSIZE 4096
#define CH_CONTENTMAX 4094
#define CH_CACHESIZE 50

// The entry of a section's chunk table, one per chunk, as it lies in the table's block.
//   offset size meaning
//   0      4    store position of the restart state at the chunk start
//   4      4    allocated size of the chunk
//   8      1    flags: 8 complete, 0x80 a text chunk
//   9      1    flags: 4 continuation, 8 starts in a table, 0x10 row format stored, 0x20 no restore
//   10     2    text: content length of the finished chunk
//   12     2    (other chunk formats)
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

#define CHCE_COMPLETE 0x08
#define CHCE_TEXT 0x80
#define CHCE2_CONTINUATION 0x04
#define CHCE2_INTABLE 0x08
#define CHCE2_ROWSTORED 0x10
#define CHCE2_NORESTORE 0x20

// The section record, read in place through _CHLOCKSECTIONINFO. It keeps the field order of the
// system's record; handles and counts are words, the by-type area is named per type.
typedef struct tagCHSECTION {
    WORD wType;       // SOSECT_ type
    char szName[40];  // zero-terminated, at most 39 characters
    WORD wCapacity;   // entries of the chunk table
    WORD wNextChunk;  // the chunk read-ahead builds next
    HGLOBAL hChunks;  // the chunk table
    HGLOBAL hHdrInfo; // header-information block, 0 for none
    WORD wHdrCount;
    WORD wHdrUsed;
    HGLOBAL hFonts; // font table, 0 for none
    WORD wFontCount;
    WORD wFlags;
    WORD wComplete; // complete chunks
    // Text: completed tables, the row-format block, the table index.
    WORD wTables;
    HGLOBAL hRowFormats;
    HGLOBAL hTableIndex;
    DWORD dwRowFormatsUsed;
    DWORD dwDateBase;
    WORD wDateFlag;
    HGLOBAL hObjects; // graphic-object table (text)
    DWORD dwObjects;
    DWORD dwObjectsUsed; // bytes of the graphic-object table in use
    DWORD dwSectionPos;  // store position of the filter's section data
    // Vector: the filter's header as it came (so_vector.h); the palette of 4-byte entries.
    BYTE vecHeader[SOVECTORHEADER_SIZE];
    HGLOBAL hPalette;
    WORD wPaletteCount;
} CHSECTION;

#define CHSF_COMPLETE 0x01
#define CHSF_FIRSTREADING 0x04
#define CHSF_EMPTY 0x08
#define CHSF_VECTOR 0x10

// A font-table entry: id, family and pitch, name.
#pragma pack(push, 1)
typedef struct tagCHFONTENTRY {
    DWORD dwId;
    WORD wFamily;
    char szName[40];
} CHFONTENTRY;
#pragma pack(pop)
static_assert(sizeof(CHFONTENTRY) == 46, "CHFONTENTRY is 46 bytes");

// Text-chunk tokens: 0xFF, then the code.
#define SOTOK_CHARATTR 0x00
#define SOTOK_SPECIALCHAR 0x01
#define SOTOK_CHARHEIGHT 0x02
#define SOTOK_BREAK 0x03
#define SOTOK_PARAALIGN 0x04
#define SOTOK_PARAINDENTS 0x05
#define SOTOK_TABSTOPS 0x06
#define SOTOK_MARGINS 0x07
#define SOTOK_CHARX 0x0C
#define SOTOK_TAGBEGIN 0x0D
#define SOTOK_TAGEND 0x0E
#define SOTOK_PARASPACING 0x0F
#define SOTOK_FONTID 0x10
#define SOTOK_TABLEBEGIN 0x12
#define SOTOK_TABLEEND 0x15
#define SOTOK_GRAPHICOBJECT 0x16
#define SOTOK_GOTOPOSITION 0x17
#define SOTOK_DRAWLINE 0x18
#define SOTOK_BEGINTAG 0x19
#define SOTOK_ENDTAG 0x1A
#define SOTOK_LOCALSTRING 0x1B
#define SOTOK_ENDCHUNK 0xFE

// Break kind closing a header tag in the header-information block.
#define CHHDR_TAGEND 0x32
// The list type _CHGETLISTITEM serves.
#define CHLIST_TAGITEMS 4098

// Chunk-access exports.
W16EXPORT HGLOBAL _CHGETCHUNK(WORD section, WORD chunk, HGLOBAL hFile);
W16EXPORT WORD _CHREADAHEAD(HGLOBAL hFile, LPWORD section, LPWORD first);
W16EXPORT WORD _CHINIT(HGLOBAL hFile);
W16EXPORT void _CHDEINIT(HGLOBAL hFile);
W16EXPORT HGLOBAL _CHGETSECDATA(HGLOBAL hFile, WORD section);
W16EXPORT WORD _CHTOTALCHUNKS(WORD section, HGLOBAL hFile);
W16EXPORT void _CHDOFILTERSPECIAL(DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4,
                                  DWORD_PTR a5, HGLOBAL hFile);
W16EXPORT WORD _CHFLUSHCHUNKS(WORD section, WORD first, HGLOBAL hFile);
W16EXPORT CHSECTION* _CHLOCKSECTIONINFO(HGLOBAL hFile, WORD section);
W16EXPORT void _CHUNLOCKSECTIONINFO(HGLOBAL hFile, WORD section);
W16EXPORT HGLOBAL _CHTAKECHUNK(WORD section, WORD chunk, HGLOBAL hFile);
W16EXPORT LONG _CHGETLISTITEM(HGLOBAL hFile, DWORD type, DWORD index, LPVOID dst);
// Beyond the system's exports, for tools and tests: the number of sections of the file, and a copy
// of a chunk-table entry.
W16EXPORT WORD CHSECTIONCOUNT(HGLOBAL hFile);
W16EXPORT BOOL CHGETCHUNKENTRY(HGLOBAL hFile, WORD section, WORD chunk, CHCHUNKENTRY* out);
