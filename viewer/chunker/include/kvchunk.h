// The chunker KV89CH as hosts and engines see it: the chunk-access exports and the section record
// they read in place. The text chunk format is kvchtext.h.
#pragma once

#include <w16/w16.h>
#include <kvchtext.h>
#include <kvfa.h>
#include <so_bitmap.h>
#include <so_vector.h>

#define CH_CACHESIZE 50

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
    // Bitmap and vector: the palette of 4-byte entries.
    HGLOBAL hPalette;
    WORD wPaletteCount;
    // Vector: the filter's header as it came (so_vector.h).
    BYTE vecHeader[SOVECTORHEADER_SIZE];
    // Bitmap: the filter's header as it came (so_bitmap.h) and the geometry; wCapacity holds the
    // fixed number of chunks.
    BYTE bmHeader[SOBITMAPHEADER_SIZE];
    WORD wTilesAcross;
    WORD wChunksPerColumn;
    WORD wRowsPerChunk;
    WORD wRowBytes;    // bytes of a row of the tile width
    WORD wStoredBytes; // the same raised to a multiple of 4
    WORD wBandParts;   // pieces a band is cut into (1 when chunks hold whole bands)
    DWORD dwChunkSize;
    // Cells and fields: the column or field table (kvchcell.h) and its entries, and the sheet's
    // layout.
    HGLOBAL hCellInfo;
    WORD wCellInfoCount;
    WORD wLayoutOptions; // SOLAYOUT_
    WORD wLayoutWord4;
    WORD wLayoutWord6;
    DWORD dwLayoutCount; // cells per column when they run column-major
    DWORD dwCutAt;       // with CHSF_CUT: how far the filter had read the file when it stopped
} CHSECTION;

#define CHSF_COMPLETE 0x01
#define CHSF_FIRSTREADING 0x04
#define CHSF_EMPTY 0x08
#define CHSF_VECTOR 0x10
#define CHSF_CUT 0x20 // the section reached CH_MAXCHUNKS: the file is read no further (complete)

// The most chunks a section holds: a position carries its chunk in a word, and 0xFFFF names no
// chunk.
#define CH_MAXCHUNKS 0xFFFF

// The list type _CHGETLISTITEM serves: the items of the list tags.
#define CHLIST_TAGITEMS SOTAG_LISTITEM
// The largest item a list keeps (the size its first tag's data give).
#define CHLIST_ITEMMAX 0x1000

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
