// Internal declarations of KS89TGA, the Targa filter: its state (the restart data with the
// run-length packet in progress, the header record, its own aligned reader, the row buffer and the
// header values) and the routines its files share.
#pragma once

#include <so_bitmap.h>
#include <vwshell.h>

// Bytes of the reader's block: every refill reads one aligned block of this size.
#define TGA_BLOCK 4096
// Bytes of a packet's data: at most 128 pixels of 4 bytes.
#define TGA_PACKET 512

#pragma pack(push, 1)
// The restart state of a chunk (VWSAVEDATA, 524 bytes): the stream position and the run-length
// packet being returned.
typedef struct tagTGASAVE {
    DWORD pos;     // stream position of the next byte
    WORD rows;     // rows delivered
    WORD run_left; // pixels the packet still returns
    WORD pkt_len;  // bytes of the packet's data
    WORD pkt_at;   // index of the next byte inside the packet's data
    BYTE pkt[TGA_PACKET];
} TGASAVE;
static_assert(sizeof(TGASAVE) == 524, "TGASAVE is 524 bytes");
#pragma pack(pop)

// The filter state: the save data, the header record, the own reader, the row buffer and what
// the header said.
typedef struct tagTGASTATE {
    TGASAVE save;
    SOBITMAPHEADER head;
    // The own reader: bytes of the last read (TGA_BLOCK after a full one), the file offset just
    // past the block, the block, the bytes not yet returned and the index of the next one.
    WORD in_block;
    DWORD block_end;
    BYTE block[TGA_BLOCK];
    WORD left;
    WORD next;
    IOOBJ io;     // the raw object inside the shell's reader, read by the own reader
    HGLOBAL hrow; // the row buffer
    DWORD row_cap;
    DWORD row_len; // bytes of a source row of an index or grey image
    // The header values kept.
    BYTE type, map_type;
    WORD map_first, map_len;
    BYTE map_bits, depth, descriptor, id_len;
    WORD rle;
} TGASTATE;

// The file header (18 bytes), as read:
//   offset size meaning
//   0      1    identification-field length
//   1      1    colour-map type (0 none)
//   2      1    image type: 1, 2, 3 uncompressed map, true colour, grey; 9, 10, 11 run-length
//   3      2    colour-map first index
//   5      2    colour-map length
//   7      1    colour-map entry size in bits (15 is taken as 16)
//   8      2    x origin
//   10     2    y origin
//   12     2    width
//   14     2    height
//   16     1    pixel depth in bits (15 is taken as 16)
//   17     1    image descriptor: bit 5 the top row first
#define TGA_HEADER 18

// ---- tga_read.cpp: the own reader and the pixel streams ----
// The next byte of the file through the own reader; 255 once the data have ended.
BYTE tga_byte(TGASTATE* st);
// The next byte of the pixels: from the run-length packets when the image has them, else
// straight from the reader.
BYTE tga_pixel_byte(TGASTATE* st);
// Fills the reader with the aligned block holding a position and stands at it: the data past the
// file's end read as 255 there. False when the raw object cannot be moved there.
bool tga_reposition(TGASTATE* st, DWORD pos);
// The reading position as a stream position.
DWORD tga_position(const TGASTATE* st);
// The 16-bit colour of a word (5 bits each, bit 15 ignored): its red, green and blue as 8 bits,
// each v x 255 / 31.
void tga_rgb16(WORD w, BYTE* red, BYTE* green, BYTE* blue);

// ---- tga_rows.cpp ----
SHORT tga_stream_read(VWHFILE f, void* state);
SHORT tga_tell(VWHFILE f, void* state);
SHORT tga_seek(VWHFILE f, void* state);
