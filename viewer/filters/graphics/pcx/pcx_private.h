// Internal declarations of KS89PCX, the PCX, DCX and Ami Pro snapshot filter: its state (the
// restart data, the pages known, the loaded page's header values and buffers), the layouts it
// reads and the routines its files share.
#pragma once

#include <so_bitmap.h>
#include <vwshell.h>

#define PCX_ID 1502
#define PCX_SNAPSHOT 5002
#define PCX_DCX 1539

// Pages a DCX table holds at most.
#define PCX_MAXPAGES 1023
// No page loaded.
#define PCX_NOPAGE 0xFFFF

// Palette kinds.
#define PCX_PAL_NONE 0
#define PCX_PAL_FIXED16 1
#define PCX_PAL_HEADER 2
#define PCX_PAL_TRAILER 3
#define PCX_PAL_FIXED8 4
#define PCX_PAL_CUBE 5

#pragma pack(push, 1)
// The restart state of a chunk (VWSAVEDATA, 8 bytes).
typedef struct tagPCXSAVE {
    DWORD pos; // reader position
    WORD rows; // rows delivered in the current page
    WORD page; // the current page, from 0
} PCXSAVE;
static_assert(sizeof(PCXSAVE) == 8, "PCXSAVE is 8 bytes");
#pragma pack(pop)

// The header values of a page, as its set-up reads and checks them.
typedef struct tagPCXHEAD {
    BYTE version, encoding, bits_plane;
    WORD xmin, ymin, xmax, ymax;
    WORD planes, bpr, palinfo, width, height;
    BYTE pal_kind;
    WORD raw;   // rows stored as they are (snapshots)
    WORD bits;  // bits a pixel of the delivered rows
    WORD flags; // SOBMF_ flags of the header record
} PCXHEAD;

typedef struct tagPCXSTATE {
    PCXSAVE save;
    WORD loaded; // the page whose header is loaded, PCX_NOPAGE for none
    WORD pages;  // pages known
    WORD id;
    DWORD page_off; // the loaded page's offset
    DWORD next_off; // the next page's offset (DCX), also the end of the page's data; 0 for none
    PCXHEAD h;      // the loaded page's header values
    VWBUFREADER* r;
    HGLOBAL hplanes; // planes x bytes per row
    HGLOBAL hpix;    // the delivered row
    DWORD pix_len;   // bytes of the delivered row
    SOBITMAPHEADER head;
} PCXSTATE;

// The page header of a PCX image (128 bytes from the page's offset):
//   offset size meaning
//   0      1    manufacturer: 10
//   1      1    version (3: the fixed 16 colours stand in for the header's)
//   2      1    encoding (read, not used)
//   3      1    bits a pixel of each plane
//   4      8    x minimum, y minimum, x maximum, y maximum
//   12     4    horizontal and vertical resolution (read, not used)
//   16     48   16-colour palette: red, green, blue each
//   64     1    reserved
//   65     1    planes
//   66     2    bytes a row of one plane
//   68     2    palette information: 2 grey
//   70     58   filler; the rows follow at 128
#define PCX_HEADER 128
// The snapshot header (18 bytes): "SS", width, height, bytes a row of a plane (words), bits a pixel
// of a plane, planes (bytes), 8 bytes skipped; the rows follow uncompressed.
#define PCX_SNAPHEADER 18

// ---- pcx_page.cpp ----
// Sets up the current page of the save data: its offset (and the next page's, with the pages
// known, for a DCX file), its header, geometry, flags and palette kind, and its buffers. False
// for a header the filter cannot show or a buffer it cannot have; nothing is kept loaded then.
bool pcx_setup(PCXSTATE* st);
// Frees the page's buffers.
void pcx_free(PCXSTATE* st);
// Whether the page of an index would set up: its table entry and header read and checked, the
// reader left where it was.
bool pcx_page_ok(PCXSTATE* st, WORD page);
// Sends the palette of the loaded page's kind.
void pcx_palette(PCXSTATE* st, const VWSOBLOCK* so);

// ---- pcx_rows.cpp ----
SHORT pcx_stream_read(VWHFILE f, void* state);
