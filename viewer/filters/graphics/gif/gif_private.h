// Internal declarations of KS89GIF, the GIF filter: its state (the restart data, the image the
// decoder is set up for, the screen's table, the LZW decoder with its reader of data sub-blocks,
// the interlace buffer) and the routines its files share.
#pragma once

#include <so_bitmap.h>
#include <vwshell.h>

// Entries an LZW table holds at most, and the widest code.
#define GIF_CODES 4096
#define GIF_MAXBITS 12
// Bytes of one read of the file.
#define GIF_CHUNK 4096

#pragma pack(push, 1)
// The restart state of a chunk (VWSAVEDATA, 10 bytes).
typedef struct tagGIFSAVE {
    DWORD pos;   // the reader's position
    DWORD image; // the current image: the file position just after its separator ","
    WORD rows;   // rows delivered in the current image
} GIFSAVE;
static_assert(sizeof(GIFSAVE) == 10, "GIFSAVE is 10 bytes");
#pragma pack(pop)

// The decoder's tables and the reader's buffer, one movable global block kept locked while the
// file is open.
typedef struct tagGIFTABLES {
    WORD prefix[GIF_CODES];
    BYTE suffix[GIF_CODES];
    BYTE stack[GIF_CODES + 1]; // a string is at most 4,096 pixels, one more for a code not yet in
                               // the table
    BYTE raw[GIF_CHUNK];
} GIFTABLES;

// The image descriptor and what the set-up makes of it.
typedef struct tagGIFIMAGE {
    WORD left, top, width, height; // left and top are not used
    WORD local;                    // the image has its own table
    WORD interlace;
    WORD table_bits; // 1-8
    WORD entries;    // entries of the table sent, 0 when a grey palette is made
    DWORD table_pos; // file position of the table sent
    DWORD data_pos;  // file position of the minimum code size byte
    BYTE min_bits;   // the minimum code size
    WORD bits;       // bits a pixel of the delivered rows
    DWORD row_len;   // bytes of a delivered row
} GIFIMAGE;

typedef struct tagGIFSTATE {
    GIFSAVE save;
    IOOBJ io; // the raw object inside the shell's reader
    DWORD file_size;
    // The screen's table.
    WORD g_entries, g_bits, g_flag;
    DWORD next_image; // the position after the separator of the image the next section shows
    // The image the decoder is set up for.
    WORD set_up; // a decoder is set up
    DWORD dec_image;
    WORD dec_row; // rows taken from the decoder (may run ahead of the rows delivered)
    GIFIMAGE im;
    SOBITMAPHEADER head;
    HGLOBAL htables;
    GIFTABLES* t;
    HGLOBAL hrow; // the row being made: one byte a pixel, then packed in place
    BYTE* row;
    DWORD row_cap;
    // The interlace buffer: rows of passes 1 to 3 in file order.
    HGLOBAL hlace;
    DWORD lace_at, lace_size, pass2, pass3;
    // The reader: file position of the buffer's first byte, bytes in it, the next one.
    DWORD raw_pos;
    WORD raw_len, raw_at;
    // Data sub-blocks: bytes left in the current one; the terminator reached.
    WORD sub_left;
    WORD terminated;
    // LZW state.
    WORD clear, end, first, next, limit, code_bits, prev, fresh, ended;
    BYTE first_pixel;
    WORD sp; // pixels on the stack
    DWORD acc;
    WORD nbits;
} GIFSTATE;

// ---- gif_lzw.cpp: the reader, the data sub-blocks, the LZW decoder, packing ----
// Moves the reader to a file position.
void gif_seek_to(GIFSTATE* st, DWORD pos);
// The next byte of the file, or -1 at its end.
int gif_byte(GIFSTATE* st);
// The reader's position.
inline DWORD gif_pos(const GIFSTATE* st) {
    return st->raw_pos + st->raw_at;
}
// Starts the decoder on the image's code data at the reader's position, its minimum code size
// read already.
void gif_lzw_start(GIFSTATE* st);
// Decodes the next row (width pixels, a byte each) into the row buffer and packs it to the
// delivered depth. After an end code or the data's terminator the row is completed with 0; data
// that end inside the image give up on the file (_SOBAILOUT).
void gif_lzw_row(GIFSTATE* st, const VWSOBLOCK* so);
// Passes over what is left of the image's data sub-blocks up to their terminator; false when the
// file ends first.
bool gif_skip_data(GIFSTATE* st);

// ---- gif_main.cpp ----
// Skips blocks to the next image: true with the reader just after its separator, false at the
// trailer, another byte or the file's end.
bool gif_skip_blocks(GIFSTATE* st);
// Sets up the image at a position (just after its separator): descriptor, table, geometry, the
// row buffer and the decoder, and for an interlaced image the rows of passes 1 to 3. False for an
// image the filter cannot show.
bool gif_setup(GIFSTATE* st, const VWSOBLOCK* so, DWORD image);
// Reads the image descriptor at a position (just after its separator) with its table and where
// its code data start, and checks it; false for an image the filter cannot show.
bool gif_descriptor(GIFSTATE* st, DWORD image, GIFIMAGE* im);

// ---- gif_rows.cpp ----
SHORT gif_stream_read(VWHFILE f, void* state);
SHORT gif_tell(VWHFILE f, void* state);
SHORT gif_seek(VWHFILE f, void* state);
// Appends the packed row to the interlace buffer.
void gif_lace_append(GIFSTATE* st, const VWSOBLOCK* so);
// Frees the interlace buffer.
void gif_lace_free(GIFSTATE* st);
